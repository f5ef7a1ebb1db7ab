#!/usr/bin/env bash
# Sets everything up, builds, and starts the desktop program with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
here="$(pwd)"
bash scripts/setup.sh vx380
cd "$OLDPWD" 2>/dev/null || true
build="${BUILD_DIR:-build}"
case "$build" in /*) ;; *) build="$here/$build" ;; esac
exec "$build/src/ui/vx380" "$@"
