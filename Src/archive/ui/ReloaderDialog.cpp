#include "archive/ui/ReloaderDialog.h"

#include "archive/ui/CairnelUiLibrary.h"

#include "dialog-toolkit/ui/DialogTexts.h"

#include "archive/ArchiveReloader.h"
#include "archive/CairnelLibrary.h"
#include "archive/CairnelStrings.h"

#include "Sibrant/Clavis.h"

#include "platform/core/ExtensionModule.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

using R = CArchiveReloaderDialog;
constexpr DWORD kReadOnly = ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE;

const DialogTemplate kReloaderTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    360,
    220,
    MAKEINTRESOURCEW(51112),
    nullptr,
    0,
    {
        {WC_STATIC, 1201, MAKEINTRESOURCEW(51113), WS_VISIBLE, 7, 9, 40, 10},
        {WC_EDIT, R::IdPath, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 50, 7, 303, 12},
        {WC_EDIT, R::IdInformation, L"", kReadOnly, 50, 23, 303, 12},
        {WC_BUTTON, R::IdLoad, MAKEINTRESOURCEW(51114), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 150, 40, 60, 14},
        {WC_EDIT, R::IdStatus, L"", kReadOnly, 7, 59, 346, 12},
        {WC_EDIT, R::IdSummary, L"", kReadOnly, 7, 75, 346, 12},
        {WC_LISTVIEW, R::IdList, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 91, 346, 102},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(51028), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 199, 55, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(51013), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 298, 199, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration g_reloaderTemplate(R::kTemplateId, kReloaderTemplate);

// List columns (element order) and the unknown key's text for each: test step, instrument,
// channel, location, parameter, application signal.
constexpr int kKeyTextOfColumn[6] = {0, 1, 3, 2, 4, 5};

}  // namespace

BEGIN_MESSAGE_MAP(CArchiveReloaderDialog, CDialog3d)
ON_WM_SIZE()
END_MESSAGE_MAP()

CArchiveReloaderDialog* CArchiveReloaderDialog::s_lastShown = nullptr;

CArchiveReloaderDialog::CArchiveReloaderDialog(CArchiveReloader& reloader)
    : CDialog3d(CairnelUiDLL, kTemplateId), m_reloader(reloader) {}

CArchiveReloaderDialog::~CArchiveReloaderDialog() {
    if (s_lastShown == this)
        s_lastShown = nullptr;
    if (IsWindow())
        DestroyWindow();
}

void CArchiveReloaderDialog::Show() {
    s_lastShown = this;
    if (!IsWindow()) {
        SetDialogTitle(m_reloader.UserIfName());
        DisplayDialog();
        return;
    }
    ShowWindow(SW_SHOW);
    BringWindowToTop();
}

void CArchiveReloaderDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdPath, m_pathText);
}

BOOL CArchiveReloaderDialog::OnInitDialog() {
    // The edit's changes while the dialog fills it are not the user's.
    m_filling = true;
    m_pathText = m_reloader.ArchivPfad();
    CDialog3d::OnInitDialog();
    SetWindowText(m_reloader.UserIfName());
    facetta::TexteSetzen(
        *this, CairnelDLL.hResource,
        {{1201, cairnel_text::ArchiveLabel}, {IdLoad, cairnel_text::LoadData}, {IDCANCEL, cairnel_text::CancelButton}});
    for (int id : {int(IdPath), int(IdInformation), int(IdStatus), int(IdSummary)})
        D3dLayoutChild(id, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdLoad, CEdges::TOP_CENTER());
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);

    m_path.SubclassDlgItem(IdPath, this);
    m_path.PrepareFileOpenBrowser(CairnelLoadString(cairnel_text::ArchiveFilter), L"*.mzq", nullptr);
    m_path.SetDlgTitle(CairnelLoadString(cairnel_text::ArchiveDialogTitle));
    UpdateData(FALSE);
    m_filling = false;
    m_list.SubclassDlgItem(IdList, this);
    for (unsigned i = 0; i < 6; ++i)
        m_list.InsertColumn(int(i), Clavis::ElementName(Clavis::qOrder(i), 2), LVCFMT_LEFT, 100);
    ShowInformation();
    Refresh();
    return TRUE;
}

void CArchiveReloaderDialog::ShowInformation() {
    if (IsWindow())
        SetDlgItemText(IdInformation, m_reloader.PfadAendern(m_pathText));
}

void CArchiveReloaderDialog::Refresh() {
    if (!IsWindow())
        return;
    // A reload the main program started names its archive here too.
    if (m_reloader.ArchivPfad() != m_pathText) {
        m_filling = true;
        m_pathText = m_reloader.ArchivPfad();
        UpdateData(FALSE);
        m_filling = false;
        ShowInformation();
    }
    SetDlgItemText(IdStatus, m_reloader.StatusText());
    SetDlgItemText(IdSummary, m_reloader.UnbekannteText());
    FillList();
}

void CArchiveReloaderDialog::FillList() {
    m_list.SetBatchInsertMode(true);
    m_list.DeleteAllItems();
    auto const& unknown = m_reloader.UnbekannteClavisse();
    if (m_reloader.GeladeneEintraege() == 0 || !unknown.empty()) {
        for (size_t row = 0; row < unknown.size(); ++row) {
            const COLORREF back = row % 2 == 0 ? kWhite : kLightBlue;
            for (int column = 0; column < 6; ++column) {
                CString const& text = unknown[row][size_t(kKeyTextOfColumn[column])];
                wchar_t const* shown = text.IsEmpty() ? L" " : text.GetString();
                if (column == 0)
                    m_list.InsertItem(int(row), shown, RGB(0, 0, 0), back);
                else
                    m_list.SetItemText(int(row), column, shown, RGB(0, 0, 0), back);
            }
        }
    } else {
        CString const ok = CairnelLoadString(cairnel_text::ReloadOk);
        m_list.InsertItem(0, ok, RGB(0, 0, 0), kLightGreen);
        for (int column = 1; column < 6; ++column)
            m_list.SetItemText(0, column, ok, RGB(0, 0, 0), kLightGreen);
    }
    m_list.SetBatchInsertMode(false);
    FitColumns();
}

void CArchiveReloaderDialog::FitColumns() {
    if (!m_list.IsWindow())
        return;
    for (int column = 0; column < 6; ++column)
        m_list.CListCtrl::SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
}

void CArchiveReloaderDialog::OnSize(UINT type, int cx, int cy) {
    CDialog3d::OnSize(type, cx, cy);
    FitColumns();
}

BOOL CArchiveReloaderDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == IdPath && code == EN_CHANGE) {
        if (!m_filling) {
            UpdateData(TRUE);
            ShowInformation();
        }
        return TRUE;
    }
    if (id == IdLoad && code == BN_CLICKED) {
        UpdateData(TRUE);
        m_reloader.ArchivPfad(m_pathText);
        m_reloader.DatenLaden();
        SetDlgItemText(IdStatus, m_reloader.StatusText());
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CArchiveReloaderDialog::OnOK() {
    UpdateData(TRUE);
    m_reloader.ArchivPfad(m_pathText);
    DestroyWindow();
}

void CArchiveReloaderDialog::OnCancel() { DestroyWindow(); }
