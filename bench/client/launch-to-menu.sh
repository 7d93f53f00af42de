#!/usr/bin/env bash
# Launch to a usable main menu, as a returning player sees it: consent given and the online
# account known (a first run sets them up, unmeasured), the web service on loopback, each
# button pressed in the frame it can first be pressed. Each run prints the frames and the
# milliseconds from the program's start to the frame in which the main menu's Play button can
# be pressed; figures go to docs/architecture.md.
# Usage: bench/client/launch-to-menu.sh [BUILD_DIR] [RUNS] [--window]
#   --window: in a window under xvfb-run at 1280x720 instead of headless.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/../.."
build=${1:-build/ci}
runs=${2:-10}
mode=(--headless)
if [ "${3-}" = --window ]; then
  # One X server for every run, started before the first: its start is not the game's.
  if [ -z "${SKYFRAY_LAUNCH_BENCH_DISPLAY-}" ]; then
    SKYFRAY_LAUNCH_BENCH_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x720x24" "$self" "$@"
  fi
  mode=(--size 1280x720)
fi
bin=$build/bin
work=$(mktemp -d /tmp/skyfray-launch-XXXXXX)
web=""
trap '[ -z "$web" ] || kill "$web" 2>/dev/null || true; rm -rf "$work"' EXIT
# The user's folders stay untouched.
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state \
  XDG_CONFIG_HOME=$work/config
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CONFIG_HOME"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
version=$(sed -n 's/.*"gameVersion": *"\([^"]*\)".*/\1/p' assets/data/game.json)
"$bin/skyfray-web" admin --db "$work/web.sqlite" text set --version "$version" --info 1 \
  >/dev/null 2>"$work/admin.log"
"$bin/skyfray-web" serve --bind 127.0.0.1 --port "$port" --db "$work/web.sqlite" \
  >"$work/web.log" 2>&1 &
web=$!
for _ in $(seq 50); do
  curl -fsS --max-time 1 "http://127.0.0.1:$port/health" >/dev/null 2>&1 && break
  sleep 0.1
done

cat >"$work/first.input" <<'EOF'
1 wait I agree
1 click I agree
2 wait Continue
2 click Continue
3 wait Online account
3 click Online account
4 wait Notice Field
4 click Notice Field
5 type Bench
6 wait Notice Confirm Button
6 click Notice Confirm Button
7 wait Notice Confirm Button
7 click Notice Confirm Button
8 wait Play
8 quit
EOF
cat >"$work/again.input" <<'EOF'
1 wait Online account
1 click Online account
2 wait Notice Confirm Button
2 click Notice Confirm Button
3 wait Play
3 quit
EOF

play() {
  "$bin/skyfray" "${mode[@]}" --web "127.0.0.1:$port" --data-dir "$work/game" \
    --input-script "$work/$1.input" >"$work/run.log" 2>&1
}
play first
grep -q "scene loaded: Game" "$work/run.log" || { cat "$work/run.log"; exit 1; }

# Milliseconds since the epoch of a log line's "[YYYY-MM-DD HH:MM:SS.mmm]" stamp.
stamp_ms() {
  local stamp
  stamp=$(sed -n 's/^\[\([0-9-]* [0-9:]*\)\.\([0-9]*\)\].*/\1 \2/p' <<<"$1")
  echo $(($(date -d "${stamp% *}" +%s) * 1000 + 10#${stamp##* }))
}

echo "run frames ms  (scenes: start, sign-in, main menu, in ms from the launch)"
for run in $(seq "$runs"); do
  start=$(date +%s%3N)
  play again
  quit=$(grep "input-script: quit after frame" "$work/run.log")
  frames=${quit##* }
  ms=$(($(stamp_ms "$quit") - start))
  scenes=""
  for scene in Start Cadastro Game; do
    line=$(grep "scene loaded: $scene " "$work/run.log")
    scenes+=" $(($(stamp_ms "$line") - start))"
  done
  echo "$run $frames $ms  ($scenes )"
done
