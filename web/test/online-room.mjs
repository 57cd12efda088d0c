// What the online room tests share: a copy of the assets whose build races
// one short course, and the comparison of the machines' traces and boards.
import { cpSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";

export const top = join(dirname(fileURLToPath(import.meta.url)), "..", "..");

// What only the machine that wrote it has: its own player's panels, saves and ads.
const localEvents = new Set(["label", "button", "end_edit", "player_named", "pref_write", "loss",
    "game_over", "ad_request", "ad_init", "ad_consent", "ad_banner_shown", "ad_shown",
    "ad_not_shown", "ad_closed", "url_open"]);

// The race events of a trace, one list per race the machine loaded (a
// window starts on the menu: its races begin with their own scene).
export function raceEvents(path) {
    const races = [];
    for (const line of readFileSync(path, "utf8").split("\n")) {
        if (line.length === 0) continue;
        const e = JSON.parse(line);
        if (e.ev === "scene_load") {
            if (e.index === 0) continue;
            races.push([]);
        }
        if (races.length === 0 || localEvents.has(e.ev)) continue;
        if (e.ev === "log" && e.line !== "1st!") continue;
        races.at(-1).push(line);
    }
    return races;
}

// The shipped assets with `course` (a file of tests/data) as level 1.
export function shortRaceAssets(work, course) {
    const assets = join(work, "assets");
    mkdirSync(join(assets, "scenes"), { recursive: true });
    for (const name of readdirSync(join(top, "assets"))) {
        if (name === "scenes" || name === "build.json") continue;
        cpSync(join(top, "assets", name), join(assets, name), { recursive: true });
    }
    cpSync(join(top, "tests", "data", "desktop_menu.json"), join(assets, "scenes", "menu.json"));
    cpSync(join(top, "tests", "data", course), join(assets, "scenes", "course.json"));
    writeFileSync(join(assets, "build.json"),
        JSON.stringify({ scenes: ["scenes/menu.json", "scenes/course.json"] }));
    return assets;
}

// Each race's leaderboard as a headless machine prints it: the rows under
// "Leaderboard:", without the lines about this machine's own connection.
export function boards(text) {
    const found = [];
    const lines = text.split("\n");
    for (let at = 0; at < lines.length; ++at) {
        if (lines[at] !== "Leaderboard:") continue;
        const rows = [];
        while (at + 1 < lines.length && lines[at + 1].startsWith("  ")) rows.push(lines[++at]);
        found.push(rows.join("\n"));
    }
    return found;
}

// Where `other`'s races first part from `first`'s, or "" when they agree.
// A headless machine stops at each race's result; `runsOn` says the other
// is a window, which keeps running the race until the next one loads, so
// everything the headless machine ran it must have run the same, and more
// may follow.
export function disagreement(first, other, name, runsOn) {
    if (first.races.length !== other.races.length)
        return `${first.kind} ran ${first.races.length} races, ${name} ${other.races.length}`;
    for (let race = 0; race < first.races.length; ++race) {
        const a = first.races[race];
        const b = other.races[race];
        const n = Math.min(a.length, b.length);
        let at = 0;
        while (at < n && a[at] === b[at]) ++at;
        const lengthsAgree = runsOn ? b.length >= a.length : a.length === b.length;
        if (at < n || !lengthsAgree)
            return `race ${race + 1}: events of ${first.kind} and ${name} differ at event ${at + 1} of ` +
                `${a.length} and ${b.length}:\n  ${a[at]}\n  ${b[at]}`;
    }
    return "";
}

// The end of a room test: stops the relay server, removes the test's folder
// (kept with LAPOUT_ONLINE_KEEP=1, to look at the traces) and exits with the
// verdict in the form the other web tests print.
export async function endRoomTest(failed, server, work) {
    if (server) {
        server.stop();
        await server.done;
    }
    if (process.env.LAPOUT_ONLINE_KEEP) console.error(`kept ${work}`); else rmSync(work, { recursive: true, force: true });
    console.log(failed ? "0 passed, 1 failed" : "1 passed, 0 failed");
    process.exit(failed ? 1 : 0);
}
