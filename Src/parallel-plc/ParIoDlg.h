#pragma once
// The detail dialog of one parallel I/O object, as the object sees it: the information text,
// the value text, whether its window exists, and the object it shows. The window library
// (PluvarUi) makes the window through the hook below; without it the dialog keeps its texts
// and reports that it cannot show them. Main thread only.

#include "platform/core/CString.h"

#include "parallel-plc/PluvarEngineExport.h"

class CParIoModule;
class CParIoDlg;

namespace pluvar {

// Filled by PluvarUi when it loads.
class PLUVARENGINE_EXPORT PluvarWindows {
public:
    virtual ~PluvarWindows() = default;
    // Creates the modeless window of the dialog from its template, or brings it to the top;
    // the controls show the dialog's texts. False when no window could be made.
    virtual bool ShowParIoDlg(CParIoDlg& dialog) = 0;
    // Destroys the window when it exists.
    virtual void CloseParIoDlg(CParIoDlg& dialog) = 0;
};

PLUVARENGINE_EXPORT void RegisterPluvarWindows(PluvarWindows* windows);
PLUVARENGINE_EXPORT PluvarWindows* GetPluvarWindows();

}  // namespace pluvar

class PLUVARENGINE_EXPORT CParIoDlg {
public:
    // The template's number in the library's resources.
    static constexpr int kTemplateId = 101;
    static constexpr int kInfoId = 1002;
    static constexpr int kValueId = 1003;
    static constexpr int kApplyId = 1001;

    CParIoDlg() = default;
    ~CParIoDlg();
    CParIoDlg(CParIoDlg const&) = delete;
    CParIoDlg& operator=(CParIoDlg const&) = delete;

    // Stores the owner and shows the window (created when missing, else brought forward).
    void ShowFor(CParIoModule* owner);
    // The buttons: Apply hands the value text to the owner, OK also closes, Cancel closes.
    void OnApply();
    void OnOK();
    void OnCancel();
    // The window was destroyed from outside.
    void WindowGone() { m_created = false; }

    bool Created() const { return m_created; }
    CParIoModule* Owner() const { return m_owner; }

    CString m_infoText;
    CString m_valueText;
    CString m_title;
    // Window data of the window library, not owned here.
    void* m_window = nullptr;

private:
    void Close();

    bool m_created = false;
    CParIoModule* m_owner = nullptr;
};
