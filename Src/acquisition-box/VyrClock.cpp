// The base clock, its setting, and the digital-to-analog module.

#include "acquisition-box/VyrClock.h"
#include "acquisition-box/FenwickStrings.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrCommandIo.h"
#include "acquisition-box/VyrSystemLink.h"

#include <cassert>
#include <iterator>
#include <vector>

namespace {

// The long list; the short one leaves out 200 and 192 kHz.
int const kFrequencyIds[] = {0, 200, 192, 100, 96, 50, 48, 25, 24};
// Entry i is the label of entry i in kFrequencyIds. DefineFrequencyList copies both with one
// index, so a new frequency needs its text at the same position.
wchar_t const* const kFrequencyTexts[] = {L"Off",
                                          L"200 kHz (20 ms)",
                                          L"192 kHz (21 ms)",
                                          L"100 kHz (41 ms)",
                                          L"96 kHz (43 ms)",
                                          L"50 kHz (82 ms)",
                                          L"48 kHz (85 ms)",
                                          L"25 kHz (165 ms)",
                                          L"24 kHz (171 ms)"};

}  // namespace

// ---- setting ----

CVyrClockSetting::CVyrClockSetting(unsigned index)
    : CVyrParamCollection(fenwick::ClockKind, L"VyrClock", 1), CVyrItem(index) {
    // Gives the parameter a list before there is a system to ask; Attach replaces it once the
    // maximum is known.
    DefineFrequencyList(0);
}

void CVyrClockSetting::DefineFrequencyList(int maximum) {
    std::vector<int> ids;
    std::vector<wchar_t const*> texts;
    // The maximum only chooses between the two lists and is no exact limit: 100 drops 200 and 192,
    // while 192 still offers 200.
    for (size_t i = 0; i < std::size(kFrequencyIds); ++i)
        if (maximum > 100 || kFrequencyIds[i] <= 100) {
            ids.push_back(kFrequencyIds[i]);
            texts.push_back(kFrequencyTexts[i]);
        }
    m_frequency.DefineList(this, L"ClockFrequency", static_cast<unsigned>(ids.size()), ids.data(), texts.data(),
                           nullptr);
    // Position 0 is "Off" in both lists. Each redefinition therefore drops the earlier choice, the
    // one made in Attach included.
    m_frequency.Select(0);
}

void CVyrClockSetting::Attach(CVyrItem* parent) {
    assert(parent != nullptr);
    CVyrItem::Attach(parent);
    // Where assert is compiled out, a null parent ends here, before the registration and the list.
    if (parent == nullptr)
        return;
    RegisterCollection(*this);
    ColumnTitles()[0] = FenwickLoadString(fenwick_text::ColumnSamplingFrequency);
    DefineFrequencyList(fenwick::SystemMaxClockFrequency());
    // The collection gets a pointer to the member, not a copy, so it shows whatever list and
    // selection m_frequency has at the time.
    Parameters().assign(1, &m_frequency);
}

void CVyrClockSetting::RevertToDefaults() { m_frequency.Select(0); }

// True means that the name belongs to this setting, not that the value was taken: "abc" or "1500"
// returns true and leaves the selection as it was.
bool CVyrClockSetting::SetByName(CString const& name, CString const& text) {
    if (name != L"ClockFrequency")
        return false;
    long long value = 0;
    if (fenwick::ParseWholeNumber(text, value) && value >= 0 && value <= 1000)
        m_frequency.SetListValue(static_cast<int>(value));
    return true;
}

int CVyrClockSetting::SelectedFrequency() const {
    // No selection and "Off" both give 0, so callers cannot tell them apart.
    CGridParameterItem const* selected = m_frequency.Selected();
    return selected != nullptr ? selected->id : 0;
}

// ---- clock ----

CVyrClock::CVyrClock(CVyrCommandIo* io, unsigned slot, int address) : CVyrModule(io, slot, address, ClockType) {
    auto setting = std::make_unique<CVyrClockSetting>(0);
    // The plain pointer is taken before the move hands ownership to the child list; m_setting does
    // not own the object.
    m_setting = setting.get();
    AddChild(std::move(setting));
}

int CVyrClock::ClockFrequency() const {
    int const master = fenwick::SystemMasterFrequency();
    return master != 0 ? master : SelectedFrequency();
}

bool CVyrClock::ChangeConsequences(CVyrChangeConsequence& consequence) {
    // 0 in m_lastSent stands for nothing sent. After InvalidateSettings a clock at 96 reports a
    // change again, while one at "Off" reports none.
    if (ClockFrequency() == m_lastSent)
        return false;
    // Both calls are made before the results are joined; inside the || a true first result would
    // skip the system flag.
    bool const box = consequence.SetBoxFlag(CVyrChangeConsequence::BoxReset);
    bool const system = consequence.SetSystemFlag(CVyrChangeConsequence::SystemLayoutChanged);
    return box || system;
}

void CVyrClock::SendSettings() {
    int const frequency = ClockFrequency();
    if (frequency == m_lastSent)
        return;
    // The listed frequencies, at most 200, fit the register's single byte.
    if (CommandIo() != nullptr)
        CommandIo()->WriteRegisterAllModules(10, static_cast<uint8_t>(frequency));
    m_lastSent = frequency;
}

CString CVyrClock::Description() const { return CVyrModule::Description() + L"\t" + m_setting->ParamText(); }

// ---- digital-to-analog ----

CVyrDacChannel::CVyrDacChannel(unsigned index)
    : CVyrParamCollection(fenwick::DacKind, L"DacChannel", 0), CVyrItem(index) {}

void CVyrDacChannel::Attach(CVyrItem* parent) { CVyrItem::Attach(parent); }

CVyrDac::CVyrDac(CVyrCommandIo* io, unsigned slot, int address) : CVyrModule(io, slot, address, DacType) {
    AddChild(std::make_unique<CVyrDacChannel>(0));
    AddChild(std::make_unique<CVyrDacChannel>(1));
}

CString CVyrDac::Description() const {
    // A child that is absent or of another type gives null and then an empty text; the tabs and
    // the line break stay.
    auto const* first = dynamic_cast<CVyrDacChannel const*>(Child(0));
    auto const* second = dynamic_cast<CVyrDacChannel const*>(Child(1));
    return CVyrModule::Description() + L"\t" + (first ? first->ParamText() : CString()) + L"\n\t\t" +
           (second ? second->ParamText() : CString());
}
