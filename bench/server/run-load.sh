#!/usr/bin/env bash
# Measures skyfray-server under the load tool: an idle server with its peer table allocated,
# then N clients in R rooms streaming at HZ. Figures go to docs/protocol.md.
# Usage: bench/server/run-load.sh [BUILD_DIR] [CLIENTS] [ROOMS] [HZ] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/ci}
clients=${2:-1000}
rooms=${3:-100}
rate=${4:-20}
seconds=${5:-10}
data=tests/server/fixtures
port=$((20000 + RANDOM % 20000))
log=$(mktemp /tmp/skyfray-load-XXXXXX.log)
config=$(mktemp /tmp/skyfray-load-XXXXXX.json)
echo "{\"maxClients\": $clients, \"statsIntervalSeconds\": 5}" > "$config"

"$build/bin/skyfray-server" --port "$port" --data-dir "$data" --config "$config" 2>"$log" &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$config"' EXIT
sleep 1

ticks() { awk '{print $14 + $15}' "/proc/$server/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep 10
after=$(ticks)
echo "idle server ($clients-player table): $(awk "BEGIN {printf \"%.1f\", 100 * ($after - $before) / ($hz * 10)}")% of one core"

drops() { awk '/^Udp: [0-9]/ {print $6}' /proc/net/snmp; }
d0=$(drops)
"$build/bin/skyfray-netcli" load --port "$port" --clients "$clients" --rooms "$rooms" \
    --rate "$rate" --seconds "$seconds" --server-pid "$server" --data-dir "$data"
status=$?
echo "  UDP receive-buffer drops on this host: $(( $(drops) - d0 ))"
grep -a "stats:" "$log" | tail -1 || true
echo "server log: $log"
exit $status
