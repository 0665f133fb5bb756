#!/usr/bin/env python3
"""Writes the seed corpus of FenlinkTransfersFuzz into corpus/transfers (run from this folder).

An input is the queue length less one (low three bits of byte 0), the block length less 512
(bytes 1 and 2, little-endian), then records: kind, length (two bytes), seed of the byte pattern;
kind 0 streams a transfer, 1 fails one, 2 stalls one, 3 reads directly into a buffer whose size
follows in two more bytes (kind 7: the read fails, 11: it stalls).
"""
import os
import struct


def config(queue, block):
    return bytes([queue - 1]) + struct.pack("<H", block - 512)


def stream(length, seed=1):
    return struct.pack("<BHB", 0, length, seed)


def failed():
    return struct.pack("<BHB", 1, 0, 0)


def stalled():
    return struct.pack("<BHB", 2, 0, 0)


def read(length, buffer, seed=9, kind=3):
    return struct.pack("<BHBH", kind, length, seed, buffer)


corpus = {
    # The built-in stream endpoint: four full transfers make one block of 16384 bytes.
    "built-in": config(8, 16384) + b"".join(stream(4096, i) for i in range(8)),
    "built-in-short": config(8, 16384) + stream(4096, 1) + stream(4096, 2) + stream(100, 3) + stream(4096, 4),
    "whole-4096": config(4, 4096) + stream(4096, 1) + stream(10, 2) + failed() + stream(0),
    "whole-512": config(1, 512) + stream(512, 5) + stream(513, 6) + stalled() + stream(1, 7),
    # A short transfer after a block delivered from it loses its remaining bytes.
    "block-6000": config(4, 6000) + stream(4096, 1) + stream(3000, 2) + stream(4096, 3) + stream(4096, 4),
    "block-1000": config(2, 1000) + b"".join(stream(512, i) for i in range(5)) + stream(100, 9),
    "failure-mid-burst": config(8, 16384) + stream(4096, 1) + failed() + stream(4096, 2) + stalled(),
    "oversized": config(3, 8192) + stream(8192, 1) + stream(6000, 2) + stream(4095, 3),
    "largest-block": config(8, 512 + 65535) + b"".join(stream(4096, i) for i in range(17)) + stream(1, 0),
    "direct": config(1, 4096) + read(5, 16) + read(16, 5) + read(4096, 4096) + read(5000, 6000) + read(0, 0),
    "direct-failures": config(1, 4096) + read(10, 10, kind=7) + read(10, 10, kind=11) + read(3, 3),
    "mixed": config(5, 16384) + stream(4096, 1) + read(8, 8) + stream(4096, 2) + read(100, 50) + stream(7, 3),
}

folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "transfers")
os.makedirs(folder, exist_ok=True)
for name, content in corpus.items():
    with open(os.path.join(folder, name), "wb") as out:
        out.write(content)
