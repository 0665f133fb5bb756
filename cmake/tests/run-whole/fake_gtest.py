#!/usr/bin/env python3
"""A stand-in for a GoogleTest program: prints the lines GoogleTest prints for the tests that
FAKE_GTEST names ("Suite.Test:seconds,..."; seconds "hang" starts a child and waits for ever)."""
import os
import subprocess
import sys
import time

filter_arg = next((a[len("--gtest_filter="):] for a in sys.argv if a.startswith("--gtest_filter=")), None)
if os.environ.get("FAKE_GTEST_FILTER") and filter_arg != os.environ["FAKE_GTEST_FILTER"]:
    print(f"filter not passed: {filter_arg}")
    sys.exit(3)
for item in os.environ["FAKE_GTEST"].split(","):
    name, seconds = item.split(":")
    print(f"[ RUN      ] {name}", flush=True)
    if seconds == "hang":
        child = subprocess.Popen(["sleep", "600"])
        with open(os.environ["FAKE_GTEST_CHILD"], "w") as out:
            out.write(str(child.pid))
        while True:
            time.sleep(1)
    time.sleep(float(seconds))
    print(f"[       OK ] {name} ({int(float(seconds) * 1000)} ms)", flush=True)
print("[  PASSED  ] all")
