#pragma once
// The short-lived windows that edit a cell of the extended list in place: a combo for combo
// cells and an edit for edit cells. Both report the end of editing to their list with
// registered messages, sent synchronously; the list then commits or cancels. Internal.

#include "dialog-toolkit/ui/AdvComboBox.h"

#include "platform/ui/Controls.h"
#include "dialog-toolkit/FacettaExport.h"

class CXListCtrl;

// Registered once per process when the library is loaded.
extern FACETTA_EXPORT UINT WM_XCOMBOLIST_COMPLETE;
extern FACETTA_EXPORT UINT WM_XCOMBOLIST_VK_ESCAPE;
extern FACETTA_EXPORT UINT WM_XCOMBOLIST_VK_RETURN;
extern FACETTA_EXPORT UINT WM_XCOMBOLIST_KEYDOWN;
extern FACETTA_EXPORT UINT WM_XCOMBOLIST_LBUTTONUP;
extern FACETTA_EXPORT UINT WM_XEDIT_KILL_FOCUS;
extern FACETTA_EXPORT UINT WM_XEDIT_VK_ESCAPE;

namespace XListCtrl {

class FACETTA_EXPORT CXCombo : public CAdvComboBox {
public:
    explicit CXCombo(CXListCtrl* list);

    void OnEscapeHook() override;
    void OnCompleteHook() override;

protected:
    void OnKillFocus(CWnd* next);
    DECLARE_MESSAGE_MAP()

private:
    CXListCtrl* m_pXListCtrl;
};

class FACETTA_EXPORT CXEdit : public CEdit {
public:
    CXEdit(CXListCtrl* list, const CString& initialText);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    bool Notified() const { return m_bMessageSent; }

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnKillFocus(CWnd* next);
    void OnPaint();
    void OnChar(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    // Sends at most one message in the edit's whole life.
    void SendToList(UINT message);

    CXListCtrl* m_pXListCtrl;
    CString m_strInitialText;
    bool m_bMessageSent = false;
};

}  // namespace XListCtrl
