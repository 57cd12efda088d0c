// How long a player waits for the menu: navigation to the first drawn menu
// frame of the web page in headless chromium (software GL), each load on a
// fresh profile, and the page's transfer size.
//
//   node bench/web/first_frame.mjs [build/web] [loads]
// Needs web/test's packages (cd web/test && npm ci). On a machine shared with
// builds the figures move: compare builds by running them alternately.
import { openPage, servePage, startBrowser, transferSize } from "../../web/test/page-harness.mjs";

const folder = process.argv[2] || "build/web";
const loads = Number(process.argv[3] || 10);
const server = await servePage(folder);
const { browser, close } = await startBrowser();
const times = [];
try {
    for (let i = 0; i < loads; ++i) {
        const context = await browser.createBrowserContext();  // a fresh profile: nothing cached
        const page = await context.newPage();
        times.push(await openPage(page, `${server.url}?seed=${i + 1}`, { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }));
        await context.close();
    }
} finally {
    await close();
    server.close();
}
times.sort((a, b) => a - b);
const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
console.log(`transfer size (gzip -9): ${(transferSize(folder) / 1024).toFixed(0)} KiB`);
console.log(`navigation to first menu frame over ${loads} loads: median ${at(0.5).toFixed(0)} ms, ` +
    `fastest ${times[0].toFixed(0)} ms, slowest ${times[times.length - 1].toFixed(0)} ms`);
