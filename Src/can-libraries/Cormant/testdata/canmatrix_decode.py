"""Decodes frames by a DBC with canmatrix: reads lines "identifier extended hexdata" from the file
named second and prints "frame-index signal value" for every signal canmatrix delivers (the
switch of a multiplexed message left out)."""
import sys
import warnings

warnings.simplefilter("ignore")
import canmatrix
import canmatrix.formats

db = next(iter(canmatrix.formats.loadp(sys.argv[1]).values()))
with open(sys.argv[2]) as frames:
    for index, line in enumerate(frames):
        ident, extended, data = line.split()
        frame = db.frame_by_id(canmatrix.ArbitrationId(int(ident), extended=extended == "1"))
        if frame is None:
            continue
        for name, decoded in frame.decode(bytearray.fromhex(data)).items():
            if frame.is_multiplexed and decoded.signal.mux_val is None:
                continue
            print(index, name, repr(float(decoded.phys_value)))
