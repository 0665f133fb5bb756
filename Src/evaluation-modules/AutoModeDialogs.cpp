/*
 * Backs two dialogs of the activator with the data and texts their windows show, while the drawing
 * itself is left to the OstrelWindows layer, which may be absent. The settings dialog works on its
 * own copies: Load fetches them from the module, the edit methods change the copies alone, and
 * Apply checks the typed values before handing everything back. While a test object is inserted
 * the copies are locked against table edits and Apply. The status dialog keeps no values of its
 * own and builds each text from the module's latest display data on request. Block counts are
 * shown and typed as seconds, so both directions depend on the module's block duration.
 */
#include "evaluation-modules/AutoModeDialogs.h"

#include "evaluation-modules/OstrelStrings.h"
#include "evaluation-modules/OstrelWindows.h"

#include "Dunmere/QtParamInstance.h"

#include "Fundrel/Formatting.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The slots of the defined dimensions, in slot order: the list's rows.
std::vector<unsigned> DefinedSlots(CSetPoint const& dimensions) {
    // Row numbers and slot numbers differ once there are gaps: with slots 0, 2 and 5 defined, row
    // 1 is slot 2. Row-based methods translate through this list before they touch a dimension or
    // its range.
    std::vector<unsigned> slots;
    for (unsigned i = 0; i < CAutoModeActivator::kDimensions; ++i)
        if (dimensions.is_def(i))
            slots.push_back(i);
    return slots;
}

CString NameWithId(wchar_t const* name, int id) {
    CString text;
    if (CQtParamInstance::ShowIdsInDialogs())
        text.Format(L"%s [%d]", name != nullptr ? name : L"", id);
    else
        text = name != nullptr ? name : L"";
    return text;
}

// Seconds cut to 0.01.
CString CentiSeconds(double seconds) {
    CString text;
    // The small addend keeps a product that lands just under a whole number from losing a
    // hundredth: 0.29 * 100 is slightly below 29 in binary, yet still gives 0.29. Real fractions
    // are cut, so 0.129 gives 0.12.
    text.Format(L"%g", std::trunc(seconds * 100.0 + 1e-6) / 100.0);
    return text;
}

}  // namespace

CAutoModeSettingsDlg::~CAutoModeSettingsDlg() {
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ForgetDialog(this);
}

void CAutoModeSettingsDlg::Show() {
    // Loading comes first so that the window opens on the module's present state; edits left over
    // from an earlier showing and not applied are dropped here.
    Load();
    displayed = true;
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ShowAutoModeSettings(*this);
}

void CAutoModeSettingsDlg::SetLocked(bool locked) {
    if (locked == m_locked)
        return;
    // The flag is kept even while the dialog is not displayed. The window is told only on a real
    // change, and the edited copies stay as they are.
    m_locked = locked;
    if (displayed)
        if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
            windows->RefreshAutoModeSettingsLock(*this);
}

void CAutoModeSettingsDlg::Load() {
    m_settings = m_module.CurrentSettings();
    m_dimensions = m_module.Dimensions();
    m_milestones = m_module.CurrentMilestones();
    m_locked = m_module.Inserted();
}

bool CAutoModeSettingsDlg::Enabled(control which) const {
    switch (which) {
    // The sources matter only when the gear is derived from the speed ratio, so they need that
    // option as well as an unlocked dialog.
    case ctl_sources: return !m_locked && m_settings.gearFromRatio;
    case ctl_minutes: return m_milestones.enabled;
    // A milestone now needs a test object in place.
    case ctl_milestoneNow: return m_locked;
    default: return !m_locked;
    }
}

// Changes one cell of the dimension table in the working copies; the module sees nothing of it
// until Apply. Returns false if the dialog is locked, the row or column cannot be edited, or the
// value is not finite.
bool CAutoModeSettingsDlg::EditCell(unsigned row, column which, float value) {
    std::vector<unsigned> const slots = DefinedSlots(m_dimensions);
    if (m_locked || which == col_row || row >= slots.size() || !std::isfinite(value))
        return false;
    CAutoModeActivator::Range& range = m_settings.ranges[slots[row]];
    switch (which) {
    case col_signal: m_dimensions.def(slots[row], static_cast<int>(value)); break;
    case col_start: range.minimum = value; break;
    case col_end: range.maximum = value; break;
    case col_step:
        // Width and inverse width must change together. A width of 0 or less is ignored and the
        // old pair stays, which also rules out a division by zero, but the call still returns
        // true.
        if (value > 0.0f) {
            range.width = value;
            range.inverseWidth = 1.0f / value;
        }
        break;
    case col_split: range.split = value != 0.0f; break;
    default: return false;
    }
    // Keeps minimum <= maximum after each edit. Typing 12 as the start of a range 0 to 10 gives 12
    // to 10, which is turned into 10 to 12, so the typed number moves to the other column.
    if (range.minimum > range.maximum)
        std::swap(range.minimum, range.maximum);
    return true;
}

