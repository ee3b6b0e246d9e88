"""The compiler's and the analyser's checks of the program's own code, over a build's compile commands
(its compile_commands.json), each source with the flags the build gives it.

  alone   --build B --target T   every source of T that the build compiles inside a batch (unity) is
                                 compiled on its own (-fsyntax-only, with the batch's flags and
                                 precompiled headers): a file that compiles only after the files before
                                 it in its batch is refused. The first file of a batch, and a file
                                 compiled outside any batch, the build itself compiles on its own.
  tidy    --build A --target T [--target U...]
                                 clang-tidy over T's sources (several targets: their batches read
                                 as one) with the checks of the source tree's
                                 .clang-tidy, A being the analysis configure (no precompiled headers,
                                 each target one batch: tests/analysis/CMakeLists.txt). Any finding in
                                 the program's own files is refused.
  planted --build B --target T --file F
                                 F compiled with the flags T's sources are built with by ./run.sh (the
                                 sanitizers of a test build left out, optimised as the programs are):
                                 every line of F marked "// refused" must be an error, and no other line.

Each prints, when it refuses, what it found and what to do; it exits 0 when it finds nothing.
"""
import argparse
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

# The program's own folders (tests/ and bench/ are not the program).
PROGRAM_FOLDERS = ["platform", "common", "schema", "mainwindow", "apps", "patient", "acts", "chart", "quotes",
                   "claims", "prescriptions", "documents", "imaging", "ortho", "followup", "settings",
                   "appointments", "contacts"]


def entries(build, target):
    """The compile commands of `target`, as (directory, arguments, source file, output)."""
    path = os.path.join(build, "compile_commands.json")
    if not os.path.isfile(path):
        sys.exit("%s est introuvable : configurez avec CMAKE_EXPORT_COMPILE_COMMANDS=ON" % path)
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    marker = "CMakeFiles/%s.dir/" % target
    out = []
    for e in data:
        args = e.get("arguments") or shlex.split(e["command"])
        output = args[args.index("-o") + 1] if "-o" in args else ""
        if marker in output:
            source = os.path.normpath(os.path.join(e["directory"], e["file"]))
            out.append((e["directory"], args, source, output))
    if not out:
        sys.exit("aucune commande de compilation pour la cible %s dans %s" % (target, path))
    return out


def without_output(args, source):
    """The command less its output, its dependency file and its source."""
    out = []
    skip = 0
    for a in args:
        if skip:
            skip -= 1
            continue
        if a in ("-o", "-MT", "-MF", "-MQ"):
            skip = 1
            continue
        if a in ("-c", "-MD", "-MMD") or a == source or os.path.normpath(a) == source:
            continue
        out.append(a)
    return out


def batch_members(path):
    """The sources a unity batch includes, in its order."""
    with open(path, encoding="utf-8") as f:
        return re.findall(r'^#include "([^"]+)"', f.read(), re.M)


def generated(source, build):
    return os.path.realpath(source).startswith(os.path.realpath(build) + os.sep)


def check_alone(build, target):
    refused = []
    count = 0
    for directory, args, source, _ in entries(build, target):
        if "/Unity/unity_" not in source:
            continue  # compiled on its own by the build (or generated: Qt's moc files)
        base = without_output(args, source)
        for member in batch_members(source)[1:]:
            count += 1
            r = subprocess.run(base + ["-fsyntax-only", member], cwd=directory, capture_output=True, text=True)
            if r.returncode != 0:
                errors = [l for l in (r.stderr + r.stdout).splitlines() if ": error:" in l or "fatal error" in l]
                refused.append((member, errors[:12] or (r.stderr + r.stdout).splitlines()[:12]))
    if refused:
        for member, errors in refused:
            print("%s does not compile on its own:" % member)
            for l in errors:
                print("    " + l)
        print("%d file(s) of %s compile only inside their batch." % (len(refused), target))
        print("What to do: include in each file the headers of what it uses; inside its batch it saw the "
              "includes of the files before it.")
        return 1
    print("%s: the %d file(s) compiled inside batches each compile on their own" % (target, count))
    return 0


def ere_escape(text):
    """A literal text in the regular-expression dialect clang-tidy reads (POSIX extended)."""
    return re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", text)


FINDING = re.compile(r"^(/[^:]+):(\d+):(\d+): (warning|error): (.*)$")


