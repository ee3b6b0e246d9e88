#!/usr/bin/python3
"""Checks every #include of the program's sources against the layers:
  platform <- common, schema <- areas <- mainwindow <- apps
(a folder may include its own layer and those to its left), areas never include one another,
inside an area the subject folders never include one another but the area's floor (below),
common/ never reaches the forms layer (platform/ui/Form.h), and no window file reaches platform/db:
a window reads and writes through the Lit/Calcule/Enregistre functions beside it. Outside platform/db,
the database layer is reached through its public headers only (DB_PUBLIC_HEADERS): its inner parts
(the engines, the handles, DbInternal.h) are its own. A window file
defines a window class (one that derives from a window) or defines its members. The appointment
book's dialogs never reach its main window: no file of appointments/ but FrmEntree's own includes
appointments/FrmEntree.h (a dialog gets the appointment in hand, the configuration and the hand-over
as arguments and hands back a result; the program's start-up, in apps/, opens the window).

Each include is resolved as the compiler resolves it: the quoted form in the including file's
folder first, then in the include paths; the angle form in the include paths only. The include
paths are the build's own (compile_commands.json of the build folder given, each source with its
target's paths, a header with those of the sources beside it); without a build folder (the
self-test's sample tree), the source folder itself. An include that no path finds is taken as named
from the source folder (or from the including file's folder for a name starting with "."). The
rules apply to the file the include reaches, whatever its spelling ("../patient/Patient.h",
<patient/Patient.h>). An include through a macro is refused: the check could not tell what it reaches.

An area's files lie in its own folder or in its subject folders (area/<subject>/..., a folder below a
subject being part of it). The subject folder named socle/ (FLOOR_FOLDER) is the area's floor: the
rules its subjects share. Any folder of the area may include the floor; a subject folder includes
its own files and the floor, never a sibling subject; the floor includes none of its area's other
files (neither a subject nor the area's own folder), so nothing runs back up from it; nor does a
subject reach a sibling through headers of the area's own folder (a forwarding header that includes
the sibling's, in one step or several). The check
prints the house it found: for each area with subject folders, which folders include which.

Besides the includes, these uses are refused in the code itself (read as the compiler reads it:
comments aside, names whole, a statement over several lines as one):
- an area (or common/) reaching a control of the main window through FenetrePrincipale, or by its name
  (control("txtSolde")), or asking the main window for its window: the areas read the session
  (common/programme/Session.h) and call the main window's named operations;
- an area writing the session (sessionModifiable): only the main window sets it;
- a file of appointments/ other than FrmEntree's own naming FrmEntree: the dialogs get what they need
  as arguments and hand back a result;
- a read of the hidden patient-number box anywhere (it mirrors the session, which is read instead), or
  a write of it but by the mirror of the session;
- a name of the database layer's inner namespace (detail::) outside platform/db: what the programs need
  of the layer is in its public headers;
- a patient number read from a text outside common::LitNumeroPatient: a number conversion (tryLong,
  toLongLong, toInt, std::stoll, atoll...) on a line that names a patient number (Cptid,
  NumPatient, patient...), unless it converts a value just read from a row (field(...).toLong(): a
  number as stored).

  CheckIncludes.py <source folder> [--build <build folder>] [--self-test]
Prints each refused include or use as "file:line: reason", then what to do, and fails when there is
one; otherwise prints the house drawn from the includes. --self-test: the refused lines must be
exactly the sample tree's lines marked "// <- refused".
"""
import json
import os
import re
import shlex
import sys

sys.dont_write_bytecode = True  # nothing written into the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import SourceTokens as st  # noqa: E402

AREAS = st.AREAS
# The name of an area's floor folder.
FLOOR_FOLDER = "socle"
# Window files that still open databases themselves, each with the reason it is allowed for now
# (none: every window reaches its data through the data functions beside it).
WINDOW_DB_ALLOWED = set()
# The database layer's public headers: what the rest of the program may include of platform/db.
DB_PUBLIC_HEADERS = {"platform/db/" + h for h in (
    "Database.h", "DbError.h", "Recordset.h", "Schema.h", "UnitOfWork.h", "Snapshot.h", "JetDialect.h", "DatabaseFile.h",
    "WriteCheck.h", "Server.h", "Statements.h", "dialect/JetCollation.h")}
