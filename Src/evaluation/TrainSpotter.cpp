#include "evaluation/TrainSpotter.h"

#include "Bellcove/PrWin.h"
#include "Dunmere/QtKeys.h"
#include "Dunmere/QtParamInstance.h"
#include "Runcible/SCSClient.h"
#include "Runcible/ThreadSynch.h"
#include "Runcible/Train.h"
#include "Sibrant/DzPulsListe.h"
#include "Sibrant/FueGroeHop.h"
#include "Sibrant/ResampInfo.h"
#include "Sibrant/ScalarResult.h"
#include "Sibrant/Signal.h"
#include "Sibrant/Signalieee32.h"
#include "Sibrant/TriggerInfo.h"

#include <bitset>
#include <cstdint>
#include <map>
#include <utility>

namespace {

using TrainSpotterPrinter = void (*)(CTrain::SWagon const& wagon, CString& text);

// What every spotter shares.
struct TrainSpotterShared {
    std::map<uint32_t, std::pair<int, TrainSpotterPrinter>> printers;
    CSignalieee32 signal;
    CThreadSynch::Key key{0, 0};
    CTriggerInfo trigger;
    CSCSClient client;
    CQtParamInstance instance;
};

TrainSpotterShared& TrainSpotterState() {
    static TrainSpotterShared shared;
    return shared;
}

template <class T>
uint32_t TrainSpotterId() {
    return static_cast<uint32_t>(MarshalingYard::ID<T>::id());
}

void TrainSpotterFloatSignal(CTrain::SWagon const& wagon, CString& text) {
    TrainSpotterShared& shared = TrainSpotterState();
    CSignalieee32 const* signal = CWagonBuffer<CSignalieee32>::Get(&wagon, shared.signal);
    if (signal == nullptr)
        return;
    const QClavis key(signal->clavis().pod());
    text += L"  Float signal: " + shared.instance.FormatClavisText(key, std::bitset<6>().set()) + L"\n";
}

void TrainSpotterSynchObject(CTrain::SWagon const& wagon, CString& text) {
    TrainSpotterShared& shared = TrainSpotterState();
    CThreadSynch::Key const* key = CWagonBuffer<CThreadSynch::Key>::Get(&wagon, shared.key);
    if (key != nullptr && shared.client.Process(*key))
        text += L"  TSO " + shared.client.ToString() + L"\n";
}

void TrainSpotterTrigger(CTrain::SWagon const& wagon, CString& text) {
    TrainSpotterShared& shared = TrainSpotterState();
    CTriggerInfo const* trigger = CWagonBuffer<CTriggerInfo>::Get(&wagon, shared.trigger);
    if (trigger == nullptr)
        return;
    wchar_t const* name = shared.instance.TriggerName(trigger->TriggerId());
    CString line;
    line.Format(L"  Trigger '%s': '%s' at cell %lld\n", name != nullptr ? name : L"",
                CTriggerInfo::StateName(static_cast<CTriggerInfo::state>(trigger->State())),
                static_cast<long long>(trigger->Cell()));
    text += line;
}

template <const wchar_t* Line>
void TrainSpotterFixedLine(CTrain::SWagon const&, CString& text) {
    text += Line;
}

constexpr wchar_t kTrainSpotterScalar[] = L"  scalar result\n";
constexpr wchar_t kTrainSpotterTarget[] = L"  scalar target\n";
constexpr wchar_t kTrainSpotterRaw[] = L"  raw signal\n";
constexpr wchar_t kTrainSpotterResamp[] = L"  resampling info\n";
constexpr wchar_t kTrainSpotterSpeed[] = L"  speed list\n";
constexpr wchar_t kTrainSpotterSlow[] = L"  slow cv list\n";

// The id's four bytes in memory order, each as a character.
CString TrainSpotterIdText(uint32_t id) {
    CString text;
    for (int i = 0; i < 4; ++i)
        text += static_cast<wchar_t>((id >> (8 * i)) & 0xFFu);
    return text;
}

}  // namespace

CTrainSpotter::CTrainSpotter() {
    TrainSpotterShared& shared = TrainSpotterState();
    if (!shared.printers.empty())
        return;
    // Raw signals are the 32-bit unsigned samples of the acquisition.
    shared.printers = {
        {TrainSpotterId<CMeasuringResultScalar>(), {0, &TrainSpotterFixedLine<kTrainSpotterScalar>}},
        {TrainSpotterId<CMeasuringResultScalarTarget>(), {1, &TrainSpotterFixedLine<kTrainSpotterTarget>}},
        {TrainSpotterId<CTypedSignal<uint32_t>>(), {2, &TrainSpotterFixedLine<kTrainSpotterRaw>}},
        {TrainSpotterId<CSignalieee32>(), {3, &TrainSpotterFloatSignal}},
        {TrainSpotterId<CResampInfo>(), {4, &TrainSpotterFixedLine<kTrainSpotterResamp>}},
        {TrainSpotterId<CThreadSynch::Key>(), {5, &TrainSpotterSynchObject}},
        {TrainSpotterId<CDzPulsListe>(), {6, &TrainSpotterFixedLine<kTrainSpotterSpeed>}},
        {TrainSpotterId<CFueGroeHopListe>(), {7, &TrainSpotterFixedLine<kTrainSpotterSlow>}},
        {TrainSpotterId<CTriggerInfo>(), {8, &TrainSpotterTrigger}},
    };
    shared.client.RegisterAll();
}

void CTrainSpotter::operator()(CTrain const& train, int mask) {
    TrainSpotterShared const& shared = TrainSpotterState();
    CString text;
    for (CTrain::SWagon const& wagon : train) {
        const auto found = shared.printers.find(wagon.id);
        if (found == shared.printers.end())
            text += L"  wagon with Unknown ID '" + TrainSpotterIdText(wagon.id) + L"'\n";
        else if (mask & (1 << found->second.first))
            found->second.second(wagon, text);
    }
    const CString message = text.IsEmpty() ? CString(L"<train/>\n") : L"<train>\n" + text + L"</train>\n";
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%s(%d) : %s", CString(__FILE__).GetString(), __LINE__,
                  message.GetString());
}
