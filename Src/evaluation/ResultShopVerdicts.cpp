/*
 * Turns stored error entries into verdicts. Severity rates an entry, the highest rating of a mode
 * or location counts, and TranslateSeverityToResult maps it to a result and a colour. When that
 * rating is 0, GetResultFromModeState decides from the measuring state instead. ResultRequest
 * builds on GetResultForMode, applies the configured reading of not-evaluated and system-error
 * answers and can add error entries. The queries are const but not free of effects: a query for -1
 * updates a test-property flag, and a high severity can add the retest text to the message list.
 */
#include "evaluation/ResultShop.h"

#include "evaluation/QEvValueStore.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"
#include "module-framework/TestRunState.h"

#include <algorithm>
#include <cmath>

namespace {

// The test-property flag of a test object that passed with error entries present.
constexpr int kResultShopPassedWithErrors = 16;

}  // namespace

// The first relative-limit record that matches the key decides. Its bound is
// (1 + percentage / 100) x limit + offset: a value above its limit is tolerated up to the bound, a
// value at or below it only from the bound on (so a lower limit takes a negative percentage).
//
// Only a deviation can be tolerated. An entry whose value equals its limit records none: the
// missing-measurement, completeness and not-evaluated entries are made with value and limit 0,
// which a record with offset 0 would otherwise pass. A value or limit that is not finite lies in
// no band.
bool CResultShop::WithinRelativeLimit(QClavis const& key, QEvStoreError const& error) const {
    if (!std::isfinite(error.Value) || !std::isfinite(error.Limit) || error.Value == error.Limit)
        return false;
    for (auto const& [limitKey, relative] : m_instance.RelativeLimit()) {
        if (!(limitKey & key))
            continue;
        // With limit 10, percentage 20 and offset 0.5 the bound is 12.5: value 12 leaves margin
        // 0.5 and passes, 13 gives -0.5 and fails. With percentage -20 and offset 0 the bound is
        // 8: value 9 gives -1, which the sign change below turns into a pass, while 7 fails.
        float margin = (1.0f + relative.TolerancePercent / 100.0f) * error.Limit + relative.Tolerance - error.Value;
        if (error.Value <= error.Limit)
            margin = -margin;
        return margin >= 0.0f;
    }
    return false;
}

// An entry within its relative limit has severity 0.
int CResultShop::Severity(const_iterator position) const {
    if (WithinRelativeLimit(position->first, position->second))
        return 0;
    QEvStoreError const& error = position->second;
    auto const& codes = m_instance.ErrorCode();
    const auto record = codes.find(QIdx1(error.Code));
    // A code without a record rates 9, so an unknown error still counts against the result.
    return record == codes.end() ? 9 : record->second.Severity;
}

// Severity 0 returns before colour and text are written, so the caller's values stay as they were.
// Both pointers may be null.
QuarnDefs::result_t CResultShop::TranslateSeverityToResult(int severity, QuarnDefs::result_color_t* colour,
                                                           CString* text) const {
    if (severity == 0)
        return QuarnDefs::result_good;
    // These defaults hold for a severity without a record: bad and red, or system error and
    // magenta for 10. A record for 10 takes precedence over that special case. The text is written
    // only from a record.
    QuarnDefs::result_t result = QuarnDefs::result_bad;
    QuarnDefs::result_color_t shade = QuarnDefs::color_red;
    auto const& table = m_instance.SeverityProperty();
    if (const auto record = table.find(QIdx1(severity)); record != table.end()) {
        result = QuarnDefs::result_t(record->second.Result);
        shade = QuarnDefs::result_color_t(record->second.DisplayState);
        if (text != nullptr)
            *text = record->second.ResultText;
    } else if (severity == 10) {
        result = QuarnDefs::result_system_error;
        shade = QuarnDefs::color_magenta;
    }
    if (colour != nullptr)
        *colour = shade;
    return result;
}

// A single mode is looked up under its base mode and is idle when unknown. For -1 the lowest state
// above idle counts, so the least advanced of the started modes by enum value speaks for the
// whole; idle comes back if none has started.
QEval::measure_state_t CResultShop::GetModeState(int mode) const {
    if (mode != -1) {
        const auto found = m_modeStates.find(CQtParamInstance::VirtMode2BaseMode(mode));
        return found == m_modeStates.end() ? QEval::measure_idle : found->second;
    }
    QEval::measure_state_t lowest = QEval::measure_idle;
    for (auto const& [id, state] : m_modeStates)
        if (state > QEval::measure_idle && (lowest == QEval::measure_idle || state < lowest))
            lowest = state;
    return lowest;
}

// Done is good when values of the mode are stored; idle, begun, running and cancelled are not
// evaluated; any other state is good.
QuarnDefs::result_t CResultShop::GetResultFromModeState(int mode, QuarnDefs::result_color_t* colour) const {
    QuarnDefs::result_t result = QuarnDefs::result_not_evaluated;
    QuarnDefs::result_color_t shade = QuarnDefs::color_grey;
    const QEval::measure_state_t state = GetModeState(mode);
    // This test relies on the enum order: the states that are not simply good must lie between
    // measure_idle and measure_cancelled.
    if (state < QEval::measure_idle || state > QEval::measure_cancelled) {
        result = QuarnDefs::result_good;
        shade = QuarnDefs::color_green;
    } else if (state == QEval::measure_done) {
        CQEvValueStore const* store = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
        // For -1 one non-empty store is enough; a single mode needs values of its own. Without a
        // store the result stays not evaluated.
        const bool stored = store != nullptr && (mode == -1 ? !store->empty() : !store->empty(mode));
        if (stored) {
            result = QuarnDefs::result_good;
            shade = QuarnDefs::color_green;
        }
    }
    if (colour != nullptr)
        *colour = shade;
    return result;
}

