#!/usr/bin/env bash
# Installs, from Debian's packages, only what the build and the tests need and is missing; with --run, what
# running the programs needs too.
# Works as root, or as a user with sudo. Runs "apt-get update" once, only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build ccache mold pkg-config
  qt6-base-dev qt6-translations-l10n
  libsqlite3-dev libpugixml-dev libzip-dev libcurl4-openssl-dev libssl-dev
  libpq-dev  # the client of the practice's database server (platform/db/pg)
  postgresql  # the server the tests run the suite on a second time (a private cluster, test.sh)
  openssl  # the certificates of a test server reached over TLS
  libicu-dev  # the imaging programs' files: letters outside their code page (ICU's transliteration)
  libglib2.0-dev  # the desktop's program entries, read through GIO (the program that shows a file)
  libxcb1-dev  # the X display asked before a program opens its windows (one that does not answer is told in French)
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  poppler-utils  # the report tests read their PDFs back (pdftotext)
  universal-ctags  # the one-definition check (tests/layers/CheckOneDefinition.sh)
  python3-clang  # the include, write-back and alias checks read the sources through the compiler's lexer
  clang-tidy  # the analyser of the program's code (tests/analysis)
)
# What ./run.sh needs beyond the build (--run); the tests do without it (those that need the office suite
# say they skip).
RUN_PACKAGES=(
  libreoffice-writer  # the word processor with its windows: shows the documents and, headless, turns them into PDF
  libreoffice-l10n-fr  # its menus and dialogs in French
  python3-uno  # each program keeps one office suite running for its prints and drives it through these bindings
  cups-client  # the print command (lp) and the scheduler's answers (lpstat)
  xdg-utils  # xdg-mime: the desktop's program for the help page
  libglib2.0-bin  # gio: starts that program from its desktop entry
)
if [[ "${1:-}" == "--run" ]]; then
  PACKAGES+=("${RUN_PACKAGES[@]}")
fi
# Optional extras a developer may ask for with MOLVEX_EXTRA_PACKAGES="xvfb imagemagick"
if [[ -n "${MOLVEX_EXTRA_PACKAGES:-}" ]]; then
  # shellcheck disable=SC2206
  PACKAGES+=(${MOLVEX_EXTRA_PACKAGES})
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

SUDO=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO=(sudo)
  else
    echo "Il manque des paquets (${missing[*]}) et ni root ni sudo ne sont disponibles." >&2
    exit 1
  fi
fi

echo "Installation des paquets manquants : ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# The tests make their own cluster and stop it: the package makes no cluster of the system that would start
# with the machine. Debian's own setting, in a file of the folder that its createcluster.conf reads after its
# own defaults: that file itself is the package's, so that a cluster made later (the server of a practice,
# README) gets Debian's defaults, its conf.d folder among them. A setting already there is left alone.
if [[ " ${missing[*]} " == *" postgresql "* && ! -e /etc/postgresql-common/createcluster.conf ]]; then
  "${SUDO[@]}" mkdir -p /etc/postgresql-common/createcluster.d
  echo "create_main_cluster = false" | "${SUDO[@]}" tee /etc/postgresql-common/createcluster.d/molvex.conf >/dev/null
fi
# The package tools speak English: their words go to a log, shown when they fail.
log="$(mktemp "${TMPDIR:-/tmp}/molvex-paquets.XXXXXX")"
install=(env DEBIAN_FRONTEND=noninteractive UCF_FORCE_CONFFOLD=1 apt-get install -y -qq --no-install-recommends)
if ! { "${SUDO[@]}" apt-get update -qq && "${SUDO[@]}" "${install[@]}" "${missing[@]}"; } \
  >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "L'installation des paquets a échoué (journal complet : $log)." >&2
  exit 1
fi
rm -f "$log"
