/*
 * Compares the edit's present text with the stored hash at each call and sets the button from the
 * answer. No result is kept between calls, so the button is only as current as the last
 * PasswortGeaendert.
 */
#include "archive-presentation/ui/database/PasswordSecuredDialog.h"

#include "Fundrel/PasswordHash.h"

#include "platform/core/Wnd.h"

CPasswordSecuredDialog::CPasswordSecuredDialog(CString const& password, CWnd* passwordEdit, CWnd* guardedButton)
    : m_password(password), m_passwordEdit(passwordEdit), m_guardedButton(guardedButton) {}

CPasswordSecuredDialog::~CPasswordSecuredDialog() { m_password.Empty(); }

void CPasswordSecuredDialog::PasswortGeaendert() {
    if (m_guardedButton != nullptr && m_guardedButton->GetSafeHwnd() != nullptr)
        m_guardedButton->EnableWindow(IsPasswordCorrect() ? TRUE : FALSE);
}

bool CPasswordSecuredDialog::IsPasswordCorrect() const {
    // Only a salted hash of the current form: a clear or digested expected value is refused.
    if (!password_check::IsHashed(m_password) || password_check::IsOlderForm(m_password))
        return false;
    // Without an edit, or before its window exists, the answer is no, and PasswortGeaendert
    // disables the button.
    if (m_passwordEdit == nullptr || m_passwordEdit->GetSafeHwnd() == nullptr)
        return false;
    CString typed;
    m_passwordEdit->GetWindowText(typed);
    const bool correct = password_check::Matches(m_password, typed);
    typed.Empty();
    return correct;
}
