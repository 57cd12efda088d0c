// Both builds are the same game: for every level of the shipped build, the
// WebAssembly runner under Node must write byte for byte the trace, the
// printed summary and the exit status that the native `lapout --headless`
// writes, with autoplay on three seeds and once with an input file.
//
//   node web/test/node-traces.mjs NATIVE_LAPOUT NODE_LAPOUT_JS
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir, availableParallelism } from "node:os";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";

const [native, nodeJs] = process.argv.slice(2);
if (!native || !nodeJs) {
    console.error("usage: node web/test/node-traces.mjs NATIVE_LAPOUT NODE_LAPOUT_JS");
    process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const assets = join(here, "..", "..", "assets");
const levels = JSON.parse(readFileSync(join(assets, "build.json"), "utf8")).scenes.length - 1;
const inputFile = join(here, "data", "jumps.txt");

const cases = [];
for (let scene = 1; scene <= levels; ++scene) {
    for (const seed of [1, 5, 23]) cases.push({ scene, seed, args: ["--autoplay"] });
}
cases.push({ scene: 3, seed: 7, args: ["--input", inputFile] });

const work = mkdtempSync(join(tmpdir(), "lapout-traces-"));

function run(program, args) {
    return new Promise((resolve) => {
        const child = spawn(program, args, { stdio: ["ignore", "pipe", "pipe"] });
        const out = [];
        const err = [];
        child.stdout.on("data", (d) => out.push(d));
        child.stderr.on("data", (d) => err.push(d));
        child.on("close", (status) => resolve({ status, stdout: Buffer.concat(out), stderr: Buffer.concat(err).toString() }));
    });
}

async function runCase(c, index) {
    const name = `scene ${c.scene} seed ${c.seed} ${c.args.join(" ").replace(inputFile, "jumps.txt")}`;
    const results = [];
    for (const [kind, program, prefix] of [["native", native, []], ["node", process.execPath, [nodeJs]]]) {
        const dir = join(work, `${index}-${kind}`);
        const trace = join(dir, "trace.jsonl");
        const args = [...prefix, "--headless", "--scene", String(c.scene), "--seed", String(c.seed),
            ...c.args, "--trace", trace, "--data-dir", join(dir, "data")];
        const r = await run(program, args);
        let bytes = Buffer.alloc(0);
        try { bytes = readFileSync(trace); } catch { /* reported below as a difference */ }
        results.push({ kind, ...r, trace: bytes });
    }
    const [a, b] = results;
    const problems = [];
    if (a.status !== 0) problems.push(`native exited ${a.status}: ${a.stderr.trim()}`);
    if (a.status !== b.status) problems.push(`exit status native ${a.status}, node ${b.status}: ${b.stderr.trim()}`);
    if (!a.stdout.equals(b.stdout)) problems.push("printed summaries differ");
    if (a.trace.length === 0) problems.push("native wrote no trace");
    if (!a.trace.equals(b.trace)) {
        const la = a.trace.toString().split("\n");
        const lb = b.trace.toString().split("\n");
        let line = 0;
        while (line < la.length && la[line] === lb[line]) ++line;
        problems.push(`traces differ from line ${line + 1}:\n    native: ${la[line]}\n    node:   ${lb[line]}`);
    }
    return { name, problems, lines: a.trace.toString().split("\n").length - 1 };
}

// A few cases at a time: the native debug build is the slow side.
const width = Math.max(1, Math.min(6, availableParallelism()));
const results = new Array(cases.length);
let next = 0;
await Promise.all(Array.from({ length: width }, async () => {
    while (next < cases.length) {
        const i = next++;
        results[i] = await runCase(cases[i], i);
    }
}));
rmSync(work, { recursive: true, force: true });

let failed = 0;
for (const r of results) {
    if (r.problems.length === 0) {
        console.log(`same   ${r.name} (${r.lines} trace lines)`);
    } else {
        ++failed;
        console.log(`DIFFER ${r.name}\n  ${r.problems.join("\n  ")}`);
    }
}
if (failed > 0) {
    console.error(`node-traces: ${failed} of ${results.length} runs differ between the native and the Node build`);
    process.exit(1);
}
console.log(`node-traces: all ${results.length} runs identical`);
