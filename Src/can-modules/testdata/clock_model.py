#!/usr/bin/env python3
"""Model of where a lone CAN frame lands after the clock tie.

Arguments: usb raw at the tie (1 ms frames), frame raw of the next block, CAN clock raw at the
tie, CAN ticks from the tie to the frame's stamp, on-bus time of the source's channel and of the
clock channel (host ms x 8), bus delay (ticks), lanes, samples per tick, and optionally the sync
word of the next block. Prints the byte of the frame's record in the next block.

At the tie the box clocks count 8 ticks per USB frame; the frame clock and the CAN clock are set
to the USB time, the CAN clock less the bus delay. A frame stamped on its channel's clock has the
host time stamp + on-bus time, which the clock channel's bus-on ties to its clock. With a sync
word the box system's frame clock reads the USB frame and adds the microframes since the box
stamped the block: m = usb frame x 8 modulo 2^14, plus 2^14 when below the word, less the word.
"""
import sys

usb, frame2, can_raw, advance, on_src, on_clk, delay, lanes, spt = sys.argv[1:10]
word = int(sys.argv[10]) if len(sys.argv) > 10 else None
usb, frame2, can_raw, advance, on_src, on_clk, delay, lanes = map(int, (usb, frame2, can_raw, advance, on_src,
                                                                         on_clk, delay, lanes))
spt = float(spt)
tie = usb * 8
can_at_zero = tie - delay - can_raw  # CAN time of raw 0
stamp = can_raw + advance
box = (stamp + on_src) - on_clk + can_at_zero
block = tie + (frame2 - usb) * 8
if word is not None:
    m = (frame2 * 8) & 0x3FFF
    if m < word:
        m += 0x4000
    block += m - word
d = box - block
w = 4 * lanes * spt
size = 8 + 4  # three data bytes, padded
limit = int((d + 1) * w) // 4 * 4
print(limit - size)
