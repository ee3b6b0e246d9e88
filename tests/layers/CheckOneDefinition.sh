#!/bin/sh
# Checks that no two source files of the programs define a class, struct, union or enum under the
# same fully qualified name. Two such types are one type to the linker: it keeps one copy of their
# inline members (constructors, destructors, operators), and which one runs in a program depends on
# the order in which its libraries are linked. Each area's code therefore lives in a namespace of
# its own; this check refuses the tree where two files still define one name.
#
# Compared: every type defined at namespace scope or inside a class, under its namespace and class
# names (a::b::C). Not compared: forward declarations (they define nothing), types inside an
# anonymous namespace or inside a function (each file's own), and template specializations, which
# are told apart by their arguments (std::hash<acts::X> and std::hash<patient::X> are two types).
#
#   sh CheckOneDefinition.sh <source folder>
# Prints each clash as "name: file file...", then what to do, and fails when there is one. Needs
# universal-ctags.
set -eu
root="${1:?source folder}"
cd "$root"
dirs=""
for d in platform common schema mainwindow apps patient acts chart quotes claims prescriptions \
         documents imaging ortho followup settings appointments contacts tests/support; do
  [ -d "$d" ] && dirs="$dirs $d"
done
if ! command -v ctags >/dev/null 2>&1 || ! ctags --version 2>/dev/null | grep -q "Universal Ctags"; then
  echo "ctags (universal-ctags) est introuvable" >&2
  exit 2
fi
# shellcheck disable=SC2086
ctags -R --languages=C++ --map-C++=+.h --kinds-C++=csgu --fields=+sZ --fields-C++=+{specialization} \
      --extras=-q -f - $dirs |
  awk -F'\t' '
    {
      scope = ""; spec = ""
      for (i = 4; i <= NF; i++) {
        if ($i ~ /^scope:/) scope = substr($i, 7)
        else if ($i ~ /^specialization:/) spec = substr($i, 16)
      }
      # Anonymous types (a typedef of an unnamed struct) and anything inside an anonymous
      # namespace or a function belong to their file.
      if ($1 ~ /^__anon/ || scope ~ /__anon/ || scope ~ /^function:/) next
      sub(/^[a-z]+:/, "", scope)
      name = (scope == "" ? $1 : scope "::" $1) spec
      if (!((name, $2) in seen)) { seen[name, $2] = 1; count[name]++; files[name] = files[name] " " $2 }
    }
    END {
      n = 0
      for (name in count) if (count[name] > 1) { print name ":" files[name]; n++ }
      print n " type name(s) defined in more than one file"
      if (n > 0) {
        print "What to do: put each type in its area'"'"'s namespace (a file'"'"'s own helpers in an anonymous namespace),"
        print "  or give one of the two another name."
      }
      exit (n > 0)
    }'
