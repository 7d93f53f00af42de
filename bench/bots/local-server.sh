# Sourced by the bot benchmarks. start_local_server BUILD_DIR WORK starts a skyfray-server on a
# free port with its log in WORK, and sets `server` (its pid) and `port`. Every bot comes from
# this machine's address, so the server lets one address hold many peers.
start_local_server() {
    local build=$1 work=$2
    echo '{"peersPerAddress": 128}' >"$work/server.json"
    "$build/bin/skyfray-server" --port 0 --data-dir assets/data --config "$work/server.json" \
        >"$work/server.log" 2>&1 &
    server=$!
    port=""
    for _ in $(seq 50); do
        port=$(grep -aoE 'listening on [0-9.]+:[0-9]+' "$work/server.log" | grep -oE '[0-9]+$' || true)
        [ -n "$port" ] && return 0
        sleep 0.1
    done
    echo "the server did not come up"
    cat "$work/server.log"
    return 1
}
