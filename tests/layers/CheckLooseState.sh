#!/bin/sh
# Checks that the areas keep no loose mutable global: what an area (or common/) keeps between calls
# lives in its one state object, named Etat... (acts::EtatDesActes in acts/Etat.h...), whose reset the
# area registers (common/programme/Remises.h), so that the program's reset puts it back and no test's value
# leaks into the next test's practice.
#
# Counted as a loose global: a variable at namespace scope, a static local variable or a static data
# member that is neither const, constexpr nor a reference (the names bound to a state object's members
# are references). Not counted: the state objects themselves (a name starting with "Etat"), the main
# window's pointer (FenetrePrincipale) and the session (laSession), which ReinitialiseEtatProgramme
# resets itself, and a declaration whose line says "sans remise :" and why (a cache of the program's
# own files, an object that holds nothing, the reset registry itself).
#
#   sh CheckLooseState.sh <source folder>
# Prints each loose global as "file:line: name", then what to do, and fails when there is one. Needs
# universal-ctags.
set -eu
root="${1:?source folder}"
cd "$root"
dirs=""
for d in common patient acts chart quotes claims prescriptions documents imaging ortho followup settings \
         appointments contacts; do
  [ -d "$d" ] && dirs="$dirs $d"
done
if ! command -v ctags >/dev/null 2>&1 || ! ctags --version 2>/dev/null | grep -q "Universal Ctags"; then
  echo "ctags (universal-ctags) est introuvable" >&2
  exit 2
fi
# shellcheck disable=SC2086
ctags -R --languages=C++ --map-C++=+.h --kinds-C++=vlm --fields=+nKtZ --fields-C++=+{properties} \
      --extras=-q -f - $dirs |
  awk -F'\t' '
    # The declaration the tag comes from: its line, with the lines before it that end with a comma
    # (one declaration naming several variables).
    function declaration(file, line,    n, i, text, t) {
      if (!(file in loaded)) {
        loaded[file] = 1
        n = 0
        while ((getline t < file) > 0) lines[file, ++n] = t
        close(file)
      }
      text = lines[file, line]
      for (i = line - 1; i > 0 && lines[file, i] ~ /,[ \t]*$/; i--) text = lines[file, i] " " text
      return text
    }
    {
      kind = ""; line = 0; type = ""; props = ""
      for (i = 4; i <= NF; i++) {
        if ($i !~ /:/) kind = $i
        else if ($i ~ /^line:/) line = substr($i, 6) + 0
        else if ($i ~ /^typeref:/) type = substr($i, 9)
        else if ($i ~ /^properties:/) props = substr($i, 12)
      }
      if (kind != "variable" && props !~ /(^|,)static(,|$)/) next
      if (kind == "member" && props !~ /(^|,)static(,|$)/) next
      if (type ~ /(^|[^A-Za-z_])const([^A-Za-z_]|$)/ || type ~ /&/) next
      if ($1 ~ /^Etat/ || $1 == "FenetrePrincipale" || $1 == "laSession") next
      text = declaration($2, line)
      if (text ~ /(^|[^A-Za-z_])(const|constexpr|extern)[^A-Za-z_]/ || text ~ /sans remise :/) next
      if (text ~ ("&[ \t]*" $1 "([^A-Za-z0-9_]|$)")) next
      print $2 ":" line ": " $1
      n++
    }
    END {
      print n + 0 " loose global(s) outside the areas'"'"' state objects"
      if (n > 0) {
        print "What to do: keep the value in the area'"'"'s state object (Etat..., its reset registered in common/programme/Remises.h),"
        print "  make it const, or say on its line \"sans remise :\" and why it needs no reset."
      }
      exit (n > 0)
    }'
