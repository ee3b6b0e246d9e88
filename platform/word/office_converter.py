# The program's conversion service: keeps one office suite running headless and turns .docx files into
# PDF files through the suite's own remote interface (UNO, through the suite's Python bindings).
#
# Started by the program (platform/word/OfficeService.cpp) with:
#   python3 office_converter.py <soffice.bin> <profile folder> <pipe name> <start deadline, seconds>
# It starts the suite with a profile of its own, bound to this process (the kernel kills the suite when
# this process ends, however it ends), connects to it, then says on its standard output, one JSON object
# a line:
#   {"ready": true, "pid": <the suite's process>}   or   {"ready": false, "error": "..."}
# and then reads requests on its standard input, one a line, and answers each on its own line:
#   {"docx": "/path/in.docx", "pdf": "/path/out.pdf"}
#   -> {"ok": true}  or  {"ok": false, "error": "...", "alive": true|false}
# "alive" false: the suite is gone (the service ends after saying so). The end of its input ends the
# service and the suite with it.
import ctypes
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PR_SET_PDEATHSIG = 1
# The suite asks to be started again after it has set up a new profile.
RESTART_CODES = (79, 81)


def bind_to_parent():
    """In the suite's process, before it runs: killed when this service ends."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


class StartFailure(Exception):
    """The suite stopped while starting: a fresh profile may help (the program tries one)."""


def exiting(process):
    """The suite's main thread has ended but the process lingers (it hangs on its way out)."""
    try:
        with open("/proc/%d/stat" % process.pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return False


def say(obj):
    sys.stdout.write(json.dumps(obj) + "\n")
    sys.stdout.flush()


def start_suite(program, profile, pipe):
    parent = os.getpid()

    def in_child():
        bind_to_parent()
        if os.getppid() != parent:  # this service died before the binding took
            os._exit(1)

    args = [
        program,
        "-env:UserInstallation=" + profile,
        "--headless",
        "--invisible",
        "--nologo",
        "--nodefault",
        "--norestore",
        "--nolockcheck",
        "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe,
    ]
    return subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, preexec_fn=in_child, close_fds=True)


def connect(program, profile, pipe, start_deadline):
    import uno
    from com.sun.star.connection import ConnectionSetupException, NoConnectException

    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    url = "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe
    suite = start_suite(program, profile, pipe)
    deadline = time.monotonic() + start_deadline
    lingering = None
    while True:
        try:
            ctx = resolver.resolve(url)
            desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
            return suite, desktop
        except (NoConnectException, ConnectionSetupException):
            code = suite.poll()
            if code in RESTART_CODES:
                suite = start_suite(program, profile, pipe)
                lingering = None
            elif code is not None:
                raise StartFailure("la suite bureautique s'est arrêtée au démarrage (code %d)" % code)
            elif exiting(suite):
                lingering = lingering or time.monotonic()
                if time.monotonic() - lingering > 3:
                    suite.kill()
                    suite.wait()
                    raise StartFailure("la suite bureautique s'est arrêtée au démarrage sans finir")
            if time.monotonic() > deadline:
                suite.kill()
                suite.wait()
                raise RuntimeError("la suite bureautique n'a pas répondu à temps au démarrage")
            time.sleep(0.05)


def suite_alive(suite, error):
    """After a failed request: whether the suite is still there to take the next one. A connection
    gone means a suite gone, even if its process is still on its way out."""
    from com.sun.star.lang import DisposedException
    if isinstance(error, DisposedException):
        return False
    try:
        suite.wait(0.5)
        return False
    except subprocess.TimeoutExpired:
        return True


def prop(name, value):
    import uno
    p = uno.createUnoStruct("com.sun.star.beans.PropertyValue")
    p.Name = name
    p.Value = value
    return p


def convert(desktop, docx, pdf):
    import uno
    # Read-only (no lock file beside the document), hidden, no macro run, no outside link followed.
    load = (prop("Hidden", True), prop("ReadOnly", True), prop("MacroExecutionMode", 0),
            prop("UpdateDocMode", 0))
    doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(docx), "_blank", 0, load)
    if doc is None:
        raise RuntimeError("la suite bureautique n'a pas pu ouvrir le document")
    try:
        doc.storeToURL(uno.systemPathToFileUrl(pdf), (prop("FilterName", "writer_pdf_Export"),))
    finally:
        doc.close(True)


def warm_up(desktop):
    """One small document through the filters a letter takes: the first letter is then as quick as the
    next ones."""
    import uno
    folder = tempfile.mkdtemp(prefix="molvex-")
    try:
        docx = os.path.join(folder, "essai.docx")
        doc = desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0, (prop("Hidden", True),))
        try:
            doc.getText().setString("Molvex")
            doc.storeToURL(uno.systemPathToFileUrl(docx), (prop("FilterName", "MS Word 2007 XML"),))
        finally:
            doc.close(True)
        convert(desktop, docx, os.path.join(folder, "essai.pdf"))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) != 5:
        say({"ready": False, "error": "usage: office_converter.py <soffice.bin> <profile> <pipe> <deadline>"})
        return 2
    program, profile, pipe = sys.argv[1:4]
    start_deadline = float(sys.argv[4])
    # Paths are UTF-8 in the requests, whatever the workstation's locale.
    sys.stdin.reconfigure(encoding="utf-8")
    sys.stdout.reconfigure(encoding="utf-8")
    try:
        suite, desktop = connect(program, profile, pipe, start_deadline)
        warm_up(desktop)
    except ImportError:
        say({"ready": False, "error": "les liaisons Python de la suite bureautique (python3-uno) ne sont pas "
                                      "installées"})
        return 1
    except StartFailure as e:
        say({"ready": False, "error": str(e), "freshProfile": True})
        return 1
    except Exception as e:  # noqa: BLE001 -- every start failure is told the same way
        say({"ready": False, "error": str(e)})
        return 1
    say({"ready": True, "pid": suite.pid})
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        try:
            request = json.loads(line)
            convert(desktop, request["docx"], request["pdf"])
            say({"ok": True})
        except Exception as e:  # noqa: BLE001 -- told to the program, which decides
            alive = suite_alive(suite, e)
            say({"ok": False, "error": str(e), "alive": alive})
            if not alive:
                return 1
    try:
        desktop.terminate()
    except Exception:  # noqa: BLE001 -- gone already: nothing left to end
        pass
    try:
        suite.wait(5)
    except subprocess.TimeoutExpired:
        suite.kill()
    return 0


if __name__ == "__main__":
    sys.exit(main())
