#!/usr/bin/env bash
# Runs one cross-built Qt Test program under Wine and prints its results. Wine does not pass on
# what a static Qt Test program writes to its console, so the results are written to a file
# (-o FILE,txt) and shown afterwards; the exit status is the program's.
#   tests/windows/qtest.sh PROGRAM.exe [Qt Test arguments...]
set -euo pipefail
source "$(dirname "$0")/wine.sh"
wine_prefix_ready
program=$1
shift
results=$(mktemp --suffix=.txt)
trap 'rm -f "$results"' EXIT
status=0
"$WINE" "$program" -o "$(windows_path "$results"),txt" "$@" || status=$?
cat "$results"
if [ ! -s "$results" ]; then
    echo "qtest.sh: $program wrote no results (exit status $status)" >&2
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