# The database engines' own headers: nothing above platform/ knows which engine runs.
DB_ENGINE_HEADERS = {"sqlite3.h", "libpq-fe.h"}
# The appointment book's main window and the files that may include its header.
BOOK_WINDOW_HEADER = "appointments/FrmEntree.h"
BOOK_WINDOW_FILES = {"appointments/FrmEntree.h", "appointments/FrmEntree.cpp", "appointments/FrmEntreeGrille.cpp",
                     "appointments/FrmEntreeDialogues.cpp", "appointments/FrmEntreeImpression.cpp"}
# The files that may name it: its own, and the book's state, which holds the open window by a pointer
# of an incomplete type (only FrmEntree's own files can reach its members).
BOOK_WINDOW_NAMERS = BOOK_WINDOW_FILES | {"appointments/Etat.h"}
# The main window's controls, as the rest of the program once reached them through FenetrePrincipale.
MAIN_WINDOW_CONTROLS = set("""
    NumPatientEnCours PratEnCours txtNomPatient txtPrenomPatient txtAgePatient Anniv lblPatient
    lblPraticienEnCours LabelPatientDuPraticien LabelPatientCMU DateDuJour Heuredujour Antecedants HistoCiAm
    akLED1 akLED2 PictureAlarme PictureCamera HistoGrid txtSolde txtTotActes txtTotReglements Tsoins Tprotheses
    Todf Tautres cmdActesEncours txtNumDent txtDateDebutHono txtDateFinHono txtHonoraire menuHistoComplet
    MClotur menuOrtho menuDerniereSauvegarde Text1 Text3""".split())
# The number conversions, Qt's and the standard library's.
NUMBER_CONVERSIONS = {"tryLong", "toLongLong", "toLong", "toInt", "toUInt", "toULong", "toULongLong", "toShort",
                      "tryDouble", "toDouble", "toFloat", "stoi", "stol", "stoll", "stoul", "stoull", "stod",
                      "atoi", "atol", "atoll", "atof", "strtol", "strtoll", "strtoul", "strtoull", "strtod",
                      "from_chars", "sscanf"}
# A name or a text that names a patient number.
PATIENT_NUMBER_NAME = re.compile(r"(Cptid|cptid|[Nn]um_?[Pp]at|[Pp]atient([^s]|s[A-Za-z0-9_]|$))")
# The conversion of a value read from a row: field(...).toLong(), value(...).toInt()...
ROW_READS = {"field", "value", "scalar"}
ROW_VALUE_CONVERSIONS = {"tryLong", "toLong", "toInt", "tryDouble", "toDouble"}
# The one reading of a patient number typed or stored as text.
PATIENT_NUMBER_PARSERS = {"common/programme/Session.cpp"}
# The files that may write the session: the session itself, the reset of the program's state and the
# stand-in defaults of the main window's door (the main window itself is in mainwindow/).
SESSION_WRITERS = {"common/programme/Session.h", "common/programme/Session.cpp", "common/programme/EtatProgramme.cpp",
                   "common/programme/FenetrePrincipale.h"}
# The one writer of the hidden patient-number box: the mirror of the session (nobody reads it).
PATIENT_BOX_WRITERS = {"mainwindow/ControlesHisto.cpp"}

# What to do, for each rule refused.
REMEDIES = {
    "layer": "include only your own layer and those below it (platform <- common, schema <- areas <- mainwindow "
             "<- apps); what a lower layer needs from a higher one moves down",
    "area": "areas meet through common/: move what both need to common/, or reach the other area through a "
            "service of common/ that it installs (common/passerelles)",
    "floor": "the floor socle/ includes nothing of its area above it: move what it needs down into socle/",
    "sibling": "a subject folder includes its own files and the floor: move what both subjects need to socle/",
    "forms": "common/ never reaches the forms layer: the clock is in platform/core/Clock.h, the hourglass in "
             "platform/ui/MousePointer.h, the boxes in platform/ui/Services.h",
    "windowdb": "a window reaches its data through the Lit/Calcule/Enregistre functions beside it, never "
                "platform/db",
    "book": "a dialog of the book gets the appointment in hand, the configuration and the hand-over as arguments "
            "and hands back a result",
    "macro": "name the header itself in the include, so that the layers can be checked",
    "dbinner": "reach the database layer through its public headers (platform/db/Database.h, DatabaseFile.h, "
               "UnitOfWork.h...); what a program needs of its inner parts becomes a public function of the layer",
    "control": "read the session (common::session()) or call a named operation of FenetrePrincipaleInterface",
    "session": "only the main window sets the session: call its named operation (ChangePatientEnCours, "
               "ChangePraticienEnCours)",
    "box": "read common::session(); make a patient current with the main window's PosePatientEnCours",
    "number": "read a patient number typed or stored as text with common::LitNumeroPatient (digits only, anything "
              "else is no patient); past it the number is a number",
}


