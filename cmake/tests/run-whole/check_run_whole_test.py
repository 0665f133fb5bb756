#!/usr/bin/env python3
"""SonvaraRunWhole.py against a stand-in test program: a test that hangs is stopped at its own
limit, named, with the child it started; a longer limit given to a name lets a slow test pass,
which the pass line names; the filter reaches the program; the whole run's limit still holds.

    check_run_whole_test.py RUN_WHOLE_SCRIPT
"""
import os
import subprocess
import sys
import tempfile
import time

script = sys.argv[1]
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


with tempfile.TemporaryDirectory() as folder:
    child_file = os.path.join(folder, "child")
    code, output, took = run("Quick.One:0,Slow.Hangs:hang", "--test-time-limit=2", FAKE_GTEST_CHILD=child_file)
    check(code == 1, f"a hanging test fails the run (exit {code})", output)
    check("seed 1: stopped: Slow.Hangs ran longer than its 2 s" in output, "the hanging test is named", output)
    check(took < 30, f"the hanging test is stopped at its limit (took {took:.1f} s)", output)
    pid = int(open(child_file).read())
    check(not os.path.exists(f"/proc/{pid}") or open(f"/proc/{pid}/stat").read().split()[2] == "Z",
          "the child the test started is stopped too", output)

code, output, _ = run("Quick.One:0,Slow.Takes:3", "--test-time-limit=1", "--test-time-limits=Other.X=1,Slow.*=20")
check(code == 0, f"a test within the limit its name has passes (exit {code})", output)
check("(longest test: Slow.Takes, 3.0 s)" in output, "the pass line names the longest test", output)

code, output, _ = run("Slow.Takes:3", "--test-time-limit=1")
check(code == 1 and "stopped: Slow.Takes ran longer than its 1 s" in output, "the default limit holds", output)

code, output, _ = run("Quick.One:0", "--gtest-filter=Quick.*", FAKE_GTEST_FILTER="Quick.*")
check(code == 0, "the filter reaches the program", output)

code, output, took = run("A.One:1.5,A.Two:1.5,A.Three:1.5", "--time-limit=2", "--test-time-limit=60")
check(code == 1 and "seed 1: stopped after 2 s; running: A.Two" in output, "the run's own limit holds", output)

if failures:
    print("\n\n".join(failures))
    sys.exit(1)
print("SonvaraRunWhole.py: every case passed")
