#!/usr/bin/python3
"""Checks that no lasting name is bound to a value kept elsewhere: what an area keeps between calls
is read and written through its state object (acts::EtatDesActes.CibleDent, never a name `CibleDent`
bound to it), another area reaches it through a named operation that reads or sets it (never a
reference it can write through), and a window or a routine hands its result back as a value, not
through a name its caller reads afterwards.

The sources are read as the compiler reads them (SourceTokens.py: comments aside, a declaration over
several lines as one, names whole). The state objects are the program-wide objects named Etat...
(acts::EtatDesActes, common::EtatDuCommun...), found where they are declared. Refused in the areas,
common/ and mainwindow/:
- a reference that lasts: declared at namespace scope (extern or defined, one name or several), a
  static data member, a static local ("bool& Nom = EtatX.Nom;", "extern QString &A, &B;");
- a pointer that lasts (the same places) to something it may change, set to an address or to a state
  object ("bool* Nom = &EtatX.Nom;"), and the address of a state object or of its member stored in
  such a pointer or in a state object ("EtatDuCommun.Cible = &EtatDesActes.CibleDent;");
- a macro that stands for a state object's value or for another object's member ("#define Nom
  EtatX.Nom");
- an extern pointer to something it may change, declared in an area or the main window (an area's
  state header among them): a second name for a value defined elsewhere;
- a function that hands out a reference or a pointer through which a state object can be changed
  ("bool& Cible() { return EtatDesActes.Cible; }", or through a local bound to it: "auto& e =
  EtatDesActes; return e.Cible;") when another area may call it: it is virtual (an interface of common/
  that an area implements) or it lies in another area than the state object.
A reference or pointer local to a function (not static) lasts only for the call and is not refused.

  CheckNoAliases.py <source folder> [--self-test]
Prints each as "file:line: name: what", then what to do, and fails when there is one.
"""
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import SourceTokens as st  # noqa: E402

FOLDERS = ["common"] + st.AREAS + ["mainwindow"]
_SKIP_FIRST = {"using", "typedef", "friend", "static_assert", "namespace", "template", "enum", "return", "goto",
               "case", "default", "break", "continue", "delete", "throw", "co_return"}
# Tokens before "&" that make it a binary "and", not an address.
_VALUE_END = {")", "]"}


def split_top(toks, start, end, sep):
    """The runs of tokens between separators outside any bracket."""
    out = []
    begin = start
    for k in st.top_level(toks, start, end):
        if toks[k].text == sep and toks[k].kind == st.PUNCT:
            out.append((begin, k))
            begin = k + 1
    out.append((begin, end))
    return out


class Declarator:
    __slots__ = ("name", "line", "reference", "pointer", "mutable_target", "init", "function")

    def __init__(self):
        self.name = None
        self.line = 0
        self.reference = False
        self.pointer = False
        self.mutable_target = True  # a pointer's target or a reference's object is not const
        self.init = None            # (start, end) of its initializer
        self.function = False


def declarators(toks, start, end):
    """The declarators of a simple declaration's tokens, or [] when it declares no variable."""
    k = start
    # Attributes and a template head.
    while k < end and toks[k].text in ("[", "template"):
        if toks[k].text == "[":
            k = st.matching(toks, k) + 1
        else:
            k += 1
            if k < end and toks[k].text == "<":
                depth = 0
                while k < end:
                    if toks[k].text == "<":
                        depth += 1
                    elif toks[k].text == ">":
                        depth -= 1
                    elif toks[k].text == ">>":
                        depth -= 2
                    k += 1
                    if depth <= 0:
                        break
    if k >= end or toks[k].text in _SKIP_FIRST:
        return []
    out = []
    type_const = False
    for n, (a, b) in enumerate(split_top(toks, k, end, ",")):
        d = Declarator()
        if any(toks[m].kind == st.KEYWORD and toks[m].text == "operator" for m in range(a, b)):
            return []  # an operator's declaration
        # The initializer: after "=" outside any bracket, or a brace list.
        init_at = next((m for m in st.top_level(toks, a, b) if toks[m].kind == st.PUNCT and toks[m].text in ("=", "{")),
                       None)
        head_end = init_at if init_at is not None else b
        if init_at is not None:
            d.init = (init_at + 1 if toks[init_at].text == "=" else init_at, b)
        # The name: the last name outside brackets before the initializer; a "(" after it makes a
        # function.
        last_star_amp = None
        for m in st.top_level(toks, a, head_end):
            t = toks[m]
            if t.kind == st.PUNCT:
                if t.text == "(" and d.name is not None and toks[m - 1].kind == st.IDENT:
                    d.function = True
                elif t.text in ("&", "&&"):
                    d.reference = True
                    last_star_amp = m
                elif t.text == "*":
                    d.pointer = True
                    last_star_amp = m
            elif t.kind == st.IDENT and not d.function:
                d.name = t.text
                d.line = t.line
            elif t.kind == st.KEYWORD and t.text == "const" and n == 0 and last_star_amp is None:
                type_const = True
        if d.name is None or d.function:
            continue
        # const before the last "*" or "&" (or in the type, for later declarators) makes the target const.
        if d.reference or d.pointer:
            limit = last_star_amp if last_star_amp is not None else head_end
            d.mutable_target = not (type_const or any(toks[m].text == "const" for m in range(a, limit)))
        out.append(d)
    return out


