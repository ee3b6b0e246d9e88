#!/usr/bin/env bash
# Installs what is missing, builds, creates an empty practice on first start, and starts Molvex.
set -euo pipefail
cd "$(dirname "$0")"
# Printing and showing documents need the office suite without its desktop (documents are converted to
# PDF through it), its Python bindings (each program keeps one suite running for its prints and drives
# it through them), the system's print command (lp) and the desktop's opener (xdg-open). The tests do
# without them (those that need the suite say they skip).
MOLVEX_EXTRA_PACKAGES="libreoffice-writer-nogui python3-uno cups-client xdg-utils ${MOLVEX_EXTRA_PACKAGES:-}" \
  ./scripts/install-deps.sh
BUILD_DIR="${MOLVEX_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target programmes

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
