#!/usr/bin/env bash
# Measures one skyfray-bot process of COUNT bots dealt to ROOMS rooms of a local skyfray-server:
# the CPU of the bot process and of the server over SECONDS once every bot is in, and the bot
# process's peak memory. Figures go to docs/bots.md.
# Usage: bench/bots/run-bots.sh [BUILD_DIR] [COUNT] [ROOMS] [SECONDS] [SKILL]
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/bots/local-server.sh
build=${1:-build/ci}
count=${2:-20}
rooms=${3:-2}
seconds=${4:-30}
skill=${5:-normal}
work=$(mktemp -d /tmp/skyfray-bots-bench-XXXXXX)
server=""
bots=""
cleanup() {
    [ -n "$bots" ] && kill "$bots" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_local_server "$build" "$work" || exit 1

room_args=()
for r in $(seq "$rooms"); do room_args+=(--room "Bench$r"); done
TMPDIR="$work" "$build/bin/skyfray-bot" --port "$port" "${room_args[@]}" --create --map 0 \
    --mode O --match DM --count "$count" --skill "$skill" --log-level warn >"$work/bots.log" 2>&1 &
bots=$!
# Every bot in: each logs nothing at warn, so watch the server's connections instead.
for _ in $(seq 600); do
    [ "$(grep -ac "connected from" "$work/server.log")" -ge "$count" ] && break
    sleep 0.1
done
sleep 3  # the arenas' first frames (atlases, fighters) are start-up, not play

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
b0=$(ticks "$bots"); s0=$(ticks "$server")
sleep "$seconds"
b1=$(ticks "$bots"); s1=$(ticks "$server")
share() { awk "BEGIN {printf \"%.1f\", 100 * ($1) / ($hz * $seconds)}"; }
echo "$count bots ($skill) in $rooms rooms, ${seconds} s:"
echo "  skyfray-bot:    $(share $((b1 - b0)))% of one core, peak memory $(awk '/VmHWM/ {print $2 / 1024 " MB"}' "/proc/$bots/status")"
echo "  skyfray-server: $(share $((s1 - s0)))% of one core"
kill -TERM "$bots"
wait "$bots" || true
bots=""