def layer_of(path):
    top = path.split("/", 1)[0]
    if top == "platform":
        return 0, top
    if top in ("common", "schema"):
        return 1, top
    if top in AREAS:
        return 2, top
    if top == "mainwindow":
        return 3, top
    if top == "apps":
        return 4, top
    return -1, top


def subject_of(path):
    """The subject folder of a file of an area ("." for the area's own folder)."""
    parts = path.split("/")
    return parts[1] if len(parts) > 2 else "."


# ---- Include paths -----------------------------------------------------------------------------

class IncludePaths:
    """The include paths of each file, from the build's compile_commands.json, or the source folder."""

    def __init__(self, root, build):
        self.root = os.path.realpath(root)
        self.by_file = {}
        self.by_folder = {}
        self.default = [self.root]
        if not build:
            return
        commands = os.path.join(build, "compile_commands.json")
        if not os.path.isfile(commands):
            print("%s est introuvable: configure the build with CMAKE_EXPORT_COMPILE_COMMANDS=ON" % commands)
            sys.exit(2)
        with open(commands, encoding="utf-8") as f:
            entries = json.load(f)
        counts = {}
        for e in entries:
            args = e.get("arguments") or shlex.split(e["command"])
            # As the compiler searches them: -iquote (quoted form only), -I, -isystem, -idirafter.
            found = {"-iquote": [], "-I": [], "-isystem": [], "-idirafter": []}
            k = 0
            while k < len(args):
                a = args[k]
                for flag in found:
                    if a == flag and k + 1 < len(args):
                        k += 1
                        found[flag].append(self._abs(args[k], e["directory"]))
                        break
                    if a.startswith(flag) and a != flag:
                        found[flag].append(self._abs(a[len(flag):], e["directory"]))
                        break
                k += 1
            quote = found["-iquote"]
            angle = found["-I"] + found["-isystem"] + found["-idirafter"]
            paths = (quote, angle)
            for p in angle:
                counts[p] = counts.get(p, 0) + 1
            for src in self._members(self._abs(e["file"], e["directory"])):
                rel = os.path.relpath(src, self.root)
                if rel.startswith(".."):
                    continue
                self.by_file.setdefault(rel, paths)
                self.by_folder.setdefault(os.path.dirname(rel), paths)
        self.default = sorted(counts, key=lambda p: -counts[p]) or [self.root]

    @staticmethod
    def _abs(path, directory):
        return os.path.normpath(os.path.join(directory, path))

    @staticmethod
    def _members(path):
        """The sources a compiled file stands for: a unity batch's own includes, else itself."""
        if "/Unity/unity_" not in path:
            return [path]
        out = []
        try:
            with open(path, encoding="utf-8") as f:
                for line in f:
                    m = re.match(r'\s*#\s*include\s*"([^"]+)"', line)
                    if m:
                        out.append(m.group(1))
        except OSError:
            pass
        return out

    def of(self, rel):
        """(quote paths, angle paths) of a file: its own, those of the sources of its folder (or the
        nearest folder above with sources), else the build's most common ones."""
        if rel in self.by_file:
            return self.by_file[rel]
        folder = os.path.dirname(rel)
        while True:
            if folder in self.by_folder:
                return self.by_folder[folder]
            if not folder:
                return [], self.default
            folder = os.path.dirname(folder)

    def resolve(self, rel, form, name):
        """The file an include reaches, relative to the source folder when it lies there; None when it
        lies elsewhere."""
        quote, angle = self.of(rel)
        here = os.path.dirname(os.path.join(self.root, rel))
        candidates = ([here] + quote if form == '"' else []) + angle
        for d in candidates:
            p = os.path.normpath(os.path.join(d, name))
            if os.path.isfile(p):
                return self._relative(p)
        # Not found: as named from the source folder, or from the including file's folder.
        base = here if name.startswith(".") else self.root
        return self._relative(os.path.normpath(os.path.join(base, name)))

    def _relative(self, path):
        real = os.path.realpath(path) if os.path.exists(path) else path
        rel = os.path.relpath(real, self.root)
        if rel.startswith(".."):
            return None
        return rel.replace(os.sep, "/")


