#!/usr/bin/env python3
"""An independent model of the PLC's view of the parallel control: the status object, the
command module's edge detector with response bits and lock, candidate, measurement, mode,
result, error-code and external-error control, and a multiplexed integer transfer. It runs a scenario of
cycles and writes what the PLC must see per cycle (flow-control calls and output bytes) into
main_road.cycles, which the C++ test replays.

Two rules of the program that the model follows: a measurement is stopped on release only when
this object started it (the first evaluated cycle sends no stop); accepted inserts and mode
commands wait side by side until their completion (a remove keeps a pending insert)."""

import sys

OUT_BYTES = 9

# (name, command place (byte, bit), level, reset flag, response place, finish value)
COMMANDS = [
    ("Insert", (1, 0), 1, 1, (-2, 0), 1),
    ("Remove", (1, 1), 1, 0, (-2, 1), 1),
    ("Measure", (1, 2), 1, 1, (-2, 2), 1),
    ("Mode", (1, 3), 1, 1, (-2, 3), 1),
    ("Result", (1, 4), 1, 1, (-2, 4), 1),
    ("ExtErr", (1, 5), 1, 1, (-2, 5), 1),
    ("Mux", (1, 6), 1, 1, (-2, 6), 1),
    ("MuxReset", (1, 7), 1, 0, (-8, 0), -1),
    ("Codes", (16, 0), 1, 1, (-8, 1), 1),
]

CONFIG = [
    "Image_Identifier: {",
    "\t2 -8 TypeArea",
    "\t10 -4 ModeArea",
    "} \t;-- Image_Identifier",
    "Status_Life: Out_1#7",
    "Status_Online: Out_1#6",
    "Status_Busy: Out_1#5",
    "Status_Inserted: Out_1#4",
    "Status_Measuring: Out_1#3",
    "Status_OfflineLock: 1",
    "Cmd_Commands: {",
] + ["\t%s In_%d#%d %d %d %sAck Out_%d#%d %d" % (n, p[0], p[1], lv, r, n, -rp[0], rp[1], f)
     for n, p, lv, r, rp, f in COMMANDS] + [
    "} \t;-- Cmd_Commands",
    "Cand_Parameter: {", "\tTYPE Type", "\tINSERTRES InsRes", "} \t;-- Cand_Parameter",
    "Type_Params: TypeArea",
    "InsRes_Params: {", "\tOut_3#0", "} \t;-- InsRes_Params",
    "Process.Mode_Object: ModeName",
    "Process.Mode_Response: ModeRes",
    "ModeName_Params: ModeArea",
    "ModeRes_Params: {", "\tOut_4", "} \t;-- ModeRes_Params",
    "Process.Result_Response: ResultRes",
    "ResultRes_Params: {", "\tOut_5", "} \t;-- ResultRes_Params",
    "Process.ExtErr_ErrObject: ErrNum",
    "Process.ExtErr_ErrOffset: 1000",
    "ErrNum_Params: {", "\tIn_14", "} \t;-- ErrNum_Params",
    "Process.Mux_StrobeParams: Out_2#7 1",
    "Process.Mux_TransferParams: 2 0",
    "Process.Mux_CmdReset: MuxReset",
    "Process.Mux_Params: {", "\tMuxD0", "\tMuxD1", "} \t;-- Process.Mux_Params",
    "Process.Mux_Multiplyer: 16 256",
    "MuxD0_Params: {", "\tOut_6", "} \t;-- MuxD0_Params",
    "MuxD1_Params: {", "\tOut_7", "} \t;-- MuxD1_Params",
    "Process.Codes_Params: 3",
    "Process.Codes_Ob_Params: {", "\tOut_9", "} \t;-- Process.Codes_Ob_Params",
]

MODULES = ["CParIoStatus Status Status 0", "CCmdModule Cmd Cmd 0", "CCandidateControl Cand Cand 0",
           "CDataString Type Type 0", "CDataInteger InsRes InsRes 0", "CMeasurementControl Process.Measure M 0",
           "CModeControl Process.Mode Mode 0", "CDataString ModeName ModeName 0", "CDataInteger ModeRes ModeRes 0",
           "CResultControl Process.Result Result 0", "CDataInteger ResultRes ResultRes 0",
           "CExtErrorControl Process.ExtErr ExtErr 0", "CDataInteger ErrNum ErrNum 0",
           "CMuxDataInteger Process.Mux Mux 0", "CDataInteger MuxD0 MuxD0 0", "CDataInteger MuxD1 MuxD1 0",
           "CExtCodeControl Process.Codes Codes 0", "CDataInteger Process.Codes_Ob Code 0"]


