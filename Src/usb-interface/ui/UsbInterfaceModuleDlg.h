#pragma once
// CUsbInterfaceModuleDlg: the small modeless window of a USB interface module. It shows the
// boxes on the bus with the one the module uses, whether it is connected ("On Bus") and the
// dedicated-box option; Apply lets the module take the chosen box, "On Bus" lets the connected
// box go. Main thread only.

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/Dialog3d.h"

#include "usb-interface/LinkwellUiExport.h"

class CUsbInterfaceModule;

class LINKWELLUI_EXPORT CUsbInterfaceModuleDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1003;
    static constexpr int IdBoxCombo = 1008;
    static constexpr int IdOnBus = 1009;
    static constexpr int IdDedicatedBox = 1010;
    static constexpr int IdApply = 1007;
    // The entry for no box.
    static constexpr wchar_t const* kNoBox = L"\u2014";

    explicit CUsbInterfaceModuleDlg(CWnd* parent = nullptr);
    ~CUsbInterfaceModuleDlg() override;

    void SetModule(CUsbInterfaceModule* module);
    void Popup();
    void FillBoxList();
    void UpdateConnectionState();
    bool Apply();
    void OnBus();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    CComboBoxX m_boxCombo;
    int m_dedicatedBox = 0;
    CUsbInterfaceModule* m_module = nullptr;
};