def names_state(toks, start, end, states):
    """The first state object named in these tokens, else None."""
    for m in range(start, end):
        if toks[m].kind == st.IDENT and toks[m].text in states:
            return toks[m].text
    return None


def takes_address(toks, start, end):
    for m in range(start, end):
        if toks[m].text == "&" and toks[m].kind == st.PUNCT:
            before = toks[m - 1] if m > start else None
            if before is None or (before.kind == st.PUNCT and before.text not in _VALUE_END):
                return True
    return False


def state_objects(sources):
    """{name: area} of the state objects: program-wide objects named Etat..., neither const, nor a
    pointer, nor a reference."""
    out = {}
    for s in sources:
        toks = s.tokens
        for d in s.structure.declarations:
            if d.scope != "namespace" or d.body:
                continue
            words = {toks[k].text for k in range(d.start, d.end)}
            if words & {"const", "constexpr", "typedef", "using"}:
                continue
            for v in declarators(toks, d.start, d.end):
                if v.name.startswith("Etat") and not v.reference and not v.pointer:
                    out.setdefault(v.name, s.top)
    return out


def static_locals(toks, body):
    """(start, end) of each static declaration of a function's body (its local classes' included)."""
    a, b = body
    begin = a + 1
    for k in range(a + 1, b):
        t = toks[k]
        if t.kind == st.PUNCT and t.text in (";", "{", "}"):
            if toks[begin].kind == st.KEYWORD and toks[begin].text == "static" and t.text == ";":
                yield begin, k
            elif toks[begin].kind == st.KEYWORD and toks[begin].text == "static" and t.text == "{":
                continue  # a brace initializer: the declaration goes on to its ";"
            begin = k + 1


def return_type_mutable(f, toks):
    """The function returns a reference or a pointer through which its target can be changed."""
    head = [t for t in f.head if t.text not in ("static", "inline", "virtual", "constexpr", "friend", "explicit")]
    texts = [t.text for t in head]
    trailer = [t.text for t in f.trailer]
    if texts and texts[-1] == "auto" and "->" in trailer:
        texts = trailer[trailer.index("->") + 1:]
    if "decltype" in texts and "auto" in texts:
        return True  # decltype(auto) keeps the reference of what it returns
    marks = [i for i, x in enumerate(texts) if x in ("&", "&&", "*")]
    if not marks:
        return False
    return "const" not in texts[:marks[-1]]


def local_aliases(f, toks, states):
    """{name: state object} of the function's local references and pointers bound to a state object, or
    to another such local ("auto& e = EtatDesActes;", "bool* c = &e.Cible;")."""
    aliases = {}
    a, b = f.body
    begin = a + 1
    for k in range(a + 1, b):
        t = toks[k]
        if t.kind != st.PUNCT or t.text not in (";", "{", "}"):
            continue
        if t.text == ";":
            for v in declarators(toks, begin, k):
                if (v.reference or v.pointer) and v.mutable_target and v.init:
                    state = names_state(toks, *v.init, {**states, **aliases})
                    if state:
                        aliases[v.name] = aliases.get(state, state) if state in aliases else state
        begin = k + 1
    return aliases


def returned_states(f, toks, states):
    """The state objects that a return statement of the function names, directly or through a local
    reference or pointer bound to one."""
    out = []
    aliases = local_aliases(f, toks, states)
    named = {**states, **aliases}
    a, b = f.body
    k = a
    while k < b:
        if toks[k].kind == st.KEYWORD and toks[k].text == "return":
            e = k + 1
            while e < b and toks[e].text != ";":
                e += 1
            name = names_state(toks, k + 1, e, named)
            if name:
                out.append((toks[k].line, aliases.get(name, name)))
            k = e
        k += 1
    return out


def lasting_declarations(s):
    """(start, end, where) of the declarations of a file whose names last: at namespace scope, static
    members, static locals."""
    toks = s.tokens
    out = []
    for d in s.structure.declarations:
        a = d.body[1] + 1 if d.body else d.start
        if d.scope == "namespace":
            out.append((a, d.end, "namespace"))
        elif d.scope == "class" and any(toks[m].text == "static" for m in range(a, min(d.end, a + 4))):
            out.append((a, d.end, "static member"))
    for f in s.structure.functions:
        for a, b in static_locals(toks, f.body):
            out.append((a, b, "static local"))
    return out


