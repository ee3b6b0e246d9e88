#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest.
#   ./test.sh          the test build (folder build-tests): the program's code with its warnings as errors,
#                      everything under UndefinedBehaviorSanitizer; the suite with the compiler's and the
#                      analyser's checks of the program's code (tests/analysis)
#   ./test.sh --asan   the suite under AddressSanitizer and UndefinedBehaviorSanitizer (folder build-asan),
#                      the checks of tests/analysis left to the run above
# The suite runs twice: on the practice's files, then with the shared databases on a PostgreSQL server, a
# private cluster made for the run in a temporary folder (scripts/test-server.sh: no TCP port, its socket in
# that folder) and stopped whatever the outcome. The second run takes every test but those about the files
# themselves (named "...@fichiers") and the checks that read the code (labels analyse and sources).
# At the end it prints the build time, how much of the build the compiler cache served, each run's count of
# tests and time, the processor time of the build, of each run's tests and of the server, the count of the
# sanitizers' reports (every process the tests start is counted; one report fails the run) and the ten
# slowest tests of each run. The programs that ./run.sh builds (folder build) have no sanitizer.
# MOLVEX_TEST_CLUSTER names the cluster's folder in place of a new one under /tmp (made, then removed).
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

# The processor time of this script's finished children (the build, each run of the tests), in seconds.
clock_ticks="$(getconf CLK_TCK)"
children_cpu() { awk -v t="$clock_ticks" '{printf "%d\n", ($16 + $17) / t}' "/proc/$$/stat"; }
# The processor time of a server and of its finished processes (every connection's), in seconds.
server_cpu() {
  local pid
  pid="$(head -n 1 "$1/data/postmaster.pid" 2>/dev/null || true)"
  if [[ -n $pid && -r /proc/$pid/stat ]]; then
    awk -v t="$clock_ticks" '{printf "%d\n", ($14 + $15 + $16 + $17) / t}' "/proc/$pid/stat"
  else
    echo 0
  fi
}
duration() { echo "$(($1 / 60)) min $(($1 % 60)) s"; }

read -r hits_before misses_before < <(cache_counts)
cpu_before=$(children_cpu)
start=$SECONDS
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOLVEX_SANITIZE="$SANITIZE" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
build_time=$((SECONDS - start))
build_cpu=$(($(children_cpu) - cpu_before))
read -r hits_after misses_after < <(cache_counts)

