#include "result-views/PrWinOutputDialog.h"

#include "result-views/RavelinLibrary.h"

#include "dialog-toolkit/Clipboard.h"
#include "dialog-toolkit/DialogResizer.h"
#include "dialog-toolkit/Edges.h"
#include "Fundrel/LibMgr.h"

#include <vector>

namespace {

const DialogTemplate kTemplate{
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFOREGROUND | DS_SETFONT,
    0,
    100,
    60,
    273,
    104,
    L"Output Window",
    L"MS Shell Dlg",
    8,
    {{L"ListBox", CPrWinOutputDialog::kListId, L"",
      WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL, 0, 0, 272, 87},
     {L"Button", CPrWinOutputDialog::kClearId, L"Clear", WS_VISIBLE | WS_TABSTOP, 0, 90, 58, 14},
     {L"Button", CPrWinOutputDialog::kSeparatorId, L"Separator line", WS_VISIBLE | WS_TABSTOP, 65, 90, 58, 14},
     {L"Button", CPrWinOutputDialog::kClipboardId, L"Clipboard", WS_VISIBLE | WS_TABSTOP, 130, 90, 58, 14},
     {L"Button", IDOK, L"Close", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 214, 90, 58, 14}}};
const platform::ui::DialogTemplateRegistration g_template(CPrWinOutputDialog::kTemplateId, kTemplate);

// Texts of the buttons and the caption in the interface language.
struct Beschriftung {
    int id;
    UINT text;
};
constexpr Beschriftung kTexte[] = {{CPrWinOutputDialog::kClearId, 1104},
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
    DDX_Control(pDX, kListId, m_liste);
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
    SetWindowText(RavelinLoadString(1103));
    for (const Beschriftung& b : kTexte)
        SetDlgItemText(b.id, RavelinLoadString(b.text));
    m_resizer = std::make_unique<CDialogResizer>(*this, CString());
    m_resizer->PositionChild(kListId, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {kClearId, kSeparatorId, kClipboardId})
        m_resizer->PositionChild(id, CEdges::BOTTOM_LEFT());
    m_resizer->PositionChild(IDOK, CEdges::BOTTOM_RIGHT());
    m_resizer->OnSize();
    for (const CString& zeile : m_lines)
        m_liste.AddString(zeile);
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
    bool erstes = true;
    while (pos < n || erstes) {
        while (pos < n && text[pos] == L'\n')
            ++pos;
        const int anfang = pos;
        while (pos < n && text[pos] != L'\n')
            ++pos;
        const CString token = text.Mid(anfang, pos - anfang);
        const bool komplett = pos < n;
        if (erstes || !token.IsEmpty())
            ZeileAufnehmen(token, komplett);
        erstes = false;
    }
    if (m_open) {
        const int count = m_liste.GetCount();
        m_liste.SetTopIndex(count > 10 ? count - 10 : 0);
    }
}

void CPrWinOutputDialog::ZeileAufnehmen(const wchar_t* text, bool complete) {
    CString zeile = text;
    const bool fortsetzen = m_letzteOffen && !m_lines.empty();
    if (fortsetzen) {
        zeile = m_lines.back() + zeile;
        m_lines.pop_back();
    } else {
        while (static_cast<int>(m_lines.size()) > kMaxLines)
            m_lines.pop_front();
    }
    m_lines.push_back(zeile);
    if (m_open && m_liste.GetSafeHwnd()) {
        if (fortsetzen && m_liste.GetCount() > 0)
            m_liste.DeleteString(static_cast<UINT>(m_liste.GetCount() - 1));
        m_liste.AddString(zeile);
        while (m_liste.GetCount() - 1 > kMaxLines)
            m_liste.DeleteString(0);
    }
    m_letzteOffen = !complete;
}

void CPrWinOutputDialog::OnClearList() {
    m_lines.clear();
    m_letzteOffen = false;
    if (GetSafeHwnd()) {
        m_liste.ResetContent();
        UpdateData(FALSE);
    }
}

void CPrWinOutputDialog::OnAddSeparator() {
    if (m_letzteOffen)
        ZeileAufnehmen(L" ", true);
    ZeileAufnehmen(CString(L'\u2014', 74), true);
}

void CPrWinOutputDialog::OnCopyContents() {
    std::vector<int> auswahl(kMaxLines);
    const int gewaehlt = m_liste.GetSelItems(kMaxLines, auswahl.data());
    CString text;
    auto anhaengen = [&](int index) {
        CString zeile;
        m_liste.GetText(index, zeile);
        text += zeile + L"\r\n";
    };
    if (gewaehlt > 0) {
        for (int i = 0; i < gewaehlt; ++i)
            anhaengen(auswahl[static_cast<size_t>(i)]);
    } else {
        for (int i = 0; i < m_liste.GetCount(); ++i)
            anhaengen(i);
    }
    Clipboard::StringToClipboard(text);
}
