#!/usr/bin/env python3
"""An Intel HEX reader of its own, on binascii: data (0), end of file (1) and extended segment
address (2) records, checksum over all bytes, the end-of-file line exactly ':00000001FF', nothing
after it read. Prints 'accepted' and one line 'address count hexbytes' per record in address
order, or 'refused'."""
import binascii
import sys


def read(path):
    records = {}
    base = 0
    with open(path, 'rb') as f:
        for raw in f.read().split(b'\n'):
            if raw == b'':
                continue
            if raw[:1] != b':':
                return None
            digits = raw[1:]
            if len(digits) % 2 or not all(c in b'0123456789abcdefABCDEF' for c in digits):
                return None
            data = binascii.unhexlify(digits)
            if len(data) < 5 or sum(data) % 256:
                return None
            count, kind = data[0], data[3]
            if kind == 0:
                if len(data) != count + 5:
                    return None
                address = base + data[1] * 256 + data[2]
                if address in records:
                    return None
                records[address] = data[4:-1]
            elif kind == 1:
                return records if raw == b':00000001FF' else None
            elif kind == 2:
                if count != 2 or len(data) != 7:
                    return None
                base = (data[4] * 256 + data[5]) * 16
            else:
                return None
    return None


result = read(sys.argv[1])
if result is None:
    print('refused')
else:
    print('accepted')
    for address in sorted(result):
        print(address, len(result[address]), binascii.hexlify(result[address]).decode())