export QT_QPA_PLATFORM=offscreen
unset MOLVEX_TEST_SERVEUR MOLVEX_SERVEUR  # the first run on files, whatever the caller named
cluster=""
tests_tmp=""
cleanup() {
  if [[ -n $cluster ]]; then
    ./scripts/test-server.sh stop "$cluster" || true
  fi
  if [[ -n $tests_tmp ]]; then
    rm -rf "$tests_tmp"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# The tests' temporary files on a memory file system when it has room: each test makes a practice, and
# every write creates and deletes its journal, which costs a disk file system more than the test itself.
# A TMPDIR already set is kept.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]] &&
  (($(df -Pk /dev/shm | awk 'NR == 2 {print $4}') >= 2 * 1024 * 1024)); then
  tests_tmp="$(mktemp -d /dev/shm/molvex-tests.XXXXXX)"
  export TMPDIR="$tests_tmp"
fi
# One test more than processors: a few tests wait on purpose (another workstation's lock, a program that
# does not answer, a deadline), and a processor they would leave idle takes the next test meanwhile.
TEST_JOBS=$((JOBS + 1))
ctest_options=(--test-dir "$BUILD_DIR" -j "$TEST_JOBS" --output-on-failure --timeout 300)
files_options=()
if [[ $mode == asan ]]; then
  # Three to four times slower under AddressSanitizer; the compiler's and the analyser's checks read the
  # code, which the plain run does.
  ctest_options=(--test-dir "$BUILD_DIR" -j "$TEST_JOBS" --output-on-failure --timeout 900)
  files_options=(-LE analyse)
fi
mkdir -p "$BUILD_DIR/Testing"
status=0

# One run of the suite: its name, its log and the options it adds; sets run_time, run_cpu, run_count and
# the sanitizers' counts, and status when a test or a report fails.
run_suite() {
  local name="$1" log="$2" reports="$3"
  shift 3
  sanitizer_environment "$reports"
  local cpu0 start0 code=0
  cpu0=$(children_cpu)
  start0=$SECONDS
  echo "=== $name"
  ctest "${ctest_options[@]}" "$@" | tee "$log" || code=$?
  run_time=$((SECONDS - start0))
  run_cpu=$(($(children_cpu) - cpu0))
  run_count="$(grep -Eo 'tests failed out of [0-9]+' "$log" | grep -Eo '[0-9]+$' || echo 0)"
  read -r asan_reports ubsan_reports < <(sanitizer_counts "$reports")
  if ((asan_reports + ubsan_reports > 0)); then
    show_sanitizer_reports "$reports"
    code=1
  fi
  if ((code != 0)); then status=1; fi
}

# The ten slowest tests of a run's log.
slowest() {
  grep -E '^ *[0-9]+/[0-9]+ Test +#' "$1" |
    sed -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' |
    sort -rn | awk 'NR <= 10 {printf "  %7.1f s  %s\n", $1, $2}'  # awk reads it all: no broken pipe
}

files_log="$BUILD_DIR/Testing/derniers-tests.log"
run_suite "Tests sur les fichiers" "$files_log" "$(pwd)/$BUILD_DIR/Testing/sanitizers" "${files_options[@]}"
files=("$run_count" "$run_time" "$run_cpu" "$asan_reports" "$ubsan_reports")

# The same suite with the practice's shared databases on a private server.
cluster="${MOLVEX_TEST_CLUSTER:-$(mktemp -d /tmp/molvex-pg.XXXXXX)}"
server_log="$BUILD_DIR/Testing/derniers-tests-serveur.log"
if connection="$(./scripts/test-server.sh start "$cluster")"; then
  export MOLVEX_TEST_SERVEUR="$connection"
  # The cluster's administrator, for the tests that make a practice's role and database as the installer does.
  export MOLVEX_TEST_ADMINISTRATION="${connection%% *} port=5432 dbname=postgres user=postgres"
  run_suite "Tests sur le serveur" "$server_log" "$(pwd)/$BUILD_DIR/Testing/sanitizers-serveur" \
    -E '@fichiers$' -LE 'analyse|sources'
  unset MOLVEX_TEST_SERVEUR MOLVEX_TEST_ADMINISTRATION
  served=("$run_count" "$run_time" "$run_cpu" "$asan_reports" "$ubsan_reports" "$(server_cpu "$cluster")")
else
  status=1
  served=(0 0 0 0 0 0)
fi
./scripts/test-server.sh stop "$cluster" || true
cluster=""

hits=$((hits_after - hits_before))
misses=$((misses_after - misses_before))
echo
echo "Construction : $(duration "$build_time") ($JOBS processus ; processeur : $build_cpu s)"
if ((hits + misses > 0)); then
  echo "Cache du compilateur : $hits compilations servies sur $((hits + misses)) ($((100 * hits / (hits + misses))) %)"
fi
echo "Sur les fichiers : ${files[0]} tests en $(duration "${files[1]}") (processeur : ${files[2]} s)"
echo "Sur le serveur : ${served[0]} tests en $(duration "${served[1]}") (processeur : ${served[2]} s, et ${served[5]} s du serveur)"
if [[ $mode == asan ]]; then
  echo "Sanitizers : $((files[3] + served[3])) rapport(s) d'AddressSanitizer, $((files[4] + served[4])) d'UndefinedBehaviorSanitizer"
else
  echo "Sanitizers : $((files[4] + served[4])) rapport(s) d'UndefinedBehaviorSanitizer"
fi
echo "Les dix tests les plus longs sur les fichiers :"
slowest "$files_log"
echo "Les dix tests les plus longs sur le serveur :"
slowest "$server_log"
exit "$status"
