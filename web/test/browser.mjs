// The web page in a real browser (Debian's chromium, headless, software GL):
// a fresh profile sees the consent dialog, which takes every tap until it is
// answered at each of the four screens below; answers No, types a name, finds
// the page installable and held by its service worker, goes offline, reloads,
// plays a race to its end with taps, sees the game-over panel, goes back to
// the menu, reloads and finds its progress kept. Also: a lost WebGL context,
// the privacy link, sound, a damaged save entry, a desktop window played with
// the mouse and keyboard, watching the race just run, Restart of a race
// opened from a scene file, the ghost of a win, Race friends with a native
// machine in the page's room (friends-room.mjs), no console errors, and the
// page's transfer size; every screen read and pressed as a player would
// (layout-checks.mjs).
// Screenshots go to SHOTS_DIR (default build/web-shots) to be looked at.
//
// Every wait is for a state of the page (an element, the game's last
// reported state, drawn frames), bounded by a timeout; none is for a time.
//
//   node web/test/browser.mjs build/web [SHOTS_DIR]
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { friendsRoom } from "./friends-room.mjs";
import { openPage, servePage, startBrowser, transferSize } from "./page-harness.mjs";
import { layoutFaults } from "./layout-checks.mjs";

const root = resolve(process.argv[2] || "build/web");
const shots = resolve(process.argv[3] || "build/web-shots");
mkdirSync(shots, { recursive: true });

const failures = [];
const shoot = (page, file) => page.screenshot({ path: join(shots, file) });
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
check(transfer <= 700 * 1000, "the page transfers at most 700 KB gzipped");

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

