#!/usr/bin/env python3
"""SonvaraRunWhole.py against a stand-in test program: a test that hangs is stopped at its own
limit, named, with the child it started; a longer limit given to a name lets a slow test pass,
which the pass line names; the filter reaches the program; the whole run's limit still holds.
Run as-is (any test command CTest runs), a command that hangs printing nothing, or a test of a
GoogleTest program that hangs, is stopped early and named with what it started; the command
runs in CTest's folder with its arguments and keeps its exit code, in the caller's session and a
process group of its own; a libFuzzer run that fuzzes
nothing fails, named, and one that fuzzes passes; a command that ends soon is back at once.

    check_run_whole_test.py RUN_WHOLE_SCRIPT
"""
import os
import subprocess
import sys
import tempfile
import time

script = os.path.abspath(sys.argv[1])
fake = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_gtest.py")
failures = []


def run(tests, *options, **variables):
    environment = dict(os.environ, FAKE_GTEST=tests, **variables)
    started = time.monotonic()
    done = subprocess.run([sys.executable, script, "--executor=/usr/bin/python3", "--seeds=1", *options, fake],
                          env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=120)
    return done.returncode, done.stdout, time.monotonic() - started


def check(condition, what, output):
    if not condition:
        failures.append(f"{what}\n--- output ---\n{output}")


def stopped_child(child_file):
    if not os.path.exists(child_file):
        return False
    pid = int(open(child_file).read())
    return not os.path.exists(f"/proc/{pid}") or open(f"/proc/{pid}/stat").read().split()[2] == "Z"


with tempfile.TemporaryDirectory() as folder:
    child_file = os.path.join(folder, "child")
    code, output, took = run("Quick.One:0,Slow.Hangs:hang", "--test-time-limit=2", FAKE_GTEST_CHILD=child_file)
    check(code == 1, f"a hanging test fails the run (exit {code})", output)
    check("seed 1: stopped: Slow.Hangs ran longer than its 2 s" in output, "the hanging test is named", output)
    check(took < 30, f"the hanging test is stopped at its limit (took {took:.1f} s)", output)
    check(stopped_child(child_file), "the child the test started is stopped too", output)

code, output, _ = run("Quick.One:0,Slow.Takes:3", "--test-time-limit=1", "--test-time-limits=Other.X=1,Slow.*=20")
check(code == 0, f"a test within the limit its name has passes (exit {code})", output)
check("(longest test: Slow.Takes, 3.0 s)" in output, "the pass line names the longest test", output)

code, output, _ = run("Slow.Takes:3", "--test-time-limit=1")
check(code == 1 and "stopped: Slow.Takes ran longer than its 1 s" in output, "the default limit holds", output)

code, output, _ = run("Quick.One:0", "--gtest-filter=Quick.*", FAKE_GTEST_FILTER="Quick.*")
check(code == 0, "the filter reaches the program", output)

code, output, took = run("A.One:1.5,A.Two:1.5,A.Three:1.5", "--time-limit=2", "--test-time-limit=60")
check(code == 1 and "seed 1: stopped after 2 s; running: A.Two" in output, "the run's own limit holds", output)



def run_as_is(command, *options, folder=None, **variables):
    environment = dict(os.environ, **variables)
    started = time.monotonic()
    done = subprocess.run([sys.executable, script, "--as-is", *options, *command], cwd=folder, env=environment,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=120)
    return done.returncode, done.stdout, time.monotonic() - started



