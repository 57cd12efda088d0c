#!/usr/bin/env python3
"""Online races through a network with delay, jitter and loss.

Starts a relay server on loopback, and for every room one UDP fault proxy
(udpproxy.py) in front of each headless client, so each client's link has the
asked round trip, jitter and loss. Each client presses jump from an input file
of its own and writes a trace. Per room it prints, for each client, the race's
game time against the clock (how much the network stretched it), whether its
own jumps left the ground on the frame of the press, and whether every
client's trace agrees on the race.

  bench/online_network.py --proxy ../shared/tools/udpproxy.py \\
      --rooms 20 --delay 125 --jitter 30 --loss 0.02
  bench/online_network.py --rooms 5 --loopback      # the same without a proxy

Standard library only.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time

# Events only the machine that wrote them has (its own screen, saves, ads).
LOCAL = {"label", "button", "end_edit", "player_named", "pref_write", "loss", "game_over",
         "ad_request", "ad_init", "ad_consent", "ad_banner_shown", "ad_shown", "ad_not_shown",
         "ad_closed", "url_open"}


def race_events(path):
    out = []
    with open(path) as f:
        for line in f:
            e = json.loads(line)
            ev = e.get("ev", "")
            if ev == "log" and e.get("line") != "1st!":
                continue
            if ev in LOCAL:
                continue
            out.append(line)
    return out


def own_jumps(path, name):
    frames = []
    with open(path) as f:
        for line in f:
            e = json.loads(line)
            if e.get("ev") == "jump" and e.get("runner") == name:
                frames.append(e["frame"])
    return frames


def presses_for(client, room):
    start = 250 + 11 * client + 3 * room
    return list(range(start, 20000, 37 + 5 * client))


def run_room(a, room, port_base, work):
    procs = []
    proxies = []
    clients = []
    code = None
    for k in range(a.players):
        port = port_base + k
        if not a.loopback:
            proxies.append(subprocess.Popen(
                [sys.executable, a.proxy, "--listen", str(port), "--server",
                 "127.0.0.1:%d" % a.server_port, "--delay", str(a.delay), "--jitter",
                 str(a.jitter), "--loss", str(a.loss), "--seed", str(a.seed + 10 * room + k)],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    time.sleep(0.3)
    for k in range(a.players):
        port = port_base + k if not a.loopback else a.server_port
        inputs = os.path.join(work, "in%d_%d" % (room, k))
        with open(inputs, "w") as f:
            f.write("\n".join(str(p) for p in presses_for(k, room)) + "\n")
        trace = os.path.join(work, "trace%d_%d" % (room, k))
        out = open(os.path.join(work, "out%d_%d" % (room, k)), "w+")
        err = open(os.path.join(work, "err%d_%d" % (room, k)), "w+")
        target = ["new", "--players", str(a.players)] if k == 0 else [code]
        cmd = [a.lapout, "--headless", "--join", "127.0.0.1:%d" % port, "--room"] + target + [
            "--input", inputs, "--trace", trace, "--max-seconds", "400"]
        if k == 0:
            cmd += ["--scene", str(a.level)]
        p = subprocess.Popen(cmd, stdout=out, stderr=err)
        clients.append((p, out, err, trace))
        if k == 0:
            for _ in range(200):
                out.seek(0)
                m = re.search(r"Room (\w+) created", out.read())
                if m:
                    code = m.group(1)
                    break
                time.sleep(0.05)
            if code is None:
                print("room %d: no room code" % room)
                break
    return proxies, clients


def finish_room(a, room, proxies, clients):
    rows = []
    for p, out, err, trace in clients:
        try:
            p.wait(timeout=600)
        except subprocess.TimeoutExpired:
            p.kill()
        out.seek(0)
        err.seek(0)
        text = out.read()
        rows.append((p.returncode, text, err.read(), trace))
    for px in proxies:
        px.terminate()
        px.wait()
    ok = all(r[0] == 0 for r in rows)
    report = {"room": room, "finished": ok, "clients": []}
    events = None
    agree = ok
    for k, (rc, text, errtext, trace) in enumerate(rows):
        c = {"rc": rc}
        m = re.search(r"Race: (\d+) frames \(([\d.]+) s of game time\) in ([\d.]+) s", text)
        if m:
            c["frames"] = int(m.group(1))
            c["game_s"] = float(m.group(2))
            c["wall_s"] = float(m.group(3))
            c["stretch"] = c["wall_s"] / c["game_s"]
        m = re.search(r"you were (.+)\n", text)
        name = m.group(1) if m else None
        m = re.search(r"Rolled back (\d+) times \(at most (\d+) frames\); the others corrected "
                      r"(\d+) times, by at most ([\d.]+) units", text)
        if m:
            c["rollbacks"], c["deepest"], c["corrections"] = map(int, m.groups()[:3])
            c["largest"] = float(m.group(4))
        m = re.search(r"Longest wait for the others' input: (\d+) ms", text)
        if m:
            c["longest_wait_ms"] = int(m.group(1))
        if rc == 0 and os.path.exists(trace):
            ev = race_events(trace)
            if events is None:
                events = ev
            elif ev != events:
                agree = False
            presses = set(presses_for(k, room))
            jumps = own_jumps(trace, name)
            c["own_jumps"] = len(jumps)
            c["own_jumps_off_press"] = sum(1 for f in jumps if f not in presses)
        else:
            c["err"] = errtext[-300:]
        report["clients"].append(c)
    report["traces_agree"] = agree and events is not None
    return report


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--lapout", default=os.path.join(here, "..", "build", "release", "lapout"))
    ap.add_argument("--proxy", default=os.path.join(here, "..", "..", "shared", "tools",
                                                    "udpproxy.py"))
    ap.add_argument("--rooms", type=int, default=1)
    ap.add_argument("--at-once", type=int, default=5, help="rooms racing at the same time")
    ap.add_argument("--players", type=int, default=3)
    ap.add_argument("--level", type=int, default=1)
    ap.add_argument("--delay", type=float, default=125.0, help="one-way ms each direction")
    ap.add_argument("--jitter", type=float, default=30.0)
    ap.add_argument("--loss", type=float, default=0.02)
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--loopback", action="store_true", help="no proxy: straight to the server")
    ap.add_argument("--server-port", type=int, default=47950)
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="lapout-net-")
    # Every client comes from 127.0.0.1: lift the server's limits per address.
    server = subprocess.Popen([a.lapout, "--serve", "--port", str(a.server_port),
                               "--max-connections-per-address", "1000",
                               "--max-rooms-per-address", "500"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    reports = []
    try:
        room = 0
        while room < a.rooms:
            batch = []
            for r in range(room, min(a.rooms, room + a.at_once)):
                batch.append((r,) + run_room(a, r, a.server_port + 10 + 10 * r, work))
            for r, proxies, clients in batch:
                rep = finish_room(a, r, proxies, clients)
                reports.append(rep)
                print(json.dumps(rep), flush=True)
            room += a.at_once
    finally:
        server.terminate()
        server.wait()
    stretches = [c["stretch"] for r in reports for c in r["clients"] if "stretch" in c]
    off = sum(c.get("own_jumps_off_press", 0) for r in reports for c in r["clients"])
    jumps = sum(c.get("own_jumps", 0) for r in reports for c in r["clients"])
    print("rooms %d, finished %d, traces agree in %d; own jumps %d, off the press frame %d; "
          "game time against the clock: worst %.3f, mean %.3f" % (
              len(reports), sum(r["finished"] for r in reports),
              sum(r["traces_agree"] for r in reports), jumps, off,
              max(stretches) if stretches else 0.0,
              sum(stretches) / len(stretches) if stretches else 0.0))
    print("files in", work)


if __name__ == "__main__":
    main()
