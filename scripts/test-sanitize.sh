#!/usr/bin/env bash
# Builds the core and its tests with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer (no desktop program) and runs them.
# Expects the packages of setup.sh to be installed.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${SANITIZE_BUILD_DIR:-build-sanitize}"
WERROR=OFF
if [ "${CI:-}" = "true" ]; then WERROR=ON; fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVX380_SANITIZE=ON \
  -DVX380_BUILD_GUI=OFF -DVX380_WERROR="$WERROR" >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
cd "$BUILD_DIR"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 900 "$@"
