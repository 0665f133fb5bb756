#include "result-views/ui/PrWinOutputDialog.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"

#include "result-views/ui/RavelinLibrary.h"

#include "dialog-toolkit/ui/Clipboard.h"
#include "dialog-toolkit/ui/DialogResizer.h"
#include "dialog-toolkit/ui/Edges.h"
#include "Fundrel/LibMgr.h"

#include <vector>

namespace {

const DialogTemplate kOutputTemplate{
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFOREGROUND | DS_SETFONT,
    0,
    100,
    60,
    273,
    104,
    MAKEINTRESOURCEW(53502),
    L"MS Shell Dlg",
    8,
    {{L"ListBox", CPrWinOutputDialog::kListId, L"",
      WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL, 0, 0, 272, 87},
     {L"Button", CPrWinOutputDialog::kClearId, MAKEINTRESOURCEW(53503), WS_VISIBLE | WS_TABSTOP, 0, 90, 58, 14},
     {L"Button", CPrWinOutputDialog::kSeparatorId, MAKEINTRESOURCEW(53504), WS_VISIBLE | WS_TABSTOP, 65, 90, 58, 14},
     {L"Button", CPrWinOutputDialog::kClipboardId, MAKEINTRESOURCEW(53505), WS_VISIBLE | WS_TABSTOP, 130, 90, 58, 14},
     {L"Button", IDOK, MAKEINTRESOURCEW(53506), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 214, 90, 58, 14}}};
const platform::ui::DialogTemplateRegistration g_outputTemplate(CPrWinOutputDialog::kTemplateId, kOutputTemplate);

// Texts of the buttons and the caption in the interface language.
struct Beschriftung {
    int id;
    UINT text;
};
constexpr Beschriftung kTexts[] = {{CPrWinOutputDialog::kClearId, 1104},
                                   {CPrWinOutputDialog::kSeparatorId, 1105},
                                   {CPrWinOutputDialog::kClipboardId, 1106},
                                   {IDOK, 1107}};

}  // namespace

BEGIN_MESSAGE_MAP(CPrWinOutputDialog, CDialogEx)
ON_BN_CLICKED(CPrWinOutputDialog::kClearId, OnClearList)
ON_BN_CLICKED(CPrWinOutputDialog::kSeparatorId, OnAddSeparator)
ON_BN_CLICKED(CPrWinOutputDialog::kClipboardId, OnCopyContents)
ON_WM_SIZE()
ON_WM_MOVE()
END_MESSAGE_MAP()

CPrWinOutputDialog::CPrWinOutputDialog(CWnd* parent) : CDialogEx(kTemplateId, parent) {}

CPrWinOutputDialog::~CPrWinOutputDialog() {
    if (GetSafeHwnd())
        DestroyWindow();
}

void CPrWinOutputDialog::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, m_list);
}

void CPrWinOutputDialog::AufDenSchirm() {
    if (m_open && GetSafeHwnd()) {
        UpdateData(FALSE);
        BringWindowToTop();
        return;
    }
    CSwitchResourceDefault resources(RavelinInstance());
    m_open = Create(kTemplateId, m_pParentWnd) != FALSE;
}

void CPrWinOutputDialog::FensterSchliessen() {
    if (!GetSafeHwnd())
        return;
    m_open = false;
    DestroyWindow();
}

void CPrWinOutputDialog::OnOK() { FensterSchliessen(); }

void CPrWinOutputDialog::OnCancel() { FensterSchliessen(); }

BOOL CPrWinOutputDialog::OnInitDialog() {
    CSwitchResourceDefault resources(RavelinInstance());
    CDialogEx::OnInitDialog();
    SetWindowText(platform::LoadLibraryOwnString(1103));
    for (const Beschriftung& b : kTexts)
        SetDlgItemText(b.id, platform::LoadLibraryOwnString(b.text));
    m_resizer = std::make_unique<CDialogResizer>(*this, CString());
    m_resizer->PositionChild(kListId, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {kClearId, kSeparatorId, kClipboardId})
        m_resizer->PositionChild(id, CEdges::BOTTOM_LEFT());
    m_resizer->PositionChild(IDOK, CEdges::BOTTOM_RIGHT());
    m_resizer->OnSize();
    for (const CString& zeile : m_lines)
        m_list.AddString(zeile);
    return TRUE;
}

