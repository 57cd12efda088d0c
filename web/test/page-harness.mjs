// What the browser test and the start-up benchmark share: the page served
// from a build folder as a plain static server sends it, its transfer size,
// and Debian's chromium started headless with software GL on a fresh profile.
import { createServer } from "node:http";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";

const types = {
    ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
    ".wasm": "application/wasm", ".data": "application/octet-stream",
};

// Serves `folder` on a free port of 127.0.0.1; resolves to { url, close }.
export async function servePage(folder) {
    const root = resolve(folder);
    const server = createServer((req, res) => {
        const path = new URL(req.url, "http://x").pathname;
        const file = join(root, path === "/" ? "index.html" : path);
        try {
            if (!file.startsWith(root) || !statSync(file).isFile()) throw new Error("no file");
            res.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
            res.end(readFileSync(file));
        } catch {
            res.writeHead(404);
            res.end();
        }
    });
    await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
    return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// What a player downloads, compressed as a server would send it, in bytes.
export function transferSize(folder) {
    const files = ["index.html", "lapout.css", "lapout-ui.js", "lapout.js", "lapout.wasm", "lapout.data"];
    return files.reduce((sum, f) => sum + gzipSync(readFileSync(join(folder, f)), { level: 9 }).length, 0);
}

// Chromium from PATH, headless with WebGL2 on SwiftShader, talking to nobody
// but the page. Resolves to { browser, close }.
export async function startBrowser() {
    const chromium = execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
    const profile = mkdtempSync(join(tmpdir(), "lapout-chromium-"));
    const args = [
        "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
        "--disable-background-networking", "--disable-component-update", "--disable-domain-reliability",
        "--disable-sync", "--no-first-run", "--no-default-browser-check", "--no-pings", "--metrics-recording-only",
    ];
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // chromium refuses root otherwise
    const browser = await puppeteer.launch({ executablePath: chromium, userDataDir: profile, args, headless: "new" });
    return {
        browser,
        close: async () => {
            await browser.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}

// Loads the page at `size` and waits for its first drawn frame of the menu;
// resolves to milliseconds from navigation to that frame.
export async function openPage(page, url, size) {
    await page.setViewport(size);
    await page.bringToFront();  // a tab in the background starts paused
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => performance.getEntriesByName("lapout-first-frame").length > 0, { timeout: 30000 });
    return page.evaluate(() => performance.getEntriesByName("lapout-first-frame")[0].startTime);
}
