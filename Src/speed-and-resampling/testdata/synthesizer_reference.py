#!/usr/bin/python3
"""Checks a written "Synthesizer.xml" with ElementTree and computes where its pulses land.

usage: synthesizer_reference.py IN OUT FILE BLOCKS N DT SIGNAL
IN is unused. FILE is read with xml.etree.ElementTree. For the chain of SIGNAL, every "Pulse"
step covers the samples k (counted over BLOCKS blocks of N samples spaced DT) with
round(Position / DT) <= k < round((Position + Width) / DT), to the end for a negative width;
OUT gets per sample (float32) the amplitude of the last pulse covering it, else 0. The script
fails when the file does not have the expected layout.
"""
import sys
import xml.etree.ElementTree as ET

import numpy as np

path, blocks, n, dt, signal = sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), float(sys.argv[6]), sys.argv[7]
root = ET.parse(path).getroot()
assert root.tag == 'Synthesizer', root.tag
assert root.find('Active') is not None
out = np.zeros(blocks * n, dtype=np.float32)
k = np.arange(blocks * n)
for chain in root.find('Signals').findall('Chain'):
    assert chain.get('Active') in ('0', '1')
    if chain.get('SignalId') != signal:
        continue
    for step in chain.findall('Step'):
        name = step.find('Name').text
        assert name in ('Pulse', 'Steady'), name
        if name != 'Pulse':
            continue
        position = float(step.find('Position').text)
        width = float(step.find('Width').text)
        amplitude = float(step.find('Amplitude').text)
        first = np.floor(position / dt + 0.5)
        last = np.inf if width < 0 else np.floor((position + width) / dt + 0.5)
        out[(k >= first) & (k < last)] = amplitude
out.tofile(sys.argv[2])
