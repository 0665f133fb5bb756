/*
 * Stores the sheet's owner, title and shown flag, creating no window.
 */
#include "plot/ScopeDialogs.h"

void CnScopePropertySheet::Anzeigen(CWnd* owner, CString const& title) {
    m_owner = owner;
    m_title = title;
    m_shown = true;
}

void CnScopePropertySheet::Schliessen() { m_shown = false; }
