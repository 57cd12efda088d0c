#!/usr/bin/env bash
# Rooms of headless clients racing through the UDP fault proxy on loopback,
# each client behind a proxy of its own, and what became of them: whether
# every race finished, who was announced absent (and at which frames, on
# every machine of the room) and came back, and whether every machine's
# trace of the race agrees.
#
#   bench/room_faults.sh burst [ROOMS]     20 % loss in bursts (mean 10 packets)
#   bench/room_faults.sh blackout [ROOMS]  one client per room dark for 5 s mid-race
#
# LAPOUT (default build/release/lapout), PROXY (default shared/tools/udpproxy.py
# beside the checkout), PORT (the server's; default 29600, the clients' proxies on the ports after it;
# below the system's ephemeral range, where another program's outgoing socket
# may already hold a port) and PLAYERS
# (default 3) may be set. Exits 1 when a race did not finish, a player was
# dropped for good, or traces disagree.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:?usage: bench/room_faults.sh burst|blackout [ROOMS]}"
rooms="${2:-20}"
players="${PLAYERS:-3}"
lapout="${LAPOUT:-build/release/lapout}"
# shared/ lies beside the checkout (or beside the worktrees' folder).
proxy="${PROXY:-}"
for guess in ../shared/tools/udpproxy.py ../../shared/tools/udpproxy.py; do
    [[ -z "$proxy" && -f "$guess" ]] && proxy="$guess"
done
port="${PORT:-29600}"
[[ -x "$lapout" ]] || { echo "room_faults: no $lapout (build it, or set LAPOUT)" >&2; exit 2; }
[[ -f "$proxy" ]] || { echo "room_faults: no fault proxy (../shared/tools/udpproxy.py; set PROXY)" >&2; exit 2; }
case "$mode" in burst|blackout) ;; *) echo "room_faults: mode is burst or blackout, not $mode" >&2; exit 2 ;; esac
work="$(mktemp -d)"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

# Every client comes from 127.0.0.1: lift the limits per address.
"$lapout" --serve --port "$port" --max-rooms-per-address 4095 \
    --max-connections-per-address 4095 2> "$work/server.log" & pids+=($!)
sleep 0.5

client_port() { echo $((port + 1 + $1 * players + $2)); }
start_proxy() {  # start_proxy ROOM CLIENT
    local r="$1" k="$2" faults=()
    if [[ "$mode" == burst ]]; then
        # Gilbert-Elliott: in the bad state 1 in 10 packets leaves it (mean
        # burst 10), and 1 in 40 enters it: 0.025 / (0.025 + 0.1) = 20 % lost.
        faults=(--burst-p 0.025 --burst-r 0.1)
    elif [[ "$k" == $((players - 1)) ]]; then
        # 4 s of countdown after the first packet, then 11 s of race.
        faults=(--blackout-at 15 --blackout-for 5)
    fi
    python3 "$proxy" --listen "$(client_port "$r" "$k")" --server "127.0.0.1:$port" \
        --seed $((r * 10 + k + 1)) "${faults[@]}" --log "$work/proxy$r-$k.log" & pids+=($!)
}

run_client() {  # run_client ROOM CLIENT ROOM-ARGS...
    local r="$1" k="$2" status=0
    shift 2
    # A name of its own: a player rejoins by its name.
    "$lapout" --data-dir "$work/data$r-$k" --set-pref "PlayerName=string:R${r}P$k" > /dev/null
    timeout 300 "$lapout" --headless --join "127.0.0.1:$(client_port "$r" "$k")" "$@" --autoplay \
        --assets "$PWD/assets" --data-dir "$work/data$r-$k" --max-seconds 240 \
        --trace "$work/trace$r-$k.jsonl" \
        > "$work/out$r-$k" 2> "$work/err$r-$k" || status=$?
    echo "${status:-0}" > "$work/status$r-$k"
}

started=$(date +%s)
for ((r = 0; r < rooms; ++r)); do
    for ((k = 0; k < players; ++k)); do start_proxy "$r" "$k"; done
done
sleep 0.5
for ((r = 0; r < rooms; ++r)); do
    (
        run_client "$r" 0 --room new --players "$players" &
        code=""
        for _ in $(seq 1 600); do
            code="$(grep -o 'Room [2-9A-Z]\{6\} created' "$work/out$r-0" 2>/dev/null | cut -d' ' -f2 || true)"
            [[ -n "$code" ]] && break
            sleep 0.1
        done
        for ((k = 1; k < players; ++k)); do run_client "$r" "$k" --room "$code" & done
        wait
    ) &
done
# Every client writes its exit status when it ends (timeout ends any at 300 s).
until (( $(find "$work" -name 'status*' | wc -l) >= rooms * players )); do sleep 1; done
elapsed=$(( $(date +%s) - started ))

python3 - "$work" "$rooms" "$players" "$mode" "$elapsed" <<'PY'
import json, os, re, sys
work, rooms, players, mode, elapsed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
# Events only the machine that wrote them has (docs/online-races.md).
local = {"label", "button", "end_edit", "player_named", "pref_write", "loss", "game_over",
         "ad_request", "ad_init", "ad_consent", "ad_banner_shown", "ad_shown", "ad_not_shown",
         "ad_closed", "url_open"}
def race(path):
    events = []
    for line in open(path):
        try: e = json.loads(line)
        except ValueError: continue
        ev = e.get("ev", "")
        if ev == "scene_load": events = []  # a machine that rejoined re-ran the race from here
        if ev in local or (ev == "log" and e.get("line") != "1st!"): continue
        events.append(line)
    return events
finished = agreed = dropped = absent = rejoined = 0
longest = 0
problems = []
for r in range(rooms):
    outs = [open(f"{work}/out{r}-{k}").read() if os.path.exists(f"{work}/out{r}-{k}") else ""
            for k in range(players)]
    statuses = [int(open(f"{work}/status{r}-{k}").read()) for k in range(players)]
    ok = all(s == 0 for s in statuses)
    finished += ok
    if not ok: problems.append(f"room {r}: exit statuses {statuses}")
    away = [sorted(re.findall(r"  (\S+) absent from frame (\d+)(?:, back from frame (\d+))?", o)) for o in outs]
    if any(a != away[0] for a in away): problems.append(f"room {r}: machines disagree on who was absent: {away}")
    for name, fr, back in away[0]:
        absent += 1
        if back: rejoined += 1
        else: dropped += 1
    for o in outs:
        m = re.search(r"Longest wait for the others' input: (\d+) ms", o)
        if m: longest = max(longest, int(m.group(1)))
    traces = [race(f"{work}/trace{r}-{k}.jsonl") if os.path.exists(f"{work}/trace{r}-{k}.jsonl")
              else [] for k in range(players)]
    if not ok:
        for k in range(players):
            err = open(f"{work}/err{r}-{k}").read().strip().splitlines()
            if err: problems.append(f"room {r} client {k}: {err[-1]}")
    same = all(t == traces[0] and t for t in traces)
    agreed += same
    if not same: problems.append(f"room {r}: traces differ ({[len(t) for t in traces]} events)")
print(f"{mode}: {rooms} rooms of {players}, {elapsed} s: {finished} finished, {agreed} with every "
      f"trace agreeing; {absent} players announced absent, {rejoined} rejoined, {dropped} dropped "
      f"for good; longest wait for input {longest} ms")
for p in problems: print("  " + p)
sys.exit(0 if finished == rooms and agreed == rooms and dropped == 0 else 1)
PY
