#!/usr/bin/python3
"""Runs the main program headless on a copy of the demo project and checks how it ends.

Arguments: the program, the demo project folder, and optionally the run-time option (default
"-runfor") and the seconds of a timed run (default 4; a sanitizer build starts slower and asks
for more, so that the status run still ends before the program does). Exits with 77 (skipped)
when the program does not exist.

Each run works on a fresh copy in a temporary folder, with Qt's offscreen platform, no display
and a registry store of its own:
  1. the program ends on its own after the given time;
  2. the program gets SIGTERM once the demo recorder has seen a timer tick;
  3. the same timed end with auto-save at exit on;
  4. auto-save on, but the base file is made read-only while the project runs (the start
     itself clears the read-only mark when it lifts the write protection for auto-save).
Each run must end with exit code 0; the recorder's log must show the start of the tree, a
timer tick, the whole status run (timed ends), the shutdown and the module's deletion last; the
output log holds the start line. The start gives the status sea its file "Status.sea", made
empty when missing. At the end the seas are written only when auto-save at exit is on (off by
default), the user level is at least maintenance (the demo's level is 1) and the base file is
writable: then the application sea and the status sea hold the version the start put there,
while the base file, the configuration and the unchanged preference sea stay as they were.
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
WRITTEN_AT_EXIT = ["Demo.sea", "Status.sea"]
AUTO_SAVE_ON = """sonvara-registry 1
[Software\\Brenlo Sonvara Application\\Sonvara\\ApplicationSettings]
"AutoSaveAtExit" = dword:0x00000001
end
"""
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


def read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def check_log(lines, run, whole_status_run):
    needed = ["Create Recorder", "SetSpecialMode 1 $Create", "SetSpecialMode 2 $PostCreate", "Timer 1",
              "Status 32772 0 DemoGearbox", "SetSpecialMode 3 $Shutdown"]
    if whole_status_run:
        needed.append("Status 32770 0 Demo test run finished")
    for needed in needed:
        if needed not in lines:
            fail("%s: the recorder's log lacks %r" % (run, needed))
    if lines[0] != "Create Recorder" or lines[-1] != "Deleted Recorder":
        fail("%s: the log must begin with the module's creation and end with its deletion" % run)
    if lines.index("SetSpecialMode 3 $Shutdown") < lines.index("SetSpecialMode 2 $PostCreate"):
        fail("%s: shutdown before start" % run)


def check_output_log(project, run):
    logs = [name for name in os.listdir(project) if name.startswith("Output-Log")]
    if not any(" started with Sonvara " in read_text(os.path.join(project, name)) for name in logs):
        fail("%s: no output log holds the start line (%s)" % (run, ", ".join(logs)))


def check_seas(source, project, run, written):
    changed = sorted(name for name in SEAS
                     if not filecmp.cmp(os.path.join(source, name), os.path.join(project, name), shallow=False))
    status = os.path.join(project, "Status.sea")
    if not os.path.exists(status):
        fail("%s: the start did not give the status sea its file" % run)
    if os.path.getsize(status) > 0:
        changed.append("Status.sea")
    expected = sorted(WRITTEN_AT_EXIT) if written else []
    if sorted(changed) != expected:
        fail("%s: sea files changed: %s, expected: %s" % (run, ", ".join(changed) or "none",
                                                          ", ".join(expected) or "none"))
    for name in expected:
        if "Software-Version" not in read_text(os.path.join(project, name)):
            fail("%s: %s was written without the version of the start" % (run, name))


def run(program, source, option, seconds, name, terminate=False, auto_save=False, read_only_base=False):
    with tempfile.TemporaryDirectory() as folder:
        project = os.path.join(folder, "Demo")
        shutil.copytree(source, project)
        if auto_save:
            os.makedirs(os.path.join(folder, "registry"))
            with open(os.path.join(folder, "registry", "current-user.reg"), "w", encoding="utf-8") as f:
                f.write(AUTO_SAVE_ON)
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        env["QT_QPA_PLATFORM"] = "offscreen"
        env["SONVARA_REGISTRY_DIR"] = os.path.join(folder, "registry")
        child = subprocess.Popen([program, os.path.join(project, "Demo.vyrprj"), option,
                                  "60" if terminate else seconds],
                                 cwd=folder, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        started = time.monotonic()
        if terminate or read_only_base:
            while "Timer 1" not in log_lines(project):
                if child.poll() is not None or time.monotonic() - started > GUARD_SECONDS:
                    child.kill()
                    fail("%s: no timer tick while the program ran" % name)
                time.sleep(0.1)
        if read_only_base:
            os.chmod(os.path.join(project, "Demo.vyrprj"), 0o444)
        if terminate:
            child.send_signal(signal.SIGTERM)
        try:
            output, _ = child.communicate(timeout=GUARD_SECONDS)
        except subprocess.TimeoutExpired:
            child.kill()
            fail("%s: the program did not end" % name)
        if child.returncode != 0:
            print(output.decode("utf-8", "replace"))
            fail("%s: exit code %d" % (name, child.returncode))
        check_log(log_lines(project), name, not terminate)
        check_output_log(project, name)
        written = auto_save and not read_only_base
        check_seas(source, project, name, written)
        print("%s: exit code 0, %d log lines, %s" % (name, len(log_lines(project)),
                                                      "application and status sea written" if written else
                                                      "no sea written"))


def main():
    program, source = sys.argv[1], sys.argv[2]
    option = sys.argv[3] if len(sys.argv) > 3 else "-runfor"
    seconds = sys.argv[4] if len(sys.argv) > 4 else "4"
    if not os.path.isfile(program):
        print("skipped: %s does not exist" % program)
        return 77
    run(program, source, option, seconds, "timed end")
    run(program, source, option, seconds, "SIGTERM", terminate=True)
    run(program, source, option, seconds, "auto-save at exit", auto_save=True)
    run(program, source, option, seconds, "auto-save, read-only base", auto_save=True, read_only_base=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
