#!/usr/bin/env python3
"""Expected register writes of the box modules, worked out from the register descriptions of the
module families (not from the library's code). One line per case: the case name, then the writes
that reached the module in order as "register:byte,byte,...". Run: python3 make_register_writes.py > register_writes.txt"""

GAIN = {1: 253, 2: 250, 3: 243, 4: 230, 5: 204, 6: 126, 7: 0, 8: 0}
INPUT = {"Single Ended": 1, "Differential": 2}
COUPLING = {"AC": 1, "DC": 2, "ICP": 3}
RANGE = {"100mV": 1, "200mV": 2, "500mV": 3, "1V": 4, "2V": 5, "5V": 6, "10V": 7, "30V": 8}


def analog(input_, coupling, sensitivity, icp_test=False):
    flags = (1 if coupling == "ICP" else 0) | (2 if coupling == "AC" else 0)
    flags |= 4 if input_ == "Differential" else 0
    flags |= 16 if icp_test else 0
    value = RANGE[sensitivity]
    if value == 8:
        return flags | 8, 0
    return flags, GAIN[value]


def block15(a, b):
    return (15, [3, a[0], b[0], a[1], b[1]])


def word(reg, value):
    return (reg, [value >> 8, value & 0xFF])


def control(divider, rising):
    return (0x8000 if rising else 0) | (divider // 2)


def dead(us, khz):
    m = {24: 64 * 1.0416666, 25: 64, 48: 128 * 1.0416666, 50: 128, 96: 128 * 1.0416666, 100: 128,
         192: 128 * 1.0416666, 200: 128, 0: 0}[khz]
    return int(us * 0.1 * m)


def led(n, divider_text):
    if divider_text == "Off":
        return 0x40
    k = {"1/%d" % (1 << i): i for i in range(16)}[divider_text]
    return n * 16 + k


fresh = analog("Differential", "AC", "1V")  # the defaults at construction
cases = {}
# A fresh module sends its range block and its active bits.
cases["adc_first_send"] = [block15(fresh, fresh), (8, [0])]
# "DC", "Differential", "1V" on channel 0, then the ICP test.
cases["adc_icp_test_capable"] = [block15(analog("Single Ended", "ICP", "30V", True), fresh)]
cases["adc_icp_test_not_capable"] = []
cases["adc_dc_differential_100mv"] = [block15(analog("Differential", "DC", "100mV"), fresh)]
cases["adc_second_active"] = [(8, [2])]
cases["adc_both_active"] = [(8, [3])]
cases["ads127_he_2v_refused"] = []
# Reverted to the defaults ("Single Ended", "AC", "10V"), sent, invalidated and sent again.
reverted = analog("Single Ended", "AC", "10V")
cases["adc_reverted_and_invalidated"] = [block15(reverted, reverted), (8, [0])] * 2
# Termination on, sent twice; the S/PDIF module's first send comes first.
cases["spdif_termination"] = [(208, [0]), (8, [0]), (208, [1]), (208, [1])]
cases["sporx_first_send"] = [(211, [1]), (208, [0]), (8, [0])]
# The clock: register 10 of every module (seen at a module address).
cases["clock_slave_48_master_96"] = [(10, [96])]
cases["clock_master_off_own_48"] = [(10, [48])]
cases["clock_twice_then_invalidated"] = [(10, [48]), (10, [48])]
# QRT24 at 48 kHz without dead time: a first send, then divider 7 (becomes 6) rising on channel 0,
# then falling.
first_speed = [(8, [0]), (15, [0x40, 0x40])] + [word(193 + 2 * n, control(1, True)) for n in range(4)]
cases["qrt24_first_send"] = first_speed
cases["qrt24_divider_rising"] = [word(193, control(6, True))]
cases["qrt24_divider_falling"] = [word(193, control(6, False))]
cases["qrt24_led_a_eighth_channel_2"] = [(15, [led(2, "1/8"), 0x40])]
cases["qrt24_led_a_off"] = [(15, [0x40, 0x40])]
# QRT25 with dead time: 10 us on the positive edge of channel 1 at 48 kHz and at 50 kHz.
for khz in (48, 50):
    cases["qrt25_dead_time_%d" % khz] = [word(208 + 2 * 1, dead(10, khz))]
# QRT26 in linear mode with "Active high" at 25 kHz: LED bytes, then the mode byte.
mode_byte = 1 | 4 | 0x18
cases["qrt26_linear_25"] = [(201, [0x40 & ~0x30]), (202, [(0x40 & ~0x30) | 0x10]), (206, [mode_byte])]

for name, writes in cases.items():
    text = " ".join("%d:%s" % (reg, ",".join(str(b) for b in values)) for reg, values in writes)
    print((name + " " + text).rstrip())
