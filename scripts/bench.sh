#!/usr/bin/env bash
# Runs the benchmark suite on a Release build of its own (build-release/,
# or BUILD_DIR) and prints the table of the performance figures: each
# figure with what it was measured beside in the same run, its ratio, its
# target and whether it was met. Installs what setup.sh installs, nothing
# more. Takes a few minutes: the transfers run at a calculator's pace.
#
#   scripts/bench.sh                               # everything
#   scripts/bench.sh --benchmark_filter=Catalog    # options for both programs
#
# The documents measured are written into $BUILD_DIR/bench-data/; the
# table also goes to $BUILD_DIR/bench-data/figures.md.
set -uo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build-release}"
BUILD_DIR="$BUILD_DIR" BUILD_TYPE=Release CMAKE_EXTRA_ARGS="-DVX380_BUILD_TESTS=OFF ${CMAKE_EXTRA_ARGS:-}" \
  scripts/setup.sh vx380cli vx380 vx380_bench vx380_bench_ui || exit 1

case "$BUILD_DIR" in
  /*) DATA="$BUILD_DIR/bench-data" ;;
  *) DATA="$PWD/$BUILD_DIR/bench-data" ;;
esac
mkdir -p "$DATA"
FIGURES="$DATA/figures.tsv"
: > "$FIGURES"
export VX380_BENCH_FIGURES="$FIGURES" VX380_BENCH_DATA="$DATA"

load() { cut -d' ' -f1-3 /proc/loadavg; }
cpu=$(awk -F': ' '/^model name/{print $2; exit}' /proc/cpuinfo)
load_before=$(load)

status=0
"$BUILD_DIR/bench/vx380_bench" "$@" || status=1
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/vx380_bench_ui" "$@" || status=1
load_after=$(load)

# One Markdown table, in the order of the goals; columns padded by their
# width on screen (UTF-8 continuation bytes take no column).
{
  echo
  echo "Figures on $(nproc) cores (${cpu:-unknown CPU}), load average $load_before before, $load_after after; $(date '+%Y-%m-%d %H:%M')"
  echo
  sort -t "$(printf '\t')" -k1,1n -s "$FIGURES" | awk -F '\t' '
    function width(s,  t) { t = s; gsub(/[\200-\277]/, "", t); return length(t) }
    function pad(s, n) { while (width(s) < n) s = s " "; return s }
    BEGIN { split("Figure|Measured|Beside it|Ratio|Target|Verdict", head, "|") }
    { rows = NR; for (i = 2; i <= 7; ++i) cell[NR, i - 1] = $i }
    END {
      for (i = 1; i <= 6; ++i) { w[i] = width(head[i]); for (r = 1; r <= rows; ++r) if (width(cell[r, i]) > w[i]) w[i] = width(cell[r, i]) }
      line = "|"; rule = "|"
      for (i = 1; i <= 6; ++i) { line = line " " pad(head[i], w[i]) " |"; d = ""; while (length(d) < w[i]) d = d "-"; rule = rule " " d " |" }
      print line; print rule
      for (r = 1; r <= rows; ++r) { line = "|"; for (i = 1; i <= 6; ++i) line = line " " pad(cell[r, i], w[i]) " |"; print line }
      if (rows == 0) print "(no figures: see the benchmark output above)"
    }'
} | tee "$DATA/figures.md"

if awk -F '\t' '$7 == "MISSED" || $7 == "FAILED" { found = 1 } END { exit !found }' "$FIGURES"; then
  echo "Some figures missed their targets."
fi
exit $status
