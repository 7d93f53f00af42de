#!/usr/bin/env bash
# Probes skyfray-server's limits on respawns, deaths and kill credit with `skyfray-netcli flood`:
# a respawn/death flood beside silent room members (memory, time to drop the flooder), the same
# flood with the limits lifted (memory handed back after everyone leaves), a fast kill farm and
# a farm paced to pass the respawn delay. Figures go to docs/protocol.md.
# Usage: bench/server/run-flood.sh [BUILD_DIR] [SERVER_BINARY]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/ci}
server_bin=${2:-$build/bin/skyfray-server}
netcli=$build/bin/skyfray-netcli
data=tests/server/fixtures
dir=$(mktemp -d /tmp/skyfray-flood-XXXXXX)
server=0
trap '[ "$server" -gt 0 ] && kill "$server" 2>/dev/null; rm -rf "$dir"' EXIT

# Starts the server with the given settings; sets $port and $server.
start() {
    echo "$1" > "$dir/config.json"
    port=$((20000 + RANDOM % 20000))
    "$server_bin" --port "$port" --data-dir "$data" --config "$dir/config.json" 2>>"$dir/server.log" &
    server=$!
    sleep 0.5
}
stop() {
    kill "$server"
    wait "$server" || true
    server=0
}
flood() {
    "$netcli" flood "$@" --port "$port" --server-pid "$server" --data-dir "$data"
}

start '{}'
flood respawn --members 8 --rate 1000 --description-bytes 8192
flood farm --pairs 500 --rate 1000
stop

echo "with the respawn and death limits lifted:"
start '{"lifeRequestRate": {"messages": 100000, "seconds": 1}, "respawnDelaySeconds": 0}'
flood respawn --members 8 --rate 1000 --description-bytes 8192
stop

echo "a farm paced to pass the respawn delay (about 70 s):"
start '{}'
flood farm --pairs 30 --rate 0.45
stop
