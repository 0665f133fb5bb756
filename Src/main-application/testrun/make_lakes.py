#!/usr/bin/python3
"""Writes the lakes of the test-run project: the two gearbox types and the bench's general lake.
    make_lakes.py PROJECT_FOLDER [--acquired | --plc]
One template; the types differ only in their name and in the upper limit of the order-4 level
(instrument 1001, parameter 150: the largest line of the order spectrum between orders 3.75 and
4.25). GBX-PASS allows 0.6, above the fixture's amplitude 0.5; GBX-FAIL allows 0.4, below it.
The same limit is the hat of the spectrum's limit curve (instrument 2500, parameter 170), whose
other lines are bounded by polygon 8 (0.2). "$General" is the lake of the bench before any object.
With --acquired the microphone is an acquired signal (sensor type 1), which an acquisition box's
channel can carry (the box run, box/), and the error codes of the box system ("VyrMissingError"
of box/TestRun.sea: a missing box, a FIFO overflow, a data flow missing) and the code of a PLC
gone mid-test have their own records, whose external codes 11 to 14 the PLC reads, and the
external-error table has its default entry; otherwise its sensor type is 0, as the replay needs
none. With --plc (the lakes of the PLC's base file, plc/) the code of a PLC gone mid-test and the
external-error table are there too.
"""
import os
import sys

TYPES = {"GBX-PASS": (1, 0.6, "order-4 limit above the fixture's amplitude"),
         "GBX-FAIL": (2, 0.4, "order-4 limit below the fixture's amplitude"),
         "$General": (3, 0.6, "the general parameters of the bench, loaded when the replay starts")}

TEMPLATE = """\ufeff<DbDesign.CacheVersion>: 215
<DbDesign.CacheMinorVersion>: 1
CandidateDbVersion: 12
	; {comment}
<QType><FBaseName>: GBX
<QType><FAliasName>: {name}
<TMode>: {{
	3 "Run up"
	1 Idle
}}	; <TMode>
<TChannel>: {{
	1 Housing
}}	; <TChannel>
<TLocation>: {{
	1 "Rotor A"
}}	; <TLocation>
<TInstrument>: {{
	1001 "Order level"
	2500 "Order spectrum"
}}	; <TInstrument>
<TInstrumentParam>: {{
	150 1001 "Order 4" 2 0 0
	170 2500 Lines 2 0 0
}}	; <TInstrumentParam>
<TPhysMode>: {{
	1 "Gear 1"
}}	; <TPhysMode>
<TResamplingGroup>: {{
	1 Orders
}}	; <TResamplingGroup>
<TProcessingUnit>: {{
	1 "Order set"
}}	; <TProcessingUnit>
<TSensorGroup>: {{
	1 Microphones
}}	; <TSensorGroup>
<TApplicationSignal>: {{
	1 Microphone
	20 Speed
}}	; <TApplicationSignal>
<TSignalUnit>: {{
	1 rpm
}}	; <TSignalUnit>
<TAliasType>: {{
	{alias} {name}
}}	; <TAliasType>
<TAliasBench>: {{
	1 "EOL 1"
}}	; <TAliasBench>
<TModeProperty>: {{
	1 1 1 -1 0
	3 1 1 -1 1
}}	; <TModeProperty>
<TRotorSpeed>: {{
	1 1 1
}}	; <TRotorSpeed>
<TSpeedSource>: {{
	1 20
}}	; <TSpeedSource>
<TRotorSpeedSource>: {{
	1 1 1
}}	; <TRotorSpeedSource>
<TSensorGroupList>: {{
	1 0 1
}}	; <TSensorGroupList>
	; the order job: rotor A, channel 1, 1024 samples over 8 revolutions, advance 2 revolutions
<TResampling>: {{
	1 1 1 1 1 1024 1 8 2 50 1
}}	; <TResampling>
<TResamplingM>: {{
}}	; <TResamplingM>
	; the microphone a sensor in pascal without decibel reference, the speed a speed signal
<TAppSignalProperty>: {{
	1 {sensor} Pa 0 13 0
	20 2 rpm 1 0 0
}}	; <TAppSignalProperty>
	; what the test step measures: the order spectrum and its order-4 level (error code 12, archived)
<TIpParamAndStore>: {{
	3 1001 1 1 150 1 12 0 0 1 0
	3 2500 1 1 170 1 12 0 0 1 0
}}	; <TIpParamAndStore>
<TIpCalcParameter>: {{
	150 2 2
	150 3 O3.75;O4.25
	150 4 -1
}}	; <TIpCalcParameter>
<TLimSValue>: {{
	3 1001 1 1 150 1 1 0 {limit}
}}	; <TLimSValue>
<TLimCValue>: {{
	3 2500 1 1 170 1 1 -1 8 0 -1
}}	; <TLimCValue>
<TIpPolygon>: {{
	8 2500 "Upper limit"
}}	; <TIpPolygon>
<TIpPolygonValue>: {{
	8 0 0.2
}}	; <TIpPolygonValue>
<TLearnProcedures>: {{
	1 1000000 3 0.9 Fixed
}}	; <TLearnProcedures>
<TIpLearnParams>: {{
	3 1001 1 1 150 1 1 1700000000 0 1700000000
	3 2500 1 1 170 1 1 1700000000 0 1700000000
}}	; <TIpLearnParams>
<TErrorCode>: {{
	12 1012 "Order 4 too high" 5 2 3
	1 1 "System error" 9 3 1{box_codes}
}}	; <TErrorCode>{external}
<TErrorGroup>: {{
	0 1 1 OK None
	2 0 3 n.OK "Limit violated"
}}	; <TErrorGroup>
"""


# The box system's codes (internal, external, text), apart from the evaluation's, and the code the
# process image enters when the PLC is gone ("Image_LinkLostError" of the PLC's base files).
BOX_CODES = [(21, 11, "Box missing"), (22, 12, "Box FIFO overflow"), (23, 13, "Box data flow")]
PLC_CODES = [(24, 14, "PLC connection lost")]
# External errors: only the default entry, which files error n as code n under the report step
# "Run up" (3).
EXTERNAL = """
<TExternalError>: {
	0 -1 3 0 0 0 0 0
}	; <TExternalError>"""


def lake(name, sensor=0, plc=False):
    """The lake of a type; `sensor` 1 for the acquired variant (with the box's codes), `plc` for
    the PLC's (with the code of a PLC gone); both have the PLC's code and the external errors."""
    alias, limit, comment = TYPES[name]
    codes = (BOX_CODES if sensor else []) + (PLC_CODES if sensor or plc else [])
    box_codes = "".join('\n\t%d %d "%s" 9 3 1' % code for code in codes)
    return TEMPLATE.format(name=name, alias=alias, limit=limit, comment=comment, sensor=sensor, box_codes=box_codes,
                           external=EXTERNAL if codes else "")


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and argv[2] not in ("--acquired", "--plc")):
        print(__doc__)
        return 2
    variant = argv[2] if len(argv) == 3 else None
    for name in TYPES:
        with open(os.path.join(argv[1], name + ".lake"), "w", encoding="utf-8", newline="\n") as out:
            out.write(lake(name, 1 if variant == "--acquired" else 0, variant == "--plc"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
