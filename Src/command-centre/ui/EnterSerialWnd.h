#pragma once
// The serial entry: the running number and the build date, accepted once the entry is complete.

#include "command-centre/drivers/EnterSerialModule.h"
#include "command-centre/ui/DialectWnd.h"

#include "command-centre/PluvetUiExport.h"

class PLUVETUI_EXPORT CEnterSerialWnd : public CDialectWnd {
public:
    static constexpr UINT kTemplateId = 210;
    enum : int {
        IdBuildDate = 1084,
        IdNumber = 1085
    };

    explicit CEnterSerialWnd(CEnterSerialModDlg& module);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    CEnterSerialModDlg& m_module;
};
