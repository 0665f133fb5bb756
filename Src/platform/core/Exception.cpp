/*
 * Frees exceptions that own themselves and supplies the default, empty error message.
 */
#include "platform/core/Exception.h"

IMPLEMENT_DYNAMIC(CException, CObject)

void CException::Delete() {
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    // A zero size leaves no room for the terminator.
    if (lpszError != nullptr && nMaxError > 0)
        *lpszError = L'\0';
    return FALSE;
}
