/*
 * Holds the logic behind the course module's options without any window code. General values are
 * copied from the module into a set of control values and go back when they are applied, whereas
 * changes to groups act on the module at once. At most one group is the "others" group: its codes
 * are not chosen but calculated as those that no ordinary group holds. Each change to an ordinary
 * group's codes must therefore be followed by a new calculation. An index of kMaxGroups or more
 * stands for "no others group".
 */
#include "display-modules/course/CourseOptions.h"

#include "display-modules/PanoretStrings.h"
#include "display-modules/course/TestVerlaufsModul.h"

#include <algorithm>

namespace panoret {

CourseOptions::CourseOptions(CTestVerlaufsModul& module) : m_module(module) {}

// Keyed by the first part of the table's index alone; of several records that share it, the last
// one's text stays.
void CourseOptions::FillErrorCodeMap() {
    m_errorCodes.clear();
    for (auto const& [code, record] : m_instance.ErrorCode())
        m_errorCodes[code.part[0]] = CString(record.ErrorText);
}

// Collects the table's codes that no ordinary group holds: with 900, 901 and 902 in the table and
// 901 in a group, the result is 900 and 902. The others group is passed over, so its own former
// codes don't count as held, and its code set may be handed in as the output.
void CourseOptions::ComputeOthersCodes(std::set<int>& codes) const {
    codes.clear();
    for (auto const& [code, record] : m_instance.ErrorCode()) {
        bool held = false;
        for (unsigned i = 0; i < m_module.GroupCount() && !held; ++i) {
            CTestVerlaufsGruppe const* group = m_module.GroupAt(i);
            held = !group->others && group->codes.count(code.part[0]) != 0;
        }
        if (!held)
            codes.insert(code.part[0]);
    }
}

// Gives a dash for no codes, number and error text for a single code, and otherwise the numbers in
// ascending order, cut after kCodesShown.
CString CourseOptions::DefinitionText(CTestVerlaufsGruppe const& group) const {
    CString text;
    if (group.codes.empty())
        return CString(L"\u2014");
    if (group.codes.size() == 1) {
        int const code = *group.codes.begin();
        text.Format(L"%d", code);
        auto const& table = m_instance.ErrorCode();
        auto const record = table.find(QIdx1(code));
        // A code without a record is shown as its number alone.
        if (record != table.end())
            text += CString(L": ") + record->second.ErrorText;
        return text;
    }
    unsigned shown = 0;
    for (int code : group.codes) {
        if (shown == kCodesShown)
            break;
        if (shown++ > 0)
            text += L", ";
        text.AppendFormat(L"%d", code);
    }
    if (group.codes.size() > kCodesShown)
        text += L", ...";
    return text;
}

void CourseOptions::TakeOverModuleValues() {
    CTestVerlaufsModul& module = m_module;
    m_controls.tilesPerRow = module.TilesPerRow();
    m_controls.okAggregation = module.OkAggregation();
    m_controls.colourByGroup = module.ColourByGroup();
    m_controls.fontName = module.FontName();
    m_controls.fontSize = module.FontSize();
    unsigned const others = module.OthersGroupIndex();
    m_controls.othersCheck = others < CTestVerlaufsModul::kMaxGroups;
    m_controls.othersName = m_controls.othersCheck ? module.GroupAt(others)->name : module.OthersName();
    // The map is filled once; later calls keep it as long as it has entries.
    if (m_errorCodes.empty())
        FillErrorCodeMap();
}

// An existing others group is renamed too, since the module's stored name is separate from the
// group's. The notification comes last, when all values are set.
void CourseOptions::Apply() {
    CTestVerlaufsModul& module = m_module;
    unsigned const others = module.OthersGroupIndex();
    if (others < CTestVerlaufsModul::kMaxGroups && module.GroupAt(others)->name != m_controls.othersName)
        module.GroupAt(others)->name = m_controls.othersName;
    // Larger entries are cut to the maximum.
    module.SetTilesPerRow(std::min(m_controls.tilesPerRow, CTestVerlaufsModul::kMaxTilesPerRow));
    module.SetOkAggregation(m_controls.okAggregation);
    module.SetColourByGroup(m_controls.colourByGroup);
    module.SetOthersName(m_controls.othersName);
    if (!m_controls.fontName.IsEmpty())
        module.SetFontName(m_controls.fontName);
    module.SetFontSize(m_controls.fontSize);
    module.OnDialogNotify(nullptr, 0);
}

CString CourseOptions::LimitMessage() const {
    CString text;
    // The loaded text is itself the format string and receives the current number of groups.
    text.Format(static_cast<wchar_t const*>(PanoretLoadString(panoret_text::GroupLimit)), m_module.GroupCount());
    return text;
}

void CourseOptions::RecomputeOthers() {
    unsigned const others = m_module.OthersGroupIndex();
    if (others < CTestVerlaufsModul::kMaxGroups)
        ComputeOthersCodes(m_module.GroupAt(others)->codes);
}

// An empty result means success; the limit text means that nothing was added. With an empty name
// the new group keeps the one it came with.
CString CourseOptions::AddGroup(CString const& name, std::set<int> const& codes) {
    if (m_module.GroupCount() >= CTestVerlaufsModul::kMaxGroups)
        return LimitMessage();
    CTestVerlaufsGruppe* group = m_module.AddGroup();
    if (!name.IsEmpty())
        group->name = name;
    group->codes = codes;
    RecomputeOthers();
    return CString();
}

void CourseOptions::EditGroup(int row, CString const& name, std::set<int> const& codes) {
    // The negative test comes first, because the cast would turn -1 into a huge index. The others
    // group can't be edited, as its codes are calculated.
    if (row < 0 || static_cast<unsigned>(row) >= m_module.GroupCount() || m_module.GroupAt(row)->others)
        return;
    CTestVerlaufsGruppe* group = m_module.GroupAt(static_cast<unsigned>(row));
    if (!name.IsEmpty())
        group->name = name;
    group->codes = codes;
    RecomputeOthers();
}

void CourseOptions::DeleteGroup(int row) {
    if (row < 0 || static_cast<unsigned>(row) >= m_module.GroupCount() || m_module.GroupAt(row)->others)
        return;
    m_module.RemoveGroup(static_cast<unsigned>(row));
    // The deleted group's codes now fall to the others group, unless another group holds them as
    // well.
    RecomputeOthers();
}

// Moves a group up one place and returns the row to select: row 3 changes with row 2 and gives 2.
// The top row changes with the second and gives 0. Code sets stay as they are, so nothing is
// recalculated.
int CourseOptions::ExchangePositions(int row) {
    if (row < 0 || static_cast<unsigned>(row) >= m_module.GroupCount() || m_module.GroupCount() < 2)
        return row;
    if (row == 0) {
        m_module.SwapGroups(0, 1);
        return 0;
    }
    m_module.SwapGroups(static_cast<unsigned>(row), static_cast<unsigned>(row - 1));
    return row - 1;
}

CString CourseOptions::OthersClicked(bool checked) {
    m_controls.othersCheck = checked;
    unsigned const others = m_module.OthersGroupIndex();
    if (!checked) {
        if (others < CTestVerlaufsModul::kMaxGroups)
            m_module.RemoveGroup(others);
        return CString();
    }
    if (others < CTestVerlaufsModul::kMaxGroups)
        return CString();
    if (m_module.GroupCount() >= CTestVerlaufsModul::kMaxGroups) {
        // The check mark is taken back, because no group could be made for it.
        m_controls.othersCheck = false;
        return LimitMessage();
    }
    CTestVerlaufsGruppe* group = m_module.AddGroup();
    group->name = m_controls.othersName;
    // Marked before the calculation, which passes over groups with this mark.
    group->others = true;
    ComputeOthersCodes(group->codes);
    return CString();
}

}  // namespace panoret
