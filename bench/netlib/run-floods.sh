#!/usr/bin/env bash
# Floods skyfray-server while it carries a realistic load, and reports what the players and a
# second player logging in see. One fresh server per flood; figures go to docs/protocol.md.
# Usage: bench/netlib/run-floods.sh [BUILD_DIR] [CLIENTS] [ROOMS] [SECONDS] [FLOOD...]
#   FLOOD: none oversized oversized-fast junk connects connects-fast connects-answering
#   (default: all)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/ci}
clients=${2:-200}
rooms=${3:-20}
seconds=${4:-10}
shift $(( $# < 4 ? $# : 4 ))
floods=("$@")
[ ${#floods[@]} -gt 0 ] || floods=(none oversized oversized-fast junk connects connects-fast
                                   connects-answering)
data=tests/server/fixtures
work=$(mktemp -d /tmp/skyfray-floods-XXXXXX)
server=""
trap '[ -z "$server" ] || kill "$server" 2>/dev/null || true' EXIT

flood_args() {
  case $1 in
    oversized) echo "datagrams --size 4097 --rate 200" ;;
    oversized-fast) echo "datagrams --size 4097 --rate 20000" ;;
    junk) echo "datagrams --size 1 --rate 20000" ;;
    connects) echo "connects --rate 100 --sources 300" ;;
    connects-fast) echo "connects --rate 5000 --sources 300" ;;
    # From addresses that read the server's answers: every request becomes a half-open peer.
    connects-answering) echo "connects --rate 2000 --sources 300 --answer-challenges" ;;
    *) echo "unknown flood $1" >&2; return 1 ;;
  esac
}

for flood in "${floods[@]}"; do
  port=$((20000 + RANDOM % 20000))
  echo "{\"statsIntervalSeconds\": 5}" >"$work/config.json"
  "$build/bin/skyfray-server" --port "$port" --data-dir "$data" --config "$work/config.json" \
      2>"$work/$flood-server.log" &
  server=$!
  sleep 1
  rss0=$(awk '/VmRSS/ {print $2}' "/proc/$server/status")
  echo "== flood: $flood"
  # The flood starts with the load, so the load's own logins happen under it too, and lasts
  # past the load's measured window.
  "$build/bin/skyfray-netcli" load --port "$port" --clients "$clients" --rooms "$rooms" \
      --rate 20 --seconds "$seconds" --server-pid "$server" --data-dir "$data" \
      >"$work/$flood-load.txt" 2>&1 &
  load=$!
  if [ "$flood" != none ]; then
    # shellcheck disable=SC2046
    "$build/bin/skyfray-netflood" $(flood_args "$flood") --port "$port" \
        --seconds $((seconds + 15)) --probe-login '["1","probe",0,"",0]' || true
  else
    "$build/bin/skyfray-netflood" datagrams --rate 1 --port "$port" --seconds $((seconds + 15)) \
        --probe-login '["1","probe",0,"",0]' || true
  fi
  wait "$load" || true
  grep -E "streaming|state latency|round trip|errors|server CPU" "$work/$flood-load.txt" || true
  echo "  server memory: $rss0 kB at start, $(awk '/VmRSS/ {print $2}' "/proc/$server/status") kB at the end"
  grep -a -E "stats:" "$work/$flood-server.log" | tail -1 || true
  echo "  \"network service failed\" lines: $(grep -a -c "network service failed" "$work/$flood-server.log" || true)"
  kill "$server"
  wait "$server" 2>/dev/null || true
  server=""
done
echo "logs: $work"
