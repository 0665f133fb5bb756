# Unpacks gear-shift codes of the gear-shift state machine, independently of the C++ side.
# Bit 0: SGW (1) or EGW (0); bits 1-14: first mode, bit 15: no first mode; bits 16-29: second
# mode, bit 30: no second mode. Prints "SGW|EGW first second" per code (-1 for no mode).
import sys

for argument in sys.argv[1:]:
    code = int(argument) & 0xFFFFFFFF
    kind = "SGW" if code & 0x80000001 == 1 else "EGW"
    first = -1 if code & 0x8000 else (code >> 1) & 0x3FFF
    second = -1 if code & 0x40000000 else (code >> 16) & 0x3FFF
    print(kind, first, second)
