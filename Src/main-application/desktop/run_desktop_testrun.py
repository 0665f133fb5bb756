#!/usr/bin/python3
"""Runs the test-run project's desktop base file (testrun/desktop/TestRunDesktop.vyrprj) with
its windows on a display: $DISPLAY when set, else a window session of its own (Xvfb and
openbox, ended with the run). The PLC's playback file drives the run as in the headless demo;
prints the run's JSON record (run_testrun.py) for summary.py.

    run_desktop_testrun.py PROGRAM PROJECT_SOURCE WORK_FOLDER [LIMIT]
"""
import json
import os
import sys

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


def main(argv):
    if len(argv) < 4:
        print(__doc__)
        return 2
    limit = int(argv[4]) if len(argv) > 4 else 120
    if os.environ.get("DISPLAY"):
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)
        print("== The main window on display %s" % env["DISPLAY"], file=sys.stderr)
        record = run(argv[1], argv[2], argv[3], limit, env)
    else:
        with desktop_session.Session(1280, 1024) as session:
            print("== No display: the main window on a window session of its own (%s)" % session.display,
                  file=sys.stderr)
            record = run(argv[1], argv[2], argv[3], limit, session.env)
    print(json.dumps(record, indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
