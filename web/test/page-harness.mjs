// What the browser test and the start-up benchmark share: the page served
// from a build folder by the project's own server (scripts/serve_web.py,
// compressed, under its security policy), its transfer size, and Debian's
// chromium started headless with software GL on a fresh profile.
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";

const server = resolve(dirname(fileURLToPath(import.meta.url)), "../../scripts/serve_web.py");

// Serves `folder` on a free port of 127.0.0.1, with serve_web.py's `extra`
// options; resolves to { url, close }.
export async function servePage(folder, extra = []) {
    const child = spawn("python3", [server, "--dir", resolve(folder), "--port", "0", "--quiet", ...extra], { stdio: ["ignore", "pipe", "inherit"] });
    const url = await new Promise((ok, fail) => {
        let text = "";
        child.stdout.on("data", (chunk) => {
            text += chunk;
            if (text.includes("\n")) ok(text.split("\n")[0].trim());
        });
        child.on("exit", (code) => fail(new Error(`serve_web.py stopped (${code}) before serving ${folder}`)));
    });
    return { url, close: () => child.kill() };
}

// What a player downloads, compressed as a server would send it, in bytes.
export function transferSize(folder) {
    const files = ["index.html", "lapout.css", "lapout-ui.js", "qrcode.js", "lapout.js", "lapout.wasm", "lapout.data",
        "sw.js", "lapout.webmanifest", "icon-192.png", "icon-512.png"];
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
