#pragma once
// Evaluation helpers shared by the stores and the evaluation code: which sequencer event and
// which state of the test run a stored value's context mask and expiry belong to, the
// spectral-hat test of single-value limits, limit polygons from the parameter database and the
// texts of evaluation messages. Main thread only; the three state machines are looked up once.

#include "Dunmere/QtKeys.h"
#include "Dunmere/QtParamInstance.h"
#include "Dunmere/QtRecords.h"
#include "Sibrant/MeasuringResult.h"

#include <bitset>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include "evaluation/VerdanExport.h"

class CSCSClient;
class CVisDataPolygon;

namespace QEval {

// The events of a test run, as the command-centre server delivers them (1 has no meaning); 0
// matches every context. The short names are those the stores decide on; -1 is no event.
enum sequencer_events_t : int {
    se_none = 0,
    se_result_request = 2,
    se_end_ratiotest = 3,
    se_end_shiftlane = 4,
    se_begin_measurement = 5,
    se_end_measurement = 6,
    se_cancel_measurement = 7,
    se_begin_mode = 8,
    se_end_mode = 9,
    se_reset = 10,
    se_insert_manual = 11,
    se_insert_automatic = 12,
    se_insert_candidate = 13,
    se_end_of_test = 14,
    se_abort_test_run = 15,
    se_begin_milestone = 16,
    se_end_milestone = 17,
    seAny = 0,
    seRatioTestEnd = 3,
    seShiftLaneEnd = 4,
    seMeasurementEnd = 6,
    seModeEnd = 9,
    seCandidateEnd = 14,
    seCandidateEndOther = 17,
    seNone = -1
};

enum spectral_hat_match_t : int {
    shmNoMatch = 0,
    shmMatch = 1
};

using SvOfSpecIterator = std::map<QIdx1, QVIpSvOfSpec>::const_iterator;

VERDAN_EXPORT std::pair<spectral_hat_match_t, SvOfSpecIterator>
SpectralHatMatches(CQtParamInstance const& instance, QClavis const& limitKey, QClavis const& valueKey);
// The polygon's points in point order; 0 for polygon -1.
VERDAN_EXPORT unsigned GeneratePolygonCurve(CQtParamInstance const& instance, int polygon, CVisDataPolygon& out);
VERDAN_EXPORT CString FormatClavisMessage(wchar_t const* text, CQtParamInstance const& instance, QClavis const& key);
VERDAN_EXPORT bool IsSpectralHatLimit(CQtParamInstance const& instance, int kind,
                                      CDbUniqueMap<QClavis, QVLimSValue>::const_iterator entry);
// The leading number of calculation parameter 8 of the key's instrument parameter; -1 when none.
VERDAN_EXPORT int HatTargetParameter(CQtParamInstance const& instance, QClavis const& key);

// A value that is not a finite number, or a limit that is not a number, cannot be set against
// each other: wherever a value meets its limit, such a value is a violation of its own, with its
// own error entry and report, and it is never learned.
inline bool Comparable(float value, float limit) { return std::isfinite(value) && !std::isnan(limit); }
VERDAN_EXPORT bool AllFinite(float const* values, unsigned count);
// The report of such a violation: output window, test results, as a warning.
VERDAN_EXPORT void ReportNotComparable(CQtParamInstance const& instance, QClavis const& key, float value, float limit,
                                       float position);

// A learn procedure's time constant truncated to a whole number for the averaging factors: 0
// (no averaging) when it is not above 0 or not a number; above 1e9 every factor is already that
// of the plain mean (learned counts are 32-bit), so larger ones are taken as 1e9.
inline long TruncatedTimeConstant(float timeConstant) {
    if (!(timeConstant > 0.0f))
        return 0;
    return timeConstant < 1e9f ? static_cast<long>(timeConstant) : 1000000000L;
}

}  // namespace QEval

// Time-slice rules: context bits 1 measurement, 2 mode, 3 shift lane, 4 test object; expiry
// 1 measurement, 2 mode, 3 shift lane, 4 test object.
class VERDAN_EXPORT CInstrumentTimesliceAssociator {
public:
    CInstrumentTimesliceAssociator& operator=(CInstrumentTimesliceAssociator const&) { return *this; }

    static bool context_matches(std::bitset<5> context, QEval::sequencer_events_t event);
    static bool context_matches(unsigned long long context, QEval::sequencer_events_t event);
    static bool expire_matches(SignalBase::measuring_expire_t expire, QEval::sequencer_events_t event);
    static bool context_matches(unsigned long long context, CSCSClient const& client);
    static bool state_matches(SignalBase::measuring_expire_t expire, CSCSClient const& client);
    static bool state_starts(SignalBase::measuring_expire_t expire, CSCSClient const& client);
    static bool state_ends(SignalBase::measuring_expire_t expire, CSCSClient const& client);
};
