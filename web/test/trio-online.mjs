// Three kinds of machine in one online room, twice over: a desktop window
// (under xvfb-run, played by a LAPOUT_SCRIPT) creates a room for four on the
// relay server, a native headless client joins over ENet and the Node runner
// over a WebSocket; the window's player starts the race with the three who
// are in ("Start now"), and after the result races the room again ("Race
// again"). Every race event of the three traces must agree, race by race,
// and the two headless boards too.
//
//   node web/test/trio-online.mjs NATIVE_LAPOUT NODE_LAPOUT_JS
//
// With LAPOUT_ONLINE_SHOTS=DIR the window leaves pictures of its lobby, a
// race, and both results in DIR (PPM).
import { start } from "./child-run.mjs";
import { boards, disagreement, endRoomTest, raceEvents, shortRaceAssets } from "./online-room.mjs";
import { mkdirSync, mkdtempSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const [native, nodeJs] = process.argv.slice(2);
if (!native || !nodeJs) {
    console.error("usage: node web/test/trio-online.mjs NATIVE_LAPOUT NODE_LAPOUT_JS");
    process.exit(2);
}
// ctest's code for a test that cannot run here.
const skipped = 77;
const onPath = (program) => (process.env.PATH || "").split(":").some((dir) => {
    try { return dir !== "" && statSync(join(dir, program)).isFile(); } catch { return false; }
});
if (!onPath("xvfb-run")) {
    console.log("xvfb-run is not installed (scripts/install-deps.sh --web --test installs it): skipped");
    process.exit(skipped);
}
// A stuck room is stopped here; two short races take seconds.
const limitSeconds = 150;
const shots = process.env.LAPOUT_ONLINE_SHOTS ? resolve(process.env.LAPOUT_ONLINE_SHOTS) : "";

// The window's player, waiting for what the screen shows rather than for the
// race's length: three of four in, so "Start now" starts the race with them;
// the result, for "Race again"; the corner's "Leave", which shows again once
// the next race is under way; and its result.
function windowScript() {
    const shot = (name) => (shots ? `shot ${join(shots, name)}; ` : "");
    return "waitfor 3 of 4 players here, waiting for 1 more; " + shot("lobby.ppm") +
        "press Start now; waitfor Online race; " +
        // A picture of the race needs a moment of it (only when pictures are asked for).
        (shots ? `wait 5; ${shot("race.ppm")}` : "") +
        "waitfor Race again; " + shot("result.ppm") +
        // A new race replaces whatever a machine still runs: the others get
        // the second the headless host gives them to reach the result too
        // (past the result a script's wait is real time).
        "wait 1; press Race again; waitfor Leave; waitfor Race again; " + shot("result-again.ppm") + "quit";
}

const work = mkdtempSync(join(tmpdir(), "lapout-trio-"));
if (shots) mkdirSync(shots, { recursive: true });
const runs = [];
let server;
let failed = false;
const limit = setTimeout(() => {
    console.error(`the room took longer than ${limitSeconds} s: stopping it`);
    for (const [, run] of runs) run.stop();
}, limitSeconds * 1000);
try {
    const assets = shortRaceAssets(work, "online_race_three.json");
    server = start(native, ["--serve", "--port", "0", "--websocket-port", "0"]);
    const listening = await server.until("err", /UDP port (\d+) and for WebSockets on TCP port (\d+)/);
    if (!listening) throw new Error(`the server did not start: ${server.err}`);
    const [, udp, tcp] = listening;

    const window = start("xvfb-run", ["-a", "-s", "-screen 0 1280x720x24", native,
        "--width", "1280", "--height", "720",
        "--join", `127.0.0.1:${udp}`, "--room", "new", "--players", "4", "--scene", "1",
        "--assets", assets, "--trace", join(work, "window.jsonl"), "--data-dir", join(work, "window-data")],
        { LAPOUT_SCRIPT: windowScript(), SDL_AUDIODRIVER: "dummy" }, { group: true });
    runs.push(["window", window, "window.jsonl"]);
    // The window prints nothing of its room: the server names it.
    const opened = await Promise.race([server.until("err", /room ([2-9A-Z]{6}) opened/),
        window.done.then(() => null)]);
    if (!opened) throw new Error(`the window made no room: ${window.out}${window.err}`);
    const code = opened[1];

    const common = ["--room", code, "--autoplay", "--races", "2", "--assets", assets,
        "--max-seconds", String(limitSeconds)];
    runs.push(["native", start(native, ["--headless", "--join", `127.0.0.1:${udp}`, ...common,
        "--trace", join(work, "native.jsonl"), "--data-dir", join(work, "native-data")]), "native.jsonl"]);
    runs.push(["node", start(process.execPath, ["--experimental-websocket", "--no-warnings", nodeJs,
        "--headless", "--join", `127.0.0.1:${tcp}`, ...common,
        "--trace", join(work, "node.jsonl"), "--data-dir", join(work, "node-data")]), "node.jsonl"]);

    const statuses = await Promise.all(runs.map(([, run]) => run.done));
    const results = runs.map(([kind, run, trace], k) => {
        let races = [];
        try { races = raceEvents(join(work, trace)); } catch { /* reported below */ }
        return { kind, status: statuses[k], out: run.out, err: run.err, races };
    });
    if (process.env.LAPOUT_ONLINE_VERBOSE) for (const r of results) console.error(`== ${r.kind}\n${r.out}${r.err}`);
    const problems = [];
    for (const r of results) {
        if (r.status !== 0) problems.push(`${r.kind} exited ${r.status}: ${r.out}${r.err}`);
        if (r.races.length !== 2 || r.races.some((race) => race.length === 0))
            problems.push(`${r.kind} ran ${r.races.length} races, not 2`);
    }
    const [windowRun, nativeRun, nodeRun] = results;
    const nativeBoards = boards(nativeRun.out);
    if (nativeBoards.length !== 2) problems.push(`native printed ${nativeBoards.length} boards, not 2:\n${nativeRun.out}`);
    if (boards(nodeRun.out).join("\n--\n") !== nativeBoards.join("\n--\n"))
        problems.push(`boards differ:\n--- native\n${nativeRun.out}--- node\n${nodeRun.out}`);
    for (const [other, runsOn] of [[nodeRun, false], [windowRun, true]]) {
        const apart = disagreement(nativeRun, other, other.kind, runsOn);
        if (apart) problems.push(apart);
    }
    if (problems.length > 0) {
        failed = true;
        console.error(problems.join("\n"));
    }
    console.log(`online room of window, native, node, two races: ` +
        `${nativeRun.races.map((race) => race.length).join(" and ")} race events, ` +
        `${problems.length === 0 ? "agreeing" : "NOT agreeing"}`);
} catch (e) {
    failed = true;
    console.error(String(e.stack || e));
} finally {
    clearTimeout(limit);
    for (const [, run] of runs) run.stop();
    await Promise.all(runs.map(([, run]) => run.done));
}
await endRoomTest(failed, server, work);