# ---- The check ---------------------------------------------------------------------------------

def window_classes(sources):
    """The window classes: those deriving from platform::ui::Form, then those deriving from them."""
    bases = {}
    where = {}
    for s in sources:
        for name, bs, _, _, _ in s.structure.classes:
            if name:
                bases.setdefault(name, set()).update(bs)
                where.setdefault(name, set()).add(s.rel)
    windows = set()
    changed = True
    while changed:
        changed = False
        for name, bs in bases.items():
            if name not in windows and ("Form" in bs or bs & windows):
                windows.add(name)
                changed = True
    return windows, where


def is_window_file(s, windows, where):
    if s.top == "platform":
        return False
    if any(s.rel in where.get(w, ()) for w in windows):
        return True
    for f in s.structure.functions:
        qualifier = f.name.split("::")[:-1]
        if qualifier and qualifier[-1] in windows:
            return True
    return False


def uses(s, layer):
    """The uses refused in a file's code: [(line, rule, reason)]."""
    out = []
    toks = s.tokens
    top = s.top
    area_or_common = layer == 2 or top == "common"
    n = len(toks)

    def at(i, text):
        return i < n and toks[i].text == text and toks[i].kind != st.STRING

    for i, t in enumerate(toks):
        if t.kind != st.IDENT:
            continue
        name = t.text
        if name == "FenetrePrincipale" and area_or_common:
            j = i + 1
            if at(j, ")"):
                j += 1
            if j < n and toks[j].text in ("->", ".") and j + 1 < n:
                member = toks[j + 1]
                if member.kind == st.IDENT and member.text in MAIN_WINDOW_CONTROLS:
                    out.append((t.line, "control", "a control of the main window is reached from %s/" % top))
                elif member.text == "fenetre" and at(j + 2, "("):
                    out.append((t.line, "control",
                                "the main window's window is reached from %s/" % top))
        elif name == "control" and area_or_common and at(i + 1, "("):
            close = st.matching(toks, i + 1)
            for a in toks[i + 2:close]:
                if a.kind == st.STRING and a.value in MAIN_WINDOW_CONTROLS:
                    out.append((t.line, "control",
                                "a control of the main window is reached by its name from %s/" % top))
                    break
        elif name == "sessionModifiable" and area_or_common and at(i + 1, "(") and s.rel not in SESSION_WRITERS:
            out.append((t.line, "session", "%s/ writes the session (only the main window sets it)" % top))
        elif name == "detail" and at(i + 1, "::") and not s.rel.startswith("platform/db/"):
            out.append((t.line, "dbinner", "the database layer's inner namespace detail:: is named outside "
                                           "platform/db"))
        elif name == "FrmEntree" and top == "appointments" and s.rel not in BOOK_WINDOW_NAMERS:
            out.append((t.line, "book", "a file of appointments/ reaches the book's main window FrmEntree"))
        elif name == "NumPatientEnCours" and i + 3 < n and toks[i + 1].text in ("->", ".") and at(i + 3, "("):
            member = toks[i + 2].text
            if member == "text":
                out.append((t.line, "box", "the hidden patient-number box is read (it mirrors the session)"))
            elif member == "setText" and s.rel not in PATIENT_BOX_WRITERS:
                out.append((t.line, "box", "the hidden patient-number box is written outside the mirror of the "
                                           "session"))
    if layer > 0 and s.rel not in PATIENT_NUMBER_PARSERS:
        # As the rule has always read: a conversion on a line that names a patient number.
        lines = {}
        for i, x in enumerate(toks):
            lines.setdefault(x.line, []).append(i)
        for line, indexes in lines.items():
            if not any((toks[i].kind == st.IDENT and PATIENT_NUMBER_NAME.search(toks[i].text)) or
                       (toks[i].kind == st.STRING and PATIENT_NUMBER_NAME.search(toks[i].value)) for i in indexes):
                continue
            for i in indexes:
                x = toks[i]
                if x.kind != st.IDENT or x.text not in NUMBER_CONVERSIONS or not at(i + 1, "("):
                    continue
                if x.text in ROW_VALUE_CONVERSIONS and row_value_before(toks, i):
                    continue
                out.append((line, "number", "a patient number is read outside common::LitNumeroPatient"))
    return out