def tidy_units(build, targets):
    """What clang-tidy reads for `targets`, as (directory, source, arguments or None): each target's batch
    with its compile command (None: clang-tidy finds it in the build's database); several targets, one
    batch of their batches, compiled with the first one's flags and every include folder and definition of
    the others. clang-tidy's checks walk every declaration the unit reads, the Qt and standard headers
    too, which costs about ten seconds a unit whatever its own size: the libraries read together pay it
    once."""
    units = []
    for target in targets:
        for directory, args, source, _ in entries(build, target):
            if generated(source, build) and "/Unity/unity_" not in source:
                continue  # Qt's moc files
            units.append((directory, args, source))
    if len(targets) == 1:
        return [(d, s, None) for d, _, s in units]
    folder = os.path.join(build, "groupes")
    os.makedirs(folder, exist_ok=True)
    batch = os.path.join(folder, "%s-%s.cxx" % (targets[0], hashlib.sha1(" ".join(targets).encode()).hexdigest()[:10]))
    text = "".join('#include "%s"\n' % s for _, _, s in units)
    if not os.path.isfile(batch) or open(batch, encoding="utf-8").read() != text:
        with open(batch + ".tmp", "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(batch + ".tmp", batch)
    directory, first, source = units[0]
    args = without_output(first, source)
    for _, more, s in units[1:]:
        rest = without_output(more, s)
        for i, a in enumerate(rest):
            if a in ("-I", "-isystem") and i + 1 < len(rest):
                pair = [a, rest[i + 1]]
                if not any(args[k:k + 2] == pair for k in range(len(args) - 1)):
                    args += pair
            elif (a.startswith("-I") and len(a) > 2 or a.startswith("-D")) and a not in args:
                args.append(a)
    while args and "ccache" in os.path.basename(args[0]):
        args = args[1:]  # a compiler cache's launcher before the compiler
    return [(directory, batch, args[1:])]


def check_tidy(build, targets, source_root, tidy):
    root = os.path.realpath(source_root)
    header_filter = "^%s/(%s)/" % (ere_escape(root), "|".join(PROGRAM_FOLDERS))
    config = os.path.join(root, ".clang-tidy")
    findings = {}
    units = 0
    for directory, source, args in tidy_units(build, targets):
        units += 1
        command = [tidy, "--quiet", "--config-file=" + config, "--header-filter=" + header_filter]
        if args is None:
            command += ["-p", build, "--extra-arg=-Wno-unknown-warning-option", source]
        else:
            command += [source, "--"] + args + ["-Wno-unknown-warning-option"]
        r = subprocess.run(command, cwd=directory, capture_output=True, text=True)
        seen = False
        for line in r.stdout.splitlines():
            m = FINDING.match(line)
            if not m:
                continue
            path = os.path.realpath(m.group(1))
            if not path.startswith(root + os.sep) or generated(path, build):
                continue
            rel = os.path.relpath(path, root)
            if rel.split(os.sep, 1)[0] not in PROGRAM_FOLDERS:
                continue
            findings.setdefault((rel, int(m.group(2))), m.group(5))
            seen = True
        if r.returncode != 0 and not seen:
            print("clang-tidy failed on %s:\n%s%s" % (source, r.stdout, r.stderr))
            return 2
    name = ", ".join(targets)
    if findings:
        for (rel, line), text in sorted(findings.items()):
            print("%s:%d: %s" % (rel, line, text))
        print("%d finding(s) of the analyser in %s." % (len(findings), name))
        print("What to do: mend the code; where a finding is wrong, silence it on its line with "
              "\"// NOLINT(<check>): <why>\" (or NOLINTNEXTLINE on the line above).")
        return 1
    print("%s: the analyser read %d unit(s) and found nothing" % (name, units))
    return 0


SANITIZERS = re.compile(r"^-f(no-)?sanitize(-recover)?=")


def check_planted(build, target, planted):
    directory, args, source, _ = entries(build, target)[0]
    base = [a for a in without_output(args, source) if not SANITIZERS.match(a)]
    base = [a for a in base if not (a == "-include" or "cmake_pch" in a or a == "-Winvalid-pch")]
    r = subprocess.run(base + ["-O2", "-c", planted, "-o", os.devnull], cwd=directory, capture_output=True, text=True)
    text = r.stderr + r.stdout
    name = os.path.basename(planted)
    with open(planted, encoding="utf-8") as f:
        marked = {i for i, l in enumerate(f.read().splitlines(), 1) if l.rstrip().endswith("// refused")}
    # Lines the diagnostics name (line and column; the chain of includes names a line alone).
    named = {int(n) for n in re.findall(re.escape(name) + r":(\d+):\d+", text)}
    faults = []
    if not marked:
        faults.append("%s marks no line \"// refused\"" % name)
    if r.returncode == 0:
        faults.append("%s compiles: the program's flags let its planted lines through" % name)
    for line in sorted(marked - named):
        faults.append("%s:%d compiles with the program's flags" % (name, line))
    for line in sorted(named - marked):
        faults.append("%s:%d: an error on a line that must compile" % (name, line))
    if faults:
        print("\n".join(faults))
        print(text)
        return 1
    print("the %d planted line(s) of %s are refused with the program's flags" % (len(marked), name))
    return 0


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("mode", choices=["alone", "tidy", "planted"])
    p.add_argument("--build", required=True)
    p.add_argument("--target", required=True, action="append", help="several for tidy: read as one batch")
    p.add_argument("--source", default=os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
    p.add_argument("--file")
    p.add_argument("--clang-tidy", default="clang-tidy")
    a = p.parse_args()
    if a.mode == "alone":
        return check_alone(a.build, a.target[0])
    if a.mode == "tidy":
        return check_tidy(a.build, a.target, a.source, a.clang_tidy)
    return check_planted(a.build, a.target[0], a.file)


if __name__ == "__main__":
    sys.exit(main())
