#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests share (the first test's set-up); with --stop, ends its
# Wine server and every Windows program still running in it (the last test's clean-up).
set -euo pipefail
source "$(dirname "$0")/wine.sh"
if [ "${1:-}" = --stop ]; then
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w
    exit 0
fi
started=$SECONDS
wine_prefix_ready
echo "Wine prefix $WINEPREFIX ready in $((SECONDS - started)) s"