def row_value_before(toks, i):
    """The conversion at i applies to a value read from a row: field(...).toLong()."""
    j = i - 1
    if j < 0 or toks[j].text not in (".", "->"):
        return False
    j -= 1
    if j < 0 or toks[j].text != ")":
        return False
    depth = 0
    while j >= 0:
        if toks[j].text == ")":
            depth += 1
        elif toks[j].text == "(":
            depth -= 1
            if depth == 0:
                break
        j -= 1
    return j >= 1 and toks[j - 1].kind == st.IDENT and toks[j - 1].text in ROW_READS


def include_reason(s, layer, top, inc, window_file):
    """(rule, reason) when the include of `inc` (a path of the tree) by s breaks a rule, else None."""
    if inc in DB_ENGINE_HEADERS and top != "platform":
        return "dbinner", "%s is a database engine's own header: only platform/ reaches an engine" % inc
    if inc.startswith("platform/db/") and not s.rel.startswith("platform/db/") and inc not in DB_PUBLIC_HEADERS:
        return "dbinner", "%s is an inner part of the database layer" % inc
    to_layer, to_top = layer_of(inc)
    if to_layer < 0 or layer < 0:
        return None
    from_subject = subject_of(s.rel)
    to_subject = subject_of(inc) if (layer == 2 and top == to_top) else "."
    if to_layer > layer:
        return "layer", "%s/ may not include %s/ (a lower layer never includes a higher one)" % (top, to_top)
    if layer == 2 and to_layer == 2 and top != to_top:
        return "area", "the area %s/ may not include the area %s/" % (top, to_top)
    if layer == 2 and top == to_top and from_subject == FLOOR_FOLDER and to_subject != FLOOR_FOLDER:
        return "floor", "the floor %s/%s/ may not include %s" % (top, FLOOR_FOLDER, inc)
    if layer == 2 and top == to_top and "." not in (from_subject, to_subject) and from_subject != to_subject \
            and to_subject != FLOOR_FOLDER:
        return "sibling", "the subject %s/%s/ may not include its sibling %s/%s/" % (top, from_subject, top, to_subject)
    if top == "common" and inc == "platform/ui/Form.h":
        return "forms", "common/ may not reach the forms layer"
    if window_file and top != "platform" and inc.startswith("platform/db/") and s.rel not in WINDOW_DB_ALLOWED:
        return "windowdb", "a window file may not include platform/db/"
    if top == "appointments" and inc == BOOK_WINDOW_HEADER and s.rel not in BOOK_WINDOW_FILES:
        return "book", "only the book's main window includes %s" % BOOK_WINDOW_HEADER
    return None


def forwarded_siblings(graph):
    """A subject folder that reaches a sibling subject through headers of its area's own folder (a header
    there that includes the sibling's, or another such header that does): the include that starts the
    chain, as (file, line, "sibling", text)."""
    out = []
    for rel, includes in graph.items():
        layer, top = layer_of(rel)
        subject = subject_of(rel)
        if layer != 2 or subject in (".", FLOOR_FOLDER):
            continue
        for line, inc in includes:
            if layer_of(inc) != (2, top) or subject_of(inc) != ".":
                continue
            # The headers of the area's own folder reached from inc, and the subjects they include.
            seen, todo, chain = {inc}, [inc], {inc: [inc]}
            found = None
            while todo and not found:
                f = todo.pop()
                for _, g in graph.get(f, []):
                    if layer_of(g) != (2, top):
                        continue
                    to = subject_of(g)
                    if to == ".":
                        if g not in seen:
                            seen.add(g)
                            chain[g] = chain[f] + [g]
                            todo.append(g)
                    elif to not in (subject, FLOOR_FOLDER):
                        found = (chain[f], g, to)
                        break
            if found:
                via, target, to = found
                out.append((rel, line, "sibling",
                            "#include \"%s\": the subject %s/%s/ reaches its sibling %s/%s/ through %s (%s)"
                            % (inc, top, subject, top, to, " -> ".join(via), target)))
    return out


