// The web page in a real browser (Debian's chromium, headless, software GL):
// a fresh profile sees the consent dialog, answers No, types a name, plays a
// race to its end with taps, sees the game-over panel, reloads and finds its
// progress kept. Also: phone and desktop layouts, a lost WebGL context, the
// privacy link, sound, watching the race just run, Restart of a race opened
// from a scene file, the ghost of a win, no console errors, and the page's transfer size.
// Screenshots go to SHOTS_DIR (default build/web-shots) to be looked at.
//
//   node web/test/browser.mjs build/web [SHOTS_DIR]
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { openPage, servePage, startBrowser, transferSize } from "./page-harness.mjs";

const root = resolve(process.argv[2] || "build/web");
const shots = resolve(process.argv[3] || "build/web-shots");
mkdirSync(shots, { recursive: true });

const failures = [];
function check(ok, what) {
    console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
    if (!ok) failures.push(what);
}

const server = await servePage(root);
const base = server.url;

// What a player downloads; the start-up time is a benchmark
// (bench/web/first_frame.mjs), not a check here.
const transfer = transferSize(root);
console.log(`transfer size (gzip -9): ${(transfer / 1024).toFixed(0)} KiB`);
check(transfer <= 1.5 * 1024 * 1024, "the page transfers at most 1.5 MB gzipped");

const { browser, close: closeBrowser } = await startBrowser();

const errors = [];
function watch(page, name) {
    page.on("console", (m) => {
        if (m.type() === "error") errors.push(`${name}: console: ${m.text()}`);
    });
    page.on("pageerror", (e) => errors.push(`${name}: page error: ${e.message}`));
    page.on("requestfailed", (r) => errors.push(`${name}: request failed: ${r.url()}`));
    page.on("response", (r) => { if (r.status() >= 400) errors.push(`${name}: ${r.status()} for ${r.url()}`); });
}

const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const desktop = { width: 1280, height: 720 };

const open = (page, size, seed) => openPage(page, `${base}?seed=${seed}`, size);

const buttonByText = (page, text) => page.waitForSelector(`#ui button::-p-text(${text}), #overlay button::-p-text(${text})`, { visible: true, timeout: 30000 });
async function press(page, text) {
    const button = await buttonByText(page, text);
    await page.waitForFunction((b) => !b.disabled, {}, button);
    await button.click();
}
const uiText = (page) => page.evaluate(() => document.getElementById("ui").innerText + "\n" + document.getElementById("overlay").innerText);
const storage = (page) => page.evaluate(() => Object.fromEntries(Object.entries(localStorage)));

// Closes a full-screen ad if one shows within `ms`.
async function closeAdIfShown(page, ms) {
    try {
        await page.waitForSelector("#overlay .cover:not([hidden]) .close", { visible: true, timeout: ms });
        // A test ad may be closed after a few seconds; its control counts down till then.
        await page.waitForSelector("#overlay .cover:not([hidden]) .close:not([disabled])", { visible: true, timeout: 10000 });
    } catch {
        return false;
    }
    await page.click("#overlay .cover:not([hidden]) .close");
    await page.waitForSelector("#overlay .cover:not([hidden]) .close", { hidden: true, timeout: 10000 }).catch(() => {});
    return true;
}

// Taps the play area until the game-over panel shows; returns what it showed.
async function raceToTheEnd(page, size, name) {
    const started = Date.now();
    let shot = false;
    while (Date.now() - started < 360000) {
        const text = await uiText(page);
        if (/Game Over|You win|Out: |Next race/i.test(text)) return text;
        if (await closeAdIfShown(page, 1)) continue;
        if (!shot && Date.now() - started > 9000) {
            await page.screenshot({ path: join(shots, `${name}-race.png`) });
            shot = true;
        }
        const x = size.width * 0.5, y = size.height * 0.55;
        if (size.hasTouch) await page.touchscreen.tap(x, y);
        else await page.mouse.click(x, y);
        await new Promise((r) => setTimeout(r, 350));
    }
    return null;
}

