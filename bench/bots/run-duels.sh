#!/usr/bin/env bash
# Duels of two skills on a local skyfray-server: DUELS rooms of one bot of each skill, all
# fought at once for SECONDS; a duel goes to the bot that lost fewer lives. Counts go to
# docs/bots.md.
# Usage: bench/bots/run-duels.sh [BUILD_DIR] [STRONG] [WEAK] [DUELS] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/bots/local-server.sh
build=${1:-build/ci}
strong=${2:-hard}
weak=${3:-normal}
duels=${4:-20}
seconds=${5:-60}
work=$(mktemp -d /tmp/skyfray-duels-XXXXXX)
server=""
pids=()
cleanup() {
    for pid in "${pids[@]}" $server; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_local_server "$build" "$work" || exit 1

room_args=()
for d in $(seq "$duels"); do room_args+=(--room "Duel$d"); done
# The strong side makes the rooms and stays until the weak side is done.
TMPDIR="$work" "$build/bin/skyfray-bot" --port "$port" "${room_args[@]}" --create --map 0 \
    --mode O --match DM --count "$duels" --skill "$strong" --log-level warn \
    >"$work/strong.out" 2>"$work/strong.log" &
strongPid=$!
pids+=($strongPid)
for _ in $(seq 600); do
    [ "$(grep -ac "created room" "$work/server.log")" -ge "$duels" ] && break
    sleep 0.1
done
# Both sides come from one address: the server takes 30 connections of it in 10 s.
sleep 10
TMPDIR="$work" "$build/bin/skyfray-bot" --port "$port" "${room_args[@]}" --count "$duels" \
    --skill "$weak" --seconds "$seconds" --log-level warn >"$work/weak.out" 2>"$work/weak.log" ||
    echo "the $weak side ended with $?: $(grep -a 'error\|critical' "$work/weak.log" | head -3)"
kill -TERM "$strongPid" 2>/dev/null || echo "the $strong side had ended already"
wait "$strongPid" || true
grep -a 'error\|critical' "$work/strong.log" | head -3 || true

# Bot N of each side was dealt to room N.
wins=0; draws=0; losses=0; unplayed=0
for d in $(seq "$duels"); do
    s=$(awk -v s="$strong" -v n="$d" '$2 == s && $1 ~ ("[A-Za-z]" n "$") {print $4}' "$work/strong.out")
    w=$(awk -v s="$weak" -v n="$d" '$2 == s && $1 ~ ("[A-Za-z]" n "$") {print $4}' "$work/weak.out")
    echo "  duel $d: $strong lost ${s:-?}, $weak lost ${w:-?}"
    if [ -z "$s" ] || [ -z "$w" ]; then unplayed=$((unplayed + 1))
    elif [ "$s" -lt "$w" ]; then wins=$((wins + 1))
    elif [ "$s" -eq "$w" ]; then draws=$((draws + 1))
    else losses=$((losses + 1)); fi
done
echo "$duels duels of ${seconds} s, $strong vs $weak: $wins won by $strong, $losses by $weak, $draws drawn, $unplayed not played"
