"""The program's sources as the compiler reads them, for the layer checks.

Each file is lexed by the compiler's own lexer (libclang, Debian's python3-clang): comments are
dropped, a string literal is one token whatever its form (raw, prefixed, with a suffix) and
adjacent literals are joined into one, as the compiler joins them; identifiers are whole tokens.
Preprocessor directives are kept apart, one per logical line (line continuations joined, "#  include"
as "#include"). Over the tokens, a light reading of the C++ structure: the namespaces and classes, the
declarations made in them, and every function definition with its name (as written, under its
enclosing classes), its return type, its specifiers and its body.

What the checks cannot get from tokens (which function a call names when two share a name, what
type an expression has) they do not guess: their rules are stated over names and forms that the
tokens show whole.
"""
import array
import bisect
import ctypes
import os
import re
import sys

try:
    import clang.cindex as ci
except ImportError:
    sys.stderr.write("python3-clang est introuvable (scripts/install-deps.sh l'installe)\n")
    sys.exit(2)

# The folders of the program, by layer.
AREAS = ["patient", "acts", "chart", "quotes", "claims", "prescriptions", "documents", "imaging", "ortho",
         "followup", "settings", "appointments", "contacts"]
LAYERED = ["platform", "common", "schema", "mainwindow", "apps"] + AREAS

# Token kinds.
PUNCT, KEYWORD, IDENT, LITERAL = "p", "k", "i", "l"
STRING, CHAR, NUMBER = "s", "c", "n"

_KIND = {0: PUNCT, 1: KEYWORD, 2: IDENT, 3: LITERAL}
_COMMENT = 4


class Token:
    __slots__ = ("kind", "text", "line", "value")

    def __init__(self, kind, text, line, value=None):
        self.kind = kind    # PUNCT, KEYWORD, IDENT, STRING, CHAR or NUMBER
        self.text = text    # as written (for joined literals, the first one's)
        self.line = line    # the line of its first character, from 1
        self.value = value  # a string literal's text, escapes read; None for the others

    def __repr__(self):
        return "%s:%r@%d" % (self.kind, self.text, self.line)


class Directive:
    __slots__ = ("line", "tokens", "text")

    def __init__(self, line, tokens, text):
        self.line = line      # the line of its "#"
        self.tokens = tokens  # its tokens after the "#" (literals not joined)
        self.text = text      # its source text, line continuations removed

    @property
    def name(self):
        return self.tokens[0].text if self.tokens else ""


_index = None
# The parse that the tokens need skips the sources whole: nothing of them is looked up (the tokens are
# read from the text as written).
_STOP = b"#if 0\n"
_BUFFER = "/nonexistent/molvex-sources.cpp"


def _tokenize(data):
    """(kinds, start offsets, end offsets) of a text's tokens, by the compiler's lexer, comments
    included."""
    global _index
    if _index is None:
        _index = ci.Index.create()
    buffer = _STOP + data
    tu = _index.parse(_BUFFER, args=["-x", "c++", "-std=c++20", "-nostdinc", "-nostdinc++"],
                      unsaved_files=[(_BUFFER, buffer)],
                      options=ci.TranslationUnit.PARSE_INCOMPLETE | ci.TranslationUnit.PARSE_SKIP_FUNCTION_BODIES)
    extent = tu.get_extent(_BUFFER, (0, len(buffer)))
    pointer = ctypes.POINTER(ci.Token)()
    count = ctypes.c_uint()
    lib = ci.conf.lib
    lib.clang_tokenize(tu, extent, ctypes.byref(pointer), ctypes.byref(count))
    n = count.value
    if not n:
        return [], [], []
    # A token is four unsigned integers (its kind, its location's encoding, its length, one unused)
    # and a pointer: read them all at once. The encoding is the offset plus a base, read from the
    # first token's location and checked on the last.
    size = ctypes.sizeof(ci.Token)
    words = array.array("I", ctypes.string_at(ctypes.addressof(pointer.contents), n * size))
    stride = size // 4
    kinds, locations, lengths = words[0::stride], words[1::stride], words[2::stride]
    tokens = (ci.Token * n).from_address(ctypes.addressof(pointer.contents))
    first = lib.clang_getTokenExtent(tu, tokens[0])
    last = lib.clang_getTokenExtent(tu, tokens[n - 1])
    base = locations[0] - first.start.offset + len(_STOP)
    if size % 4 == 0 and last.start.offset - len(_STOP) == locations[-1] - base and \
            last.end.offset - last.start.offset == lengths[-1]:
        starts = [x - base for x in locations]
        ends = [x + y for x, y in zip(starts, lengths)]
        kinds = list(kinds)
    else:  # another layout: ask for each extent
        kinds, starts, ends = [], [], []
        for t in tokens:
            e = lib.clang_getTokenExtent(tu, t)
            kinds.append(t.int_data[0])
            starts.append(e.start.offset - len(_STOP))
            ends.append(e.end.offset - len(_STOP))
    lib.clang_disposeTokens(tu, pointer, count)
    # The tokens of the stop line out.
    k = 0
    while k < n and starts[k] < 0:
        k += 1
    return kinds[k:], starts[k:], ends[k:]


