#!/usr/bin/env bash
# Nothing is allocated while drawing: the heap allocations of a headless run
# (valgrind's count) are the same for 3 figures as for 30. And saving them:
# the writers, their jobs and buffers are all made at the first figure, so
# the count, which valgrind takes over every thread, is the same again.
#   bench/allocations.sh build/full/prismo
set -euo pipefail
program="$1"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
count() {
    rm -rf "$folder"/*
    printf ' ' | PRISMO_DISPLAY=headless PRISMO_CLOCK=10:00:00.00 PRISMO_FIGURES="$1" "${@:2}" \
        valgrind "$program" 2>&1 >/dev/null | sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p'
}
few=$(count 3)
many=$(count 30)
echo "$(basename "$program"): $few heap allocations for 3 figures, $many for 30"
few_saved=$(count 3 env PRISMO_SAVE="$folder")
many_saved=$(count 30 env PRISMO_SAVE="$folder")
echo "$(basename "$program"): $few_saved heap allocations for 3 figures saved, $many_saved for 30"
[ "$few" = "$many" ] && [ "$few_saved" = "$many_saved" ]