def bound_names(s, states, lasting_pointers):
    """The references and pointers that last and are bound to another value; the lasting pointers'
    names go into `lasting_pointers`."""
    toks = s.tokens
    # An extern pointer names a value defined elsewhere, set from anywhere: in an area or the main
    # window it is a second name for what its state object should hold. (common/ keeps one: the main
    # window's door, FenetrePrincipale, beside the program's state.)
    extern_refused = s.top != "common"
    for a, b, where in lasting_declarations(s):
        extern = where == "namespace" and any(toks[m].text == "extern" for m in range(a, b))
        for v in declarators(toks, a, b):
            if v.reference:
                yield v.line, v.name, "a reference that lasts (%s)" % where
            elif v.pointer:
                lasting_pointers.add(v.name)
                if extern and extern_refused and v.mutable_target:
                    yield v.line, v.name, "an extern pointer, a second name for a value kept elsewhere"
                    continue
                if v.mutable_target and v.init and (takes_address(toks, *v.init) or names_state(toks, *v.init, states)):
                    yield v.line, v.name, "a pointer that lasts (%s), set to the address of another value" % where


def macro_aliases(s, states):
    """The macros that stand for a state object's value or for another object's member."""
    for d in s.directives:
        if d.name != "define" or len(d.tokens) < 3:
            continue
        name = d.tokens[1]
        body = d.tokens[2:]
        if body[0].text == "(" and name.text + "(" in d.text:  # a function-like macro: its body follows ")"
            texts = [t.text for t in body]
            body = body[texts.index(")") + 1:] if ")" in texts else []
        state = next((t.text for t in body if t.kind == st.IDENT and t.text in states), None)
        member = any(t.text in (".", "->") for t in body) and \
            all(t.kind in (st.IDENT, st.KEYWORD) or t.text in (".", "->", "::", "(", ")", "*") for t in body)
        if state:
            yield d.line, name.text, "a macro that stands for the state object %s" % state
        elif member:
            yield d.line, name.text, "a macro that stands for another object's member"


def handed_out(s, states):
    """The functions that hand out a writable reference into a state object to another area."""
    toks = s.tokens
    for f in s.structure.functions:
        if not return_type_mutable(f, toks):
            continue
        for _, state in returned_states(f, toks, states):
            if f.virtual:
                yield f.line, f.name, "hands out a reference into %s that another area calls through an " \
                                      "interface" % state
                break
            if states[state] != s.top:
                yield f.line, f.name, "hands out a reference into %s, which the area %s/ does not own" % (state, s.top)
                break


def stored_addresses(s, states, lasting_pointers):
    """The address of a state object, or of its member, stored where it lasts: in a lasting pointer or
    in a state object."""
    toks = s.tokens
    for f in s.structure.functions:
        a, b = f.body
        for k in range(a + 1, b - 1):
            if toks[k].text != "=" or toks[k].kind != st.PUNCT or toks[k + 1].text != "&":
                continue
            e = k + 2
            while e < b and toks[e].text not in (";", ",", ")"):
                e += 1
            state = names_state(toks, k + 2, e, states)
            if not state:
                continue
            # The target: the names before "=" back to the statement's start.
            g = k - 1
            while g > a and toks[g].text not in (";", "{", "}"):
                g -= 1
            target = [t for t in toks[g + 1:k] if t.kind == st.IDENT]
            if target and (any(t.text in states for t in target) or target[-1].text in lasting_pointers):
                yield toks[k].line, target[-1].text, "stores the address of %s where it lasts" % state


def check(sources, states):
    """[(file, line, name, what)] of every name bound to a value kept elsewhere."""
    refused = []
    lasting_pointers = set()
    for s in sources:
        for found in (bound_names(s, states, lasting_pointers), macro_aliases(s, states), handed_out(s, states)):
            refused += [(s.rel,) + r for r in found]
    for s in sources:  # once every lasting pointer is known
        refused += [(s.rel,) + r for r in stored_addresses(s, states, lasting_pointers)]
    return refused


def main(argv):
    args = argv[1:]
    self_test = "--self-test" in args
    root = [a for a in args if not a.startswith("--")][0]
    sources = st.read_sources(root, FOLDERS)
    states = state_objects(sources)
    refused = sorted(set(check(sources, states)))
    for f, line, name, what in refused:
        print("%s:%d: %s: %s" % (f, line, name, what))
    print("%d name(s) bound to a value kept elsewhere" % len(refused))
    if refused:
        print("What to do: read and write the value through its state object (acts::EtatDesActes.CibleDent), hand a")
        print("  result back as a value, and give another area a named operation that reads or sets the value.")
    if self_test:
        return st.compare_with_marks([(f, line) for f, line, _, _ in refused], root)
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
