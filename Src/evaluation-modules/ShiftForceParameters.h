#pragma once
// What the shift-force evaluator takes from the parameter database and its settings: the shifting
// scheme of gears (side of the shift pattern, plot pane), the shifting location of a gear and
// phase, the trigger interval of an instrument parameter and the result parameters of the five
// characteristic values. The lookups read the tables of the given parameter instance; they report
// what they miss to the output window and never throw.

#include "Dunmere/QtParamInstance.h"

#include "platform/core/CString.h"

#include <array>
#include <map>
#include "evaluation-modules/OstrelExport.h"

struct OSTREL_EXPORT SSchaltschemaEintrag {
    bool left = false;
    int pane = 0;
    bool present = false;
    bool operator==(SSchaltschemaEintrag const&) const = default;
};

namespace ostrel {

constexpr int kShiftForceInstrument = 5000;
constexpr int kShiftingEvaluationInstrument = 1060;
constexpr int kTriggerCalcParameter = 1;
constexpr int kDefinitionCalcParameter = 3;
constexpr int kShiftingEvaluationCalcParameter = 34;
// Slots of the characteristic values.
enum shifting_value : unsigned {
    end_position = 0,
    maximum_position = 1,
    maximum_force = 2,
    position_of_maximum_force = 3,
    shifting_time = 4
};
using ResultParameters = std::array<int, 5>;
using ShiftingScheme = std::map<int, SSchaltschemaEintrag>;

struct TriggerInterval {
    float start = 0.0f;
    float stop = 0.0f;
    float step = 0.0f;
};

class OSTREL_EXPORT ShiftParameters {
public:
    ShiftParameters(CQtParamInstance const& params, CString const& moduleName, bool modeIds)
        : m_params(params), m_name(moduleName), m_modeIds(modeIds) {}

    int laneLocation = -1;
    int lowestResultParameter = -1;

    // The location id, or -1.
    int ShiftingLocation(int gear, bool in) const;
    // True with the interval; `cache` is the trigger used when the parameter names none, and
    // becomes the trigger of a successful lookup.
    bool LookupTrigger(int mode, int ip, int signal, int& cache, TriggerInterval& interval) const;
    ResultParameters ResultParametersOf(int ip) const;

    // A name of the tables, never null.
    CString ModeName(int mode) const;
    CString ParameterName(int ip) const;
    CString TriggerName(int trigger) const;

private:
    CQtParamInstance const& m_params;
    CString m_name;
    bool m_modeIds;
};

// The scheme from the application-sea list "<module>-Schaltschema" (entries not present), or
// into it; `mode` as the settings lookup's.
OSTREL_EXPORT void LookupScheme(int mode, CString const& moduleName, ShiftingScheme& scheme);
// Every physical mode of the tables gets an entry (odd gears left, pane gear / 2, gear 0 pane 4)
// and is marked present; the lane key -1 likewise (left, pane 4).
OSTREL_EXPORT void CompleteScheme(ShiftingScheme& scheme, CQtParamInstance const& params);
OSTREL_EXPORT int SchemePane(ShiftingScheme const& scheme, int gear);
OSTREL_EXPORT bool SchemeLeft(ShiftingScheme const& scheme, int gear);
OSTREL_EXPORT void SetSchemeEntry(ShiftingScheme& scheme, int gear, bool left, int pane);

}  // namespace ostrel