// The text is emptied first and filled only from a severity record, so a caller gets no leftover
// from an earlier call. The three output pointers may be null.
QuarnDefs::result_t CResultShop::GetResultForMode(int mode, QuarnDefs::result_t* result,
                                                  QuarnDefs::result_color_t* colour, CString* text) const {
    if (text != nullptr)
        text->Empty();
    const int severity = GetSeverityForMode(mode);
    QuarnDefs::result_color_t shade = QuarnDefs::color_grey;
    const QuarnDefs::result_t verdict =
        severity < 1 ? GetResultFromModeState(mode, &shade) : TranslateSeverityToResult(severity, &shade, text);
    if (result != nullptr)
        *result = verdict;
    if (colour != nullptr)
        *colour = shade;
    if (mode == -1)
        PublishTestProperties(verdict);
    return verdict;
}

int CResultShop::GetSeverityForMode(int mode) const {
    int lowest = 0;
    int highest = 0;
    return GetSeveritiesForMode(lowest, highest, mode);
}

// An empty range gives 0 for both bounds. The minimum starts from the first entry, because a start
// at 0 could not rise: severities 3 and 7 give 3 and 7, and a tolerated entry brings the minimum
// down to 0.
int CResultShop::GetSeveritiesForMode(int& minSeverity, int& maxSeverity, int mode) const {
    auto [first, last] = FindErrorsForMode(mode);
    minSeverity = 0;
    maxSeverity = 0;
    for (auto it = first; it != last; ++it) {
        const int severity = Severity(it);
        minSeverity = it == first ? severity : std::min(minSeverity, severity);
        maxSeverity = std::max(maxSeverity, severity);
    }
    ReportSeverity(static_cast<unsigned>(maxSeverity));
    return maxSeverity;
}

// The severity pointer is read as well as written: its incoming value is a floor, so a caller can
// carry the maximum from one location to the next. With 4 coming in and entries of 2 and 3, the
// result is that of 4.
QuarnDefs::result_t CResultShop::GetResultForLocation(int location, int* severity) const {
    int highest = severity != nullptr ? *severity : 0;
    for (auto it = m_errorList.begin(); it != m_errorList.end(); ++it)
        if (location == -1 || it->first.part[3] == location)
            highest = std::max(highest, Severity(it));
    const QuarnDefs::result_t result =
        highest <= 0 ? GetResultFromModeState(-1, nullptr) : TranslateSeverityToResult(highest, nullptr, nullptr);
    if (location == -1)
        PublishTestProperties(result);
    if (severity != nullptr)
        *severity = highest;
    ReportSeverity(static_cast<unsigned>(highest));
    return result;
}

QuarnDefs::result_t CResultShop::ResultRequest(int mode) {
    QuarnDefs::result_t answer = GetResultForMode(mode, nullptr, nullptr, nullptr);
    if (answer == QuarnDefs::result_not_evaluated) {
        switch (m_notEvalInterpretation) {
        case QEval::not_eval_good: answer = QuarnDefs::result_good; break;
        case QEval::not_eval_bad:
            // An error code of -1 means that no entries are made; the answer is still bad unless
            // not-evaluated modes are ignored.
            if (m_notEvalErrorCode != -1 && !m_ignoreNotEval) {
                if (mode == -1)
                    for (auto it = m_modeStates.cbegin(); it != m_modeStates.cend(); ++it)
                        AddNotEvalError(it);
                else
                    AddNotEvalError(m_modeStates.find(mode));
            }
            answer = m_ignoreNotEval ? QuarnDefs::result_good : QuarnDefs::result_bad;
            break;
        default: break;
        }
    }
    if (answer == QuarnDefs::result_system_error && m_sysErrorIsBad)
        answer = QuarnDefs::result_bad;
    return answer;
}

// Takes the result of a find, so the end position is allowed and adds nothing. Idle and done modes
// get no entry either.
bool CResultShop::AddNotEvalError(ModeStates::const_iterator position) {
    if (position == m_modeStates.cend())
        return false;
    switch (position->second) {
    case QEval::measure_mode_begun:
    case QEval::measure_running:
    case QEval::measure_cancelled:
        AddErrorEntry(QClavis(position->first, 0, 0, 0, 0, 0), m_notEvalErrorCode, 0.0f, 0.0f, 0.0f, 0.0f);
        return true;
    default: return false;
    }
}

// The flag is removed in the other case, so a later query corrects what an earlier one set.
void CResultShop::PublishTestProperties(QuarnDefs::result_t result) const {
    if (result == QuarnDefs::result_good && !m_errorList.empty())
        McAddTestPropertyFlags(kResultShopPassedWithErrors);
    else
        McRemoveTestPropertyFlags(kResultShopPassedWithErrors);
}

void CResultShop::ReportSeverity(unsigned severity) const {
    // The comparison is unsigned, so a negative threshold becomes a very large number and
    // suppresses the report.
    if (severity < static_cast<unsigned>(m_retestThreshold) || m_retestReported || m_instance.RelativeLimit().empty())
        return;
    CResourceSea* messages = CSeaBase::MessagesSea();
    if (messages == nullptr)
        return;
    CResourceList list(messages, L"AdditionalArchiveInfos");
    if (!list.GotoLine(m_retestText.GetString()))
        if (CResourceEntry* line = list.AddLineTail())
            line->SetString(m_retestText, 0);
    // Set even if the line was already in the list, which ends the search for later calls. A
    // missing message store returns earlier and leaves the next call free to try again.
    m_retestReported = true;
}
