#!/usr/bin/env bash
# Fails when a client folder includes a folder listed after it in client/CMakeLists.txt, or
# when a folder with a library is missing from that list.
set -euo pipefail
client=${1:?usage: check_layers.sh CLIENT_DIR}
mapfile -t order < <(sed -n '/^foreach(folder/,/)$/p' "$client/CMakeLists.txt" |
    sed 's/foreach(folder//; s/)//' | tr -s ' \n' '\n' | sed '/^$/d')
declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done

failures=0
for dir in "$client"/*/; do
    folder=$(basename "$dir")
    [ -f "$dir/CMakeLists.txt" ] || continue
    if [ -z "${rank[$folder]+set}" ]; then
        echo "client/$folder is not listed in client/CMakeLists.txt"
        failures=$((failures + 1))
        continue
    fi
    while IFS=: read -r file line target; do
        if [ -z "${rank[$target]+set}" ] || [ "${rank[$target]}" -gt "${rank[$folder]}" ]; then
            echo "${file#"$client"/}:$line includes client/$target, which is not below client/$folder"
            failures=$((failures + 1))
        fi
    done < <(grep -rnoE '^#include "client/[a-z_]+/' "$dir" --include='*.h' --include='*.cpp' |
        sed -E 's#^([^:]+):([0-9]+):\#include "client/([a-z_]+)/#\1:\2:\3#')
done
echo "client layers: ${#order[@]} folders, $failures upward includes"
[ "$failures" -eq 0 ]
