#include "evaluation/QEvalHelpers.h"

#include "Bellcove/PrWin.h"
#include "platform/core/WinTypes.h"
#include "Runcible/SCSClient.h"
#include "Sibrant/VisDataPolygon.h"

#include <climits>
#include <cwchar>
#include <cwctype>

namespace {

struct Machines {
    CMeasureMachine& measure;
    CModeMachine& mode;
    CCandidateMachine& candidate;
};

Machines& TheMachines() {
    static Machines machines{CMeasureMachine::MeasureMachine(), CModeMachine::ModeMachine(),
                             CCandidateMachine::CandidateMachine()};
    return machines;
}

bool MeasurementActive(int state) { return state == 2 || state == 5; }
bool ModeActive(int state) { return state >= 1; }
bool CandidateActive(int state) { return state == 1 || state == 4 || state == 6; }

// The machine of a slice (1 measurement, 2 mode, 4 test object) and whether the state is inside
// it; false for the shift lane and unknown slices, which no machine follows.
bool SliceState(int slice, CSCSClient const& client, CSCSClient::result_t& result, bool& active) {
    Machines& m = TheMachines();
    switch (slice) {
    case 1:
        result = client.State(m.measure);
        active = MeasurementActive(result.state);
        return true;
    case 2:
        result = client.State(m.mode);
        active = ModeActive(result.state);
        return true;
    case 4:
        result = client.State(m.candidate);
        active = CandidateActive(result.state);
        return true;
    case 3: return false;
    default: ASSERT(false); return false;
    }
}

bool LeadingInt(wchar_t const* text, int& value) {
    if (text == nullptr || !std::iswdigit(static_cast<wint_t>(text[0])))
        return false;
    value = static_cast<int>(std::wcstol(text, nullptr, 10));
    return true;
}

bool HasHatLetter(wchar_t const* flags) {
    return flags != nullptr && (std::wcschr(flags, L'H') != nullptr || std::wcschr(flags, L'M') != nullptr);
}

bool RotorOfLimitIsValueLocation(CQtParamInstance const& instance, QClavis const& limitKey, QClavis const& valueKey) {
    return instance.OrderSource2Rotor(limitKey.part[0], limitKey.part[3]) == valueKey.part[3];
}

}  // namespace

bool CInstrumentTimesliceAssociator::context_matches(std::bitset<5> context, QEval::sequencer_events_t event) {
    switch (event) {
    case QEval::seAny: return true;
    case QEval::seMeasurementEnd: return context[1];
    case QEval::seModeEnd: return context[2];
    case QEval::seShiftLaneEnd: return context[3];
    case QEval::seCandidateEnd:
    case QEval::seCandidateEndOther: return context[4];
    default: return false;
    }
}

bool CInstrumentTimesliceAssociator::context_matches(unsigned long long context, QEval::sequencer_events_t event) {
    return context_matches(std::bitset<5>(context & 0x1Fu), event);
}

bool CInstrumentTimesliceAssociator::expire_matches(SignalBase::measuring_expire_t expire,
                                                    QEval::sequencer_events_t event) {
    switch (static_cast<int>(expire)) {
    case 1: return event == QEval::seMeasurementEnd;
    case 2: return event == QEval::seModeEnd;
    case 3: return event == QEval::seShiftLaneEnd;
    case 4: return event == QEval::seCandidateEnd || event == QEval::seCandidateEndOther;
    default: return false;
    }
}

bool CInstrumentTimesliceAssociator::context_matches(unsigned long long context, CSCSClient const& client) {
    for (int slice : {1, 2, 4}) {
        if ((context & (1ull << slice)) == 0)
            continue;
        CSCSClient::result_t result{};
        bool active = false;
        if (SliceState(slice, client, result, active) && active)
            return true;
    }
    return false;
}

bool CInstrumentTimesliceAssociator::state_matches(SignalBase::measuring_expire_t expire, CSCSClient const& client) {
    CSCSClient::result_t result{};
    bool active = false;
    return SliceState(static_cast<int>(expire), client, result, active) && active;
}

bool CInstrumentTimesliceAssociator::state_starts(SignalBase::measuring_expire_t expire, CSCSClient const& client) {
    CSCSClient::result_t result{};
    bool active = false;
    return SliceState(static_cast<int>(expire), client, result, active) && result.changed && active;
}

