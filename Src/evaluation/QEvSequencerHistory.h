#pragma once
// The history files and moving-average machines of an evaluation sequencer, reached through one
// interface. A sequencer asks the factory installed here for its history object when it is
// created; without a factory it keeps no history files, runs no moving-average machines and
// answers "Project" back-ups and restores with failure.

#include "evaluation/QEvalHelpers.h"

#include <functional>
#include <memory>
#include "evaluation/VerdanExport.h"

class CQEvSequencer;

class VERDAN_EXPORT CQEvSequencerHistory {
public:
    using Factory = std::function<std::unique_ptr<CQEvSequencerHistory>(CQEvSequencer& sequencer)>;

    virtual ~CQEvSequencerHistory();

    // The machine list: read with the sequencer's settings, written with them.
    virtual void ReadParams() = 0;
    virtual void WriteParams() = 0;
    // Creates and registers the learn store of every machine.
    virtual void CreateMachines(bool learnSpectrograms) = 0;
    // Every machine's learn store learns, whatever the errors of the step.
    virtual void Learn(int mode, QEval::sequencer_events_t event) = 0;
    // Both files of the sequencer's stored type and platform.
    virtual bool SaveHistory() = 0;
    virtual bool LoadHistory() = 0;
    // The "Project" dispatcher command: 0 when every step succeeded, else 1.
    virtual long OnProject(unsigned long flags, void const* data, wchar_t const* text) = 0;

    // The factory replaces the one installed before; an empty one removes it.
    static void SetFactory(Factory factory);
    // Null without a factory.
    static std::unique_ptr<CQEvSequencerHistory> Make(CQEvSequencer& sequencer);
};
