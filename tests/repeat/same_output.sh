#!/bin/bash
# Runs the game's scripted play-throughs RUNS times at once, each in its own process with the same
# seed, and fails unless every run printed exactly the same bytes and passed:
#   same_output.sh CITYBUS RUNS SEED SCENARIO...
# The headless demo is run alongside the scenario files in the same way.
set -u
citybus=$1 runs=$2 seed=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pids=()
for ((i = 1; i <= runs; i++)); do
    "$citybus" scenario --verbose --seed "$seed" "$@" >"$work/scenarios.$i" 2>&1 &
    pids+=($!)
    "$citybus" demo --seed "$seed" >"$work/demo.$i" 2>&1 &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
if ((failed)); then
    echo "a run failed:"
    tail -n 3 "$work"/scenarios.* "$work"/demo.*
    exit 1
fi
for kind in scenarios demo; do
    for ((i = 2; i <= runs; i++)); do
        if ! cmp -s "$work/$kind.1" "$work/$kind.$i"; then
            echo "$kind: run $i printed other bytes than run 1:"
            diff "$work/$kind.1" "$work/$kind.$i" | head -n 20
            exit 1
        fi
    done
    echo "$kind: $runs runs, $(wc -c <"$work/$kind.1") bytes each, all the same"
done
