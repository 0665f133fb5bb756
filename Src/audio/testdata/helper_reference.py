#!/usr/bin/python3
"""Texts of durations and sample times and the gear-shift cue parameter, written from the
format's description.
    helper_reference.py duration MS...       one duration text per line
    helper_reference.py sampletime MS...     "imprecise|precise" per line
    helper_reference.py sgw                  "action start_gear start_ip end_gear end_ip param" lines
"""
import sys


def duration(ms):
    s = ms // 1000
    if s < 100:
        return "%6.2f s" % (ms * 0.001)
    if s < 3600:
        return " %d min %02d sec" % (s // 60, s % 60)
    return " %d h %d min %02d sec" % (s // 3600, s // 60 % 60, s % 60)


def sample_time(t, precise):
    m, s, h2 = t // 60000, t // 1000 % 60, t % 1000 // 10
    if t // 1000 < 100 and not precise:
        return "%6.2f sec" % (t * 0.001)
    if m <= 1:
        return "%d.%02d sec" % (m * 60 + s, h2) if precise else "%d sec" % (m * 60 + s)
    if m < 60:
        return "%d:%02d.%02d" % (m, s, h2) if precise else "%d:%02d" % (m, s)
    if precise:
        return "%d:%02d:%02d.%02d" % (m // 60, m % 60, s, h2)
    return "%d:%02d:%02d" % (m // 60, m % 60, s)


def gear_field(gear, ip):
    if gear < 0:
        return 0x4000
    return (gear & 0x7F) | ((ip - 5000) & 0x7F) << 7


def encode(action, sg, sip, eg, eip):
    value = 1 if action == 0 else 0
    value |= gear_field(sg, sip) << 1
    value |= gear_field(eg, eip) << 16
    return value - (1 << 32) if value & 0x80000000 else value


def main(argv):
    if argv[0] == "duration":
        for ms in argv[1:]:
            print(duration(int(ms)))
    elif argv[0] == "sampletime":
        for ms in argv[1:]:
            print("%s|%s" % (sample_time(int(ms), False), sample_time(int(ms), True)))
    else:
        for gear in range(128):
            for ip in range(5000, 5128, 9):
                cases = [(gear % 2, gear, ip, 127 - gear, 10127 - ip), (0, -1, -1, gear, ip), (1, gear, ip, -1, -1),
                         (0, -1, -1, -1, -1)]
                for case in cases:
                    print("%d %d %d %d %d %d" % (case + (encode(*case),)))


if __name__ == "__main__":
    main(sys.argv[1:])
