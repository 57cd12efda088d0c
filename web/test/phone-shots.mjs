// The README's phone pictures of the web page: the menu and a race held
// upright (390x844) and sideways (844x390), with touch, in headless chromium.
//
//   node web/test/phone-shots.mjs build/web docs/screenshots
// scripts/screenshots.sh runs it after its desktop pictures.
import { mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { openPage, servePage, startBrowser } from "./page-harness.mjs";

const folder = resolve(process.argv[2] || "build/web");
const out = resolve(process.argv[3] || "docs/screenshots");
mkdirSync(out, { recursive: true });
const frames = (page, n) => page.evaluate((count) => new Promise((done) => {
    const next = () => (--count <= 0 ? done() : requestAnimationFrame(next));
    requestAnimationFrame(next);
}), n);
async function tap(page, text) {
    const b = await page.waitForFunction((t) => [...document.querySelectorAll("#ui button")].find((e) => e.textContent.trim() === t && !e.disabled) || null, { timeout: 30000 }, text);
    const { x, y } = await b.evaluate((e) => { const r = e.getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; });
    await page.touchscreen.tap(x, y);
}

const server = await servePage(folder);
const { browser, close } = await startBrowser();
try {
    for (const [name, width, height] of [["portrait", 390, 844], ["landscape", 844, 390]]) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await openPage(page, `${server.url}?seed=1`, { width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
        await tap(page, "No, thanks");
        await page.waitForFunction(() => !/personalised ads/.test(document.getElementById("ui").innerText), { timeout: 30000 });
        await frames(page, 10);
        await page.screenshot({ path: join(out, `phone-${name}-menu.png`) });
        await tap(page, "Play");
        // A rewarded video's intro may come first: declined.
        for (;;) {
            await page.waitForFunction(() => { const s = LapoutUi.state(); return s.intro || (s.playing && !s.ad && !s.notice); }, { timeout: 30000 });
            if (!(await page.evaluate(() => !!LapoutUi.state().intro))) break;
            await page.click("#overlay .cover:not([hidden]) button[data-watch='0']");
            await page.waitForFunction(() => !LapoutUi.state().intro, { timeout: 30000 });
        }
        // Into the race: past the countdown, a few jumps on the way.
        for (let i = 0; i < 14; ++i) {
            await frames(page, 24);
            if (i >= 8) await page.touchscreen.tap(width * 0.5, height * 0.5);
        }
        await page.screenshot({ path: join(out, `phone-${name}-race.png`) });
        await context.close();
    }
} finally {
    await close();
    server.close();
}
console.log(`phone pictures in ${out}/`);
