// The type list of the parameter instance: the candidate's type aliases in a combo box.

#include "Dunmere/QtParamInstance.h"

#include "platform/ui/Controls.h"

int CQtParamInstance::FillTypeNameCombo(CComboBox& box, const wchar_t* selection) const
{
    CString wanted = selection != nullptr ? selection : L"";
    if (wanted.IsEmpty() && box.GetCurSel() >= 0)
        box.GetLBText(box.GetCurSel(), wanted);
    box.ResetContent();

    int rows = 0;
    for (const auto& [key, name] : TypeNames())
    {
        const int index = box.AddString(name.name);
        box.SetItemData(index, static_cast<DWORD_PTR>(static_cast<intptr_t>(key.part[0])));
        ++rows;
    }
    int chosen = -1;
    if (!wanted.IsEmpty())
        chosen = rows > 0 ? box.FindStringExact(-1, wanted) : box.AddString(wanted);
    box.SetCurSel(chosen);
    return rows;
}
