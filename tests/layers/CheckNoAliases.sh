#!/bin/sh
# Checks that no program-wide name is bound to a value kept elsewhere: what an area keeps between
# calls is read and written through its state object (acts::EtatDesActes.CibleDent, never a name
# `CibleDent` bound to it), and a window or a routine hands its result back as a value, not through
# a name its caller reads afterwards.
#
# Refused in the areas (and common/): a reference declared extern ("extern bool& Nom;", one name or
# several), a static data member that is a reference ("static QString& choix;"), and a reference
# defined at namespace scope ("bool& Nom = EtatX.Nom;", "QString& Fenetre::choix = ...").
#
#   sh CheckNoAliases.sh <source folder>
# Prints each as "file:line: text" and fails when there is one.
set -eu
root="${1:?source folder}"
cd "$root"
dirs=""
for d in common patient acts chart quotes claims prescriptions documents imaging ortho followup settings \
         appointments contacts mainwindow; do
  [ -d "$d" ] && dirs="$dirs $d"
done
n=0
# shellcheck disable=SC2086
trouves=$(find $dirs -type f \( -name '*.h' -o -name '*.cpp' \) | sort | xargs -r grep -nE \
  -e '^[[:space:]]*extern[^(;]*&[[:space:]]*[A-Za-z_][A-Za-z0-9_]*[[:space:]]*[;,]' \
  -e '^[[:space:]]*static[^(;=]*&[[:space:]]*[A-Za-z_][A-Za-z0-9_]*[[:space:]]*;' \
  -e '^[A-Za-z_][A-Za-z0-9_:<>, *]*&[[:space:]]*[A-Za-z_][A-Za-z0-9_:]*[[:space:]]*=[^=]' || true)
if [ -n "$trouves" ]; then
  printf '%s\n' "$trouves"
  n=$(printf '%s\n' "$trouves" | wc -l)
fi
echo "$n name(s) bound to a value kept elsewhere"
[ "$n" -eq 0 ]