bool CAutoModeSettingsDlg::AddDimension(int signal) {
    int const slot = m_dimensions.first_free();
    if (m_locked || signal < 0 || slot < 0 || slot >= static_cast<int>(CAutoModeActivator::kDimensions))
        return false;
    m_dimensions.def(static_cast<unsigned>(slot), signal);
    // A slot freed earlier still carries its old range, because removal clears only the signal id;
    // the new dimension must start from the defaults.
    m_settings.ranges[static_cast<unsigned>(slot)] = CAutoModeActivator::Range();
    return true;
}

bool CAutoModeSettingsDlg::RemoveDimension(unsigned row) {
    std::vector<unsigned> const slots = DefinedSlots(m_dimensions);
    // The last remaining dimension cannot be removed.
    if (m_locked || slots.size() <= 1 || row >= slots.size())
        return false;
    m_dimensions.def(slots[row], -1);
    return true;
}

bool CAutoModeSettingsDlg::MoveRow(unsigned row, bool up) {
    std::vector<unsigned> const slots = DefinedSlots(m_dimensions);
    if (m_locked || row >= slots.size() || (up && row == 0) || (!up && row + 1 >= slots.size()))
        return false;
    // The neighbour is the next defined slot, not the next slot number: with slots 0 and 3
    // defined, moving row 1 up exchanges slots 3 and 0. The defined slots stay the same; signal
    // id, value and range change places.
    unsigned const a = slots[row];
    unsigned const b = slots[up ? row - 1 : row + 1];
    // Id and value of the first slot are saved before it is overwritten with those of the second.
    int const id = m_dimensions.idx2id(static_cast<int>(a));
    float const value = m_dimensions[a];
    m_dimensions.def(a, m_dimensions.idx2id(static_cast<int>(b)));
    m_dimensions[a] = m_dimensions[b];
    m_dimensions.def(b, id);
    m_dimensions[b] = value;
    std::swap(m_settings.ranges[a], m_settings.ranges[b]);
    return true;
}

float CAutoModeSettingsDlg::Duration() const {
    float const duration = m_module.BlockDuration();
    // Zero stands for "no usable duration", and callers test for it before dividing. The
    // comparison also turns a negative value into 0.
    return std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
}

CString CAutoModeSettingsDlg::DwellText() const {
    return CentiSeconds(static_cast<double>(m_settings.dwellBlocks) * Duration());
}

CString CAutoModeSettingsDlg::LookAheadText() const {
    return CentiSeconds(static_cast<double>(m_settings.lookAhead) * Duration());
}

// Converts typed seconds to whole blocks for Apply, which refuses the value on -1: no duration, a
// negative or non-finite time, or a million blocks and more.
int CAutoModeSettingsDlg::BlocksOf(float seconds) const {
    float const duration = Duration();
    if (duration <= 0.0f || !std::isfinite(seconds) || seconds < 0.0f)
        return -1;
    // Adding 0.9 before cutting rounds up from a tenth of a block: 0.025 s at 0.01 s per block is
    // 2.5, then 3.4, so 3 blocks. A smaller remainder is dropped: 2.05 blocks become 2.
    double const blocks = std::trunc(static_cast<double>(seconds) / duration + 0.9);
    return blocks < 1e6 ? static_cast<int>(blocks) : -1;
}

// Same rounding as BlocksOf, but for the spin buttons, which need a number to step from: unusable
// input yields the given fallback, and large values stop at a million instead of failing.
int CAutoModeSettingsDlg::ShownBlocks(float seconds, int otherwise) const {
    float const duration = Duration();
    if (duration <= 0.0f || !std::isfinite(seconds) || seconds < 0.0f)
        return otherwise;
    return static_cast<int>(std::min(std::trunc(static_cast<double>(seconds) / duration + 0.9), 1e6));
}

CString CAutoModeSettingsDlg::SpinDwell(float seconds, int delta) const {
    int const now = ShownBlocks(seconds, m_settings.dwellBlocks);
    // A negative delta counts up and any other counts down, one block per call. The field's text
    // is the starting point, not the stored setting, and only new text is returned; nothing is
    // stored until Apply.
    int const next = delta < 0 ? std::min(now + 1, 1000000) : std::max(now - 1, 0);
    return CentiSeconds(static_cast<double>(next) * Duration());
}

CString CAutoModeSettingsDlg::SpinLookAhead(float seconds, int delta) const {
    int const now = ShownBlocks(seconds, m_settings.lookAhead);
    // The capacity is limited before the cast so that it fits an int, and raised to at least 2
    // because std::clamp needs its lower bound not above its upper one, even when the module still
    // reports 0.
    int const capacity = std::max(static_cast<int>(std::min(m_module.ShownCapacity(), 1000000u)), 2);
    int const next = std::clamp(delta < 0 ? now + 1 : now - 1, 2, capacity);
    return CentiSeconds(static_cast<double>(next) * Duration());
}

