#!/usr/bin/env bash
# Runs test programs with HOME, the XDG folders and TMPDIR pointed at watched folders, then
# checks that they wrote nothing into the user's folders and left nothing in the temporary one.
# Usage: user-folders-untouched.sh TEST_PROGRAM GTEST_FILTER [TEST_PROGRAM GTEST_FILTER]...
set -euo pipefail
watched=$(mktemp -d)
trap 'rm -rf "$watched"' EXIT
mkdir -p "$watched/home" "$watched/tmp"
export HOME="$watched/home" TMPDIR="$watched/tmp"
export XDG_DATA_HOME="$HOME/.local/share" XDG_STATE_HOME="$HOME/.local/state"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
while [ $# -ge 2 ]; do
  "$1" --gtest_filter="$2" >"$watched/output.txt" 2>&1 || {
    cat "$watched/output.txt"
    echo "FAIL: $1 --gtest_filter=$2 failed"
    exit 1
  }
  shift 2
done
written=$(cd "$watched/home" && find . -mindepth 1)
left=$(cd "$watched/tmp" && find . -mindepth 1 -maxdepth 1)
if [ -n "$written" ]; then
  echo "FAIL: tests wrote into the user's folders:"
  echo "$written"
  exit 1
fi
if [ -n "$left" ]; then
  echo "FAIL: tests left behind in the temporary folder:"
  echo "$left"
  exit 1
fi
echo "nothing written into the user's folders"
