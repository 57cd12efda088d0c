// A child process for the online tests (a relay, a native or Node client)
// whose output is gathered: `until(stream, pattern)` resolves with the match
// once its stdout ("out") or stderr ("err") matches, or with null if it
// ended first; `done` resolves with its exit status. `stop()` ends it; with
// `{ group: true }` it runs in a process group of its own and `stop()` ends
// whatever it started too (xvfb-run's display and the window in it).
import { spawn } from "node:child_process";

export function start(program, args, env = {}, { group = false } = {}) {
    const child = spawn(program, args,
        { stdio: ["ignore", "pipe", "pipe"], env: { ...process.env, ...env }, detached: group });
    const run = { child, out: "", err: "", waiters: [], ended: false };
    run.stop = () => {
        if (run.ended) return;
        try { process.kill(group ? -child.pid : child.pid, "SIGTERM"); } catch { /* already gone */ }
    };
    const check = () => {
        run.waiters = run.waiters.filter((w) => {
            const m = (w.stream === "out" ? run.out : run.err).match(w.pattern);
            if (m) w.resolve(m);
            return !m;
        });
    };
    child.stdout.on("data", (d) => { run.out += d; check(); });
    child.stderr.on("data", (d) => { run.err += d; check(); });
    run.done = new Promise((resolve) => child.on("close", (status) => {
        run.ended = true;
        for (const w of run.waiters) w.resolve(null);
        resolve(status);
    }));
    run.until = (stream, pattern) => new Promise((resolve) => {
        run.waiters.push({ stream, pattern, resolve });
        check();
    });
    return run;
}
