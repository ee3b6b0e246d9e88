#!/usr/bin/env bash
# Installs what is missing, builds, creates an empty practice on first start, and starts Molvex.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD_DIR="${MOLVEX_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOLVEX_BUILD_TESTS=OFF -DMOLVEX_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

ROOT="${MOLVEX_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/molvex}"
export MOLVEX_ROOT="$ROOT"
if [[ -x "$BUILD_DIR/apps/installer/molvex-install" ]]; then
  # The installer never overwrites what exists: running it again only adds what is missing.
  if ! ls "$ROOT"/[cC]/ 2>/dev/null | grep -qi '^cheminmolvex.mdb$'; then
    "$BUILD_DIR/apps/installer/molvex-install"
  fi
fi
if [[ -x "$BUILD_DIR/apps/molvex/Molvex" ]]; then
  exec "$BUILD_DIR/apps/molvex/Molvex" "$@"
fi
echo "Construction terminée ; Molvex sera démarré ici avec les données de $ROOT."
