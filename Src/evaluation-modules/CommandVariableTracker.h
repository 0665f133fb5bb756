#pragma once
// CCommandVariableTracker turns command and control variables (speed pulse lists and control-value
// lists) into scalar results, per test step from the parameter table: trackers (instrument 21000)
// take a variable's value at every trigger that is left and send it at once on "Output";
// final outputs (instrument 20000) form the minimum, the maximum or the time-weighted mean over
// the time in which the measuring state matches their expiry, sent on "FinalOutput" when that
// time ends.
//
// Threads: everything on the worker thread that feeds the input; no packets.

#include "processing-modules/BuildSetPoints.h"
#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/DzPulsListe.h"
#include "Sibrant/FueGroeHop.h"
#include "Sibrant/ScalarResult.h"
#include "Sibrant/Signal.h"
#include "Sibrant/TriggerInfo.h"

#include "Dunmere/DataSource.h"

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include "evaluation-modules/OstrelExport.h"

class OSTREL_EXPORT CCommandVariableTracker : public CProcModuleBase {
    DECLARE_DYNCREATE(CCommandVariableTracker)
public:
    static constexpr unsigned kLists = 16;
    static constexpr int kTracker = 21000;
    static constexpr int kFinal = 20000;

    struct Tracker {
        CClavis key;
        CMeasuringUnit unit;
        SignalBase::measuring_expire_t expire = SignalBase::measuring_expire_t(2);
        uint64_t context = 4;
        bool active = false;
        std::vector<CMeasuringResultScalar> results;
    };
    struct Final {
        CMeasuringResultScalar result;
        bool active = false;
        unsigned weights = 0;
        int kind = 0;
    };

    CCommandVariableTracker();

    void Create(CString const& name, CModule* parent) override;

    // Worker thread (or while no train runs).
    std::multimap<std::pair<int, int>, Tracker> const& Trackers() const { return m_trackers; }
    std::multimap<int, Final> const& Finals() const { return m_finals; }

protected:
    void ReadTables(int mode) override;
    void OnTrainData(CTrain const& train) override;

private:
    // The instrument parameter's record, or null with the message.
    QVInstrumentParam const* Parameter(QClavis const& key);
    static bool Matches(SignalBase::measuring_expire_t expire, CSCSClient const& client);
    unsigned TakeLists(CTrain const& train);
    void Track(CTrain const& train);
    void Finish();
    void Collect();

    std::multimap<std::pair<int, int>, Tracker> m_trackers;
    std::multimap<int, Final> m_finals;
    unsigned m_lastSignal = 0;
    CBuildSetPoints m_builder{0};
    std::array<CDzPulsListe, kLists> m_lists;
    std::array<CDzPulsListe const*, kLists> m_used{};
    bool m_initPending = false;
    bool m_tooManyReported = false;
    bool m_refusedReported = false;
    bool m_badValueReported = false;
    CTriggerInfo m_triggerBuffer;
    CFueGroeHopListe m_hopBuffer;
    std::unique_ptr<CTypedSignal<uint32_t>> m_signalBuffer;
    DataSource::CCandidateSeaDataSource<int> m_kinds{0, kFinal};
};
