#pragma once
// The sequencer's history stores as the lines of testdata/history_files.py prints them, and that
// reader run over a history file.

#include "LearnTestSupport.h"

#include "evaluation/QEvSequencerHistory.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace historytest {

inline std::string HexBits(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", verdantest::Bits(v));
    return text;
}

template <class Key>
std::string KeyText(Key const& key, int parts) {
    std::string text;
    for (int i = 0; i < parts; ++i)
        text += (i ? " " : "") + std::to_string(key.part[i]);
    return text;
}

// The value store's history as a ".dhf" file holds it.
inline std::string ValueHistoryText(CQEvValueStore const& values) {
    std::ostringstream out;
    out << "version 1\ncounter " << values.HistoryCounter() << "\n";
    for (auto const& [key, v] : values.SingleValueMapSectionHistory())
        out << "row " << KeyText(key, 7) << " " << HexBits(v.Value) << " " << HexBits(v.Position) << " " << v.LimitState
            << " " << v.Extra << " " << HexBits(v.Limit) << " " << HexBits(v.Reference) << "\n";
    return out.str();
}

// The machines' learned tables as a ".ma" file holds them.
inline std::string MachinesText(CQEvSequencerHistory const& history) {
    std::ostringstream out;
    out << "version 1\n";
    int n = 0;
    for (auto const& machine : history.Machines()) {
        CQEvLearnStore const& store = *machine.store;
        out << "machine " << n << " sections 3\n";
        for (auto const& [key, v] : store.LearnedSingleValue())
            out << "sv " << n << " " << KeyText(key, 6) << " " << v.Remaining << " " << v.LearnCount << " "
                << v.Learning << " " << v.StartTime << " " << v.UpdateTime << " " << HexBits(v.Mean) << " "
                << HexBits(v.MeanSquares) << "\n";
        out << "table " << n << " 2001 rows " << store.LearnedScalarTrack().Records() << "\n";
        out << "table " << n << " 2002 rows " << store.LearnedSigCurveMap().size() << "\n";
        ++n;
    }
    return out.str();
}

// What testdata/history_files.py reads from a file of the kind ("dhf" or "ma").
inline std::string PythonDump(const char* kind, std::filesystem::path const& file) {
    auto [status, out] = learntest::RunPython("history_files.py", {kind, file.string()});
    EXPECT_EQ(status, 0) << out;
    return out;
}

}  // namespace historytest
