#!/usr/bin/env bash
# Installs what is missing, builds, creates an empty practice on first start, and starts Molvex.
set -euo pipefail
cd "$(dirname "$0")"
# Showing and printing the documents need the office suite with its word processor's windows, its Python
# bindings, the system's print command and the desktop's programs (scripts/install-deps.sh --run).
./scripts/install-deps.sh --run
BUILD_DIR="${MOLVEX_BUILD_DIR:-build}"
# The build's own output (in English) goes to its log; the user is told in French when the programs are built
# for the first time, and shown the end of the log when the build fails.
mkdir -p "$BUILD_DIR"
log="$BUILD_DIR/construction.log"
# The programs the user runs are built without the sanitizers of the test builds (./test.sh, folders
# build-tests and build-asan).
if ! cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOLVEX_SANITIZE= >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "La configuration de Molvex a échoué : voir $log." >&2
  exit 1
fi
if [[ ! -x "$BUILD_DIR/bin/Molvex" ]]; then
  echo "Construction des programmes de Molvex (quelques minutes)…"
fi
if ! cmake --build "$BUILD_DIR" -j "$(nproc)" --target programmes >>"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "La construction de Molvex a échoué : voir $log." >&2
  exit 1
fi

ROOT="${MOLVEX_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/molvex}"
export MOLVEX_ROOT="$ROOT"
if [[ -x "$BUILD_DIR/bin/molvex-install" ]]; then
  # The installer never overwrites what exists: run at every start, it creates the practice the first
  # time and later only adds what a newer build brings (databases, templates).
  "$BUILD_DIR/bin/molvex-install"
fi
if [[ -x "$BUILD_DIR/bin/Molvex" ]]; then
  exec "$BUILD_DIR/bin/Molvex" "$@"
fi
echo "Molvex n'a pas été construit." >&2
exit 1
