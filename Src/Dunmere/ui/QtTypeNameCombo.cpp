// The type list of the parameter instance: the candidate's type aliases in a combo box.

#include "Dunmere/QtParamInstance.h"

#include "platform/ui/Controls.h"

int CQtParamInstance::FillTypeNameCombo(CComboBox& box, const wchar_t* selection) const {
    std::map<int, CString> names;
    for (const auto& [key, name] : TypeNames())
        names.emplace(key.part[0], name.name);
    return FillTypeNameCombo(box, names, selection);
}

int CQtParamInstance::FillTypeNameCombo(CComboBox& box, const std::map<int, CString>& names, const wchar_t* selection) {
    CString wanted = selection != nullptr ? selection : L"";
    if (wanted.IsEmpty() && box.GetCurSel() >= 0)
        box.GetLBText(box.GetCurSel(), wanted);
    box.ResetContent();

    int rows = 0;
    for (const auto& [id, name] : names) {
        const int index = box.AddString(name);
        box.SetItemData(index, static_cast<DWORD_PTR>(static_cast<intptr_t>(id)));
        ++rows;
    }
    int chosen = -1;
    if (!wanted.IsEmpty())
        chosen = rows > 0 ? box.FindStringExact(-1, wanted) : box.AddString(wanted);
    box.SetCurSel(chosen);
    return rows;
}
