#!/bin/sh
# Checks that no two source files of the programs define a class, struct, union or enum under the
# same fully qualified name. Two such types are one type to the linker: it keeps one copy of their
# inline members (constructors, destructors, operators), and which one runs in a program depends on
# the order in which its libraries are linked. Types in anonymous namespaces and inside functions
# are each file's own and are not compared.
#
#   sh CheckOneDefinition.sh <source folder>
# Prints each clash as "name: file file..." and fails when there is one. Needs universal-ctags.
set -eu
root="${1:?source folder}"
cd "$root"
dirs=""
for d in platform common schema mainwindow apps patient acts chart quotes claims prescriptions \
         documents imaging ortho followup settings appointments; do
  [ -d "$d" ] && dirs="$dirs $d"
done
if ! command -v ctags >/dev/null 2>&1; then
  echo "ctags (universal-ctags) est introuvable" >&2
  exit 2
fi
# shellcheck disable=SC2086
ctags -R --languages=C++ --map-C++=+.h --kinds-C++=csgu --fields=+sZ --extras=-q -f - $dirs |
  awk -F'\t' '
    {
      scope = ""
      for (i = 4; i <= NF; i++) if ($i ~ /^scope:/) scope = substr($i, 7)
      if (scope ~ /__anon/ || scope ~ /^function:/) next
      sub(/^[a-z]+:/, "", scope)
      name = (scope == "" ? $1 : scope "::" $1)
      if (!((name, $2) in seen)) { seen[name, $2] = 1; count[name]++; files[name] = files[name] " " $2 }
    }
    END {
      n = 0
      for (name in count) if (count[name] > 1) { print name ":" files[name]; n++ }
      print n " type name(s) defined in more than one file"
      exit (n > 0)
    }'
