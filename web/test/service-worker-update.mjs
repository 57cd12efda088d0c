// A new build served where an old one was: the page's service worker takes
// the new build's files, drops the old build's copies, and with the network
// off the page then starts as the new build. The "new build" is the built
// page with one changed byte in index.html and its worker written again.
//
//   node web/test/service-worker-update.mjs build/web
import { execFileSync, spawn } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { openPage, startBrowser } from "./page-harness.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const built = resolve(process.argv[2] || "build/web");
const pageFiles = ["index.html", "lapout.css", "lapout-ui.js", "qrcode.js", "lapout.webmanifest", "icon-192.png", "icon-512.png",
    "lapout.js", "lapout.wasm", "lapout.data"];
const work = mkdtempSync(join(tmpdir(), "lapout-sw-"));
const first = join(work, "first"), second = join(work, "second");
for (const folder of [first, second]) for (const f of [...pageFiles, "sw.js"]) cpSync(join(built, f), join(folder, f));
const html = join(second, "index.html");
writeFileSync(html, readFileSync(html, "utf8").replace("<title>Lapout</title>", '<title>Lapout</title><meta name="build" content="second">'));
execFileSync("python3", [join(here, "../shell/write_service_worker.py"), join(here, "../shell/sw.js"), second, ...pageFiles]);

// Both builds from one address, one after the other.
function serve(folder, port) {
    const child = spawn("python3", [join(here, "../../scripts/serve_web.py"), "--dir", folder, "--port", String(port), "--quiet"], { stdio: ["ignore", "pipe", "inherit"] });
    return new Promise((ok, fail) => {
        child.stdout.once("data", (line) => ok({ child, url: String(line).trim() }));
        child.on("exit", (code) => fail(new Error(`serve_web.py stopped (${code})`)));
    });
}
const stop = (server) => new Promise((done) => { server.child.on("exit", done); server.child.kill(); });

const failures = [];
const check = (ok, what) => { console.log(`${ok ? "ok  " : "FAIL"} ${what}`); if (!ok) failures.push(what); };
const { browser, close } = await startBrowser();
try {
    let server = await serve(first, 0);
    const url = server.url;
    const page = await browser.newPage();
    await openPage(page, url, { width: 844, height: 390, isMobile: true, hasTouch: true });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
    const before = await page.evaluate(() => caches.keys());
    await stop(server);
    server = await serve(second, new URL(url).port);
    await page.reload({ waitUntil: "load" });
    // The new worker has the new page once its install checked every file.
    const swapped = await page.waitForFunction(async () => {
        const names = await caches.keys();
        if (names.length !== 1) return false;
        const held = await (await caches.open(names[0])).match("index.html");
        return held && (await held.text()).includes('content="second"');
    }, { timeout: 60000, polling: 200 }).then(() => true, () => false);
    const after = await page.evaluate(() => caches.keys());
    check(swapped && after[0] !== before[0], `the new build's copy replaces the old one (${before} -> ${after})`);
    await stop(server);
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => performance.getEntriesByName("lapout-first-frame").length > 0, { timeout: 30000 });
    const shown = await page.evaluate(() => (document.querySelector("meta[name=build]") || {}).content || "first");
    check(shown === "second", `offline, the page starts as the new build (${shown})`);
} catch (e) {
    failures.push(String(e && e.stack ? e.stack : e));
    console.log("FAIL", e);
} finally {
    await close();
    rmSync(work, { recursive: true, force: true });
}
if (failures.length) {
    console.error(`service worker update: ${failures.length} failed`);
    process.exit(1);
}
console.log("service worker update: passed");