def _lex_all(texts):
    """The tokens of each text as (kinds, starts, ends), lexed together (one parse for them all, each
    text on lines of its own); a text whose last token would run into the next (an unclosed comment
    or literal) is lexed alone."""
    starts = []
    parts = []
    at = 0
    for data in texts:
        starts.append(at)
        parts.append(data)
        parts.append(b"\n")
        at += len(data) + 1
    kinds, begins, ends = _tokenize(b"".join(parts))
    out = []
    for i, data in enumerate(texts):
        lo = bisect.bisect_left(begins, starts[i])
        hi = bisect.bisect_left(begins, starts[i] + len(data) + 1)
        if hi > lo and ends[hi - 1] > starts[i] + len(data):
            out.append(_tokenize(data))
            continue
        base = starts[i]
        out.append((kinds[lo:hi], [x - base for x in begins[lo:hi]], [x - base for x in ends[lo:hi]]))
    return out


_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", "'": "'", '"': '"', "?": "?", "a": "\a",
            "b": "\b", "f": "\f", "v": "\v"}
_RAW = re.compile(r'^[uUL8]*R"([^(]*)\((.*)\)\1"', re.S)


def literal_value(text):
    """The text of a string literal token (prefix, quotes and suffix taken off, escapes read)."""
    m = _RAW.match(text)
    if m:
        return m.group(2)
    start = text.index('"') + 1
    end = text.rindex('"')
    body = text[start:end]
    if "\\" not in body:
        return body
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            out.append(_ESCAPES.get(body[i + 1], body[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


class Source:
    """One file: its tokens (comments and directives out, adjacent string literals joined), its
    directives, and the structure read from its tokens."""

    def __init__(self, root, rel, data, lexed):
        self.root = root
        self.rel = rel
        self.path = os.path.join(root, rel)
        self.data = data
        newlines = [m.start() for m in re.finditer(b"\n", data)]
        # Logical lines: a line ending with a backslash goes on with the next.
        continued = set()
        for m in re.finditer(rb"\\\r?\n", data):
            continued.add(bisect.bisect_left(newlines, m.end() - 1))
        logical = []
        current = 0
        for i in range(len(newlines) + 1):
            logical.append(current)
            if i not in continued:
                current = i + 1

        # Byte offsets are the text's own offsets in a file of ASCII alone.
        whole = data.decode("ascii") if data.isascii() else None
        kinds, begins, ends = lexed
        self.directives = []
        tokens = []
        directive = None  # the directive being read: (its logical line, its "#", its start, its tokens)
        previous_logical = -1
        line = 1
        next_newline = newlines[0] if newlines else len(data)
        last_end = 0
        for kind, start, end in zip(kinds, begins, ends):
            if kind == _COMMENT:
                continue
            while start > next_newline:  # the tokens come in order
                line += 1
                next_newline = newlines[line - 1] if line - 1 < len(newlines) else len(data)
            text = whole[start:end] if whole is not None else data[start:end].decode("utf-8", "replace")
            k = _KIND.get(kind, PUNCT)
            if k == LITERAL:
                if '"' in text and not text[0].isdigit():
                    k = STRING
                elif "'" in text and not text[0].isdigit():
                    k = CHAR
                else:
                    k = NUMBER
            tok = Token(k, text, line, literal_value(text) if k == STRING else None)
            lg = logical[line - 1]
            if directive is not None:
                if lg == directive[0]:
                    directive[3].append(tok)
                    last_end = end
                    continue
                self._close(directive, last_end)
                directive = None
            if k == PUNCT and text == "#" and lg != previous_logical:
                directive = (lg, tok, start, [])
                last_end = end
                previous_logical = lg
                continue
            previous_logical = lg
            if k == STRING and tokens and tokens[-1].kind == STRING:
                tokens[-1].value += tok.value
            else:
                tokens.append(tok)
        if directive is not None:
            self._close(directive, last_end)
        self.tokens = tokens
        self._structure = None

    def _close(self, directive, end):
        _, hash_token, start, tokens = directive
        text = re.sub(r"\\\r?\n", "", self.data[start:end].decode("utf-8", "replace"))
        self.directives.append(Directive(hash_token.line, tokens, text))

    @property
    def top(self):
        return self.rel.split("/", 1)[0]

    @property
    def structure(self):
        if self._structure is None:
            self._structure = Structure(self.tokens)
        return self._structure


def source_files(root, folders, extensions=(".h", ".cpp")):
    """The files of these folders of the tree, relative to it, sorted."""
    out = []
    for folder in folders:
        base = os.path.join(root, folder)
        for dirpath, _, names in os.walk(base):
            for n in names:
                if n.endswith(extensions):
                    out.append(os.path.relpath(os.path.join(dirpath, n), root).replace(os.sep, "/"))
    return sorted(out)


def read_sources(root, folders):
    rels = source_files(root, folders)
    texts = []
    for rel in rels:
        with open(os.path.join(root, rel), "rb") as f:
            texts.append(f.read())
    return [Source(root, rel, data, lexed) for rel, data, lexed in zip(rels, texts, _lex_all(texts))]


# ---- Structure ----------------------------------------------------------------------------------

_OPEN = {"(": ")", "[": "]", "{": "}"}
_NOT_A_NAME = {"decltype", "alignas", "__attribute__", "noexcept", "sizeof", "alignof", "requires", "throw",
               "static_assert", "__declspec"}


class Function:
    __slots__ = ("name", "line", "head", "trailer", "body", "virtual", "scope")

    def __init__(self, name, line, head, trailer, body, virtual, scope):
        self.name = name        # as written, under its enclosing classes: "clsCabinet::SQLUpdate"
        self.line = line
        self.head = head        # tokens before its name: the return type and specifiers
        self.trailer = trailer  # tokens between ")" and the body: const, override, "-> type"...
        self.body = body        # (index of "{", index of "}")
        self.virtual = virtual  # declared virtual, override or final
        self.scope = scope      # "namespace", "class" or "function" (a member of a local class)


class Declaration:
    """A declaration at namespace or class scope, or a local static: its tokens up to its ";"."""
    __slots__ = ("start", "end", "scope", "classes", "body")

    def __init__(self, start, end, scope, classes, body=None):
        self.start = start      # index of its first token
        self.end = end          # index of its ";" (excluded)
        self.scope = scope      # "namespace", "class" or "function"
        self.classes = classes  # the enclosing classes' names
        self.body = body        # (index of "{", index of "}") of a class it defines, else None


def matching(tokens, i):
    """The index of the bracket that closes the one at i."""
    close = _OPEN[tokens[i].text]
    opening = tokens[i].text
    depth = 0
    for j in range(i, len(tokens)):
        t = tokens[j]
        if t.kind != PUNCT:
            continue
        if t.text == opening:
            depth += 1
        elif t.text == close:
            depth -= 1
            if depth == 0:
                return j
    return len(tokens) - 1


def top_level(tokens, start, end):
    """The indexes from start to end (excluded) of the tokens outside any bracket, template brackets
    included (an opening bracket at that level is one of them, what it holds is not). Meant for a
    declaration, where "<" opens template arguments."""
    depth = 0
    angle = 0
    for k in range(start, end):
        t = tokens[k]
        text = t.text
        if t.kind == PUNCT:
            if text in ("(", "[", "{"):
                depth += 1
                if depth == 1 and angle == 0:
                    yield k
                continue
            if text in (")", "]", "}"):
                depth -= 1
                continue
            if depth == 0:
                if text == "<":
                    angle += 1
                    continue
                if text in (">", ">>") and angle:
                    angle = max(0, angle - len(text))
                    continue
        if depth == 0 and angle == 0:
            yield k


def _skip_angles_back(tokens, j, lower):
    """From a ">" at j, the index before its "<"."""
    depth = 0
    while j >= lower:
        if tokens[j].text == ">":
            depth += 1
        elif tokens[j].text == ">>":
            depth += 2
        elif tokens[j].text == "<":
            depth -= 1
            if depth <= 0:
                return j - 1
        j -= 1
    return j


def qualified_name_before(tokens, i, lower):
    """The qualified name that ends just before index i (a function's name before its "("):
    ("a::b", index of its first token), or (None, i)."""
    j = i - 1
    if j < lower:
        return None, i
    if tokens[j].text in (">", ">>"):  # a template's arguments: f<int>(
        j = _skip_angles_back(tokens, j, lower)
    parts = []
    # "operator X": the operator's name is at most three tokens ("()", "new[]", "<=>").
    for k in range(j, max(lower, j - 3) - 1, -1):
        if tokens[k].kind == KEYWORD and tokens[k].text == "operator":
            parts.append("operator" + "".join(t.text for t in tokens[k + 1:j + 1]))
            j = k - 1
            break
    if not parts:
        if j < lower or tokens[j].kind != IDENT or tokens[j].text in _NOT_A_NAME:
            return None, i
        name = tokens[j].text
        if j - 1 >= lower and tokens[j - 1].text == "~":
            name = "~" + name
            j -= 1
        parts.append(name)
        j -= 1
    while j - 1 >= lower and tokens[j].text == "::":
        k = j - 1
        if tokens[k].text in (">", ">>"):  # A<T>::f
            k = _skip_angles_back(tokens, k, lower)
        if k < lower or tokens[k].kind != IDENT:
            break
        parts.append(tokens[k].text)
        j = k - 1
    if j >= lower and tokens[j].text == "::":  # ::f
        j -= 1
    return "::".join(reversed(parts)), j + 1


class Structure:
    """Namespaces, classes, declarations and function definitions of a file's tokens."""

    def __init__(self, tokens):
        self.tokens = tokens
        self.functions = []
        self.declarations = []
        self.classes = []  # (name, bases [last names], index of "{", index of "}", classes around)
        self._scope(0, len(tokens), "namespace", [])

    def _scope(self, i, end, kind, classes):
        toks = self.tokens
        start = i
        while i < end:
            t = toks[i]
            if t.kind == PUNCT and t.text == ";":
                if i > start:
                    self.declarations.append(Declaration(start, i, kind, classes))
                i += 1
                start = i
                continue
            if t.kind == PUNCT and t.text == "}":
                return i
            if t.kind == KEYWORD and t.text in ("public", "private", "protected") and i + 1 < end \
                    and toks[i + 1].text == ":" and kind == "class":
                i += 2
                start = i
                continue
            if t.kind == IDENT and i == start and self._macro_alone(i, end):
                # A macro that stands without a semicolon (Q_OBJECT, a list of accessors made by
                # one macro each): not a declaration of its own.
                i += 1
                if i < end and toks[i].text == "(":
                    i = matching(toks, i) + 1
                start = i
                continue
            if t.kind == PUNCT and t.text == "(" and not self._in_template_arguments(start, i):
                f = self._function_at(start, i, end, kind, classes)
                if f is not None:
                    i = f
                    start = i
                    continue
                i = matching(toks, i) + 1
                continue
            if t.kind == PUNCT and t.text in ("(", "["):
                i = matching(toks, i) + 1
                continue
            if t.kind == PUNCT and t.text == "{":
                head = toks[start:i]
                words = [h.text for h in head if h.kind in (KEYWORD, IDENT)]
                if "namespace" in words and "=" not in [h.text for h in head]:
                    close = self._scope(i + 1, end, "namespace", classes)
                    i = close + 1
                    start = i
                    continue
                if head and head[0].text == "extern" and len(head) == 2 and head[1].kind == STRING:
                    close = self._scope(i + 1, end, "namespace", classes)
                    i = close + 1
                    start = i
                    continue
                cls = self._class_head(head)
                if cls is not None:
                    name, bases, is_enum = cls
                    close = matching(toks, i)
                    if not is_enum:
                        inner = classes + [name] if name else classes
                        self.classes.append((name, bases, i, close, list(classes)))
                        self._scope(i + 1, close, "class", inner)
                    # The declaration goes on after the body ("struct X {...} x;"); its tokens
                    # before the body are the class head.
                    j = close + 1
                    while j < end and not (toks[j].kind == PUNCT and toks[j].text == ";"):
                        if toks[j].text in ("(", "[", "{"):
                            j = matching(toks, j)
                        j += 1
                    self.declarations.append(Declaration(start, j, kind, classes, (i, close)))
                    i = j + 1
                    start = i
                    continue
                # An initializer: "T x = {...}", "T x{...}", a lambda.
                i = matching(toks, i) + 1
                continue
            i += 1
        if i > start and start < end:
            self.declarations.append(Declaration(start, min(i, end), kind, classes))
        return end

    def _in_template_arguments(self, start, i):
        """The token at i lies between the template brackets of a declaration's head
        (std::function<void(int)>& f())."""
        toks = self.tokens
        angle = 0
        depth = 0
        for k in range(start, i):
            t = toks[k]
            if t.kind != PUNCT:
                continue
            if t.text in ("(", "[", "{"):
                depth += 1
            elif t.text in (")", "]", "}"):
                depth -= 1
            elif depth == 0 and t.text == "=":
                return False  # an initializer, where "<" compares
            elif depth == 0 and t.text == "<" and not (k > start and toks[k - 1].text == "operator"):
                angle += 1
            elif depth == 0 and t.text in (">", ">>") and angle:
                angle = max(0, angle - len(t.text))
        return angle > 0

    def _macro_alone(self, i, end):
        toks = self.tokens
        name = toks[i].text
        if not re.match(r"^[A-Z][A-Z0-9_]+$", name):
            return False
        if i + 1 >= end or toks[i + 1].text != "(":
            # Without arguments only Qt's own (Q_OBJECT): a type may be named in capitals.
            return name.startswith("Q_")
        after = matching(toks, i + 1) + 1
        if after >= end:
            return True
        n = toks[after]
        if n.kind == IDENT or n.text == "}":
            return True
        return n.kind == KEYWORD and n.text not in ("const", "noexcept", "override", "final", "throw", "try",
                                                     "requires", "volatile")

    def _class_head(self, head):
        """(name, base names, is an enum) when these tokens open a class body, else None."""
        depth = 0
        for k, h in enumerate(head):
            if h.kind == PUNCT and h.text in ("(", "[", "<"):
                depth += 1
            elif h.kind == PUNCT and h.text in (")", "]", ">"):
                depth -= 1
            elif h.kind == PUNCT and h.text == "=":
                return None
            elif depth == 0 and h.kind == KEYWORD and h.text in ("class", "struct", "union", "enum"):
                if k > 0 and head[k - 1].text == "enum":
                    continue
                is_enum = h.text == "enum" or (k + 1 < len(head) and head[k - 1].text == "enum")
                rest = head[k + 1:]
                if rest and rest[0].kind == KEYWORD and rest[0].text in ("class", "struct"):
                    rest = rest[1:]
                    is_enum = True
                name = ""
                m = 0
                while m < len(rest) and (rest[m].kind == IDENT or rest[m].text in ("::", "alignas")) \
                        and rest[m].text != "final":
                    if rest[m].kind == IDENT:
                        name = rest[m].text
                    m += 1
                if m < len(rest) and rest[m].text == "<":  # a specialization: its arguments
                    d = 0
                    while m < len(rest):
                        if rest[m].text == "<":
                            d += 1
                        elif rest[m].text == ">":
                            d -= 1
                            if d == 0:
                                m += 1
                                break
                        elif rest[m].text == ">>":
                            d -= 2
                            if d <= 0:
                                m += 1
                                break
                        m += 1
                if m < len(rest) and rest[m].text == "final":
                    m += 1
                bases = []
                if m < len(rest) and rest[m].text == ":":
                    d = 0
                    last = None
                    for b in rest[m + 1:]:
                        if b.text == "<":
                            d += 1
                        elif b.text == ">":
                            d -= 1
                        elif b.text == ">>":
                            d -= 2
                        elif d == 0 and b.kind == IDENT:
                            last = b.text
                        elif d == 0 and b.text == ",":
                            if last:
                                bases.append(last)
                            last = None
                    if last:
                        bases.append(last)
                return name, bases, is_enum
        return None

    def _function_at(self, start, paren, end, kind, classes):
        """At the "(" of a declaration's first parameter list: when it defines a function (a body
        follows), records it and returns the index after its body; otherwise None."""
        toks = self.tokens
        head_end = paren
        # A "(" after "=" belongs to an initializer.
        for h in toks[start:paren]:
            if h.kind == PUNCT and h.text == "=":
                return None
        name, name_start = qualified_name_before(toks, paren, start)
        if name is None:
            return None
        close = matching(toks, paren)
        j = close + 1
        trailer_start = j
        # Specifiers after the parameters, a trailing return type, "= default/delete/0".
        while j < end:
            t = toks[j]
            if t.kind == PUNCT and t.text in ("{", ";", ":", "="):
                break
            if t.kind == PUNCT and t.text in ("(", "["):
                j = matching(toks, j) + 1
                continue
            if t.kind == PUNCT and t.text == "}":
                return None
            j += 1
        if j >= end:
            return None
        t = toks[j]
        if t.text in (";", "="):
            return None  # a declaration, or a variable whose initializer follows
        trailer = toks[trailer_start:j]
        if t.text == ":":
            # The members' initializers: name(...) or name{...}, separated by commas.
            j += 1
            while j < end:
                t = toks[j]
                if t.kind == PUNCT and t.text in ("(",):
                    j = matching(toks, j) + 1
                    if j < end and toks[j].text == "...":
                        j += 1
                    if j < end and toks[j].text == ",":
                        j += 1
                        continue
                    if j < end and toks[j].text == "{":
                        break
                    continue
                if t.kind == PUNCT and t.text == "{":
                    # A member's brace initializer follows its name; the body follows ")" or "}".
                    prev = toks[j - 1]
                    if prev.kind == IDENT or prev.text == ">":
                        j = matching(toks, j) + 1
                        if j < end and toks[j].text == ",":
                            j += 1
                        continue
                    break
                j += 1
            if j >= end:
                return None
        if toks[j].kind == KEYWORD and toks[j].text == "try":
            j += 1
        if toks[j].text != "{":
            return None
        body_close = matching(toks, j)
        head = toks[start:name_start]
        words = {h.text for h in head} | {t.text for t in trailer}
        virtual = bool(words & {"virtual", "override", "final"})
        qualified = "::".join(classes + [name]) if kind == "class" else name
        self.functions.append(Function(qualified, toks[name_start].line, head, trailer, (j, body_close), virtual,
                                       kind))
        # A function's local classes and their members belong to it.
        return body_close + 1


def include_target(directive):
    """(form, name) of an #include directive: form '"' or '<', the name as written; ('macro', text)
    for an include through a macro; None for another directive."""
    if directive.name not in ("include", "include_next", "import"):
        return None
    rest = directive.tokens[1:]
    if not rest:
        return None
    if rest[0].kind == STRING:
        return '"', rest[0].value
    if rest[0].text == "<":
        m = re.search(r"#\s*(?:include|include_next|import)\s*<([^>]*)>", directive.text)
        if m:
            return "<", m.group(1).strip()
    return "macro", " ".join(t.text for t in rest)


MARK = re.compile(r"//\s*<-\s*refused\b")


def compare_with_marks(refused, root):
    """The self-test: every line marked "// <- refused" in the sample tree is refused, and nothing
    else. `refused` is a list of (file, line)."""
    marked = set()
    for rel in source_files(root, ["."]):
        with open(os.path.join(root, rel), encoding="utf-8") as f:
            for n, text in enumerate(f, 1):
                if MARK.search(text):
                    marked.add((rel.lstrip("./"), n))
    got = {(f.lstrip("./"), n) for f, n in refused}
    missed = sorted(marked - got)
    extra = sorted(got - marked)
    for f, n in missed:
        print("self-test: %s:%d is marked refused but was let through" % (f, n))
    for f, n in extra:
        print("self-test: %s:%d was refused but is not marked" % (f, n))
    if missed or extra:
        return 1
    print("self-test: the %d planted line(s) refused, nothing else" % len(marked))
    return 0
