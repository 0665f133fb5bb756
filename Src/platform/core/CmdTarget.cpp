#include "platform/core/CmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg) {
    for (; lpEntry->pfnInvoke; ++lpEntry) {
        if (lpEntry->nCode != 0 || lpEntry->nID != 0 || lpEntry->nLastID != 0)
            continue;
        if (lpEntry->pnMessage) {
            // A registration that failed leaves 0, which must not catch WM_NULL.
            if (*lpEntry->pnMessage != 0 && *lpEntry->pnMessage == nMsg)
                return lpEntry;
        } else if (lpEntry->nMessage == nMsg) {
            return lpEntry;
        }
    }
    return nullptr;
}

const AFX_MSGMAP_ENTRY* AfxFindCommandEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode, UINT nID) {
    const bool update = nCode == static_cast<UINT>(CN_UPDATE_COMMAND_UI);
    for (; lpEntry->pfnInvoke; ++lpEntry) {
        if (lpEntry->pnMessage || lpEntry->nMessage != nMsg || nID < lpEntry->nID || nID > lpEntry->nLastID)
            continue;
        // Notification codes travel in 16 bits; the update code is compared whole.
        const bool codeMatches = update ? lpEntry->nCode == nCode
                                        : lpEntry->nCode != static_cast<UINT>(CN_UPDATE_COMMAND_UI) &&
                                              LOWORD(lpEntry->nCode) == LOWORD(nCode);
        if (codeMatches)
            return lpEntry;
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    UINT message = WM_COMMAND;
    UINT code = static_cast<UINT>(nCode);
    if (nCode != CN_UPDATE_COMMAND_UI) {
        if (HIWORD(nCode) != 0)
            message = HIWORD(nCode);
        code = LOWORD(nCode);
    }
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* entry = AfxFindCommandEntry(map->lpEntries, message, code, nID);
        if (!entry)
            continue;
        if (pHandlerInfo) {
            pHandlerInfo->pTarget = this;
            pHandlerInfo->pEntry = entry;
            return TRUE;
        }
        AFX_MSGCALL call{message, MAKEWPARAM(nID, code), 0, nID, nCode, pExtra, 0};
        if (entry->pfnInvoke(this, call))
            return TRUE;
    }
    return FALSE;
}

BOOL CCmdTarget::DispatchMapMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(map->lpEntries, message);
        if (!entry)
            continue;
        AFX_MSGCALL call{message, wParam, lParam, 0, 0, nullptr, 0};
        if (entry->pfnInvoke(this, call)) {
            if (pResult)
                *pResult = call.result;
            return TRUE;
        }
    }
    return FALSE;
}