int CAutoModeSettingsDlg::DefaultGearStep() const {
    if (m_settings.defaultGear < 0)
        return -1;
    // The setting holds a gear, while the selection works with test steps, so the first step whose
    // gear matches is returned, or -1 if none does. Several steps may share a gear, so this need
    // not be the step that was picked.
    CQtParamInstance const params(nullptr);
    for (auto const& [id, entry] : params.Mode())
        if (params.PhysModeId(id.part[0]) == m_settings.defaultGear)
            return id.part[0];
    return -1;
}

bool CAutoModeSettingsDlg::SetGearNow(int step) {
    CQtParamInstance const params(nullptr);
    int const gear = step < 0 ? -1 : params.PhysModeId(step);
    if (gear < 0)
        return false;
    m_settings.defaultGear = gear;
    m_settings.commandedGear = gear;
    // Starts from the module's own settings and replaces only the two gear fields, so other edits
    // still pending in the dialog are not applied along with them. The working copy got the same
    // gear above, so a later Apply does not bring the old one back.
    CAutoModeActivator::Settings settings = m_module.CurrentSettings();
    settings.defaultGear = gear;
    settings.commandedGear = gear;
    m_module.ApplySettings(settings);
    return true;
}

bool CAutoModeSettingsDlg::Refuse(wchar_t const* label) {
    // Always returns false, so that Apply can store the message and leave in one statement.
    error.Format(OstrelLoadString(ostrel_text::ValueRefused).GetString(), label);
    return false;
}

CAutoModeSettingsDlg::Edits CAutoModeSettingsDlg::CurrentEdits() const {
    Edits edits;
    float const duration = Duration();
    edits.dwellSeconds = static_cast<float>(m_settings.dwellBlocks) * duration;
    edits.lookAheadSeconds = static_cast<float>(m_settings.lookAhead) * duration;
    // Rounded to a whole percent, so a stored fraction such as 0.05 appears as 5 without float
    // residue.
    edits.hysteresisPercent = std::round(m_settings.hysteresis * 100.0f);
    edits.tolerancePercent = m_settings.ratioTolerance * 100.0f;
    edits.gearFromRatio = m_settings.gearFromRatio;
    edits.speedA = m_settings.speedA;
    edits.speedB = m_settings.speedB;
    edits.rotorA = m_settings.rotorA;
    edits.rotorB = m_settings.rotorB;
    edits.defaultGear = m_settings.defaultGear;
    edits.milestones = m_milestones.enabled;
    edits.minutes = m_milestones.minutes;
    edits.onlyInSteps = m_milestones.onlyInSteps;
    return edits;
}

bool CAutoModeSettingsDlg::Apply(Edits const& edits) {
    // Emptied first, so a false return with no error text means the dialog was locked, and one
    // with text names the refused field.
    error.Empty();
    if (m_locked)
        return false;
    auto const nonNegative = [](float value) { return std::isfinite(value) && value >= 0.0f; };
    // Before the first signal there is no block duration: the numbers of blocks stay.
    bool const timed = Duration() > 0.0f;
    int const dwell = timed ? BlocksOf(edits.dwellSeconds) : m_settings.dwellBlocks;
    int const lookAhead = timed ? BlocksOf(edits.lookAheadSeconds) : m_settings.lookAhead;
    if (!nonNegative(edits.dwellSeconds) || dwell < 0)
        return Refuse(L"Mindest-Verweildauer (s)");
    if (!nonNegative(edits.lookAheadSeconds) || lookAhead < 0)
        return Refuse(L"Vorhersage-Puffer (s)");
    if (!std::isfinite(edits.hysteresisPercent))
        return Refuse(L"Gummi (%)");
    if (!nonNegative(edits.tolerancePercent))
        return Refuse(L"Toleranz für Übersetzung (in %)");
    if (!std::isfinite(edits.minutes) || edits.minutes <= 0.0f || edits.minutes > 1e6f)
        return Refuse(L"Minuten");
    // Every check lies above this point: a refused value leaves both the working copy and the
    // module untouched.
    m_settings.speedA = edits.speedA;
    m_settings.speedB = edits.speedB;
    m_settings.gearFromRatio = edits.gearFromRatio;
    m_settings.ratioTolerance = edits.tolerancePercent * 0.01f;
    // Out-of-range percentages are limited rather than refused: 120 becomes 0.99 and -5 becomes 0.
    m_settings.hysteresis = std::clamp(edits.hysteresisPercent, 0.0f, 99.0f) * 0.01f;
    m_settings.rotorA = edits.rotorA;
    m_settings.rotorB = edits.rotorB;
    m_settings.defaultGear = edits.defaultGear;
    m_settings.dwellBlocks = dwell;
    m_settings.lookAhead = lookAhead;
    // Must be compared before the new minutes overwrite the old ones below; it decides whether the
    // status dialog is refreshed at the end.
    bool const interval = edits.minutes != m_milestones.minutes;
    m_milestones.enabled = edits.milestones;
    m_milestones.onlyInSteps = edits.onlyInSteps;
    m_milestones.minutes = edits.minutes;
    m_module.ApplyMilestones(m_milestones);
    // All slots are passed on, not just the defined ones, because an id of -1 is what frees a
    // removed dimension in the module.
    for (unsigned i = 0; i < CAutoModeActivator::kDimensions; ++i)
        m_module.DefineDimension(i, m_dimensions.idx2id(static_cast<int>(i)), m_settings.ranges[i]);
    m_module.ApplySettings(m_settings);
    if (interval)
        m_module.StatusDialog().Update();
    return true;
}