bool CInstrumentTimesliceAssociator::state_ends(SignalBase::measuring_expire_t expire, CSCSClient const& client) {
    CSCSClient::result_t result{};
    bool active = false;
    return SliceState(static_cast<int>(expire), client, result, active) && result.changed && !active;
}

namespace QEval {

std::pair<spectral_hat_match_t, SvOfSpecIterator> SpectralHatMatches(CQtParamInstance const& instance,
                                                                     QClavis const& limitKey, QClavis const& valueKey) {
    auto const& table = instance.IpSvOfSpec();
    std::pair<spectral_hat_match_t, SvOfSpecIterator> result(shmNoMatch, table.end());
    if (limitKey.part[5] != valueKey.part[5])
        return result;
    const auto found = table.find(QIdx1(limitKey.part[4]));
    if (found == table.end())
        return result;
    const int target = HatTargetParameter(instance, limitKey);
    if (target != -1 && target != valueKey.part[4])
        return result;
    result.second = found;
    const bool sameLocation = limitKey.part[3] == valueKey.part[3];
    const unsigned resampling = instance.ChannelResamplingType(limitKey.part[2]);
    bool match;
    if (HasHatLetter(found->second.definition)) {
        if (found->second.reference != -1)
            match = sameLocation;
        else
            match = (resampling & 2u) != 0 ||
                    ((resampling & 1u) != 0 && RotorOfLimitIsValueLocation(instance, limitKey, valueKey));
    } else
        match = sameLocation || ((resampling & 1u) != 0 && RotorOfLimitIsValueLocation(instance, limitKey, valueKey));
    result.first = match ? shmMatch : shmNoMatch;
    return result;
}

unsigned GeneratePolygonCurve(CQtParamInstance const& instance, int polygon, CVisDataPolygon& out) {
    out.StartPolygon(64);
    if (polygon == -1)
        return 0;
    auto const& points = instance.IpPolygonValues();
    const auto end = polygon == INT_MAX ? points.end() : points.lower_bound({polygon + 1, 0});
    for (auto it = points.lower_bound({polygon, 0}); it != end; ++it)
        out.AddPoint(it->second.x, it->second.y);
    out.PolygonCompleted(1);
    return out.NPoints();
}

CString FormatClavisMessage(wchar_t const* text, CQtParamInstance const& instance, QClavis const& key) {
    CString message(text);
    message += L" Clavis ";
    message += instance.FormatClavisText(key, std::bitset<6>().set());
    message += L"\n";
    return message;
}

bool AllFinite(float const* values, unsigned count) {
    for (unsigned i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

void ReportNotComparable(CQtParamInstance const& instance, QClavis const& key, float value, float limit,
                         float position) {
    CString text;
    text.Format(L"Value %g against limit %g at %g is not a finite comparison: entered as a limit violation.",
                static_cast<double>(value), static_cast<double>(limit), static_cast<double>(position));
    PrWin::Output(FormatClavisMessage(text.GetString(), instance, key).GetString(), PrWin::CatTestResults,
                  PrWin::StyleWarning);
}

bool IsSpectralHatLimit(CQtParamInstance const& instance, int kind,
                        CDbUniqueMap<QClavis, QVLimSValue>::const_iterator entry) {
    if (entry == instance.LimSValue().end())
        return false;
    const int instrument = entry->first.part[1];
    if ((instrument != 1001 && instrument != 1070) || entry->second.EvalOn != 1)
        return false;
    const auto parameter = instance.InstrumentParam().find(QIdx1(entry->first.part[4]));
    ASSERT(parameter != instance.InstrumentParam().end());
    if (parameter == instance.InstrumentParam().end())
        return false;
    return parameter->second.EvalMode == QVInstrumentParam::evalUpper && (kind == 2 || kind == 6);
}

int HatTargetParameter(CQtParamInstance const& instance, QClavis const& key) {
    const auto entry = instance.IpCalcParameter().find(QIdx2(key.part[4], 8));
    int value = -1;
    if (entry == instance.IpCalcParameter().end() || !LeadingInt(entry->second.Val, value))
        return -1;
    return value;
}

}  // namespace QEval
