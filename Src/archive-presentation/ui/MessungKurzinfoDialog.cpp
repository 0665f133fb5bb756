#include "archive-presentation/ui/MessungKurzinfoDialog.h"

#include "archive-presentation/presentation/MessungKurzinfo.h"
#include "archive-presentation/ui/PellionUiLibrary.h"

#include "dialog-toolkit/ui/DialogResizer.h"
#include "dialog-toolkit/ui/Edges.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <cwchar>

namespace {

using KurzinfoFenster = CMessungKurzinfoDialog;

// The caption and the list's column titles.
constexpr unsigned kKurzinfoTitel = 42051;
constexpr unsigned kKurzinfoInfoName = 42237;
constexpr unsigned kKurzinfoInfoWert = 42238;

const DialogTemplate kKurzinfoVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    220,
    180,
    MAKEINTRESOURCEW(kKurzinfoTitel),
    nullptr,
    0,
    {
        {WC_LISTVIEW, KurzinfoFenster::IdListe, L"",
         LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0, 0, 220, 90},
        {WC_EDIT, KurzinfoFenster::IdText, L"",
         ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_VISIBLE, 0, 90, 220,
         90},
    }};
const platform::ui::DialogTemplateRegistration g_kurzinfoVorlage(KurzinfoFenster::kTemplateId, kKurzinfoVorlage);

}  // namespace

BEGIN_MESSAGE_MAP(CMessungKurzinfoDialog, CDialog3d)
ON_WM_SIZE()
END_MESSAGE_MAP()

CMessungKurzinfoDialog::CMessungKurzinfoDialog(CGtrArchivPresent* owner, CWnd* parent)
    : CDialog3d(PellionUiDLL, kTemplateId, parent), m_owner(owner) {
    SetDialogTitle(PellionUiText(kKurzinfoTitel));
    LOGFONT schrift{};
    schrift.lfHeight = -11;
    schrift.lfWeight = 400;
    std::wcsncpy(schrift.lfFaceName, L"Courier New", LF_FACESIZE - 1);
    m_schrift.CreateFontIndirect(&schrift);
}

CMessungKurzinfoDialog::~CMessungKurzinfoDialog() {
    if (IsWindow())
        DestroyWindow();
}

void CMessungKurzinfoDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdText, m_text);
    DDX_Control(pDX, IdListe, m_liste);
    DDX_Text(pDX, IdText, m_berichtText);
}

BOOL CMessungKurzinfoDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // The list over the upper half, the report text under it; both follow the width.
    D3dLayoutChild(IdListe, CRect(0, 0, 10000, 5000));
    D3dLayoutChild(IdText, CRect(0, 5000, 10000, 10000));
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    m_liste.SetFullRowSelect();
    m_liste.SetWithGridlines();
    m_liste.InsertColumn(0, PellionUiText(kKurzinfoInfoName), LVCFMT_LEFT, 30);
    m_liste.InsertColumn(1, PellionUiText(kKurzinfoInfoWert), LVCFMT_LEFT, 70);
    m_text.SetFont(&m_schrift);
    UpdateData(FALSE);
    return TRUE;
}

void CMessungKurzinfoDialog::Zeigen(CMessungReferenz* measurement) {
    m_messung = measurement;
    m_berichtText = m_owner != nullptr ? pellion::KurzinfoBerichtLesen(*m_owner, measurement) : CString();
    if (m_gezeigt && IsWindow()) {
        UpdateData(FALSE);
        BringWindowToTop();
    } else {
        DisplayDialog();
        m_gezeigt = IsWindow() != FALSE;
        if (m_gezeigt)
            ShowWindow(SW_SHOW);
    }
    ListeFuellen();
}

void CMessungKurzinfoDialog::Aktualisieren(CMessungReferenz* measurement) {
    m_messung = measurement;
    if (!m_gezeigt || !IsWindow())
        return;
    m_berichtText = m_owner != nullptr ? pellion::KurzinfoBerichtLesen(*m_owner, measurement) : CString();
    ListeFuellen();
    UpdateData(FALSE);
    BringWindowToTop();
}

void CMessungKurzinfoDialog::ListeFuellen() {
    if (m_liste.GetSafeHwnd() == nullptr)
        return;
    m_liste.DeleteAllItems();
    int zeile = 0;
    for (pellion::KurzinfoZeile const& info : pellion::KurzinfoZeilenSammeln(m_wurzel, m_messung)) {
        m_liste.InsertItem(zeile, info.name);
        m_liste.SetItemText(zeile, 1, info.wert);
        ++zeile;
    }
    SpaltenAnpassen();
}

void CMessungKurzinfoDialog::SpaltenAnpassen() {
    if (m_liste.GetSafeHwnd() == nullptr)
        return;
    m_liste.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
    m_liste.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
}

void CMessungKurzinfoDialog::OnSize(UINT type, int cx, int cy) {
    CDialog3d::OnSize(type, cx, cy);
    SpaltenAnpassen();
}

void CMessungKurzinfoDialog::OnOK() {
    m_gezeigt = false;
    DestroyWindow();
}

void CMessungKurzinfoDialog::OnCancel() {
    m_gezeigt = false;
    DestroyWindow();
}
