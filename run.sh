#!/usr/bin/env bash
# Installs what is missing, builds, and starts the drill.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh

install_packages "${RUNTIME_PACKAGES[@]}"
# Only the drill and what it needs (its pictures, fonts and translations): the tests and
# benchmarks are ./test.sh's.
build_project default build --target wq-drill
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "wq-drill is built (build/wq-drill) but there is no display to open its window on: start ./run.sh from a desktop session." >&2
    exit 1
fi
exec build/wq-drill