class Plc:
    def __init__(self):
        self.inp = [0] * 17
        self.out = [0] * (OUT_BYTES + 1)
        self.answers = {}
        self.calls = []
        self.busy = 0
        self.life_state = 0
        self.last_toggle = 0
        self.inserted = 0
        self.measuring = 0
        self.last_online = 0
        self.locked = True          # "PostConfigure" with the offline lock
        self.first = True
        self.last = {c[0]: 0 for c in COMMANDS}
        self.pending_insert = []
        self.pending_mode = []
        self.started = False
        self.mux_value = 0
        self.mux_done = 0
        self.mux_finished = False
        self.shop = []
        self.codes = []
        self.code_position = -1

    def set_out(self, byte, bit, v):
        if v:
            self.out[byte] |= 1 << bit
        else:
            self.out[byte] &= ~(1 << bit)

    def fc(self, code, text, busy=False):
        if busy:
            self.set_out(1, 5, 1)
        self.calls.append("%d:%s%s" % (code, text, "*" if busy else ""))
        if busy:
            self.set_out(1, 5, 0)
        return self.answers.get(code, 0)

    def text(self, start, n):
        raw = bytes(self.inp[start:start + n])
        return raw.split(b"\0")[0].decode("cp1252")

    # ---- control objects by command name; result 0/1/2 ----
    def run(self, name, phase):
        r = 0
        if name == "Insert":
            if phase == 2:
                self.set_out(3, 0, 1); r = 1
            elif phase == 1:
                self.set_out(3, 0, 0); r = 1
            elif self.fc(1, self.text(2, 8), True) == 0:
                self.set_out(3, 0, 0); r = 1
            else:
                if name not in self.pending_insert:
                    self.pending_insert.append(name)
                r = 2
        elif name == "Remove":
            r = 1
            if phase == 0:
                self.fc(2, "<null>", True)
                self.set_out(3, 0, 0)
        elif name == "Measure":
            if phase == 0:
                self.fc(4, "<null>"); self.started = True; r = 1
            elif phase == 1:
                if self.started:
                    self.fc(5, "Report")
                self.started = False; r = 2
            else:
                r = 1
        elif name == "Mode":
            if phase in (1, 2):
                self.out[4] = 1 if phase == 2 else 0; r = 1
            else:
                a = self.fc(3, self.text(10, 4))
                if a == 1:
                    if name not in self.pending_mode:
                        self.pending_mode.append(name)
                    r = 2
                else:
                    self.out[4] = a & 0xFF; r = 1
        elif name == "Result":
            if phase == 1:
                self.out[5] = 0
            else:
                a = self.fc(15, "")
                a = 1 if a == 12 else a
                self.out[5] = (a + 1) & 0xFF
            r = 1
        elif name == "ExtErr":
            if phase != 1 and self.inp[14] != 0:
                self.fc(25, str(self.inp[14] + 1000))
            r = 1
        elif name == "Mux":
            if phase != 1:
                if self.mux_done < 2:
                    q = self.mux_value // (256 ** self.mux_done)
                    self.out[6] = q % 16
                    self.out[7] = (q // 16) % 16
                    self.mux_done += 1
                    self.set_out(2, 7, 1)
                    if self.mux_done == 2:
                        self.mux_finished = True
            else:
                self.set_out(2, 7, 0)
            r = 1
        elif name == "Codes":
            # N = 3 codes per series; a 0 beyond the list ends a series early.
            if phase == 1:
                self.out[9] = 0
            else:
                if self.code_position == -1:
                    self.codes = list(self.shop)
                self.code_position += 1
                code = self.codes[self.code_position] if self.code_position < len(self.codes) else 0
                self.out[9] = code & 0xFF
                if self.code_position >= 3 - 1 or code == 0:
                    self.code_position = -1
            r = 1
        elif name == "MuxReset":
            self.mux_done = 0
            self.mux_finished = False
            self.set_out(2, 7, 0)
            r = 1
        cmd = [c for c in COMMANDS if c[0] == name][0]
        rp, finish = cmd[4], cmd[5]
        if finish >= 0:
            rb = rp if rp else (0, 0)
            if rb[0] != 0:
                if phase == 1:
                    self.set_out(-rb[0], rb[1], 1 if finish == 0 else 0)
                elif r < 2:
                    self.set_out(-rb[0], rb[1], finish)
        return r

    def broadcast(self, command, text):
        if command == "InsertCandidate":
            self.inserted = 1
        elif command == "RemoveCandidate":
            self.inserted = 0
        elif command == "StartAcousticMeasurement":
            self.measuring = 1
        elif command == "StopAcousticMeasurement":
            self.measuring = 0
        elif command == "InsertCandidateCompleted":
            pend, self.pending_insert = self.pending_insert, []
            for name in pend:
                self.run(name, 2)
        elif command == "SetNormalMode":
            pend, self.pending_mode = self.pending_mode, []
            for name in pend:
                self.run(name, 2)

    def cycle(self, now):
        # Refresh: status online and lock
        online = self.fc_status()
        if online != self.last_online:
            self.last_online = online
            self.locked = online == 0
            if self.locked:
                self.last = {k: 0 for k in self.last}
        self.set_out(1, 6, online)
        # ThreadCall in module order: status, then the command module
        if (now - self.last_toggle) & 0xFFFFFFFF > 500:
            self.life_state ^= 1
            self.set_out(1, 7, self.life_state)
            self.last_toggle = now
        self.set_out(1, 4, self.inserted)
        self.set_out(1, 3, self.measuring)
        if not self.locked:
            for name, (byte, bit), level, reset, _, _ in COMMANDS:
                v = (self.inp[byte] >> bit) & 1
                changed = v != self.last[name]
                fire = changed and v == level
                rst = changed and v != level and reset != 0
                if self.first and reset != 0:
                    rst = True
                if fire:
                    self.run(name, 0)
                elif rst:
                    self.run(name, 1)
                self.last[name] = v
            self.first = False

    def fc_status(self):
        return self.answers.get(6, 0)


def scenario():
    """Steps per cycle: (time, actions) with actions applied before the cycle."""
    type_bytes = list(b"GBX-200\0")
    steps = [
        (0, []),
        (100, [("area", 2, type_bytes), ("bit", 1, 0, 1), ("answer", 1, 1)]),
        (200, [("answer", 6, 1)]),
        (300, [("broadcast", "InsertCandidateCompleted", ""), ("broadcast", "InsertCandidate", "")]),
        (400, [("bit", 1, 0, 0)]),
        (500, [("bit", 1, 2, 1), ("broadcast", "StartAcousticMeasurement", "")]),
        (600, [("bit", 1, 2, 0), ("broadcast", "StopAcousticMeasurement", "")]),
        (700, [("area", 10, list(b"M10\0")), ("answer", 3, 1), ("bit", 1, 3, 1)]),
        (800, [("broadcast", "SetNormalMode", "M10")]),
        (900, [("broadcast", "SetNormalMode", "M10"), ("bit", 1, 3, 0)]),
        (1000, [("answer", 15, 1), ("bit", 1, 4, 1)]),
        (1100, [("bit", 1, 4, 0)]),
        (1200, [("byte", 14, 12), ("bit", 1, 5, 1)]),
        (1300, [("bit", 1, 5, 0)]),
        (1400, [("muxvalue", 0x1234), ("bit", 1, 7, 1)]),
        (1500, [("bit", 1, 7, 0), ("bit", 1, 6, 1)]),
        (1600, [("bit", 1, 6, 0)]),
        (1700, [("bit", 1, 6, 1)]),
        (1800, [("bit", 1, 6, 0)]),
        (1900, [("bit", 1, 6, 1)]),
        (2000, [("bit", 1, 6, 0), ("answer", 3, 2), ("bit", 1, 3, 1)]),
        (2100, [("bit", 1, 3, 0), ("bit", 1, 1, 1), ("broadcast", "RemoveCandidate", "")]),
        (2200, [("answer", 6, 0)]),
        (2300, [("bit", 1, 1, 0), ("bit", 1, 0, 1)]),
        (2400, [("answer", 6, 2)]),
        (2500, [("bit", 1, 0, 0), ("shop", [62, 61]), ("bit", 16, 0, 1)]),
        (2600, [("bit", 16, 0, 0)]),
        (2700, [("bit", 16, 0, 1)]),
        (2800, [("bit", 16, 0, 0)]),
        (2900, [("bit", 16, 0, 1)]),
        (3000, [("bit", 16, 0, 0)]),
        (3100, [("bit", 16, 0, 1)]),
    ]
    return steps


def main(path):
    plc = Plc()
    lines = ["# Written by plc_model.py; the C++ test replays the steps and compares."]
    lines += ["module " + m for m in MODULES]
    lines += ["config " + c for c in CONFIG]
    for number, (now, actions) in enumerate(scenario()):
        lines.append("cycle %d %d" % (number, now))
        for action in actions:
            kind = action[0]
            if kind == "area":
                start, data = action[1], action[2]
                for k, b in enumerate(data):
                    plc.inp[start + k] = b
                lines.append("area %d %s" % (start, bytes(data).hex()))
            elif kind == "bit":
                byte, bit, v = action[1:]
                if v:
                    plc.inp[byte] |= 1 << bit
                else:
                    plc.inp[byte] &= ~(1 << bit)
                lines.append("bit %d %d %d" % (byte, bit, v))
            elif kind == "byte":
                plc.inp[action[1]] = action[2]
                lines.append("byte %d %d" % (action[1], action[2]))
            elif kind == "answer":
                plc.answers[action[1]] = action[2]
                lines.append("answer %d %d" % (action[1], action[2]))
            elif kind == "broadcast":
                plc.broadcast(action[1], action[2])
                lines.append("broadcast %s %s" % (action[1], action[2] or "-"))
            elif kind == "shop":
                plc.shop = action[1]
                lines.append("shop " + " ".join(map(str, action[1])))
            elif kind == "muxvalue":
                if plc.mux_done == 0 or plc.mux_finished:
                    plc.mux_value = action[1]
                lines.append("muxvalue %d" % action[1])
        plc.cycle(now)
        lines.append("calls " + " ".join(plc.calls))
        plc.calls = []
        lines.append("out " + " ".join("%02x" % plc.out[b] for b in range(1, OUT_BYTES + 1)))
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "main_road.cycles")
