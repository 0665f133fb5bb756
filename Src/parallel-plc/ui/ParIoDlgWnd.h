#pragma once
// The detail dialog window of a parallel I/O object: its information text, an edit field with
// the value and the buttons OK, Apply and Cancel, handed to the CParIoDlg it shows. Modeless,
// main thread.

#include "parallel-plc/ParIoDlg.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include <map>
#include <memory>

#include "parallel-plc/PluvarUiExport.h"

class PLUVARUI_EXPORT CParIoDlgWnd : public CDialog3d {
public:
    explicit CParIoDlgWnd(CParIoDlg& dialog);
    ~CParIoDlgWnd() override;

    bool Open();
    void Close();
    // The dialog's texts into the controls, and the controls into the texts.
    void ShowTexts();
    void TakeTexts();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CParIoDlg& m_dialog;
    bool m_closing = false;
};

// The hook's side in the window library: one window per dialog, made on first show.
class PLUVARUI_EXPORT CParIoDlgWindows : public pluvar::PluvarWindows {
public:
    bool ShowParIoDlg(CParIoDlg& dialog) override;
    void CloseParIoDlg(CParIoDlg& dialog) override;
    CParIoDlgWnd* Window(CParIoDlg const& dialog) const;

private:
    std::map<CParIoDlg const*, std::unique_ptr<CParIoDlgWnd>> m_windows;
};

// The window made for a dialog; null while none was made.
PLUVARUI_EXPORT CParIoDlgWnd* ParIoDlgWindow(CParIoDlg const& dialog);