def main(argv):
    args = argv[1:]
    self_test = "--self-test" in args
    build = None
    if "--build" in args:
        build = args[args.index("--build") + 1]
    root = [a for a in args if not a.startswith("--") and a != build][0]
    paths = IncludePaths(root, build)
    sources = st.read_sources(root, st.LAYERED)
    windows, where = window_classes([s for s in sources if s.rel.endswith(".h")] +
                                    [s for s in sources if s.rel.endswith(".cpp")])
    refused = []  # (file, line, rule, text)
    house = {}  # (area, from subject, to subject) -> count
    graph = {}  # file -> [(line, included file of the tree)]
    for s in sources:
        layer, top = layer_of(s.rel)
        window_file = is_window_file(s, windows, where)
        for line, rule, reason in uses(s, layer):
            refused.append((s.rel, line, rule, reason))
        for d in s.directives:
            target = st.include_target(d)
            if target is None:
                continue
            form, name = target
            # Said at the line of the header's name (the directive may go on over several lines).
            line = d.tokens[1].line if len(d.tokens) > 1 else d.line
            if form == "macro":
                if layer >= 0:
                    refused.append((s.rel, line, "macro", "#include %s: an include through a macro" % name))
                continue
            inc = paths.resolve(s.rel, form, name)
            if inc is None:
                continue
            graph.setdefault(s.rel, []).append((line, inc))
            shown = '"%s"' % name if form == '"' else "<%s>" % name
            if inc != name:
                shown += " (%s)" % inc
            why = include_reason(s, layer, top, inc, window_file)
            if why:
                refused.append((s.rel, line, why[0], "#include %s: %s" % (shown, why[1])))
            elif layer == 2 and layer_of(inc)[1] == top and subject_of(s.rel) != subject_of(inc):
                key = (top, subject_of(s.rel), subject_of(inc))
                house[key] = house.get(key, 0) + 1
    refused.extend(forwarded_siblings(graph))
    refused.sort(key=lambda r: (r[0], r[1]))
    seen = set()
    unique = []
    for r in refused:
        if (r[0], r[1], r[3]) not in seen:
            seen.add((r[0], r[1], r[3]))
            unique.append(r)
    for f, line, _, text in unique:
        print("%s:%d: %s" % (f, line, text))
    if unique:
        print("%d include(s) or use(s) break the layers (%d files checked)" % (len(unique), len(sources)))
        print("What to do:")
        for rule in sorted({r[2] for r in unique}, key=list(REMEDIES).index):
            print("  " + REMEDIES[rule])
    if self_test:
        return st.compare_with_marks([(f, line) for f, line, _, _ in unique], root)
    if unique:
        return 1
    print("%d files checked, every include within the layers (windows: %s)" % (len(sources), " ".join(sorted(windows))))
    print_house(sources, house)
    return 0


def print_house(sources, house):
    """For each area with subject folders, each folder and the folders of the area it includes, with
    the number of includes ("." is the area's own folder). The floor comes last."""
    print("The house from the includes (folder -> folders of its area it includes):")
    for area in AREAS:
        files = [s.rel for s in sources if s.top == area]
        subjects = sorted({subject_of(f) for f in files if subject_of(f) != "."})
        if not subjects:
            continue
        own = ["."] if any(subject_of(f) == "." for f in files) else []
        order = own + subjects
        if FLOOR_FOLDER in order:
            order.remove(FLOOR_FOLDER)
            order.append(FLOOR_FOLDER)
            print("  %s/ (floor: %s/)" % (area, FLOOR_FOLDER))
        else:
            print("  %s/ (no floor)" % area)
        for frm in order:
            targets = ["%s (%d)" % (to, house[(area, frm, to)]) for to in order if (area, frm, to) in house]
            print("    %s -> %s" % (frm, ", ".join(targets) or "nothing"))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
