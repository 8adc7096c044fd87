#!/usr/bin/env bash
# Nothing is allocated while drawing: the heap allocations of a headless run
# (valgrind's count) are the same for 3 figures as for 30.
#   bench/allocations.sh build/full/prismo
set -euo pipefail
program="$1"
count() {
    printf ' ' | PRISMO_DISPLAY=headless PRISMO_CLOCK=10:00:00.00 PRISMO_FIGURES="$1" \
        valgrind "$program" 2>&1 >/dev/null | sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p'
}
few=$(count 3)
many=$(count 30)
echo "$(basename "$program"): $few heap allocations for 3 figures, $many for 30"
[ "$few" = "$many" ]
