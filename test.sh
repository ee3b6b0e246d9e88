#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest; at the end it prints the build
# time, the test time, the ten slowest tests and how much of the build the compiler cache served.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD_DIR="${MOLVEX_BUILD_DIR:-build}"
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
read -r hits_before misses_before < <(cache_counts)

start=$SECONDS
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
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
start=$SECONDS
log="$BUILD_DIR/Testing/derniers-tests.log"
mkdir -p "$BUILD_DIR/Testing"
status=0
ctest --test-dir "$BUILD_DIR" -j "$JOBS" --output-on-failure --timeout 300 | tee "$log" || status=$?
test_time=$((SECONDS - start))

hits=$((hits_after - hits_before))
misses=$((misses_after - misses_before))
echo
echo "Construction : $((build_time / 60)) min $((build_time % 60)) s ($JOBS processus)"
if ((hits + misses > 0)); then
  echo "Cache du compilateur : $hits compilations servies sur $((hits + misses)) ($((100 * hits / (hits + misses))) %)"
fi
echo "Tests : $((test_time / 60)) min $((test_time % 60)) s"
echo "Les dix tests les plus longs :"
grep -E '^ *[0-9]+/[0-9]+ Test +#' "$log" |
  sed -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' |
  sort -rn | awk 'NR <= 10 {printf "  %7.1f s  %s\n", $1, $2}'  # awk reads it all: no broken pipe
exit "$status"
