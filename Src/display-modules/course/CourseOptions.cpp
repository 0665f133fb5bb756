#include "display-modules/course/CourseOptions.h"

#include "display-modules/course/TestVerlaufsModul.h"

namespace panoret {

CourseOptions::CourseOptions(CTestVerlaufsModul& module) : m_module(module) {}

void CourseOptions::FillErrorCodeMap() {
    m_errorCodes.clear();
    for (auto const& [code, record] : m_instance.ErrorCode())
        m_errorCodes[code.part[0]] = CString(record.ErrorText);
}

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

CString CourseOptions::DefinitionText(CTestVerlaufsGruppe const& group) const {
    CString text;
    if (group.codes.empty())
        return CString(L"\u2014");
    if (group.codes.size() == 1) {
        int const code = *group.codes.begin();
        text.Format(L"%d", code);
        auto const& table = m_instance.ErrorCode();
        auto const record = table.find(QIdx1(code));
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

}  // namespace panoret
