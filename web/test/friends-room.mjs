// Race friends on the page, against a native relay server on loopback: the
// page creates a room (its name asked on first use, the server named under
// "More"), a native headless client joins it over UDP, and the two race to
// a result, the page with taps; the lobby shows the room's link and its QR
// code. Then the page opened with a room's link goes straight to that
// room's lobby. Screenshots of the form, the lobby and the race go to
// `shots`. Every wait is for a state of the page or of a process.
import { start } from "./child-run.mjs";
import { join, resolve } from "node:path";
import { openPage, servePage } from "./page-harness.mjs";

const long = { timeout: 30000 };

const friends = (page) => page.evaluate(() => (LapoutUi.state() || {}).friends || {});
const uiText = (page) => page.evaluate(() => document.getElementById("ui").innerText + "\n" + document.getElementById("overlay").innerText);
const frames = (page, count) => page.evaluate((n) => new Promise((done) => {
    const next = () => (--n <= 0 ? done() : requestAnimationFrame(next));
    requestAnimationFrame(next);
}), count);

// Taps the visible, enabled button whose text is `text`, at its centre.
async function press(page, text) {
    const handle = await page.waitForFunction((t) => [...document.querySelectorAll("#ui button, #overlay button")].find((b) => {
        const r = b.getBoundingClientRect();
        return b.textContent.trim() === t && !b.disabled && r.width > 0 && r.height > 0 && !b.closest("[hidden]");
    }) || null, long, text);
    const { x, y } = await handle.asElement().evaluate((e) => {
        const r = e.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    await page.touchscreen.tap(x, y);
}

// Whether every control of the open dialog is at least 48x48 CSS pixels and
// every text of it at least 14 px, inside the screen.
const dialogFits = (page, selector) => page.evaluate((sel) => {
    const panel = document.querySelector(sel);
    const problems = [];
    for (const e of panel.querySelectorAll("button, input, select, summary")) {
        if (e.closest("[hidden]") || (e.closest("details") && !e.closest("details").open && e.tagName !== "SUMMARY")) continue;
        const r = e.getBoundingClientRect();
        if (r.width < 48 || r.height < 48) problems.push(`${e.tagName} "${e.textContent.trim() || e.name}" is ${Math.round(r.width)}x${Math.round(r.height)}`);
        if (r.left < 0 || r.top < 0 || r.right > innerWidth || r.bottom > innerHeight) problems.push(`${e.tagName} "${e.textContent.trim() || e.name}" is off the screen`);
    }
    for (const e of panel.querySelectorAll("p, li, label, h2, h3, button, summary")) {
        if (e.closest("[hidden]") || !e.textContent.trim()) continue;
        const size = parseFloat(getComputedStyle(e).fontSize);
        if (size < 14) problems.push(`"${e.textContent.trim().slice(0, 20)}" is ${size} px`);
    }
    return problems;
}, selector);

export async function friendsRoom({ browser, root, shots, native, check }) {
    const relay = start(native, ["--serve", "--port", "0", "--websocket-port", "0"]);
    const listening = await relay.until("err", /UDP port (\d+) and for WebSockets on TCP port (\d+)/);
    if (!listening) throw new Error(`the relay did not start: ${relay.err}`);
    const [, udp, tcp] = listening;
    // The page may reach this relay, on its test port, and nothing more.
    const server = await servePage(root, ["--relay", `127.0.0.1:${tcp}`]);
    const guests = [];
    const context = await browser.createBrowserContext();
    try {
        const page = await context.newPage();
        // The policy lets the page connect to itself and this relay, nothing more.
        const headers = await fetch(server.url).then((r) => r.headers.get("content-security-policy"));
        const connect = (headers.split(";").map((d) => d.trim()).find((d) => d.startsWith("connect-src")) || "");
        check(connect === `connect-src 'self' ws://127.0.0.1:${tcp} wss://127.0.0.1:${tcp}`,
            `the page may connect to itself and its relay only (${connect})`);
        const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
        // Touch stays on: puppeteer reloads the page when touch emulation changes.
        const wide = { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
        await openPage(page, `${server.url}?seed=5`, phone);
        await press(page, "No, thanks");
        await press(page, "Race friends");
        await page.waitForSelector("#overlay form.friends", { visible: true, ...long });
        const form = await friends(page);
        check(form.form && form.form.nameNeeded && form.form.server === "127.0.0.1:47800",
            "the page's Race friends asks for a name first and defaults to the relay at its own host");
        // Without a name the form says so and stays.
        await press(page, "Create a room");
        await page.waitForFunction(() => /Type the name/.test(document.querySelector("#overlay form.friends .error").textContent), long);
        check(true, "creating a room without a name asks for the name");
        await page.type("#overlay form.friends input[name=name]", "Phone");
        await page.click("#overlay form.friends summary");
        await page.$eval("#overlay form.friends input[name=server]", (e) => { e.value = ""; });
        await page.type("#overlay form.friends input[name=server]", `127.0.0.1:${tcp}`);
        const formProblems = await dialogFits(page, "#overlay form.friends");
        check(formProblems.length === 0, `the friends form fits a phone, text >= 14 px, controls >= 48x48 (${formProblems.join(", ")})`);
        await page.screenshot({ path: join(shots, "phone-friends-form.png") });
        await page.setViewport(wide);
        await frames(page, 5);
        await page.screenshot({ path: join(shots, "desktop-friends-form.png") });
        await page.setViewport(phone);
        await frames(page, 5);
        await press(page, "Create a room");
        await page.waitForFunction(() => {
            const room = (LapoutUi.state().friends || {}).room;
            return room && room.code && room.link;
        }, long);
        const room = (await friends(page)).room;
        check(room.link.endsWith(`#room=${room.code}&server=127.0.0.1:${tcp}`),
            `the lobby's link opens this room on this relay (${room.link})`);
        const qr = await page.$eval("#overlay .room .qr", (c) => !c.hidden && c.width > 100 && c.getBoundingClientRect().width >= 120);
        check(qr, "the lobby draws the link's QR code");
        const lobbyProblems = await dialogFits(page, "#overlay .panel.room");
        check(lobbyProblems.length === 0, `the lobby fits a phone (${lobbyProblems.join(", ")})`);
        await page.screenshot({ path: join(shots, "phone-friends-lobby.png") });
        await page.setViewport(wide);
        await frames(page, 5);
        await page.screenshot({ path: join(shots, "desktop-friends-lobby.png") });
        await page.setViewport(phone);
        await frames(page, 5);

        // A native machine joins over UDP: the race starts on both.
        const guest = start(native, ["--headless", "--join", `127.0.0.1:${udp}`, "--room", room.code, "--autoplay", "--max-seconds", "150"]);
        guests.push(guest);
        const started = await page.waitForFunction(() => {
            const r = (LapoutUi.state().friends || {}).room;
            return r && (r.phase === "racing" || r.phase === "finished");
        }, long).then(() => true, () => false);
        if (!started) throw new Error(`the race did not start: page ${JSON.stringify(await friends(page))}; native: ${guest.out}${guest.err}`);
        check(true, "a native client joining the page's room starts the race");
        // Tapping the play area jumps, until the result panel shows.
        const deadline = Date.now() + 150000;
        let result = "";
        let shot = false;
        for (let taps = 0; Date.now() < deadline; ++taps) {
            const text = await uiText(page);
            if (/You win|Out: |Winner|Next race|Back to menu/.test(text)) { result = text; break; }
            const f = await friends(page);
            if (f.room && f.room.phase === "stopped") { result = "stopped: " + f.room.message; break; }
            await page.touchscreen.tap(195, 460);
            await frames(page, 15);
            // Well into the first lap, at both sizes (touch kept, so no reload).
            if (!shot && taps === 16) {
                await page.screenshot({ path: join(shots, "phone-friends-race.png") });
                await page.setViewport(wide);
                await frames(page, 5);
                await page.screenshot({ path: join(shots, "desktop-friends-race.png") });
                await page.setViewport(phone);
                await frames(page, 5);
                shot = true;
            }
        }
        check(/You win|Out: |Winner/.test(result), `the page's online race comes to a result (${result.split("\n").slice(0, 3).join(" | ")})`);
        await page.screenshot({ path: join(shots, "phone-friends-result.png") });
        const status = await guest.done;
        check(status === 0 && /Leaderboard:/.test(guest.out), `the native client finished the race too (exit ${status})`);

        // A room's link opens its lobby at once: the answer to the consent
        // question and the name are already kept.
        const host = start(native, ["--headless", "--join", `127.0.0.1:${udp}`, "--room", "new", "--players", "3", "--autoplay", "--max-seconds", "60"]);
        guests.push(host);
        const created = await host.until("out", /Room ([2-9A-Z]{6}) created/);
        if (!created) throw new Error(`no room from the native client: ${host.err}`);
        const linked = await context.newPage();
        await openPage(linked, `${server.url}#room=${created[1]}&server=127.0.0.1:${tcp}`, phone);
        const inLobby = await linked.waitForFunction((code) => {
            const r = (LapoutUi.state().friends || {}).room;
            return r && r.phase === "lobby" && r.code === code && r.roster.length === 2;
        }, long, created[1]).then(() => true, () => false);
        check(inLobby, "the page opened with a room's link is in that room's lobby");
        await press(linked, "Leave");
        await linked.waitForFunction(() => !(LapoutUi.state().friends || {}).room, long);
        await linked.close();
        await page.close();
    } finally {
        for (const g of guests) g.child.kill("SIGTERM");
        await Promise.all(guests.map((g) => g.done));
        relay.child.kill("SIGTERM");
        await relay.done;
        server.close();
        await context.close();
    }
}

// Run alone: node web/test/friends-room.mjs build/web [SHOTS_DIR] [NATIVE_LAPOUT]
if (import.meta.url === `file://${process.argv[1]}`) {
    const { startBrowser } = await import("./page-harness.mjs");
    const failures = [];
    const check = (ok, what) => { console.log(`${ok ? "ok  " : "FAIL"} ${what}`); if (!ok) failures.push(what); };
    const { browser, close } = await startBrowser();
    try {
        await friendsRoom({ browser, root: resolve(process.argv[2] || "build/web"), shots: resolve(process.argv[3] || "build/web-shots"),
            native: resolve(process.argv[4] || "build/debug/lapout"), check });
    } catch (e) {
        failures.push(String(e.stack || e));
        console.log("FAIL", e);
    } finally {
        await close();
    }
    process.exit(failures.length ? 1 : 0);
}
