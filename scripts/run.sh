#!/usr/bin/env bash
# Sets everything up, builds both programs (vx380 and vx380cli), and starts
# the desktop program with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
here="$(pwd)"
bash scripts/setup.sh vx380 vx380cli
cd "$OLDPWD" 2>/dev/null || true
build="${BUILD_DIR:-build}"
case "$build" in /*) ;; *) build="$here/$build" ;; esac
exec "$build/src/ui/vx380" "$@"