CAutoModeActivatorDlg::~CAutoModeActivatorDlg() {
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ForgetDialog(this);
}

void CAutoModeActivatorDlg::Show() {
    m_shown = true;
    // Turns on the module's regular display values, which it provides only for a shown display.
    m_module.ShowDisplay(true);
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ShowAutoModeDialog(*this);
}

void CAutoModeActivatorDlg::Update() {
    // Does nothing until the dialog has been shown once, so callers need not check.
    if (m_shown)
        if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
            windows->RefreshAutoModeDialog(*this);
}

CString CAutoModeActivatorDlg::StepText() const {
    CAutoModeActivator::Display const display = m_module.LastDisplay();
    if (display.activeStep < 0)
        return L"";
    CQtParamInstance params(nullptr);
    return NameWithId(params.ModeName(display.activeStep), display.activeStep);
}

CString CAutoModeActivatorDlg::GearText() const {
    CAutoModeActivator::Display const display = m_module.LastDisplay();
    if (display.gear < 0)
        return L"";
    CQtParamInstance params(nullptr);
    return NameWithId(params.PhysModeName(display.gear), display.gear);
}

CString CAutoModeActivatorDlg::RatioText() const {
    CAutoModeActivator::Display const display = m_module.LastDisplay();
    CString text = L"---";
    // Dashes stand until a first packet has arrived and the ratio is positive.
    if (display.packets > 0 && display.ratio > 0.0f)
        text.Format(L"%5.2f", display.ratio);
    return text;
}

CString CAutoModeActivatorDlg::DwellText() const {
    CAutoModeActivator::Display const display = m_module.LastDisplay();
    CString text = L"---";
    if (display.packets > 0)
        text.Format(L"%6.1f s", static_cast<double>(display.blocksInStep) * m_module.BlockDuration());
    return text;
}

std::vector<CAutoModeActivatorDlg::Row> CAutoModeActivatorDlg::Rows() const {
    CAutoModeActivator::Display const display = m_module.LastDisplay();
    CAutoModeActivator::Settings const settings = m_module.CurrentSettings();
    CSetPoint const dimensions = m_module.Dimensions();
    CQtParamInstance params(nullptr);
    std::vector<Row> rows;
    for (unsigned slot : DefinedSlots(dimensions)) {
        int const id = dimensions.idx2id(static_cast<int>(slot));
        Row& row = rows.emplace_back();
        row.signal = NameWithId(params.ApplicationSignalName(id), id);
        // Values are indexed by slot, not by table row, just like the ranges below.
        float const value = display.values[slot];
        row.value = Formatting::format(value, 3, 6);
        // The cell is worked out here from the displayed value with no previous cell (-1), so it
        // does not depend on the cell the worker has stored. A non-finite value is not passed to
        // Cell and shows dashes.
        int const cell =
            std::isfinite(value) ? CAutoModeActivator::Cell(settings.ranges[slot], value, -1, settings.hysteresis) : -1;
        if (cell < 0)
            row.cell = L"---";
        else
            row.cell.Format(L"[%d]", cell);
    }
    return rows;
}

bool CAutoModeActivatorDlg::ProgressShown() const {
    return m_module.CurrentMilestones().enabled && m_module.Inserted();
}

int CAutoModeActivatorDlg::ProgressPosition() const {
    float const minutes = m_module.CurrentMilestones().minutes;
    // Written as a negated comparison so that NaN is caught along with 0 and negative minutes
    // before the division.
    if (!(minutes > 0.0f))
        return 0;
    // Elapsed time is in milliseconds, and the factor is 100 / 60000: 90000 ms of a 3 minute
    // interval give 150 / 3 = 50 percent. An overdue milestone stays at 100.
    double const percent = static_cast<double>(m_module.MilestoneElapsed()) * 0.0016666667 / minutes;
    return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}
