#!/usr/bin/env python3
"""One mirror pass written from the mirror rules with os and shutil, for the mirror tests.

Arguments: source folder, destination folder (both ending in '/'), mask, move, newer only,
delete obsolete (0 or 1) and the report state before the pass. Performs the pass on the folders
and prints one line: the last message's code, the report state after the pass and the message's
subject, separated by tabs (code and subject empty when the pass made no message).

Listing follows the Windows wildcard: case-insensitive, '*' and '?', "name.*" also matches a
name without extension, and the dot entries of a folder match like names. A destination file
whose name a source file has in other letter case is never deleted as obsolete.
"""
import os
import re
import shutil
import stat
import sys

ERROR_FILE_NOT_FOUND = 2
ERROR_PATH_NOT_FOUND = 3
ERROR_ACCESS_DENIED = 5
ERROR_FILE_READ_ONLY = 6009


def wildcard(mask, name):
    def regex(pattern):
        return "".join(".*" if c == "*" else "." if c == "?" else re.escape(c) for c in pattern)
    if re.fullmatch(regex(mask.upper()), name.upper(), re.S):
        return True
    return mask.endswith(".*") and "." not in name and re.fullmatch(regex(mask[:-2].upper()), name.upper(), re.S)


def listing(folder, mask):
    """(found anything, {name: (seconds, read-only)} of the files), or None for a missing folder."""
    try:
        names = os.listdir(folder)
    except FileNotFoundError:
        return None
    found = False
    files = {}
    for name in [".", ".."] + names:
        if not wildcard(mask, name):
            continue
        found = True
        path = os.path.join(folder, name)
        if os.path.isdir(path):
            continue
        st = os.stat(path)
        files[name] = (int(st.st_mtime), not (st.st_mode & stat.S_IWUSR))
    return found, files


def mirror(source, destination, mask, move, newer, obsolete, state):
    message = None

    reach = listing(destination, "*.*")
    if reach is None or not reach[0]:
        if state != 2:
            message = (ERROR_PATH_NOT_FOUND, destination)
            state = 2
        return message, state
    if state == 2:
        message, state = (0, destination + " free"), 0

    listed = listing(destination, mask)
    dest_files = listed[1] if listed else {}
    listed = listing(source, mask)
    if listed is None or not listed[0]:
        if state != 1:
            message = (ERROR_PATH_NOT_FOUND if listed is None else ERROR_FILE_NOT_FOUND, source + mask)
            state = 1
        return message, state
    if state == 1:
        message, state = (0, source + " free"), 0
    source_files = listed[1]

    for name in sorted(source_files):
        copy = True
        if name in dest_files:
            seconds, read_only = dest_files.pop(name)
            if read_only:
                message = (ERROR_FILE_READ_ONLY, destination + name)
                copy = False
            else:
                copy = not newer or move or seconds < source_files[name][0]
        if not copy:
            continue
        try:
            target = os.path.join(destination, name)
            if os.path.isdir(target):
                raise PermissionError
            shutil.copy2(os.path.join(source, name), target)
        except OSError:
            if state == 3:
                message, state = (ERROR_ACCESS_DENIED, "and more..."), 4
            if state != 4:
                message, state = (ERROR_ACCESS_DENIED, source + name + " --> " + destination + name), 3
            continue
        if move:
            os.remove(os.path.join(source, name))
        state = 0

    if obsolete and not move:
        folded = {name.upper() for name in source_files}
        for name, (_, read_only) in dest_files.items():
            if not read_only and name.upper() not in folded:
                os.remove(os.path.join(destination, name))
    return message, state


def main():
    source, destination, mask = sys.argv[1:4]
    move, newer, obsolete, state = (int(v) for v in sys.argv[4:8])
    message, state = mirror(source, destination, mask, move, newer, obsolete, state)
    code, subject = message if message else ("", "")
    print(f"{code}\t{state}\t{subject}")


if __name__ == "__main__":
    main()
