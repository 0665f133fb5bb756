/*
 * Builds its text from the label and a formatted date each time it is drawn. Create and
 * LoadSettings read the format flags and the date through Informieren, and Save writes them. While
 * the current-date flag is set, drawing replaces m_date with the present time, so a later Save
 * stores the time last drawn; DatumSetzen ends this.
 */
#include "graphic-modules/GDateTextBox.h"

#include "graphic-modules/OrbelleWindows.h"
#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/ResourceSea.h"

#include <cstdint>

IMPLEMENT_DYNCREATE(CGDateTextBox, CGTextBox)

namespace {

// The stored date holds 32 bits: seconds from 1970 up to early 2106.
constexpr time_t kLastStorable = 0xFFFFFFFF;

}  // namespace

CGDateTextBox::CGDateTextBox() : m_date(CTime::GetCurrentTime()) {}
CGDateTextBox::~CGDateTextBox() = default;

void CGDateTextBox::Create(CString const& name, CModule* parent) {
    CGTextBox::Create(name, parent);
    Informieren(lookup::read);
}

void CGDateTextBox::Save() {
    Informieren(lookup::write);
    CGTextBox::Save();
}

void CGDateTextBox::LoadSettings(CResourceSea* sea) {
    Informieren(lookup::read);
    CGTextBox::LoadSettings(sea);
}

void CGDateTextBox::RemoveParams() {
    CGTextBox::RemoveParams();
    if (CResourceSea* sea = TheSea()) {
        sea->Delete(Key(L"_Format"));
        sea->Delete(Key(L"_Datum"));
    }
}

void CGDateTextBox::SetDialogData() { CGTextBox::SetDialogData(); }

void CGDateTextBox::DatumSetzen(CTime date) {
    m_date = date;
    // With the flag left on, the next drawing would overwrite the date just set.
    m_currentDate = 0;
}

// The kind is taken unchecked; DateText shows an unknown one as the long date.
void CGDateTextBox::Eigenschaften(int& kind, int& withLabel, int& twoLines, int& currentDate, int set) {
    if (set != 0) {
        m_kind = kind;
        m_withLabel = withLabel;
        m_twoLines = twoLines;
        m_currentDate = currentDate;
        return;
    }
    kind = m_kind;
    withLabel = m_withLabel;
    twoLines = m_twoLines;
    currentDate = m_currentDate;
}

void CGDateTextBox::Informieren(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    orbelle::LookupSettings(sea, mode, Key(L"_Format"), L"%d %d %d %d", &m_kind, &m_withLabel, &m_twoLines,
                            &m_currentDate);
    CString const dateKey = Key(L"_Datum");
    time_t const seconds = m_date.GetTime();
    if (mode == lookup::write && (seconds < 0 || seconds > kLastStorable))
        orbelle::ReportEntry(*sea, dateKey,
                             L"a date before 1970 or after early 2106 does not fit the 32 bits stored: "
                             L"it reads back as another date");
    // The date held goes in beforehand, so a lookup that changes nothing gives it back, cut to 32
    // bits. One second past the last storable time becomes 0, which reads back as the start of
    // 1970.
    auto stored = static_cast<uint32_t>(static_cast<uint64_t>(seconds) & 0xFFFFFFFFU);
    orbelle::LookupSettings(sea, mode, dateKey, L"%x", &stored);
    if (mode != lookup::write)
        m_date = CTime(static_cast<time_t>(stored));
}

// The month name of the long date is the process's time locale's.
CString CGDateTextBox::DateText(CTime date) const {
    switch (m_kind) {
    case 0: return date.Format(L"%d.%m.%y");
    case 1: return date.Format(L"%H:%M");
    // The two-line flag acts here between date and time and again in OutputText before the date.
    // With a label, kind 2 thus gives three lines: label, date, time.
    case 2: return date.Format(L"%d.%m.%y") + (m_twoLines != 0 ? L"\r\n" : L" ") + date.Format(L"%H:%M");
    default: return date.Format(L"%d. %B %Y");
    }
}

CString CGDateTextBox::OutputText(CTime date) const {
    CString text;
    if (m_withLabel != 0)
        text = GetTextStr() + L" ";
    // The break is added without a label too, so the text then begins with an empty line.
    if (m_twoLines != 0)
        text += L"\r\n";
    return text + DateText(date);
}

void CGDateTextBox::DrawMe(CDC* dc) {
    if (orbelle::GetOrbelleWindows() == nullptr || RedrawNeeded(dc) == 0)
        return;
    // CGFrame's drawing is called directly, passing over CGTextBox, and the composed text is drawn
    // below.
    CGFrame::DrawMe(dc);
    if (m_currentDate != 0)
        m_date = CTime::GetCurrentTime();
    DrawBoxText(dc, OutputText(m_date), Alignment() | DT_WORDBREAK, false);
}
