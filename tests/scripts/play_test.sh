#!/usr/bin/env bash
# scripts/play with programs already built: it waits for both services, refuses taken ports
# with a message that names them and the way to choose others, and takes every program it
# started with it when it ends, by its own end, SIGTERM or SIGKILL.
# Usage: play_test.sh SOURCE_DIR BIN_DIR
set -uo pipefail
source_dir=$1
export SKYFRAY_PLAY_BIN=$2
scratch=$(mktemp -d)
helpers=()
finish() {
  for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$scratch"
}
trap finish EXIT
export HOME="$scratch/home" XDG_STATE_HOME="$scratch/state" XDG_DATA_HOME="$scratch/data"
export XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
mkdir -p "$HOME"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
play() { bash "$source_dir/scripts/play" "$@"; }

tcp_listening() { [ -n "$(ss -Hltn "sport = :$1")" ]; }
udp_listening() { [ -n "$(ss -Hlun "sport = :$1")" ]; }
free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 30000))
    tcp_listening "$port" || udp_listening "$port" || break
  done
  echo "$port"
}
# Nothing of a run is left: no listener on its ports, no game with its data folder.
nothing_left() {
  local web=$1 server=$2 data=$3 name=$4
  for _ in $(seq 150); do
    if ! tcp_listening "$web" && ! udp_listening "$server" && ! pgrep -f -- "$data" >/dev/null &&
      ! pgrep -f -- "skyfray-bot .*--port $server " >/dev/null; then
      return 0
    fi
    sleep 0.1
  done
  fail "$name: left running: $(pgrep -af -- "$data"; ss -Hltun "( sport = :$web or sport = :$server )")"
}

# 1. Both services answer, the game runs to its last frame, and everything stops with it.
web=$(free_port)
server=$(free_port)
out=$(play --web-port "$web" --server-port "$server" --headless --frames 20 --fixed-dt 0.02 \
  --data-dir "$scratch/game-1" 2>&1)
status=$?
[ "$status" = 0 ] || fail "a plain run exits with $status: $out"
grep -q "web service on http://127.0.0.1:$web" <<<"$out" || fail "no web service line: $out"
grep -q "game server on udp://127.0.0.1:$server" <<<"$out" || fail "no game server line: $out"
grep -q "web service: 127.0.0.1:$web (--web)" <<<"$out" || fail "the game kept the default web port"
grep -q "game server: 127.0.0.1:$server (--game-server)" <<<"$out" ||
  fail "the game kept the default game server"
nothing_left "$web" "$server" "$scratch/game-1" "a plain run"

# 1b. With skyfray-bot built, three bots wait in "Practice" before the game opens; --no-bots
# leaves them out. They end with the rest.
if [ -x "$SKYFRAY_PLAY_BIN/skyfray-bot" ]; then
  web=$(free_port)
  server=$(free_port)
  out=$(play --web-port "$web" --server-port "$server" --headless --frames 20 --fixed-dt 0.02 \
    --data-dir "$scratch/game-bots" 2>&1)
  grep -q 'the open room "Practice" is there; three bots join it' <<<"$out" || fail "no Practice bots: $out"
  nothing_left "$web" "$server" "$scratch/game-bots" "a run with bots"
  web=$(free_port)
  server=$(free_port)
  out=$(play --no-bots --web-port "$web" --server-port "$server" --headless --frames 5 \
    --data-dir "$scratch/game-nobots" 2>&1)
  # A word of its own: a checkout path may hold "bots" too.
  grep -qw "bots" <<<"$out" && fail "--no-bots still started bots: $out"
  nothing_left "$web" "$server" "$scratch/game-nobots" "a run without bots"
fi