// The screens a player holds, all with touch. One page visits them all:
// puppeteer reloads a page only when touch or mobile emulation changes.
const screens = [
    { name: "phone", width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    { name: "landscape", width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    { name: "tablet", width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    { name: "wide", width: 1280, height: 720, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
];
const phone = screens[0];
const desktop = { width: 1280, height: 720 };

const open = (page, size, seed) => openPage(page, `${base}?seed=${seed}`, size);
const long = { timeout: 30000 };

// The game's last reported state (widgets, overlays), as the page drew it.
const state = (page) => page.evaluate(() => LapoutUi.state());
// What a player reads and presses on the screen as it stands (layout-checks.mjs).
async function layoutAt(page, screen, size) {
    const faults = await layoutFaults(page);
    check(faults.length === 0, `${screen} at ${size.width}x${size.height} reads and presses well${faults.length ? ": " + faults.join("; ") : ""}`);
}
const uiText = (page) => page.evaluate(() => document.getElementById("ui").innerText + "\n" + document.getElementById("overlay").innerText);
const storage = (page) => page.evaluate(() => Object.fromEntries(Object.entries(localStorage)));
// Waits for `count` drawn frames: time for the game to take what was sent.
const frames = (page, count) => page.evaluate((n) => new Promise((done) => {
    const next = () => (--n <= 0 ? done() : requestAnimationFrame(next));
    requestAnimationFrame(next);
}), count);

// Resizes and waits until the game has laid its widgets out for the new size.
async function resize(page, size) {
    await page.setViewport(size);
    await page.waitForFunction(() => LapoutUi.current(), long);
    await frames(page, 2);
}

// The enabled, visible button whose text is exactly `text`.
async function button(page, text, timeout = 30000) {
    const handle = await page.waitForFunction((t) => [...document.querySelectorAll("#ui button, #overlay button")].find((b) => {
        const r = b.getBoundingClientRect();
        return b.textContent.trim() === t && !b.disabled && r.width > 0 && r.height > 0 && !b.closest("[hidden]");
    }) || null, { timeout }, text);
    return handle.asElement();
}
async function press(page, text) {
    const b = await button(page, text);
    // At the button's centre, as a finger or the mouse would: the page never
    // scrolls, so what is on screen is where it is drawn.
    const { x, y } = await b.evaluate((e) => {
        const r = e.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    const touch = page.viewport() && page.viewport().hasTouch;
    if (touch) await page.touchscreen.tap(x, y);
    else await page.mouse.click(x, y);
}

// Closes the full-screen ad on screen once its control allows it.
async function closeAd(page) {
    await page.waitForFunction(() => {
        const s = LapoutUi.state();
        return !s.ad || s.ad.closable;
    }, long);
    if (!(await state(page)).ad) return;
    await page.click("#overlay .cover:not([hidden]) .close");
    await page.waitForFunction(() => !LapoutUi.state().ad, long);
}

// Declines a rewarded video's intro: the race goes on as it was.
async function declineIntro(page) {
    await page.click("#overlay .cover:not([hidden]) button[data-watch='0']");
    await page.waitForFunction(() => !LapoutUi.state().intro, long);
}

// Past what the ad service puts between races: an ad's notice (it gives way
// to the ad), the ad, a rewarded video's intro.
async function pastAdBreak(page) {
    const s = await state(page);
    if (s.intro) await declineIntro(page);
    else if (s.ad) await closeAd(page);
    else if (s.notice) await page.waitForFunction(() => !LapoutUi.state().notice, long);
    else return false;
    return true;
}

// After Play: past any ad break, until the race is on with its pause control shown.
async function raceOn(page) {
    for (;;) {
        await page.waitForFunction(() => {
            const s = LapoutUi.state();
            return s.ad || s.intro || s.notice || (s.playing && !s.paused);
        }, long);
        if (!(await pastAdBreak(page))) break;
    }
    await page.waitForSelector("#overlay .pause-button", { visible: true, ...long });
}

const finished = (text) => /Game Over|You win|Out: |Next race/i.test(text);

// The player's runner carries its tag, "You" and its place, whole on the
// screen and clear of every control shown, neither covering one nor under one.
async function tagIsClear(page, size, name) {
    const seen = await page.evaluate(() => {
        const tag = document.querySelector("#tags .runner-tag.you span");
        if (!tag) return null;
        const r = tag.getBoundingClientRect();
        const controls = [...document.querySelectorAll("#ui button, #ui input, #overlay button")]
            .filter((b) => b.offsetParent !== null && !b.closest("[hidden]"))
            .map((b) => ({ text: b.textContent.trim() || b.getAttribute("aria-label"), r: b.getBoundingClientRect() }))
            .filter((c) => c.r.width > 0 && c.r.height > 0);
        const over = controls.filter((c) => r.left < c.r.right && c.r.left < r.right && r.top < c.r.bottom && c.r.top < r.bottom);
        return { text: tag.textContent, left: r.left, top: r.top, right: r.right, bottom: r.bottom, over: over.map((c) => c.text) };
    });
    check(seen && /^You( \u00b7 \d+(st|nd|rd|th))?$/.test(seen.text), `${name}: the player's runner is tagged "You" and its place (${seen && seen.text})`);
    if (!seen) return;
    check(seen.left >= 0 && seen.top >= 0 && seen.right <= size.width && seen.bottom <= size.height,
        `${name}: the tag is whole on the screen (${[seen.left, seen.top, seen.right, seen.bottom].map(Math.round).join(", ")})`);
    check(seen.over.length === 0, `${name}: the tag is clear of the controls (${seen.over.join(", ")})`);
}

// Taps the play area until the game-over panel shows; returns what it showed.
async function raceToTheEnd(page, size, name) {
    const deadline = Date.now() + 360000;
    for (let taps = 0; Date.now() < deadline; ++taps) {
        const text = await uiText(page);
        if (finished(text)) return text;
        if (await pastAdBreak(page)) continue;
        if (taps === 5) await tagIsClear(page, size, name);
        if (taps === 30) await shoot(page, `${name}-race.png`);
        const x = size.width * 0.5, y = size.height * 0.55;
        if (size.hasTouch) await page.touchscreen.tap(x, y);
        else await page.mouse.click(x, y);
        await frames(page, 20);
    }
    return null;
}

// The result panel with its controls, past any ad shown after the race.
async function settleOnResult(page) {
    for (;;) {
        await page.waitForFunction(() => {
            const s = LapoutUi.state();
            return s.ad || s.intro || s.notice ||
                [...document.querySelectorAll("#ui button")].some((b) => b.textContent.trim() === "Back to menu" && !b.disabled);
        }, long);
        if (!(await pastAdBreak(page))) return;
    }
}

// The consent dialog takes every tap: taps on a grid over the whole screen,
// except on the dialog's own controls, start nothing, save nothing and leave
// the dialog up.
async function consentIsModal(page, size) {
    const before = { saved: await storage(page), text: await uiText(page) };
    let taps = 0;
    for (let row = 0; row < 8; ++row) {
        for (let col = 0; col < 5; ++col) {
            const x = Math.round(size.width * (col + 0.5) / 5), y = Math.round(size.height * (row + 0.5) / 8);
            // Not on a control nor at its edge, where the browser may take
            // a touch as meant for it.
            const own = await page.evaluate((px, py) => [...document.querySelectorAll("button, input")].some((e) => {
                const r = e.getBoundingClientRect();
                return r.width > 0 && px > r.left - 12 && px < r.right + 12 && py > r.top - 12 && py < r.bottom + 12;
            }), x, y);
            if (own) continue;
            await page.touchscreen.tap(x, y);
            ++taps;
        }
    }
    await frames(page, 10);
    const after = await state(page);
    const stillUp = /personalised ads/.test(await uiText(page));
    const same = JSON.stringify(await storage(page)) === JSON.stringify(before.saved) && (await uiText(page)) === before.text;
    check(taps > 20 && stillUp && same && !after.playing && !after.paused,
        `at ${size.width}x${size.height} ${taps} taps beside the consent dialog's buttons change nothing`);
    // Every word of the question and its note, inside the label's box (but
    // for the leading above the first line and below the last).
    const cut = await page.evaluate(() => [...document.querySelectorAll("#ui .w .text span")].filter((line) => {
        const box = line.parentElement.getBoundingClientRect(), r = line.getBoundingClientRect();
        const leading = 1 + 0.1 * parseFloat(getComputedStyle(line).fontSize);
        return /personalised|Privacy button/.test(line.textContent) &&
            (line.scrollWidth > line.clientWidth || r.left < box.left - 1 || r.right > box.right + 1 || r.top < box.top - leading || r.bottom > box.bottom + leading);
    }).map((line) => line.textContent));
    check(cut.length === 0, `at ${size.width}x${size.height} the consent question shows whole (${cut.join(", ")})`);
}

try {
    // The phone: the whole story.
    const page = await browser.newPage();
    watch(page, "phone");
    await open(page, phone, 5);

    check(/personalised ads/.test(await uiText(page)), "a fresh profile sees the consent dialog");
    for (const size of screens) {
        await resize(page, size);
        await shoot(page, `${size.name}-consent.png`);
        await consentIsModal(page, size);
        await layoutAt(page, "consent", size);
    }
    await resize(page, phone);
    await press(page, "No, thanks");
    await page.waitForFunction(() => !/personalised ads/.test(document.getElementById("ui").innerText), long);
    check("UserConsent" in (await storage(page)), "the consent answer is saved");

    const field = await page.waitForSelector("#ui input", { visible: true });
    await field.click({ clickCount: 3 });
    await field.type("Tester");
    await field.press("Enter");
    await page.waitForFunction(() => localStorage.getItem("PlayerName") === "string:Tester", long).catch(() => {});
    check((await storage(page)).PlayerName === "string:Tester", "the typed name is saved under PlayerName");

    for (const size of screens) {
        await resize(page, size);
        await shoot(page, `${size.name}-menu.png`);
        const offscreen = await page.evaluate(() => [...document.querySelectorAll("#ui button, #ui input")].filter((e) => {
            const r = e.getBoundingClientRect();
            return r.left < -1 || r.top < -1 || r.right > innerWidth + 1 || r.bottom > innerHeight + 1;
        }).map((e) => e.textContent || e.placeholder));
        check(offscreen.length === 0, `every control is on screen at ${size.width}x${size.height} (${offscreen.join(", ")})`);
        // Also: a tap at each control's centre reaches the control itself.
        await layoutAt(page, "menu", size);
    }
    await resize(page, phone);

    // The menu's settings by touch: the sound rows, and back to the menu.
    await press(page, "Settings");
    const settings = await page.waitForFunction(() => LapoutUi.state().paused && /Master/.test(document.getElementById("overlay").innerText), { timeout: 10000 }).then(() => true, () => false);
    check(settings, "the menu's Settings control opens the settings by touch");
    await press(page, "Resume");
    await page.waitForFunction(() => !LapoutUi.state().paused, long);

    // The menu's privacy control brings the consent dialog back; its policy
    // link opens the page in a new tab.
    await press(page, "Privacy");
    const opened = browser.waitForTarget((t) => t.type() === "page" && t.url().startsWith("https://"), { timeout: 10000 })
        .then((t) => t.url(), () => null);
    await press(page, "Privacy policy");
    const privacy = await opened;
    check(privacy !== null, `the privacy control opens an https page in a new tab (${privacy})`);
    for (const p of await browser.pages()) if (p !== page) await p.close();
    // The new tab hid this one, which paused the game as a lost focus does
    // (on the menu the pause panel is the settings).
    await page.bringToFront();
    const pausedNow = await page.waitForFunction(() => LapoutUi.state().paused, { timeout: 10000 }).then(() => true, () => false);
    check(pausedNow, "a tab hidden by the new one is paused");
    // The pause panel fits every screen without scrolling.
    for (const size of screens) {
        await resize(page, size);
        const fits = await page.evaluate(() => {
            const panel = document.querySelector("#overlay .cover:not([hidden]) .panel");
            const r = panel.getBoundingClientRect();
            return panel.scrollHeight <= panel.clientHeight + 1 && r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 && r.right <= innerWidth;
        });
        if (size.name === "landscape") await shoot(page, "landscape-pause.png");
        check(fits, `the pause panel fits ${size.width}x${size.height} without scrolling`);
        await layoutAt(page, "pause", size);
    }
    await resize(page, phone);
    await press(page, "Resume");
    await press(page, "No, thanks");

    // A lost WebGL context comes back and the game draws on.
    await page.evaluate(() => new Promise((restored) => {
        const canvas = document.getElementById("canvas");
        const lose = canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
        // Restorable only once the game's handler has seen the loss through.
        canvas.addEventListener("webglcontextlost", () => setTimeout(() => lose.restoreContext()), { once: true });
        canvas.addEventListener("webglcontextrestored", () => restored(), { once: true });
        lose.loseContext();
    }));
    const drawn = await page.waitForFunction(() => {
        const gl = document.getElementById("canvas").getContext("webgl2");
        const pixel = new Uint8Array(4);
        gl.readPixels(2, 2, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        return !gl.isContextLost() && pixel[3] > 0 && pixel[0] + pixel[1] + pixel[2] > 0;
    }, { polling: 100, timeout: 10000 }).then(() => true, () => false);
    check(drawn, "after a lost context the canvas is drawn again");

    // Installable, and once the service worker holds this build the page
    // starts and a race runs with the network off (the rest of this page's
    // story is offline).
    const held = await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null, long).then(() => true, () => false);
    check(held, "the service worker holds the page after the first visit");
    const devtools = await page.createCDPSession();
    const { installabilityErrors } = await devtools.send("Page.getInstallabilityErrors");
    check(installabilityErrors.length === 0, `the page is installable (${installabilityErrors.map((e) => e.errorId).join(", ")})`);
    await devtools.detach();
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => performance.getEntriesByName("lapout-first-frame").length > 0, long);
    check(await button(page, "Play").then(() => true, () => false), "offline, a reload reaches the menu");

    // The race at twice the CSS pixels rather than three times: the same
    // game, at less than half the software renderer's work per frame.
    const racing = { ...phone, deviceScaleFactor: 2 };
    await resize(page, racing);
    await press(page, "Play");
    await raceOn(page);
    const result = await raceToTheEnd(page, racing, "phone");
    check(result !== null, "a race run with taps offline ends on the game-over panel");
    await settleOnResult(page);
    await shoot(page, "phone-result.png");
    for (const size of screens) {
        await resize(page, size);
        if (size.name !== "phone") await shoot(page, `${size.name}-result.png`);
        await layoutAt(page, "result", size);
    }
    await resize(page, racing);
    const heard = await page.evaluate(() => ({ state: LapoutAudio.context && LapoutAudio.context.state, started: LapoutAudio.started, music: LapoutAudio.musicFile }));
    check(heard.state === "running" && heard.started > 0, `the race was heard (audio ${heard.state}, ${heard.started} sounds begun, music "${heard.music}")`);

    // Back on the menu the race's progress is saved; a reload keeps it all.
    await press(page, "Back to menu");
    await button(page, "Play");
    const saved = await storage(page);
    console.log("saved:", JSON.stringify(saved));
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => performance.getEntriesByName("lapout-first-frame").length > 0, long);
    await button(page, "Play");
    const after = await storage(page);
    check(JSON.stringify(after) === JSON.stringify(saved), "a reload keeps every saved value");
    check(!/personalised ads/.test(await uiText(page)), "after a reload the answered consent dialog stays away");
    const name = await page.$eval("#ui input", (e) => e.value);
    check(name === "Tester", `after a reload the name field shows the saved name (${name})`);

    // A damaged entry: the default, one console line, the entry left alone.
    const reported = new Promise((ok) => page.on("console", (m) => { if (/"Next Level" is damaged/.test(m.text())) ok(true); }));
    await page.evaluate(() => localStorage.setItem("Next Level", "int:lots"));
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => performance.getEntriesByName("lapout-first-frame").length > 0, long);
    const seen = await Promise.race([reported, new Promise((ok) => setTimeout(() => ok(false), 10000))]);  // a bound, not a wait
    check(seen === true, "a damaged entry is reported on the console");
    check((await page.evaluate(() => localStorage.getItem("Next Level"))) === "int:lots", "a damaged entry is not overwritten by reading it");
    await page.setOfflineMode(false);
    await page.close();

    // The desktop window: its own fresh profile, a whole race with clicks.
    const context = await browser.createBrowserContext();
    const wide = await context.newPage();
    watch(wide, "desktop");
    await open(wide, desktop, 9);
    await shoot(wide, "desktop-consent.png");
    await press(wide, "No, thanks");
    await button(wide, "Play");
    await shoot(wide, "desktop-menu.png");
    await press(wide, "Play");
    // Keyboard pause and the hidden tab's pause.
    await raceOn(wide);
    await layoutAt(wide, "race", desktop);
    await wide.keyboard.press("Escape");
    const paused = () => wide.waitForFunction(() => LapoutUi.state().paused, { timeout: 10000 }).then(() => true, () => false);
    check(await paused(), "Esc shows the pause panel");
    await button(wide, "Resume");
    await shoot(wide, "desktop-pause.png");
    await layoutAt(wide, "pause", desktop);
    await press(wide, "Resume");
    await wide.waitForFunction(() => !LapoutUi.state().paused, long);
    await wide.evaluate(() => {
        Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
        document.dispatchEvent(new Event("visibilitychange"));
    });
    check(await paused(), "a hidden tab pauses the game");
    await press(wide, "Resume");
    const wideResult = await raceToTheEnd(wide, desktop, "desktop");
    check(wideResult !== null, "a race run with clicks ends on the game-over panel");
    await settleOnResult(wide);
    await shoot(wide, "desktop-result.png");

    // Watch replay: the race just run plays again, and pauses and changes speed.
    await press(wide, "Watch replay");
    const bar = await wide.waitForSelector("#overlay .watch-bar", { visible: true, timeout: 10000 }).catch(() => null);
    check(bar !== null, "Watch replay opens watch mode");
    if (bar) {
        const clock = () => wide.$eval("#overlay .watch-bar .clock", (e) => e.textContent);
        const begun = await clock();
        const moved = await wide.waitForFunction((from) =>
            document.querySelector("#overlay .watch-bar .clock").textContent !== from, long, begun).then(() => true, () => false);
        check(moved, `the replay plays (${begun}, then ${await clock()})`);
        await wide.screenshot({ path: join(shots, "desktop-watch.png") });
        await press(wide, "Pause");
        // Held: the clock stands still over 30 drawn frames, half a second
        // of a replay that plays.
        await frames(wide, 2);
        const held = await clock();
        await frames(wide, 30);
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
    await frames(ghostPage, 90);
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

    // Race friends: a room made on the page, joined by a native machine.
    await friendsRoom({ browser, root, shots, native: resolve(process.env.LAPOUT_NATIVE || "build/debug/lapout"), check });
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
