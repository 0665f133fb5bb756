#!/usr/bin/python3
"""Runs the main program headless on a copy of the demo project and checks how it ends.

Arguments: the program, the demo project folder, and optionally the run-time option (default
"-runfor"). Exits with 77 (skipped) when the program does not exist.

Two runs, each on a fresh copy in a temporary folder, with Qt's offscreen platform, no display
and a registry store of its own:
  1. the program ends on its own after the given time;
  2. the program gets SIGTERM once the demo recorder has seen a timer tick.
Each run must end with exit code 0; the recorder's log must show the start of the tree, a
timer tick, the whole status run, the shutdown and the module's deletion last; and no sea file
may change (auto-save at exit is off by default, so nothing is written at the end).
"""
import filecmp
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SEAS = ["Demo.vyrprj", "Demo.sea", "DemoConfig.sea", "DemoPref.sea"]
GUARD_SECONDS = 120


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def log_lines(project):
    try:
        with open(os.path.join(project, "Recorder.log"), encoding="utf-8") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def check_log(lines, run):
    for needed in ["Create Recorder", "SetSpecialMode 1 $Create", "SetSpecialMode 2 $PostCreate",
                   "Timer 1", "Status 32772 0 DemoGearbox", "Status 32770 0 Demo test run finished",
                   "SetSpecialMode 3 $Shutdown"]:
        if needed not in lines:
            fail("%s: the recorder's log lacks %r" % (run, needed))
    if lines[0] != "Create Recorder" or lines[-1] != "Deleted Recorder":
        fail("%s: the log must begin with the module's creation and end with its deletion" % run)
    if lines.index("SetSpecialMode 3 $Shutdown") < lines.index("SetSpecialMode 2 $PostCreate"):
        fail("%s: shutdown before start" % run)


def check_seas(source, project, run):
    changed = [name for name in SEAS
               if not filecmp.cmp(os.path.join(source, name), os.path.join(project, name), shallow=False)]
    if changed:
        fail("%s: sea files changed: %s" % (run, ", ".join(changed)))
    if os.path.exists(os.path.join(project, "Status.sea")):
        fail("%s: the status sea was written" % run)


def run(program, source, option, terminate):
    name = "SIGTERM" if terminate else "timed end"
    with tempfile.TemporaryDirectory() as folder:
        project = os.path.join(folder, "Demo")
        shutil.copytree(source, project)
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        env["QT_QPA_PLATFORM"] = "offscreen"
        env["SONVARA_REGISTRY_DIR"] = os.path.join(folder, "registry")
        seconds = "60" if terminate else "4"
        child = subprocess.Popen([program, os.path.join(project, "Demo.vyrprj"), option, seconds],
                                 cwd=folder, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        started = time.monotonic()
        if terminate:
            while "Timer 1" not in log_lines(project):
                if child.poll() is not None or time.monotonic() - started > GUARD_SECONDS:
                    child.kill()
                    fail("%s: no timer tick before the signal" % name)
                time.sleep(0.1)
            child.send_signal(signal.SIGTERM)
        try:
            output, _ = child.communicate(timeout=GUARD_SECONDS)
        except subprocess.TimeoutExpired:
            child.kill()
            fail("%s: the program did not end" % name)
        if child.returncode != 0:
            print(output.decode("utf-8", "replace"))
            fail("%s: exit code %d" % (name, child.returncode))
        check_log(log_lines(project), name)
        check_seas(source, project, name)
        print("%s: exit code 0, %d log lines, no sea changed" % (name, len(log_lines(project))))


def main():
    program, source = sys.argv[1], sys.argv[2]
    option = sys.argv[3] if len(sys.argv) > 3 else "-runfor"
    if not os.path.isfile(program):
        print("skipped: %s does not exist" % program)
        return 77
    run(program, source, option, terminate=False)
    run(program, source, option, terminate=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
