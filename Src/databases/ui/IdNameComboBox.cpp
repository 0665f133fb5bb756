// The names of an id/name table in a combo box.

#include "databases/VyrDbIdNameTable.h"

#include "platform/ui/Controls.h"

void CVyrDbIdNameService::FillComboBox(CComboBox& box, unsigned index, int id) const {
    box.ResetContent();
    int selected = -1;
    for (const auto& [entry, name] : IdNameTable(index).TheMap()) {
        const int item = box.AddString(name);
        box.SetItemData(item, static_cast<DWORD_PTR>(static_cast<intptr_t>(entry)));
        if (entry == id && selected < 0)
            selected = item;
    }
    box.SetCurSel(selected);
}
