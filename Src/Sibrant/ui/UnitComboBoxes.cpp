/*
 * Fills two combo boxes with fixed choices, measuring units and powers of ten, and converts
 * between the selected row and a unit or exponent. The number behind a row travels as item data,
 * so neither text nor row position is needed to read a choice back. Prepare has to run first,
 * since selecting searches the rows it added. Each box also remembers the last value set or
 * retrieved, which can differ from the selection when no row matches.
 */
#include "Sibrant/ui/UnitComboBoxes.h"

IMPLEMENT_DYNAMIC(CMeasuringUnitComboBox, CComboBox)
IMPLEMENT_DYNAMIC(CSiPrefixComboBox, CComboBox)

namespace {

struct Prefix {
    wchar_t const* text;
    short exponent;
};

constexpr Prefix kPrefixes[] = {{L"f", -15}, {L"p", -12}, {L"n", -9}, {L"\u00B5", -6}, {L"m", -3},
                                {L"(1)", 0}, {L"k", 3},   {L"M", 6},  {L"G", 9},       {L"T", 12}};

// The last item whose data is `data`, selected; false without one.
bool SelectLastWithData(CComboBox& box, int data) {
    // Searching from the end makes the last of several equal rows win. Without a match the current
    // selection stays, which is why Prepare clears it first.
    for (int i = box.GetCount() - 1; i >= 0; --i)
        if (static_cast<int>(box.GetItemData(i)) == data) {
            box.SetCurSel(i);
            return true;
        }
    return false;
}

}  // namespace

// ---- CMeasuringUnitComboBox ----

void CMeasuringUnitComboBox::Prepare(CMeasuringUnit const& unit) {
    ResetContent();
    for (unsigned index = 0; index < CMeasuringUnit::muFixedCount; ++index) {
        int const item = AddString(CMeasuringUnit::UnitString(index));
        SetItemData(item, index);
    }
    // A refilled list starts without a selection.
    SetCurSel(-1);
    SetSelection(unit);
}

bool CMeasuringUnitComboBox::SetSelection(CMeasuringUnit const& unit) {
    m_unit = unit;
    return SelectLastWithData(*this, static_cast<int>(unit.unit()));
}

CMeasuringUnit const& CMeasuringUnitComboBox::Retrieve() {
    // Cleared first, so that without a selection the caller gets an empty unit and not the one set
    // earlier.
    m_unit.clear();
    int const selected = GetCurSel();
    if (selected >= 0)
        m_unit.set(static_cast<unsigned>(GetItemData(selected)), 0, 1, 1.0f, 0);
    return m_unit;
}

void CMeasuringUnitComboBox::FillIdNameMap(std::map<int, CString>& map) {
    map.clear();
    for (unsigned index = 0; index < CMeasuringUnit::muFixedCount; ++index)
        map[static_cast<int>(index)] = CMeasuringUnit::UnitString(index);
}

// ---- CSiPrefixComboBox ----

void CSiPrefixComboBox::Prepare(short exponent) {
    ResetContent();
    for (Prefix const& prefix : kPrefixes) {
        int const item = AddString(prefix.text);
        // Widening through a signed type keeps the sign: -15 is stored sign-extended and comes
        // back as -15 when narrowed.
        SetItemData(item, static_cast<DWORD_PTR>(static_cast<intptr_t>(prefix.exponent)));
    }
    SetCurSel(-1);
    SetSelection(exponent);
}

void CSiPrefixComboBox::Prepare(CMeasuringUnit const& unit) {
    m_exponent = unit.exponent();
    Prepare(m_exponent);
}

bool CSiPrefixComboBox::SetSelection(short exponent) {
    m_exponent = exponent;
    return SelectLastWithData(*this, exponent);
}

short CSiPrefixComboBox::Retrieve() {
    m_exponent = 0;
    int const selected = GetCurSel();
    if (selected >= 0)
        m_exponent = static_cast<short>(static_cast<intptr_t>(GetItemData(selected)));
    return m_exponent;
}

void CSiPrefixComboBox::RetrieveExponent(CMeasuringUnit& unit) { unit.exponent(Retrieve()); }

void CSiPrefixComboBox::FillIdNameMap(std::map<int, CString>& map) {
    map.clear();
    for (Prefix const& prefix : kPrefixes)
        map[prefix.exponent] = prefix.text;
}