void CPrWinOutputDialog::OnSize(UINT nType, int cx, int cy) {
    CDialogEx::OnSize(nType, cx, cy);
    if (m_resizer) {
        m_resizer->OnSize();
        Invalidate(TRUE);
    }
}

void CPrWinOutputDialog::OnMove(int x, int y) {
    CDialogEx::OnMove(x, y);
    if (m_resizer)
        m_resizer->OnSize();
}

void CPrWinOutputDialog::OnGetMinMaxInfo(tagMINMAXINFO* info) {
    if (m_resizer)
        m_resizer->OnGetMinMaxInfo(info, CDialogResizer::RESIZE_BOTH);
}

void CPrWinOutputDialog::TextAufnehmen(const CString& text, PrWin::Category, PrWin::Style) {
    m_open = GetSafeHwnd() && ::IsWindow(GetSafeHwnd());
    const int n = text.GetLength();
    // Tokens end at a line feed; runs of line feeds give no empty tokens.
    int pos = 0;
    if (n > 0 && text[0] == L'\n')
        ZeileAufnehmen(L" ", true);
    bool first = true;
    while (pos < n || first) {
        while (pos < n && text[pos] == L'\n')
            ++pos;
        const int start = pos;
        while (pos < n && text[pos] != L'\n')
            ++pos;
        const CString token = text.Mid(start, pos - start);
        const bool complete = pos < n;
        if (first || !token.IsEmpty())
            ZeileAufnehmen(token, complete);
        first = false;
    }
    if (m_open) {
        const int count = m_list.GetCount();
        m_list.SetTopIndex(count > 10 ? count - 10 : 0);
    }
}

void CPrWinOutputDialog::ZeileAufnehmen(const wchar_t* text, bool complete) {
    CString zeile = text;
    const bool proceed = m_lastOpen && !m_lines.empty();
    if (proceed) {
        zeile = m_lines.back() + zeile;
        m_lines.pop_back();
    } else {
        while (static_cast<int>(m_lines.size()) > kMaxLines)
            m_lines.pop_front();
    }
    m_lines.push_back(zeile);
    if (m_open && m_list.GetSafeHwnd()) {
        if (proceed && m_list.GetCount() > 0)
            m_list.DeleteString(static_cast<UINT>(m_list.GetCount() - 1));
        m_list.AddString(zeile);
        while (m_list.GetCount() - 1 > kMaxLines)
            m_list.DeleteString(0);
    }
    m_lastOpen = !complete;
}

void CPrWinOutputDialog::OnClearList() {
    m_lines.clear();
    m_lastOpen = false;
    if (GetSafeHwnd()) {
        m_list.ResetContent();
        UpdateData(FALSE);
    }
}

void CPrWinOutputDialog::OnAddSeparator() {
    if (m_lastOpen)
        ZeileAufnehmen(L" ", true);
    ZeileAufnehmen(CString(L'\u2014', 74), true);
}

void CPrWinOutputDialog::OnCopyContents() {
    std::vector<int> selection(kMaxLines);
    const int chosen = m_list.GetSelItems(kMaxLines, selection.data());
    CString text;
    auto append = [&](int index) {
        CString zeile;
        m_list.GetText(index, zeile);
        text += zeile + L"\r\n";
    };
    if (chosen > 0) {
        for (int i = 0; i < chosen; ++i)
            append(selection[static_cast<size_t>(i)]);
    } else {
        for (int i = 0; i < m_list.GetCount(); ++i)
            append(i);
    }
    Clipboard::StringToClipboard(text);
}
