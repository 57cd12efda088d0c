// A native machine and a Node machine in one online room agree on the race:
// the native relay server (`lapout --serve`), a native headless client that
// creates the room over ENet, and the Node runner joining it over a
// WebSocket, on a short race of two runners. Every race event of the two
// traces (the local ones left out, as docs/online-races.md lists them) must
// be the same, byte for byte, and both boards the same.
//
//   node web/test/node-online.mjs NATIVE_LAPOUT NODE_LAPOUT_JS
//
// With LAPOUT_WINDOW_SCRIPT=STEPS a desktop window (under xvfb-run, playing
// that LAPOUT_SCRIPT) joins as a third machine, on the shipped level 1.
import { start } from "./child-run.mjs";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";

const [native, nodeJs] = process.argv.slice(2);
if (!native || !nodeJs) {
    console.error("usage: node web/test/node-online.mjs NATIVE_LAPOUT NODE_LAPOUT_JS");
    process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const top = join(here, "..", "..");
const windowScript = process.env.LAPOUT_WINDOW_SCRIPT || "";
// Generous: a short race takes seconds, a stuck one is stopped here.
const limitSeconds = 150;

// What only the machine that wrote it has: its own player's panels, saves and ads.
const localEvents = new Set(["label", "button", "end_edit", "player_named", "pref_write", "loss",
    "game_over", "ad_request", "ad_init", "ad_consent", "ad_banner_shown", "ad_shown",
    "ad_not_shown", "ad_closed", "url_open"]);
function raceEvents(path) {
    let lines = readFileSync(path, "utf8").split("\n").filter((l) => l.length > 0);
    // A window starts on the menu: the race begins with its own scene.
    const race = lines.findIndex((l) => { const e = JSON.parse(l); return e.ev === "scene_load" && e.index !== 0; });
    lines = race < 0 ? [] : lines.slice(race);
    return lines.filter((line) => {
        const e = JSON.parse(line);
        if (e.ev === "log") return e.line === "1st!";
        return !localEvents.has(e.ev);
    });
}

// The shipped assets with a short race of two runners as level 1.
function shortRaceAssets(work) {
    const assets = join(work, "assets");
    mkdirSync(join(assets, "scenes"), { recursive: true });
    for (const name of readdirSync(join(top, "assets"))) {
        if (name === "scenes" || name === "build.json") continue;
        cpSync(join(top, "assets", name), join(assets, name), { recursive: true });
    }
    cpSync(join(top, "tests", "data", "desktop_menu.json"), join(assets, "scenes", "menu.json"));
    cpSync(join(top, "tests", "data", "online_race.json"), join(assets, "scenes", "online_race.json"));
    writeFileSync(join(assets, "build.json"),
        JSON.stringify({ scenes: ["scenes/menu.json", "scenes/online_race.json"] }));
    return assets;
}

function board(text) {
    const at = text.indexOf("Leaderboard:");
    return at < 0 ? "" : text.slice(at);
}

const work = mkdtempSync(join(tmpdir(), "lapout-online-"));
let server;
let failed = false;
try {
    // Three machines need a course with three runners or more: the shipped level 1.
    const assets = windowScript ? join(top, "assets") : shortRaceAssets(work);
    server = start(native, ["--serve", "--port", "0", "--websocket-port", "0"]);
    const listening = await server.until("err", /UDP port (\d+) and for WebSockets on TCP port (\d+)/);
    if (!listening) throw new Error(`the server did not start: ${server.err}`);
    const [, udp, tcp] = listening;
    // A port with no WebSockets behind it is said so, with exit status 1.
    const astray = start(process.execPath, ["--experimental-websocket", "--no-warnings", nodeJs,
        "--headless", "--join", `127.0.0.1:${udp}`, "--room", "ABCDEF", "--autoplay", "--assets", assets]);
    const astrayStatus = await astray.done;
    if (astrayStatus !== 1 || !astray.err.includes(`Cannot reach a relay server at 127.0.0.1:${udp}`))
        throw new Error(`joining where no WebSockets listen: exit ${astrayStatus}, ${astray.err}`);

    const players = windowScript ? 3 : 2;
    const common = ["--assets", assets, "--max-seconds", String(limitSeconds)];
    const host = start(native, ["--headless", "--join", `127.0.0.1:${udp}`, "--room", "new",
        "--players", String(players), "--autoplay", "--trace", join(work, "native.jsonl"),
        "--data-dir", join(work, "native-data"), ...common]);
    const created = await host.until("out", /Room ([2-9A-Z]{6}) created/);
    if (!created) throw new Error(`the native client made no room: ${host.out}${host.err}`);
    const code = created[1];
    const guest = start(process.execPath, ["--experimental-websocket", "--no-warnings", nodeJs,
        "--headless", "--join", `127.0.0.1:${tcp}`, "--room", code, "--autoplay",
        "--trace", join(work, "node.jsonl"), "--data-dir", join(work, "node-data"), ...common]);
    const runs = [["native", host, "native.jsonl"], ["node", guest, "node.jsonl"]];
    if (windowScript) {
        const window = start("xvfb-run", ["-a", "-s", "-screen 0 1280x720x24", native,
            "--join", `127.0.0.1:${udp}`, "--room", code, "--assets", assets,
            "--trace", join(work, "window.jsonl"), "--data-dir", join(work, "window-data")],
            { LAPOUT_SCRIPT: windowScript, SDL_AUDIODRIVER: "dummy" });
        runs.push(["window", window, "window.jsonl"]);
    }
    const statuses = await Promise.all(runs.map(([, run]) => run.done));
    const results = runs.map(([kind, run, trace], k) => {
        let events = [];
        try { events = raceEvents(join(work, trace)); } catch { /* reported below */ }
        return { kind, status: statuses[k], out: run.out, err: run.err, events };
    });
    const problems = [];
    for (const r of results) {
        if (r.status !== 0) problems.push(`${r.kind} exited ${r.status}: ${r.out}${r.err}`);
        if (r.events.length === 0) problems.push(`${r.kind} wrote no race events`);
    }
    const [first, ...others] = results;
    if (process.env.LAPOUT_ONLINE_VERBOSE) for (const r of results) console.error(`== ${r.kind}\n${r.out}${r.err}`);
    for (const r of others) {
        if (r.kind !== "window" && board(r.out) !== board(first.out))
            problems.push(`boards differ:\n--- native\n${board(first.out)}--- ${r.kind}\n${board(r.out)}`);
        const n = Math.min(first.events.length, r.events.length);
        let at = 0;
        while (at < n && first.events[at] === r.events[at]) ++at;
        // The window stays in the room after the headless machines have left
        // and runs on: everything they ran, it must have run the same.
        const sameLength = r.kind === "window" ? r.events.length >= first.events.length : first.events.length === r.events.length;
        if (at < n || !sameLength)
            problems.push(`race events of native and ${r.kind} differ at event ${at + 1} of ` +
                `${first.events.length} and ${r.events.length}:\n  ${first.events[at]}\n  ${r.events[at]}`);
    }
    if (problems.length > 0) {
        failed = true;
        console.error(problems.join("\n"));
    }
    console.log(`online room of ${results.map((r) => r.kind).join(", ")}: ` +
        `${first.events.length} race events, ${problems.length === 0 ? "agreeing" : "NOT agreeing"}`);
} catch (e) {
    failed = true;
    console.error(String(e.stack || e));
} finally {
    if (server) {
        server.child.kill("SIGTERM");
        await server.done;
    }
    if (process.env.LAPOUT_ONLINE_KEEP) console.error(`kept ${work}`); else rmSync(work, { recursive: true, force: true });
}
console.log(failed ? "0 passed, 1 failed" : "1 passed, 0 failed");
process.exit(failed ? 1 : 0);
