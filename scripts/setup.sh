#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing) and
# builds it into build/ (only the targets named as arguments, or everything).
# Used by run.sh and test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev libxkbcommon-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core imagemagick poppler-utils
  qt6-translations-l10n librsvg2-bin
  desktop-file-utils libxml2-utils man-db groff-base
)

bash scripts/install-packages.sh "${PACKAGES[@]}"

BUILD_DIR="${BUILD_DIR:-build}"
BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
WERROR=OFF
if [ "${CI:-}" = "true" ]; then WERROR=ON; fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DVX380_WERROR="$WERROR" \
  ${CMAKE_EXTRA_ARGS:-} >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$BUILD_DIR" --parallel "$(nproc)" "${targets[@]}"