with tempfile.TemporaryDirectory() as folder:
    child_file = os.path.join(folder, "child")
    hang = f"echo starting; echo waiting on the window; sleep 600 & echo $! > {child_file}; wait"
    code, output, took = run_as_is(["/bin/sh", "-c", hang], "--name=Desktop.Hangs", "--quiet-limit=2",
                                   "--time-limit=100")
    check(code == 1, f"a command that hangs fails (exit {code})", output)
    check("Desktop.Hangs: stopped: printed nothing for 2 s; its last line: waiting on the window" in output,
          "the hanging command is named with its last line", output)
    check(output.startswith("starting\nwaiting on the window\n"), "its output is passed on", output)
    check(took < 30, f"the hanging command is stopped early (took {took:.1f} s)", output)
    check(stopped_child(child_file), "the child the command started is stopped too", output)

    child_file = os.path.join(folder, "gtest-child")
    code, output, took = run_as_is(["/usr/bin/python3", fake, "--gtest_filter=Slow.*"], "--name=Lib.Slow",
                                   "--test-time-limit=2", "--time-limit=100", FAKE_GTEST="Slow.One:0,Slow.Hangs:hang",
                                   FAKE_GTEST_CHILD=child_file, FAKE_GTEST_FILTER="Slow.*")
    check(code == 1 and "Lib.Slow: stopped: Slow.Hangs ran longer than its 2 s" in output,
          f"a hanging test of a suite run as-is is named (exit {code})", output)
    check(took < 30, f"the hanging test is stopped at its limit (took {took:.1f} s)", output)
    check(stopped_child(child_file), "the child the test started is stopped too", output)

    code, output, _ = run_as_is(["/bin/sh", "-c", 'pwd; echo "$1"; exit 77', "sh", "--an argument"], "--name=Skips",
                                "--quiet-limit=20", folder=folder)
    check(code == 77, f"the command's exit code is kept (exit {code})", output)
    check(output == f"{os.path.realpath(folder)}\n--an argument\n", "it runs in the folder given, with its arguments",
          output)

# The command stays in the caller's session, so in its scheduling group, where a lower priority
# given to the run holds against the other work of that session; and in a process group of its
# own, which a stop ends whole.
code, output, _ = run_as_is([sys.executable, "-c", "import os; print(os.getsid(0), os.getpgrp(), os.getpid())"],
                            "--name=Session", "--quiet-limit=20")
session, group, pid = (output.split() + ["", "", ""])[:3]
check(code == 0 and session == str(os.getsid(0)), f"the command runs in the caller's session {os.getsid(0)}", output)
check(group == pid, "the command leads a process group of its own", output)

# A command that ends soon is not held up by the watch (the best of five, on a busy machine).
quickest = min(run_as_is(["/bin/sleep", "0.1"], "--name=Quick", "--quiet-limit=20")[2] for _ in range(5))
check(quickest < 0.45, f"a command that ends soon is back at once (took {quickest:.2f} s)", "")

fuzz_runs = [
    ("no interesting inputs", 1, "INFO: seed corpus: files: 2\nERROR: no interesting inputs were found. Is the code "
     "instrumented for coverage? Exiting.", "X.smoke: fuzzes nothing: found no interesting input"),
    ("no coverage", 0, "#2\tINITED cov: 0 ft: 0 corp: 1/1b exec/s: 0 rss: 40Mb\nDone 20 runs in 1 second(s)",
     "X.smoke: fuzzes nothing: began with no coverage (#2 INITED cov: 0 ft: 0 corp: 1/1b exec/s: 0 rss: 40Mb)"),
    ("no coverage shown", 0, "#2\tINITED exec/s: 0 rss: 180Mb\nDone 20 runs in 1 second(s)",
     "X.smoke: fuzzes nothing: began with no coverage (#2 INITED exec/s: 0 rss: 180Mb)"),
    ("no start", 0, "Done 0 runs in 0 second(s)", "X.smoke: fuzzes nothing: never began to fuzz (no INITED line)"),
    ("a finding", 1, "#2\tINITED cov: 12 ft: 20 corp: 2/9b\n==1==ERROR: AddressSanitizer: heap-buffer-overflow", None),
    ("fuzzing", 0, "#2\tINITED cov: 12 ft: 20 corp: 2/9b\n#5\tNEW    cov: 14 ft: 23\nDone 20000 runs", None),
]
for what, exit_code, text, named in fuzz_runs:
    code, output, _ = run_as_is(["/bin/sh", "-c", 'printf "%s\\n" "$1" >&2; exit $2', "sh", text, str(exit_code)],
                                "--name=X.smoke", "--fuzz", "--quiet-limit=20")
    if named:
        check(code == 1 and named in output, f"a fuzz run with {what} fails, named (exit {code})", output)
    else:
        check(code == exit_code and "fuzzes nothing" not in output,
              f"a fuzz run with {what} keeps its exit code {exit_code} (exit {code})", output)

if failures:
    print("\n\n".join(failures))
    sys.exit(1)
print("SonvaraRunWhole.py: every case passed")
