#!/usr/bin/env bash
# Floods skyfray-server while it carries a realistic load, and reports what the players and a
# second player logging in see. One fresh server per flood; figures go to docs/protocol.md.
# Usage: bench/netlib/run-floods.sh [BUILD_DIR] [CLIENTS] [ROOMS] [SECONDS] [FLOOD...]
#   FLOOD: none oversized oversized-fast junk connects connects-fast connects-answering stalled
#   stalled-unlimited (default: all). "stalled": eight room members stop reading (SIGSTOP) while
#   another member sends respawn and death pairs with the largest descriptions, so the server has
#   much to send to peers that take nothing. The server's respawn and death limits drop that
#   sender within a few pairs; "stalled-unlimited" lifts them, so the whole stream reaches the
#   stalled peers and only the per-peer outgoing bound stands between them and the memory.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/ci}
clients=${2:-200}
rooms=${3:-20}
seconds=${4:-10}
shift $(( $# < 4 ? $# : 4 ))
floods=("$@")
[ ${#floods[@]} -gt 0 ] || floods=(none oversized oversized-fast junk connects connects-fast
                                   connects-answering stalled stalled-unlimited)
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

rss() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }

# The respawn and death flood of the "stalled" run: the member that creates the room waits for
# the others, then sends the pairs.
stalled_scripts() {
  local announcement upgrades
  announcement=$(head -c 8000 /dev/zero | tr '\0' a)
  upgrades=$(head -c 4000 /dev/zero | tr '\0' b)
  {
    echo 'send lobby CreateRoom ["Flood","",0,10,"O","DM","AT",true,false,false,false,false,0,0,"NR"]'
    echo 'wait qWire_ConnectedToRoom'
    echo 'send lobby JoinPlayerToGroup []'
    echo 'wait qWire_PlayerJoinedGroup'
    echo 'sleep 4'
    for _ in $(seq 3000); do
      echo "send room RespawPlayer [\"$announcement\",\"$upgrades\",0,0]"
      echo 'send room Death [0]'
      echo 'sleep 0.001'
    done
  } >"$work/attacker.txt"
}

run_stalled() {
  local members=() attacker
  stalled_scripts
  "$build/bin/skyfray-netcli" --port "$port" --login '["1","flooder",0,"",0]' \
      "$work/attacker.txt" >"$work/attacker-events.txt" 2>&1 &
  attacker=$!
  local room=""
  for _ in $(seq 50); do
    room=$(grep -o -m1 'ConnectedToRoom.*\\"ID\\":[0-9]*' "$work/attacker-events.txt" | grep -o '[0-9]*$' || true)
    [ -z "$room" ] || break
    sleep 0.1
  done
  printf '%s\n' "send lobby ConnectRoom [$room]" 'wait qWire_ConnectedToRoom' \
      'send lobby JoinPlayerToGroup []' 'wait qWire_PlayerJoinedGroup' 'sleep 120' >"$work/member.txt"
  for i in $(seq 8); do
    "$build/bin/skyfray-netcli" --port "$port" --login "[\"1\",\"member$i\",0,\"\",0]" \
        "$work/member.txt" >/dev/null 2>&1 &
    members+=($!)
  done
  sleep 2
  kill -STOP "${members[@]}"
  local peak=0 now
  for _ in $(seq 60); do
    now=$(rss "$server")
    [ "$now" -le "$peak" ] || peak=$now
    sleep 0.1
  done
  echo "  server memory during the flood: peak $peak kB"
  kill -KILL "${members[@]}" 2>/dev/null || true
  wait "${members[@]}" 2>/dev/null || true
  wait "$attacker" 2>/dev/null || true
  rm -f "$work/attacker-events.txt"
}

for flood in "${floods[@]}"; do
  port=$((20000 + RANDOM % 20000))
  # The stalled run's members all speak from 127.0.0.1 (the command-line peer's script mode
  # has no other address), so that run lets more connections share one address.
  # Room for the probe (and its previous login, still leaving) beside a full load.
  settings="\"statsIntervalSeconds\": 5, \"maxClients\": $(( clients + 2 > 1000 ? clients + 2 : 1000 ))"
  case $flood in
    stalled) settings+=', "peersPerAddress": 16' ;;
    stalled-unlimited)
      settings+=', "peersPerAddress": 16, "respawnDelaySeconds": 0,
                "lifeRequestRate": {"messages": 100000, "seconds": 1}' ;;
    *) settings+=', "peersPerAddress": 4' ;;
  esac
  echo "{$settings}" >"$work/config.json"
  "$build/bin/skyfray-server" --port "$port" --data-dir "$data" --config "$work/config.json" \
      2>"$work/$flood-server.log" &
  server=$!
  sleep 1
  rss0=$(rss "$server")
  echo "== flood: $flood"
  # The flood starts with the load, so the load's own logins happen under it too, and lasts
  # past the load's measured window.
  "$build/bin/skyfray-netcli" load --port "$port" --clients "$clients" --rooms "$rooms" \
      --rate 20 --seconds "$seconds" --server-pid "$server" --data-dir "$data" \
      >"$work/$flood-load.txt" 2>&1 &
  load=$!
  if [ "$flood" = stalled ] || [ "$flood" = stalled-unlimited ]; then
    "$build/bin/skyfray-netflood" datagrams --rate 1 --port "$port" --seconds $((seconds + 15)) \
        --probe-login '["1","probe",0,"",0]' &
    probe=$!
    run_stalled
    wait "$probe" || true
  elif [ "$flood" != none ]; then
    # shellcheck disable=SC2046
    "$build/bin/skyfray-netflood" $(flood_args "$flood") --port "$port" \
        --seconds $((seconds + 15)) --probe-login '["1","probe",0,"",0]' || true
  else
    "$build/bin/skyfray-netflood" datagrams --rate 1 --port "$port" --seconds $((seconds + 15)) \
        --probe-login '["1","probe",0,"",0]' || true
  fi
  wait "$load" || true
  grep -E "streaming|state latency|round trip|errors|server CPU" "$work/$flood-load.txt" || true
  echo "  server memory: $rss0 kB at start, $(rss "$server") kB at the end"
  grep -a -E "stats:" "$work/$flood-server.log" | tail -1 || true
  echo "  peers dropped over the outgoing bound: $(grep -a -c "wait to be sent to it" "$work/$flood-server.log" || true)"
  echo "  \"network service failed\" lines: $(grep -a -c "network service failed" "$work/$flood-server.log" || true)"
  kill "$server"
  wait "$server" 2>/dev/null || true
  server=""
done
echo "logs: $work"
