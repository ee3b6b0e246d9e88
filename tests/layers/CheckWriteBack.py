#!/usr/bin/python3
"""The engine of the write-back check (CheckWriteBack.sh holds its list and says what it keeps).

Reads the program's sources as the compiler reads them (SourceTokens.py): comments aside, adjacent
string literals joined, names whole. A write is found in a function's body (or in the initializer of
a declaration outside any function, under the declared name):
- an SQL text that changes or replaces rows: UPDATE ... SET, DELETE ... FROM, INSERT OR REPLACE,
  REPLACE INTO, an upsert (ON CONFLICT); the text is the literal as the compiler joins it, and the
  literals that one expression adds together ("update " + table + " set ..."); a text that only
  opens an UPDATE ("update Praticien", its SET added by a later statement) counts too;
- a call of a helper of the platform or of the record classes that writes rows: a recordset's edit
  and deleteRow, a database's editThroughTwin and runQuery, a saved action query run by its name
  (db.execute("RequeteMAJ...")), a record class's SQLUpdate and SQLDelete.
A function is checked when its body calls VerifieLigneLue, VerifieLignesSuivies, VerifieValeursLues or
SupprimeLignesSuivies or declares a WriteWithoutComparison, or when it calls a function of its own file
that is checked, or is called by one (names compared whole).

  CheckWriteBack.py <source folder> <list> [--liste] [--self-test]
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import SourceTokens as st  # noqa: E402

FOLDERS = ["common"] + st.AREAS + ["mainwindow"]
CHECKS = {"VerifieLigneLue", "VerifieLignesSuivies", "VerifieValeursLues", "SupprimeLignesSuivies"}
# The declaration of a write that needs no comparison (platform/db/WriteCheck.h), with its reason.
DECLARATION = "WriteWithoutComparison"
# Member calls that write rows.
WRITING_CALLS = {"edit", "Edit", "deleteRow", "DeleteRow", "editThroughTwin", "runQuery", "SQLUpdate", "SQLDelete"}
# Member calls that run an SQL text, or a saved query given by its name.
RUNNING_CALLS = {"execute", "executeMany", "SQLExecute"}
SQL_WRITE = re.compile(r"\bupdate\s+\S[^;]*?\sset\s|\bdelete\s+(\S+\s+)?from\b|\binsert\s+or\s+replace\b|"
                       r"\breplace\s+into\b|\bon\s+conflict\b|"
                       # a text that only opens an UPDATE, its SET added later (sql += " set ...")
                       r"^\s*update\s+[\w\[\].]+\s*$", re.I | re.S)
SAVED_QUERY_NAME = re.compile(r"^\s*[^\s;'\"]+\s*$")


def texts(toks, start, end):
    """The SQL texts of a run of tokens: each string literal (adjacent ones already joined), with
    the literals that follow it in one sum ("a" + x + "b"), as (index of the first, text)."""
    out = []
    literals = [i for i in range(start, end) if toks[i].kind == st.STRING]
    k = 0
    while k < len(literals):
        first = literals[k]
        parts = [toks[first].value]
        while k + 1 < len(literals) and added(toks, literals[k], literals[k + 1]):
            k += 1
            parts.append(toks[literals[k]].value)
        out.append((first, " _ ".join(parts)))
        k += 1
    return out


# What ends a sum: another argument, statement, condition or assignment.
_SUM_ENDS = {",", ";", "?", ":", "=", "==", "!=", "<<", "&&", "||", "return"}


def added(toks, i, j):
    """The literal at j is added to the one at i: between them, a "+" (or QStringBuilder's "%") at the
    lowest bracket depth reached, and nothing there that ends the sum."""
    depth = lowest = 0
    plus = False
    for t in toks[i + 1:j]:
        if t.kind not in (st.PUNCT, st.KEYWORD):
            continue
        if t.text in ("(", "[", "{"):
            depth += 1
        elif t.text in (")", "]", "}"):
            depth -= 1
            if depth < lowest:
                lowest = depth
                plus = False
        elif depth == lowest:
            if t.text in ("+", "%"):  # QStringBuilder adds with "%" too
                plus = True
            elif t.text in _SUM_ENDS:
                return False
    return plus


def saved_query_argument(toks, i, end):
    """At a call's name: its first argument when that is a text alone (a literal, or one wrapped in
    QStringLiteral), else None."""
    a = i + 2
    if a < end and toks[a].kind == st.STRING:
        literal, after = toks[a], a + 1
    elif a + 3 < end and toks[a].text in ("QStringLiteral", "QLatin1String", "QString") and \
            toks[a + 1].text == "(" and toks[a + 2].kind == st.STRING and toks[a + 3].text == ")":
        literal, after = toks[a + 2], a + 4
    else:
        return None
    if after < end and toks[after].text in (")", ","):
        return literal.value
    return None


def writes(toks, start, end):
    """The writes of a run of tokens: [(index, what)]."""
    out = []
    for first, text in texts(toks, start, end):
        if SQL_WRITE.search(text):
            out.append((first, re.sub(r"\s+", " ", text.strip())[:110]))
    for i in range(start + 1, end - 1):
        t = toks[i]
        if t.kind != st.IDENT or toks[i - 1].text not in (".", "->") or toks[i + 1].text != "(":
            continue
        if t.text in WRITING_CALLS:
            out.append((i, t.text + "(...)"))
        elif t.text in RUNNING_CALLS:
            # A saved action query run by its name: db.execute("RequeteMAJActe").
            name = saved_query_argument(toks, i, end)
            if name is not None and SAVED_QUERY_NAME.match(name):
                out.append((i, '%s("%s")' % (t.text, name.strip())))
    return sorted(out)


def calls(toks, start, end):
    """The names called in a run of tokens (an identifier followed by "(" or by template arguments)."""
    return {toks[i].text for i in range(start, end - 1)
            if toks[i].kind == st.IDENT and toks[i + 1].text in ("(", "<")}


def declares(toks, start, end):
    """The run of tokens declares a write that needs no comparison (a WriteWithoutComparison, with its
    reason and tables): the database layer lets the writes made while it lives through, as its reason
    allows."""
    return any(toks[i].kind == st.IDENT and toks[i].text == DECLARATION for i in range(start, end))


def declared_name(toks, d):
    """The name a declaration outside any function declares: the last name before its initializer."""
    name = None
    depth = 0
    for k in range(d.body[1] + 1 if d.body else d.start, d.end):
        t = toks[k]
        if t.kind == st.PUNCT and t.text in ("=", "{") and depth == 0:
            break
        if t.kind == st.PUNCT and t.text in ("(", "["):
            if depth == 0 and name is not None and t.text == "[":
                break
            depth += 1
        elif t.kind == st.PUNCT and t.text in (")", "]"):
            depth -= 1
        elif t.kind == st.IDENT and depth == 0:
            name = t.text
    return name or "?"


def main(argv):
    args = argv[1:]
    root = args[0]
    allowed_text = args[1]
    survey = "--liste" in args
    self_test = "--self-test" in args
    allowed = {}
    for line in allowed_text.split("\n"):
        if not line.strip():
            continue
        parts = line.split("|", 2)
        allowed[(parts[0], parts[1])] = parts[2] if len(parts) > 2 else ""
    sources = st.read_sources(root, FOLDERS)
    found = []  # (file, line, function, what)
    checked = set()  # (file, function)
    files = set()
    for s in sources:
        files.add(s.rel)
        toks = s.tokens
        struct = s.structure
        bodies = {}
        for f in struct.functions:
            a, b = f.body
            bodies.setdefault(f.name, []).append((a, b))
        called = {}
        for name, spans in bodies.items():
            names = set()
            for a, b in spans:
                names |= calls(toks, a, b)
            called[name] = names
            if names & CHECKS or any(declares(toks, a, b) for a, b in spans):
                checked.add((s.rel, name))
        # A function that calls a checked function of its own file is checked too (the comparison made
        # in a helper, the save that calls it), to a fixed point.
        own_checked = {name for name in bodies if (s.rel, name) in checked}
        grew = True
        while grew:
            grew = False
            for name in bodies:
                if name not in own_checked and any(o.rsplit("::", 1)[-1] in called[name] for o in own_checked):
                    own_checked.add(name)
                    checked.add((s.rel, name))
                    grew = True
        for name, spans in bodies.items():
            for a, b in spans:
                for i, what in writes(toks, a, b):
                    found.append((s.rel, toks[i].line, name, what, called, own_checked))
        for d in struct.declarations:
            # A class defined there has its own members (functions, declarations) read apart.
            ws = writes(toks, d.body[1] + 1, d.end) if d.body else writes(toks, d.start, d.end)
            if ws:
                name = declared_name(toks, d)
                if d.classes:
                    name = "::".join(d.classes + [name])
                for i, what in ws:
                    found.append((s.rel, toks[i].line, name, what, called, own_checked))
    bad = []
    used = set()
    for rel, line, name, what, called, own_checked in found:
        key = (rel, name)
        short = name.rsplit("::", 1)[-1]
        ok = key in checked
        if not ok:
            # Checked through a function of its own file: one that compares and that it calls (a helper
            # of the check), or one that compares and calls it (the write of a checked save).
            for other in own_checked:
                other_short = other.rsplit("::", 1)[-1]
                if other_short in called.get(name, ()) or short in called.get(other, ()):
                    ok = True
                    break
        if ok:
            if survey:
                print("verifiee: %s|%s" % key)
            continue
        if key in allowed:
            used.add(key)
            if survey:
                print("autorisee: %s|%s" % key)
            continue
        bad.append((rel, line, name, what))
    for rel, line, name, what in bad:
        print("%s:%d: %s: %s" % (rel, line, name, what))
    stale = sorted(k for k in allowed if k not in used and k[0] in files)
    for k in stale:
        print("allowed but no unchecked write there: %s|%s" % k)
    print("%d write(s) back of a shown row without the row check" % len(bad))
    if bad:
        print("What to do: compare the row as read inside the write transaction (common::VerifieLigneLue, "
              "VerifieLignesSuivies, VerifieValeursLues or SupprimeLignesSuivies, common/donnees/LigneLue.h),")
        print("  or, when none is needed, declare why around the write (platform::db::WriteWithoutComparison, "
              "its reason and tables: platform/db/WriteCheck.h).")
    if stale:
        print("What to do: take the stale entries off the list of tests/layers/CheckWriteBack.sh.")
    if self_test:
        code = st.compare_with_marks([(r, line) for r, line, _, _ in bad], root)
        return code or (1 if stale else 0)
    return 1 if bad or stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
