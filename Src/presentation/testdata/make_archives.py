#!/usr/bin/python3
"""Writes archives with a project block for the viewer's tests: make_archives.py FOLDER NAME
KEY=VALUE ... writes FOLDER/NAME, a project block of the pairs (in the given order) followed by
one test (archive_tool's layout). Without pairs the archive has no project block."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "archive", "testdata"))
import archive_tool  # noqa: E402


def archive(pairs):
    test = archive_tool.test_chunk("Getriebe A", "SN-1", 1, "Linie 1", 1700000001, "erster")
    return (archive_tool.project_block(pairs) if pairs else b"") + test


def main():
    folder, name = sys.argv[1], sys.argv[2]
    pairs = [tuple(arg.split("=", 1)) for arg in sys.argv[3:]]
    with open(os.path.join(folder, name), "wb") as out:
        out.write(archive(pairs))


if __name__ == "__main__":
    main()
