// The page's frame rate on a phone: 390x844 at 3x with touch in headless
// chromium (software GL), level 1 from its start, frames counted by
// requestAnimationFrame intervals over `seconds` of the race.
//
//   node bench/web/frame_rate.mjs [build/web] [seconds] [device pixel ratio]
// Needs web/test's packages (cd web/test && npm ci). A figure, not a check:
// on a machine shared with builds it moves with their load.
import { openPage, servePage, startBrowser } from "../../web/test/page-harness.mjs";

const folder = process.argv[2] || "build/web";
const seconds = Number(process.argv[3] || 10);
const ratio = Number(process.argv[4] || 3);
const server = await servePage(folder);
const { browser, close } = await startBrowser();
try {
    const page = await browser.newPage();
    await openPage(page, `${server.url}?seed=1`, { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: ratio });
    const tap = async (text) => {
        const b = await page.waitForFunction((t) => [...document.querySelectorAll("#ui button")].find((e) => e.textContent.trim() === t && !e.disabled) || null, { timeout: 30000 }, text);
        const { x, y } = await b.evaluate((e) => { const r = e.getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; });
        await page.touchscreen.tap(x, y);
    };
    await tap("No, thanks");
    await tap("Play");
    // A rewarded video's intro may come first: declined.
    for (;;) {
        await page.waitForFunction(() => { const s = LapoutUi.state(); return s.intro || (s.playing && !s.ad && !s.notice); }, { timeout: 30000 });
        if (!(await page.evaluate(() => !!LapoutUi.state().intro))) break;
        await page.click("#overlay .cover:not([hidden]) button[data-watch='0']");
        await page.waitForFunction(() => !LapoutUi.state().intro, { timeout: 30000 });
    }
    const intervals = await page.evaluate((ms) => new Promise((done) => {
        const out = [];
        let last = -1;
        const start = performance.now();
        const frame = (t) => {
            if (last >= 0) out.push(t - last);
            last = t;
            if (t - start < ms) requestAnimationFrame(frame);
            else done(out);
        };
        requestAnimationFrame(frame);
    }), seconds * 1000);
    intervals.sort((a, b) => a - b);
    const median = intervals[Math.floor(intervals.length / 2)];
    const scale = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
    console.log(`390x844 at ${ratio}x, level 1, ${seconds} s: ${intervals.length} frames, median ${(1000 / median).toFixed(1)} fps ` +
        `(median interval ${median.toFixed(1)} ms, slowest ${intervals[intervals.length - 1].toFixed(1)} ms); canvas ${scale.join("x")}`);
} finally {
    await close();
    server.close();
}
