// CCmdUI: the update of a command's state (menu item, toolbar button, status pane).

#include "platform/ui/Frame.h"
#include "platform/ui/internal/FramePeers.h"

void CCmdUI::Enable(BOOL bOn) {
    m_bEnabled = bOn;
    // Set even for a popup, whose item is then left alone: it tells DoUpdate that a handler has
    // decided the state.
    m_bEnableChanged = TRUE;
    if (m_pMenu) {
        if (m_pSubMenu)
            return;  // popups stay enabled
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        m_pOther->EnableWindow(bOn);
    }
}

void CCmdUI::SetCheck(int nCheck) {
    m_nCheck = nCheck;
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther) {
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
    }
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCTSTR lpszText) {
    m_strText = lpszText ? lpszText : L"";
    m_bTextChanged = TRUE;
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        // ModifyMenu replaces the item's flags along with its text, so the greyed, disabled and
        // checked bits are read first and passed back.
        const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, m_strText);
    } else if (m_pOther) {
        m_pOther->SetWindowText(m_strText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    if (!pTarget || m_nID == 0)
        return TRUE;
    // Cleared first, so that after the call it shows whether this target's update handler called
    // Enable.
    m_bEnableChanged = FALSE;
    BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        // Passing info asks only whether a handler for the command exists, without running it. The
        // item is then enabled exactly when there is one.
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        const BOOL hasHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(hasHandler);
        handled = TRUE;
    }
    return handled;
}
