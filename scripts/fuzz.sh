#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, one instrumented core for all) and runs
# each for SECONDS (default 60) on its seeds, then prints per target the
# executions and the findings. Exits non-zero on any finding.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# FUZZ_BUILD_DIR   build folder (default build-fuzz); it keeps the corpus
#                  (corpus/TARGET), the findings of the last run
#                  (findings/TARGET) and the logs (logs/TARGET.log)
# FUZZ_PARALLEL    targets run at once, one core each (default 2)
# FUZZ_KEEP_GOING  1: go on after a finding and collect them all
#                  (libFuzzer's -fork=1 with -ignore_crashes/timeouts/ooms)
# FUZZ_TIMEOUT     seconds one input may take (default 10)
# FUZZ_FRESH       1: start from the seeds alone (the corpus is emptied)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

SECONDS_EACH=60
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
  SECONDS_EACH=$1
  shift
fi
ALL=(fuzz_catalog fuzz_raw fuzz_receive fuzz_csv_import fuzz_csv_cell fuzz_number4 fuzz_number5
     fuzz_token_text fuzz_bmp)
TARGETS=("$@")
if ((${#TARGETS[@]} == 0)); then TARGETS=("${ALL[@]}"); fi
for t in "${TARGETS[@]}"; do
  if [[ " ${ALL[*]} " != *" $t "* ]]; then
    echo "fuzz.sh: unknown target $t (targets: ${ALL[*]})" >&2
    exit 2
  fi
done

BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
PARALLEL=${FUZZ_PARALLEL:-2}
TIMEOUT=${FUZZ_TIMEOUT:-10}

# clang with libFuzzer and the sanitizer runtimes.
PACKAGES=(clang libclang-rt-14-dev cmake ninja-build python3)
bash scripts/install-packages.sh "${PACKAGES[@]}"

build_start=$(date +%s)
CC=clang CXX=clang++ cmake -S fuzz -B "$BUILD" -G Ninja >/dev/null
if ! cmake --build "$BUILD" --parallel "${FUZZ_BUILD_JOBS:-$(nproc)}" --target "${TARGETS[@]}" \
    >"$BUILD/build.log" 2>&1; then
  tail -40 "$BUILD/build.log"
  exit 1
fi
python3 fuzz/make_seeds.py "$BUILD/seeds"
echo "Built and seeded in $(($(date +%s) - build_start)) s"

cd "$BUILD"
for t in "${TARGETS[@]}"; do (cd "seeds/$t" && sha1sum -- *) >"seeds/$t.sha1"; done
# Each target has its own corpus, findings and temporary folder (which must
# be empty afterwards: the targets leave nothing behind).
declare -A pid_of=() status_of=()
start_one() {
  local t=$1
  mkdir -p "corpus/$t" "logs"
  rm -rf "findings/$t" "tmp/$t"
  mkdir -p "findings/$t" "tmp/$t"
  if [ "${FUZZ_FRESH:-}" = 1 ]; then find "corpus/$t" -type f -delete; fi
  local options=(-max_total_time="$SECONDS_EACH" -timeout="$TIMEOUT" -rss_limit_mb=2048
                 -malloc_limit_mb=256 -report_slow_units=100000 -print_final_stats=1
                 -artifact_prefix="findings/$t/")
  if [ "${FUZZ_KEEP_GOING:-}" = 1 ]; then
    options+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  fi
  echo "Fuzzing $t for $SECONDS_EACH s"
  TMPDIR="$PWD/tmp/$t" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "./$t" "${options[@]}" "corpus/$t" "seeds/$t" >"logs/$t.log" 2>&1 &
  pid_of[$t]=$!
}
# Waits for one target to end and keeps its exit status.
finish_one() {
  local pid="" status=0 t
  wait -n -p pid || status=$?
  for t in "${!pid_of[@]}"; do
    if [ "${pid_of[$t]}" = "${pid:-}" ]; then
      status_of[$t]=$status
      unset "pid_of[$t]"
    fi
  done
}
# Background commands of a script ignore Ctrl+C: end the targets (libFuzzer
# stops at SIGTERM) and report what they did.
interrupted=0
on_signal() {
  interrupted=1
  if ((${#pid_of[@]})); then kill -TERM "${pid_of[@]}" 2>/dev/null || true; fi
}
trap on_signal INT TERM

started=()
for t in "${TARGETS[@]}"; do
  while ((${#pid_of[@]} >= PARALLEL && !interrupted)); do finish_one; done
  if ((interrupted)); then break; fi
  start_one "$t"
  started+=("$t")
done
while ((${#pid_of[@]})); do finish_one; done

# The helper that removes a target's scratch folder after a crash may still
# be at work for a moment; give it that moment before counting leftovers.
leftovers_of() {
  local t=$1 i
  for i in 1 2 3 4 5 6 7 8 9 10; do
    if [ -z "$(ls -A "tmp/$t")" ]; then return 0; fi
    sleep 0.5
  done
  ls -A "tmp/$t"
}

failed=0
printf '\n%-16s %12s %10s %8s  %s\n' target executions exec/s corpus findings
for t in "${started[@]}"; do
  log="logs/$t.log"
  status=${status_of[$t]:-0}
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ -z "$execs" ]; then execs=$(sed -n 's/^#\([0-9]*\).*/\1/p' "$log" | tail -1); fi
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  if [ -z "$speed" ]; then speed=$(sed -n 's/.*exec\/s:* *\([0-9]*\).*/\1/p' "$log" | tail -1); fi
  corpus=$(find "corpus/$t" -type f | wc -l)
  findings=$(cd "findings/$t" && ls -A)
  left=$(leftovers_of "$t")
  summary=""
  for f in $findings; do
    # libFuzzer names a finding by the SHA-1 of its bytes: say which seed it is.
    seed=$(grep -m1 "^${f##*-} " "seeds/$t.sha1" | cut -d' ' -f3- || true)
    summary+="$f${seed:+ (seed $seed)} "
  done
  if [ -n "$left" ]; then summary+="left behind: $(echo "$left" | tr '\n' ' ')"; fi
  if [ "$status" != 0 ] && [ -z "$findings" ] && ((!interrupted)); then summary+="exit status $status (see $BUILD/$log)"; fi
  printf '%-16s %12s %10s %8s  %s\n' "$t" "${execs:-?}" "${speed:-?}" "$corpus" "${summary:-none}"
  if [ -n "$summary" ]; then
    failed=1
    grep -m1 -E '^(SUMMARY|==[0-9]+==ERROR)' "$log" | sed "s/^/    /" || true
  fi
done
if ((interrupted)); then
  echo "Interrupted."
  exit 130
fi
if ((failed)); then
  echo
  echo "Findings are in $BUILD/findings/TARGET/, the runs' output in $BUILD/logs/."
  echo "Replay one with: $BUILD/TARGET $BUILD/findings/TARGET/FILE"
  exit 1
fi
