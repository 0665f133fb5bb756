#pragma once
// A small modeless window with the texts of the output channel as a scrolling list of lines, for
// a program without an output window of its own. The lines are kept whether or not the window
// exists (at most 1201, the oldest go first); the user clears them, adds a separator line and
// copies lines to the clipboard. Used on the thread that owns the window.

#include "Bellcove/PrWin.h"

#include "dialog-toolkit/ui/SmallControls.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <deque>
#include <memory>
#include "result-views/RavelinExport.h"

class CDialogResizer;

class RAVELIN_EXPORT CPrWinOutputDialog : public CDialogEx {
public:
    static constexpr UINT kTemplateId = 158;
    static constexpr int kListId = 1049;
    static constexpr int kClearId = 1069;
    static constexpr int kSeparatorId = 1070;
    static constexpr int kClipboardId = 1071;
    static constexpr int kMaxLines = 1200;

    explicit CPrWinOutputDialog(CWnd* parent = nullptr);
    ~CPrWinOutputDialog() override;

    void AufDenSchirm();
    void FensterSchliessen();
    void TextAufnehmen(const CString& text, PrWin::Category category, PrWin::Style style);
    void ZeileAufnehmen(const wchar_t* text, bool complete);

    bool IsOpen() const { return m_open; }
    const std::deque<CString>& Lines() const { return m_lines; }
    CListBoxX& Liste() { return m_list; }

    // The initial size is the smallest; both dimensions are free above it. The window's own
    // size requests do not come here.
    void OnGetMinMaxInfo(tagMINMAXINFO* info);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnClearList();
    void OnAddSeparator();
    void OnCopyContents();
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    DECLARE_MESSAGE_MAP()

private:
    bool m_open = false;
    bool m_lastOpen = false;
    std::deque<CString> m_lines;
    std::unique_ptr<CDialogResizer> m_resizer;
    CListBoxX m_list;
};
