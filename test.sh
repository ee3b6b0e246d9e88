#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest.
#   ./test.sh          the test build (folder build-tests): the program's code with its warnings as errors,
#                      everything under UndefinedBehaviorSanitizer; the suite with the compiler's and the
#                      analyser's checks of the program's code (tests/analysis)
#   ./test.sh --asan   the suite under AddressSanitizer and UndefinedBehaviorSanitizer (folder build-asan),
#                      the checks of tests/analysis left to the run above
# At the end it prints the build time, how much of the build the compiler cache served, the test time, the
# count of the sanitizers' reports (every process the tests start is counted; one report fails the run) and
# the ten slowest tests. The programs that ./run.sh builds (folder build) have no sanitizer.
set -euo pipefail
cd "$(dirname "$0")"

mode=ubsan
for a in "$@"; do
  case "$a" in
    --asan) mode=asan ;;
    *)
      echo "Option inconnue : $a (utilisation : ./test.sh [--asan])" >&2
      exit 2
      ;;
  esac
done

./scripts/install-deps.sh
if [[ $mode == asan ]]; then
  BUILD_DIR="${MOLVEX_BUILD_DIR:-build-asan}"
  SANITIZE=address
else
  BUILD_DIR="${MOLVEX_BUILD_DIR:-build-tests}"
  SANITIZE=undefined
fi
JOBS="$(nproc)"

# The cache's counters before the build, to report this build's hits alone.
cache_counts() {
  if command -v ccache >/dev/null 2>&1; then
    ccache --print-stats 2>/dev/null |
      awk '$1 ~ /^(direct_cache_hit|preprocessed_cache_hit)$/ {h += $2} $1 == "cache_miss" {m += $2}
           END {print h + 0, m + 0}'
  else
    echo "0 0"
  fi
}

# The sanitizers' runtime options: every report goes to a file of the folder $1 (one per process, named
# after it), so that the reports of the programs the tests start are counted as well as the tests' own.
sanitizer_environment() {
  local reports="$1"
  rm -rf "$reports"
  mkdir -p "$reports"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"
  export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1"
}

# The count of reports in the folder $1, as "<AddressSanitizer> <UndefinedBehaviorSanitizer>" (a leak
# report is AddressSanitizer's).
sanitizer_counts() {
  local reports="$1" asan ubsan
  asan=$(cat "$reports"/asan.* 2>/dev/null | grep -cE '^==[0-9]+==ERROR: (AddressSanitizer|LeakSanitizer)' || true)
  ubsan=$(cat "$reports"/ubsan.* 2>/dev/null | grep -c ' runtime error: ' || true)
  echo "$asan $ubsan"
}

# The start of the first reports, with the file (and so the process) each comes from.
show_sanitizer_reports() {
  local reports="$1" f
  for f in $(ls "$reports" | head -n 5); do
    echo "--- $reports/$f"
    head -n 40 "$reports/$f"
  done
}

read -r hits_before misses_before < <(cache_counts)
start=$SECONDS
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOLVEX_SANITIZE="$SANITIZE" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
build_time=$((SECONDS - start))
read -r hits_after misses_after < <(cache_counts)

export QT_QPA_PLATFORM=offscreen
# The tests' temporary files on a memory file system when it has room: each test makes a practice, and
# every write creates and deletes its journal, which costs a disk file system more than the test itself.
# A TMPDIR already set is kept.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]] &&
  (($(df -Pk /dev/shm | awk 'NR == 2 {print $4}') >= 2 * 1024 * 1024)); then
  tests_tmp="$(mktemp -d /dev/shm/molvex-tests.XXXXXX)"
  trap 'rm -rf "$tests_tmp"' EXIT
  export TMPDIR="$tests_tmp"
fi
reports="$(pwd)/$BUILD_DIR/Testing/sanitizers"
sanitizer_environment "$reports"
ctest_options=(--test-dir "$BUILD_DIR" -j "$JOBS" --output-on-failure --timeout 300)
if [[ $mode == asan ]]; then
  # Three to four times slower under AddressSanitizer; the compiler's and the analyser's checks read the
  # code, which the plain run does.
  ctest_options=(--test-dir "$BUILD_DIR" -j "$JOBS" --output-on-failure --timeout 900 -LE analyse)
fi
start=$SECONDS
log="$BUILD_DIR/Testing/derniers-tests.log"
mkdir -p "$BUILD_DIR/Testing"
status=0
ctest "${ctest_options[@]}" | tee "$log" || status=$?
test_time=$((SECONDS - start))
read -r asan_reports ubsan_reports < <(sanitizer_counts "$reports")
if ((asan_reports + ubsan_reports > 0)); then
  show_sanitizer_reports "$reports"
  status=1
fi

hits=$((hits_after - hits_before))
misses=$((misses_after - misses_before))
echo
echo "Construction : $((build_time / 60)) min $((build_time % 60)) s ($JOBS processus)"
if ((hits + misses > 0)); then
  echo "Cache du compilateur : $hits compilations servies sur $((hits + misses)) ($((100 * hits / (hits + misses))) %)"
fi
echo "Tests : $((test_time / 60)) min $((test_time % 60)) s"
if [[ $mode == asan ]]; then
  echo "Sanitizers : $asan_reports rapport(s) d'AddressSanitizer, $ubsan_reports d'UndefinedBehaviorSanitizer"
else
  echo "Sanitizers : $ubsan_reports rapport(s) d'UndefinedBehaviorSanitizer"
fi
echo "Les dix tests les plus longs :"
grep -E '^ *[0-9]+/[0-9]+ Test +#' "$log" |
  sed -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' |
  sort -rn | awk 'NR <= 10 {printf "  %7.1f s  %s\n", $1, $2}'  # awk reads it all: no broken pipe
exit "$status"
