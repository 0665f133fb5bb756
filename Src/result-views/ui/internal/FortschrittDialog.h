#pragma once
// The dialog behind a progress indicator and the object that owns it on the GUI thread.
// Internal to the library.

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/core/Sync.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Frame.h"

#include <memory>

// The command message of the indicator: command code in wParam, argument in lParam.
constexpr UINT WM_FORTSCHRITT_KOMMANDO = 10025;

class _CFortschrittAnzeiger_Dlg : public CDialog3d {
public:
    enum Command {
        End = 0,
        Show,
        Hide,
        Label,
        Range,
        Position,
        Add,
        Button
    };
    static constexpr UINT kTemplateId = 153;
    static constexpr int kLabelId = 1027;
    static constexpr int kBarId = 1066;
    static constexpr int kButtonId = 1059;
    static constexpr int kIconId = 1151;  // the icon has no id of its own in the template

    _CFortschrittAnzeiger_Dlg();
    ~_CFortschrittAnzeiger_Dlg() override;

    int DisplayDialog() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    // Written by the indicator's thread under the lock, read here under it.
    void KeepCaption(const CString& text);
    void KeepRange(int minimum, int maximum);
    bool IsCancelled() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancelClicked();
    LRESULT OnProgressCommand(WPARAM code, LPARAM argument);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateBar();
    void ShowButton();

    bool m_shown = false;
    bool m_buttonRequested = true;
    CString m_caption;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
    mutable CEvent m_cancel{FALSE, TRUE};
    CProgressCtrl m_bar;
    CString m_displayed;
    CButton m_button;
    std::unique_ptr<CFrameWnd> m_mainWindow;
    mutable CCriticalSection m_lock;
};

// Owns the dialog on the GUI thread; made and ended through the indicator.
class _CFortschrittAnzeiger_Thread {
public:
    _CFortschrittAnzeiger_Thread() = default;
    ~_CFortschrittAnzeiger_Thread() = default;
    // On the GUI thread: makes the dialog, hides it, signals ready.
    bool InitInstance();

    std::unique_ptr<_CFortschrittAnzeiger_Dlg> m_dialog;
    CEvent m_ready{FALSE, TRUE};
};
