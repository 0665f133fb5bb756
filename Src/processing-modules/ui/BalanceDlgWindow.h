#pragma once

#include "processing-modules/AddMuxChannels.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "processing-modules/TessilUiExport.h"

// The balance of one live entry of a channel addition module, changed while trains run.
class TESSILUI_EXPORT CBalanceDlgWindow : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1006;
    enum : int {
        IdSlider = 1031,
        IdSource1 = 1032,
        IdSource2 = 1033,
        IdValue = 2090,
        IdReset = 2095
    };

    explicit CBalanceDlgWindow(CAddMuxChannels& module);
    ~CBalanceDlgWindow() override;

    // Shows the balance of the live entry with the destination (closing one open for another).
    void Open(int destination);
    void Close();
    bool IsOpen() const { return IsWindow() != FALSE && m_destination != -1; }
    // The destination shown; -1 when closed.
    int Destination() const { return IsOpen() ? m_destination : -1; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override { Close(); }
    void OnCancel() override { Close(); }
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    void ShowBalance(float balance);

    CAddMuxChannels& m_module;
    int m_destination = -1;
};
