#!/usr/bin/env python3
"""What a second measurement of the same serial, type and time makes of the stored main-data row.

Arguments: one case each, "serial|stored result|new result|stored flags|new flags|stored kind|new kind",
where an empty new flags or new kind means none given. Prints "serial|result|kind|property" per case.
"""
import sys

PROTECT = 0x100


def merge(stored_result, new_result, stored_flags, new_flags, stored_kind, new_kind):
    new_p = new_flags is not None and bool(new_flags & PROTECT)
    old_p = bool(stored_flags & PROTECT)
    result = stored_result
    if stored_result != new_result:
        replace = ((not new_p and not old_p) or stored_result == 3
                   or (new_result == 2 and stored_result != 4) or new_result == 4)
        if replace:
            result = new_result
    kind = stored_kind
    if stored_kind == 1 and new_kind is not None and new_kind != stored_kind:
        kind = new_kind
    flags = stored_flags
    if new_flags is not None and new_flags != stored_flags:
        flags = stored_flags | new_flags
        if not (new_p and old_p):
            flags &= ~0x120
        if (not new_p and new_result == 2) or (not old_p and stored_result == 2):
            flags &= ~0x40
    return result, kind, flags


def optional(text):
    return None if text == "" else int(text)


for case in sys.argv[1:]:
    serial, sr, nr, sf, nf, sk, nk = case.split("|")
    r, k, f = merge(int(sr), int(nr), int(sf), optional(nf), int(sk), optional(nk))
    print(f"{serial}|{r}|{k}|{f}")
