#pragma once
// A button of a dialog guarded by a password: it is enabled exactly while the password edit
// holds the password. The expected value is a stored password hash (Argon2id, as
// `password_check::Hashed` makes it) given by the dialog's creator, never the password itself:
// a clear text or an older digest unlocks nothing. A second base class of the guarded dialog,
// which calls PasswortGeaendert on every change notification of the edit. Main thread only.

#include "archive-presentation/PellionUiExport.h"

#include "platform/core/CString.h"

class CWnd;

class PELLIONUI_EXPORT CPasswordSecuredDialog {
public:
    // The controls are the dialog's own and need their windows only when the guard is asked.
    CPasswordSecuredDialog(CString const& password, CWnd* passwordEdit, CWnd* guardedButton);
    ~CPasswordSecuredDialog();
    CPasswordSecuredDialog(CPasswordSecuredDialog const&) = delete;
    CPasswordSecuredDialog& operator=(CPasswordSecuredDialog const&) = delete;

    // Enables the button when the password is correct, disables it otherwise.
    void PasswortGeaendert();
    // The edit's whole text is the password of the expected hash (exact, case-sensitive).
    bool IsPasswordCorrect() const;

private:
    CString m_password;
    CWnd* m_passwordEdit;
    CWnd* m_guardedButton;
};
