// A native machine and a Node machine in one online room agree on the race:
// the native relay server (`lapout --serve`), a native headless client that
// creates the room over ENet, and the Node runner joining it over a
// WebSocket, on a short race of two runners. Every race event of the two
// traces (the local ones left out, as docs/online-races.md lists them) must
// be the same, byte for byte, and both boards the same.
//
//   node web/test/node-online.mjs NATIVE_LAPOUT NODE_LAPOUT_JS
//
// trio-online.mjs adds a desktop window as a third machine.
import { start } from "./child-run.mjs";
import { boards, disagreement, endRoomTest, raceEvents, shortRaceAssets } from "./online-room.mjs";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [native, nodeJs] = process.argv.slice(2);
if (!native || !nodeJs) {
    console.error("usage: node web/test/node-online.mjs NATIVE_LAPOUT NODE_LAPOUT_JS");
    process.exit(2);
}
// Generous: a short race takes seconds, a stuck one is stopped here.
const limitSeconds = 150;

const work = mkdtempSync(join(tmpdir(), "lapout-online-"));
let server;
let failed = false;
try {
    const assets = shortRaceAssets(work, "online_race.json");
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

    const common = ["--assets", assets, "--max-seconds", String(limitSeconds)];
    const host = start(native, ["--headless", "--join", `127.0.0.1:${udp}`, "--room", "new",
        "--players", "2", "--autoplay", "--trace", join(work, "native.jsonl"),
        "--data-dir", join(work, "native-data"), ...common]);
    const created = await host.until("out", /Room ([2-9A-Z]{6}) created/);
    if (!created) throw new Error(`the native client made no room: ${host.out}${host.err}`);
    const guest = start(process.execPath, ["--experimental-websocket", "--no-warnings", nodeJs,
        "--headless", "--join", `127.0.0.1:${tcp}`, "--room", created[1], "--autoplay",
        "--trace", join(work, "node.jsonl"), "--data-dir", join(work, "node-data"), ...common]);
    const runs = [["native", host, "native.jsonl"], ["node", guest, "node.jsonl"]];
    const statuses = await Promise.all(runs.map(([, run]) => run.done));
    const results = runs.map(([kind, run, trace], k) => {
        let races = [];
        try { races = raceEvents(join(work, trace)); } catch { /* reported below */ }
        return { kind, status: statuses[k], out: run.out, err: run.err, races };
    });
    const problems = [];
    for (const r of results) {
        if (r.status !== 0) problems.push(`${r.kind} exited ${r.status}: ${r.out}${r.err}`);
        if (r.races.length !== 1 || r.races[0].length === 0) problems.push(`${r.kind} ran no race`);
    }
    const [first, other] = results;
    if (process.env.LAPOUT_ONLINE_VERBOSE) for (const r of results) console.error(`== ${r.kind}\n${r.out}${r.err}`);
    if (boards(other.out).join("\n--\n") !== boards(first.out).join("\n--\n"))
        problems.push(`boards differ:\n--- native\n${first.out}--- node\n${other.out}`);
    const apart = disagreement(first, other, "node", false);
    if (apart) problems.push(apart);
    if (problems.length > 0) {
        failed = true;
        console.error(problems.join("\n"));
    }
    console.log(`online room of native, node: ${first.races.flat().length} race events, ` +
        `${problems.length === 0 ? "agreeing" : "NOT agreeing"}`);
} catch (e) {
    failed = true;
    console.error(String(e.stack || e));
}
await endRoomTest(failed, server, work);
