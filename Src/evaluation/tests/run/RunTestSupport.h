#pragma once
// The scripted test runs: a module tree whose scripted train source runs on a worker thread head
// and whose measuring station and evaluation sequencer run on the main thread, the test-run
// states published as synchronisation keys, and the result wagons the source sends.

#include "VerdanTestSupport.h"

#include "evaluation/MainStation.h"
#include "evaluation/QEvSequencer.h"

#include "module-framework/ModuleTreeManager.h"
#include "module-framework/RailwayStation.h"

#include "Sibrant/ScalarResult.h"
#include "Sibrant/Signalieee32.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "Runcible/ThreadSynch.h"
#include "Runcible/Train.h"

#include <array>
#include <filesystem>
#include <mutex>
#include <vector>

namespace runtest {

// Hands every train it receives (on the worker thread) to all its output wires.
class CRunRelay : public CRailwayStation {
    DECLARE_DYNCREATE(CRunRelay)
public:
    CRunRelay();
};

// Sends the trains it is given on all its output wires, on the calling thread.
class CRunFeeder : public CRailwayStation {
    DECLARE_DYNCREATE(CRunFeeder)
public:
    CRunFeeder() : CRailwayStation(true) {}
    void Send(CTrain const& train);
};

// Records the ten ints of every packet on its input "In".
class CRunPackets : public CSpecialModeClient {
    DECLARE_DYNCREATE(CRunPackets)
public:
    long OnSpecialPostCreate() override;
    long OnPacket(unsigned long number, void const* data, wchar_t const* text, void const* extra);
    std::vector<std::array<int, 10>> packets;
};

// Stands for the learn-file dialog by its class name and records the commands it gets. With a
// folder it keeps the default learn store's tables there per base type, as the dialog keeps its
// learn files: read after an insert (1), written at the end of a test (2).
class CRunLearnFileDlg : public CModule {
    DECLARE_DYNCREATE(CRunLearnFileDlg)
public:
    void Create(CString const& name, CModule* parent) override;
    void OnUserIfCommand(int command) override;
    std::vector<int> commands;
    std::filesystem::path folder;
};

// A result of the key: a final scalar when trigger is -1, else a track value at the position.
CMeasuringResultScalar MakeScalar(QClavis const& key, float value, int trigger = -1, int64_t position = 0);
// A spectrum of the values at 0.5 Hz per line; a track curve when trigger is not -1.
CSignalieee32 MakeSpectrum(QClavis const& key, std::vector<float> const& values, int trigger = -1,
                           int64_t position = 0);

}  // namespace runtest
