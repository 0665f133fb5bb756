#pragma once

#include "processing-modules/MuxDentist.h"
#include "processing-modules/ui/DialogWindowSupport.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include <map>

#include "processing-modules/TessilUiExport.h"

// The per-tooth module's settings window: one row per gear with its method and length, over the
// dialog state the module holds.
class TESSILUI_EXPORT CMuxDentistDialogWindow : public tessilui::StateDialogWindow<CMuxDentistDialog> {
public:
    static constexpr UINT kTemplateId = 2034;
    enum : int {
        IdList = 2098,
        IdRestart = 2095
    };
    enum : int {
        ColumnGear = 0,
        ColumnMethod = 1,
        ColumnLength = 2
    };

    explicit CMuxDentistDialogWindow(CMuxDentistDialog& state);
    CXListCtrl& List() { return m_list; }
    void FillRows();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void Refresh() override { FillRows(); }
    void ReadControls() override;

private:
    CXListCtrl m_list;
    std::map<int, CString> m_methods;
};