try {
    // The phone: the whole story.
    const page = await browser.newPage();
    watch(page, "phone");
    await open(page, phone, 5);

    check(/personalised ads/.test(await uiText(page)), "a fresh profile sees the consent dialog");
    await page.screenshot({ path: join(shots, "phone-consent.png") });
    await press(page, "No, thanks");
    await page.waitForFunction(() => !/personalised ads/.test(document.getElementById("ui").innerText), { timeout: 10000 });
    check("UserConsent" in (await storage(page)), "the consent answer is saved");

    const field = await page.waitForSelector("#ui input", { visible: true });
    await field.click({ clickCount: 3 });
    await field.type("Tester");
    await field.press("Enter");
    await page.waitForFunction(() => localStorage.getItem("PlayerName") === "string:Tester", { timeout: 5000 }).catch(() => {});
    check((await storage(page)).PlayerName === "string:Tester", "the typed name is saved under PlayerName");
    await page.screenshot({ path: join(shots, "phone-menu.png") });

    // Portrait and landscape phones, and the menu's privacy link.
    for (const [w, h] of [[360, 640], [640, 360]]) {
        await page.setViewport({ ...phone, width: w, height: h });
        await new Promise((r) => setTimeout(r, 300));
        await page.screenshot({ path: join(shots, `phone-${w}x${h}-menu.png`) });
        const offscreen = await page.evaluate(() => [...document.querySelectorAll("#ui button, #ui input")].filter((e) => {
            const r = e.getBoundingClientRect();
            return r.left < -1 || r.top < -1 || r.right > innerWidth + 1 || r.bottom > innerHeight + 1;
        }).map((e) => e.textContent || e.placeholder));
        check(offscreen.length === 0, `every control is on screen at ${w}x${h} (${offscreen.join(", ")})`);
    }
    await page.setViewport(phone);
    // The menu's privacy control brings the consent dialog back; its policy
    // link opens the page in a new tab.
    await press(page, "Privacy");
    const tabs = new Promise((ok) => browser.once("targetcreated", (t) => ok(t.url())));
    await press(page, "Privacy policy");
    const privacy = await Promise.race([tabs, new Promise((ok) => setTimeout(() => ok(null), 5000))]);
    check(privacy !== null && privacy.startsWith("https://"), `the privacy control opens an https page in a new tab (${privacy})`);
    for (const p of await browser.pages()) if (p !== page) await p.close();
    // The new tab hid this one, which paused the game as a lost focus does.
    await page.bringToFront();
    const pausedNow = await page.waitForFunction(() => /Paused/.test(document.getElementById("overlay").innerText), { timeout: 5000 }).then(() => true, () => false);
    check(pausedNow, "a tab hidden by the new one is paused");
    await press(page, "Resume");
    await press(page, "No, thanks");

    // A lost WebGL context comes back and the game draws on.
    await page.evaluate(() => {
        const gl = document.getElementById("canvas").getContext("webgl2");
        const lose = gl.getExtension("WEBGL_lose_context");
        lose.loseContext();
        setTimeout(() => lose.restoreContext(), 200);
    });
    await new Promise((r) => setTimeout(r, 800));
    const drawn = await page.evaluate(() => {
        const gl = document.getElementById("canvas").getContext("webgl2");
        const pixel = new Uint8Array(4);
        gl.readPixels(2, 2, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        return !gl.isContextLost() && pixel[3] > 0 && pixel[0] + pixel[1] + pixel[2] > 0;
    });
    check(drawn, "after a lost context the canvas is drawn again");

    await press(page, "Play");
    const result = await raceToTheEnd(page, phone, "phone");
    check(result !== null, "a race run with taps ends on the game-over panel");
    await new Promise((r) => setTimeout(r, 2500));
    await closeAdIfShown(page, 4000);
    await page.screenshot({ path: join(shots, "phone-result.png") });
    const saved = await storage(page);
    console.log("saved:", JSON.stringify(saved));
    const heard = await page.evaluate(() => ({ state: LapoutAudio.context && LapoutAudio.context.state, started: LapoutAudio.started, music: LapoutAudio.musicFile }));
    check(heard.state === "running" && heard.started > 0, `the race was heard (audio ${heard.state}, ${heard.started} sounds begun, music "${heard.music}")`);

    await press(page, "Menu").catch(() => {});
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => performance.getEntriesByName("lapout-first-frame").length > 0, { timeout: 20000 });
    const after = await storage(page);
    check(JSON.stringify(after) === JSON.stringify(saved), "a reload keeps every saved value");
    check(!/personalised ads/.test(await uiText(page)), "after a reload the answered consent dialog stays away");
    const name = await page.$eval("#ui input", (e) => e.value);
    check(name === "Tester", `after a reload the name field shows the saved name (${name})`);

    // A damaged entry: the default, one console line, the entry left alone.
    const messages = [];
    page.on("console", (m) => messages.push(m.text()));
    await page.evaluate(() => localStorage.setItem("Next Level", "int:lots"));
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => performance.getEntriesByName("lapout-first-frame").length > 0, { timeout: 20000 });
    await new Promise((r) => setTimeout(r, 300));
    check(messages.some((m) => /"Next Level" is damaged/.test(m)), "a damaged entry is reported on the console");
    check((await page.evaluate(() => localStorage.getItem("Next Level"))) === "int:lots", "a damaged entry is not overwritten by reading it");
    await page.close();

    // The desktop window: its own fresh profile, a whole race with clicks.
    const context = await browser.createBrowserContext();
    const wide = await context.newPage();
    watch(wide, "desktop");
    await open(wide, desktop, 9);
    await wide.screenshot({ path: join(shots, "desktop-consent.png") });
    await press(wide, "No, thanks");
    await wide.screenshot({ path: join(shots, "desktop-menu.png") });
    await press(wide, "Play");
    // Keyboard pause and the hidden tab's pause.
    await closeAdIfShown(wide, 4000);
    await wide.waitForSelector("#overlay .pause-button", { visible: true, timeout: 15000 });
    await wide.keyboard.press("Escape");
    const paused = () => wide.waitForFunction(() => /Paused/.test(document.getElementById("overlay").innerText), { timeout: 3000 }).then(() => true, () => false);
    check(await paused(), "Esc shows the pause panel");
    await wide.screenshot({ path: join(shots, "desktop-pause.png") });
    await press(wide, "Resume");
    await wide.evaluate(() => {
        Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
        document.dispatchEvent(new Event("visibilitychange"));
    });
    check(await paused(), "a hidden tab pauses the game");
    await press(wide, "Resume");
    const wideResult = await raceToTheEnd(wide, desktop, "desktop");
    check(wideResult !== null, "a race run with clicks ends on the game-over panel");
    await new Promise((r) => setTimeout(r, 2500));
    await closeAdIfShown(wide, 4000);
    await wide.screenshot({ path: join(shots, "desktop-result.png") });

    // Watch replay: the race just run plays again, and pauses and changes speed.
    const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
    await press(wide, "Watch replay");
    const bar = await wide.waitForSelector("#overlay .watch-bar", { visible: true, timeout: 10000 }).catch(() => null);
    check(bar !== null, "Watch replay opens watch mode");
    if (bar) {
        const clock = () => wide.$eval("#overlay .watch-bar .clock", (e) => e.textContent);
        const begun = await clock();
        await sleep(1200);
        check((await clock()) !== begun, `the replay plays (${begun}, then ${await clock()})`);
        await wide.screenshot({ path: join(shots, "desktop-watch.png") });
        await press(wide, "Pause");
        const held = await clock();
        await sleep(800);
        check((await clock()) === held, "Pause holds the replay");
        await press(wide, "x4");
        const current = await wide.waitForFunction(() => {
            const marked = document.querySelector("#overlay .watch-bar .speeds .current");
            return marked && marked.textContent === "x4" ? marked.textContent : null;
        }, { timeout: 3000 }).then((h) => h.jsonValue(), () => null);
        check(current === "x4", `the speed chosen is marked (${current})`);
        await press(wide, "Play");
        await press(wide, "Back to the race");
        await wide.waitForSelector("#overlay .watch-bar", { hidden: true, timeout: 5000 }).catch(() => {});
        check(await wide.$eval("#overlay .watch-bar", (e) => e.hidden), "Back to the race closes watch mode");
    }
    await context.close();

    // The ghost: the best wins of the first levels, kept in the page's
    // storage as a won race leaves them (made here by the page's own Node
    // runner, which is the same build), race along when such a level is
    // played again.
    const bests = {};
    for (const level of [1, 2]) {
        const name = `level0${level}.lapreplay`;
        const file = join(shots, name);
        execFileSync(process.execPath, [join(root, "lapout-node.js"), "--headless", "--races", "1", "--autoplay",
            "--scene", String(level), "--seed", "4", "--record", file, "--assets", resolve(root, "../../assets")]);
        bests[`lapout:best-replay:${name}`] = readFileSync(file, "utf8");
    }
    const ghostContext = await browser.createBrowserContext();
    const ghostPage = await ghostContext.newPage();
    watch(ghostPage, "ghost");
    await ghostPage.evaluateOnNewDocument((entries) => {
        for (const [key, text] of Object.entries(entries)) if (!localStorage.getItem(key)) localStorage.setItem(key, text);
    }, bests);
    await open(ghostPage, desktop, 4);
    await press(ghostPage, "No, thanks");
    await press(ghostPage, "Play");
    const ghostRuns = await ghostPage.waitForFunction(() => LapoutUi.state() && LapoutUi.state().ghostRacing, { timeout: 20000 }).then(() => true, () => false);
    check(ghostRuns, "a level played again has the ghost of its best win");
    await ghostPage.waitForFunction(() => !/Ready/.test(document.getElementById("ui").innerText), { timeout: 15000 }).catch(() => {});
    await sleep(1500);
    await ghostPage.screenshot({ path: join(shots, "desktop-ghost.png") });
    await ghostContext.close();

    // Restart in a race opened from a scene file starts that scene again.
    const fileContext = await browser.createBrowserContext();
    const filePage = await fileContext.newPage();
    watch(filePage, "scene file");
    await openPage(filePage, `${base}?seed=3&scene=scenes/level01.json`, desktop);
    const countdown = () => filePage.waitForFunction(() => /Ready/.test(document.getElementById("ui").innerText), { timeout: 10000 }).then(() => true, () => false);
    check(await countdown(), "a scene file opens on its countdown");
    await filePage.waitForFunction(() => !/Ready/.test(document.getElementById("ui").innerText), { timeout: 15000 }).catch(() => {});
    await filePage.keyboard.press("Escape");
    await press(filePage, "Restart");
    check(await countdown(), "Restart starts the scene file's race again");
    await fileContext.close();
} catch (e) {
    failures.push(String(e && e.stack ? e.stack : e));
    console.log("FAIL", e);
} finally {
    await closeBrowser();
    server.close();
}

check(errors.length === 0, `no console errors${errors.length ? ":\n  " + errors.join("\n  ") : ""}`);
console.log(`screenshots in ${shots}`);
if (failures.length) {
    console.error(`browser test: ${failures.length} failed`);
    process.exit(1);
}
console.log("browser test: passed");
