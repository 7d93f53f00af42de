#!/usr/bin/env bash
# The example files of docs/examples work with the programs of this build, as the README
# shows them: the server's settings load, the netcli script runs against that server, and the
# input scripts answer the consent scene and play a bout in the training mode.
# Usage: examples_test.sh SOURCE_DIR BIN_DIR
set -uo pipefail
examples=$1/docs/examples
bin=$2
scratch=$(mktemp -d)
server=
finish() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$scratch"
}
trap finish EXIT
export HOME="$scratch/home" XDG_STATE_HOME="$scratch/state" XDG_DATA_HOME="$scratch/data"
mkdir -p "$HOME"
cd "$scratch" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"$bin/skyfray-server" --port 0 --config "$examples/server.json" 2>"$scratch/server.log" &
server=$!
port=
for _ in $(seq 50); do
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$scratch/server.log")
  [ -n "$port" ] && break
  sleep 0.1
done
if [ -z "$port" ]; then
  fail "the server does not start with server.json: $(cat "$scratch/server.log")"
else
  out=$(timeout 30 "$bin/skyfray-netcli" --port "$port" --login '["1","nick",0,"",0]' \
    "$examples/lobby.netcli" 2>&1)
  status=$?
  [ "$status" = 0 ] || fail "lobby.netcli exits with $status: $out"
  grep -q '"procedure":"qWire_ConnectedToRoom"' <<<"$out" || fail "lobby.netcli made no room: $out"
fi

out=$("$bin/skyfray" --headless --data-dir "$scratch/game" \
  --input-script "$examples/consent.input" 2>&1)
status=$?
[ "$status" = 0 ] || fail "consent.input exits with $status: $out"
grep -q "scene loaded: Start (index 1)" <<<"$out" || fail "consent.input did not go on: $out"
[ -s "$scratch/consent-answered.png" ] || fail "consent.input wrote no picture"

out=$("$bin/skyfray" --training --headless --fixed-dt 0.0166667 --data-dir "$scratch/game" \
  --input-script "$examples/training.input" --trace "$scratch/training.jsonl" 2>&1)
status=$?
[ "$status" = 0 ] || fail "training.input exits with $status: $out"
grep -q "scene loaded: Training (index 7)" <<<"$out" || fail "training.input did not train: $out"
[ -s "$scratch/training-beam.png" ] || fail "training.input wrote no picture"
[ "$(wc -l <"$scratch/training.jsonl")" = 500 ] || fail "the trace has no line per frame"
grep -q '"block":true' "$scratch/training.jsonl" || fail "the dummy never blocked"

[ "$failures" = 0 ] && echo "docs/examples: every example works"
exit $((failures > 0))
