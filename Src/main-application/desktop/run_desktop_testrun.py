#!/usr/bin/python3
"""Runs the test-run project's desktop base file (testrun/desktop/TestRunDesktop.vyrprj) with
its windows on a display: $DISPLAY when set, else a window session of its own (Xvfb and
openbox, ended with the run). The PLC's playback file drives the run as in the headless demo;
prints the run's JSON record (run_testrun.py) for summary.py.

    run_desktop_testrun.py [--keep-open] PROGRAM PROJECT_SOURCE WORK_FOLDER [LIMIT]

With --keep-open the program stays open after the run until its main window is closed (File >
Quit or the title bar's close), and its settings (the windows' layout) are kept in
WORK_FOLDER.settings, beside the copy, for the next run. DEMO_LANGUAGE (a language id: 0407
German, 0409 English) sets the display language the program starts in.
"""
import json
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TESTRUN = os.path.join(HERE, "..", "testrun")
DESKTOP = os.path.join(TESTRUN, "desktop")
BASE = "TestRunDesktop.vyrprj"
sys.path.insert(0, TESTRUN)
import desktop_session  # noqa: E402
import run_testrun  # noqa: E402


def run(program, source, work, limit=120, display=None, prepare=None, before_end=None):
    """run_testrun.run on the desktop base file in the environment `display` of a window session."""
    return run_testrun.run(program, source, work, limit, variant=DESKTOP, base_name=BASE, display=display,
                           prepare=prepare, before_end=before_end)


def until_closed(env):
    """Waits until the display shows no main window of the program any more."""
    def shown():
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Test-run bench"], env=env,
                              capture_output=True).stdout.strip()
    print("== The run is done; the program stays open until its main window is closed", file=sys.stderr)
    while shown():
        time.sleep(0.5)


def main(argv):
    keep_open = "--keep-open" in argv
    argv = [a for a in argv if a != "--keep-open"]
    if len(argv) < 4:
        print(__doc__)
        return 2
    limit = int(argv[4]) if len(argv) > 4 else 120
    if keep_open and not os.environ.get("DISPLAY"):
        print("run_desktop_testrun.py: --keep-open needs a display ($DISPLAY) to close the window on",
              file=sys.stderr)
        return 2
    settings = argv[3].rstrip("/") + ".settings" if keep_open else None

    language = os.environ.get("DEMO_LANGUAGE", "")
    if language and not re.fullmatch(r"[0-9A-Fa-f]{4}", language):
        print("run_desktop_testrun.py: DEMO_LANGUAGE=%s is no language id (0407 German, 0409 English)" % language,
              file=sys.stderr)
        return 2

    def set_language(folder):
        with open(os.path.join(folder, "TestRunDesktop.sea"), "a", encoding="utf-8") as out:
            out.write("UserInterfaceLanguageId: %s\n" % language)

    def go(env):
        # Kept open, the program's end is the user's: the run's limit does not end it.
        return run_testrun.run(argv[1], argv[2], argv[3], 10 ** 6 if keep_open else limit, variant=DESKTOP,
                               base_name=BASE, display=env, before_end=(lambda: until_closed(env)) if keep_open
                               else None, settings=settings, prepare=set_language if language else None)
    if os.environ.get("DISPLAY"):
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)
        print("== The main window on display %s" % env["DISPLAY"], file=sys.stderr)
        record = go(env)
    else:
        with desktop_session.Session(1280, 1024) as session:
            print("== No display: the main window on a window session of its own (%s)" % session.display,
                  file=sys.stderr)
            record = go(session.env)
    print(json.dumps(record, indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