# 1c. The bots and the player all come from 127.0.0.1, and a player who comes back may still hold
# its old connection: the server takes more than its default of four from one address. The
# player joins "Practice" beside the three bots, and two more logins at once still get in.
if [ -x "$SKYFRAY_PLAY_BIN/skyfray-bot" ]; then
  web=$(free_port)
  server=$(free_port)
  log="$scratch/play-crowd.txt"
  bash "$source_dir/scripts/play" --web-port "$web" --server-port "$server" --headless \
    --fixed-dt 0.02 --data-dir "$scratch/game-crowd" --connect "127.0.0.1:$server" \
    --nickname Newcomer --room Practice >"$log" 2>&1 &
  player=$!
  # Players in a room group of this run's server (the log holds the earlier runs' too).
  in_room() {
    awk -v start="listening on 127.0.0.1:$server " 'index($0, start) { on = 1 }
      on && /joined the group of room/ { n++ } END { print n + 0 }' \
      "$XDG_STATE_HOME/skyfray/server.log" 2>/dev/null || echo 0
  }
  for _ in $(seq 300); do [ "$(in_room)" -ge 4 ] && break; sleep 0.1; done
  if [ "$(in_room)" -ge 4 ]; then
    extras=()
    for n in 1 2; do
      printf 'wait ConectadoComSucesso 5\nsleep 2\nquit\n' |
        timeout 20 "$SKYFRAY_PLAY_BIN/skyfray-netcli" --host 127.0.0.1 --port "$server" \
          --login "[\"1\",\"extra$n\",0,\"\",0]" >"$scratch/extra-$n.txt" 2>&1 &
      extras+=($!)
    done
    for n in 1 2; do
      wait "${extras[$((n - 1))]}" ||
        fail "login $n beside the bots and the player was refused: $(cat "$scratch/extra-$n.txt")"
    done
  else
    fail "the player and three bots did not all get into Practice: $(tail -n 20 "$log")"
  fi
  kill -TERM "$player" 2>/dev/null
  wait "$player" 2>/dev/null
  nothing_left "$web" "$server" "$scratch/game-crowd" "a run with a player beside the bots"
fi

# 2. A port another program holds stops the start, naming the port and how to choose another.
web=$(free_port)
server=$(free_port)
"$SKYFRAY_PLAY_BIN/skyfray-web" serve --port "$web" --db "$scratch/other.sqlite" 2>/dev/null &
helpers+=($!)
for _ in $(seq 50); do tcp_listening "$web" && break; sleep 0.1; done
out=$(play --web-port "$web" --server-port "$server" --headless --frames 5 \
  --data-dir "$scratch/game-2" 2>&1)
status=$?
[ "$status" != 0 ] || fail "a taken web port exits with 0"
grep -q "port $web (web service, TCP) is already in use" <<<"$out" || fail "taken web port: $out"
grep -q -- "--web-port N (or SKYFRAY_WEB_PORT=N)" <<<"$out" || fail "no way out named: $out"
grep -q "scene loaded" <<<"$out" && fail "the game opened against a taken web port"

"$SKYFRAY_PLAY_BIN/skyfray-server" --port "$server" 2>/dev/null &
helpers+=($!)
for _ in $(seq 50); do udp_listening "$server" && break; sleep 0.1; done
web=$(free_port)
out=$(SKYFRAY_WEB_PORT=$web SKYFRAY_SERVER_PORT=$server play --headless --frames 5 \
  --data-dir "$scratch/game-3" 2>&1)
status=$?
[ "$status" != 0 ] || fail "a taken server port exits with 0"
grep -q "port $server (game server, UDP) is already in use" <<<"$out" || fail "taken UDP port: $out"
grep -q -- "--server-port N (or SKYFRAY_SERVER_PORT=N)" <<<"$out" || fail "no way out named: $out"
nothing_left "$web" 1 "$scratch/game-3" "a refused start"

# 3. A signal to the play script ends the game and both services. Job control, so that the
# script starts as from a terminal, where SIGINT is not ignored.
set -m
for signal in TERM INT KILL; do
  if [ "$signal" = KILL ] && ! command -v setpriv >/dev/null; then
    echo "skipped SIGKILL: no setpriv"
    continue
  fi
  web=$(free_port)
  server=$(free_port)
  data="$scratch/game-$signal"
  log="$scratch/play-$signal.txt"
  bash "$source_dir/scripts/play" --web-port "$web" --server-port "$server" --headless \
    --fixed-dt 0.02 --data-dir "$data" >"$log" 2>&1 &
  player=$!
  # Generous: the whole suite runs beside it, and the first frame reads every atlas.
  for _ in $(seq 300); do grep -q "scene loaded: GDPR" "$log" && break; sleep 0.1; done
  grep -q "scene loaded: GDPR" "$log" || fail "SIG$signal: the game never started: $(cat "$log")"
  kill -"$signal" "$player"
  wait "$player" 2>/dev/null
  nothing_left "$web" "$server" "$data" "SIG$signal"
done

[ "$failures" = 0 ] && echo "scripts/play: every case passed"
exit $((failures > 0))
