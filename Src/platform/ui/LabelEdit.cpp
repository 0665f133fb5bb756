// The label edit box of tree and list controls.

#include "platform/ui/LabelEdit.h"

#include "platform/ui/internal/Peer.h"

namespace platform::ui {
namespace {

// Lives from StartLabelEdit until Finish, which is reached by Return or Escape, by loss of focus,
// or through EndLabelEdit. It deletes itself, so it must be created with new.
class LabelEditBox : public CEdit {
public:
    explicit LabelEditBox(LabelEditDone done) : m_done(std::move(done)) {}

    // Return and Escape end editing before any dialog sees them.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
            // The object is deleted when this returns, so no member may be used afterwards.
            Finish(pMsg->wParam == VK_RETURN);
            return TRUE;
        }
        // The characters belonging to the two keys are swallowed too, so the edit control does not
        // receive them.
        if (pMsg->message == WM_CHAR && (pMsg->wParam == L'\r' || pMsg->wParam == 0x1B))
            return TRUE;
        return CEdit::PreTranslateMessage(pMsg);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Once Finish has begun, a focus loss caused by destroying the window must not post
        // another end.
        if (message == WM_KILLFOCUS && !m_finished) {
            const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
            // Not inside Qt's focus change: the box goes once the event is over.
            PostMessage(WM_APP + 0x3F1, 0, 0);
            return result;
        }
        if (message == WM_APP + 0x3F1) {
            Finish(true);
            return 0;
        }
        return CEdit::WindowProc(message, wParam, lParam);
    }

    // The order matters: the text is read while the window exists, and the callback is moved to a
    // local because DestroyWindow deletes the object holding it. The callback runs last and may
    // therefore open a new box.
    void Finish(bool commit) {
        if (m_finished)
            return;
        // Set before DestroyWindow, so a nested call returns at once and the callback runs only
        // once.
        m_finished = true;
        CString text;
        GetWindowText(text);
        LabelEditDone done = std::move(m_done);
        DestroyWindow();  // deletes this object
        if (done)
            done(commit, text);
    }

    void PostNcDestroy() override { delete this; }

private:
    LabelEditDone m_done;
    bool m_finished = false;
};

}  // namespace

CEdit* StartLabelEdit(CWnd& owner, const RECT& rect, const CString& text, LabelEditDone done) {
    auto* box = new LabelEditBox(std::move(done));
    if (!box->CreateEx(0, WC_EDIT, text, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, &owner, 1)) {
        delete box;
        return nullptr;
    }
    if (CFont* font = owner.GetFont())
        box->SetFont(font, FALSE);
    box->SetSel(0, -1);
    box->SetFocus();
    return box;
}

// A null pointer or another kind of edit is ignored. A box that has already ended is deleted, so
// callers must drop their pointer once the callback has run.
void EndLabelEdit(CEdit* edit, bool commit) {
    if (auto* box = dynamic_cast<LabelEditBox*>(edit))
        box->Finish(commit);
}

}  // namespace platform::ui
