#include "graphic-modules/ui/PicturePages.h"

#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CLocale.h"
#include "platform/core/Resources.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr DWORD kPageEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kPageButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kPageRadio = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr UINT kPageLabel = 0xFFFF;
constexpr unsigned int kPictureFilter = 62;

const DialogTemplate kPictureTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    220,
    120,
    MAKEINTRESOURCEW(41201),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kPageLabel, MAKEINTRESOURCEW(41202), BS_GROUPBOX | WS_VISIBLE, 7, 5, 206, 50},
        {WC_EDIT, CGBmpPP::IdFileName, L"", kPageEdit, 14, 18, 192, 12},
        {WC_BUTTON, CGBmpPP::IdBrowse, MAKEINTRESOURCEW(41203), kPageButton, 146, 35, 60, 14},
    }};
const platform::ui::DialogTemplateRegistration g_pictureTemplate(CGBmpPP::kTemplateId, kPictureTemplate);

const DialogTemplate kMetafileTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    220,
    130,
    MAKEINTRESOURCEW(41204),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kPageLabel, MAKEINTRESOURCEW(41204), BS_GROUPBOX | WS_VISIBLE, 7, 5, 206, 50},
        {WC_EDIT, CGWmfPP::IdFileName, L"", kPageEdit, 14, 18, 192, 12},
        {WC_BUTTON, CGWmfPP::IdBrowse, MAKEINTRESOURCEW(41290), kPageButton, 146, 35, 60, 14},
        {WC_BUTTON, kPageLabel, MAKEINTRESOURCEW(41205), BS_GROUPBOX | WS_VISIBLE, 7, 60, 206, 62},
        {WC_BUTTON, CGWmfPP::IdFree, MAKEINTRESOURCEW(41206), kPageRadio | WS_GROUP, 14, 72, 190, 10},
        {WC_BUTTON, CGWmfPP::IdFree + 1, MAKEINTRESOURCEW(41207), kPageRadio, 14, 86, 190, 10},
        {WC_BUTTON, CGWmfPP::IdFree + 2, MAKEINTRESOURCEW(41208), kPageRadio, 14, 100, 100, 10},
        {WC_EDIT, CGWmfPP::IdRatio, L"", kPageEdit | WS_GROUP, 120, 99, 50, 12},
    }};
const platform::ui::DialogTemplateRegistration g_metafileTemplate(CGWmfPP::kTemplateId, kMetafileTemplate);

// The file dialog started in the configuration's folder; on OK the page is marked modified and
// the chosen path goes into the edit.
void BrowseInto(CPropertyPage& page, int editId, CFileDialog& dialog) {
    CString const folder = CSeaBase::DefaultPath();
    dialog.m_ofn.lpstrInitialDir = folder;
    INT_PTR const answer = dialog.DoModal();
    // The dialog may leave the user's number format behind; the program reads numbers in "C".
    platform::NumbersTheCWay();
    if (answer != IDOK)
        return;
    page.SetModified(TRUE);
    page.SetDlgItemText(editId, dialog.GetPathName());
}

}  // namespace

// ---- Picture file ----

CGBmpPP::CGBmpPP(CGBmp& element) : CElementPage(kTemplateId), m_element(element) { Fill(); }

void CGBmpPP::Fill() {
    m_fileName = m_element.FileName();
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

void CGBmpPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdFileName, m_fileName);
}

BOOL CGBmpPP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    m_element.SetFileName(m_fileName);
    m_element.Invalidate(1);
    m_element.LookupData(lookup::write);
    return CElementPage::OnApply();
}

void CGBmpPP::OnReset() {
    Fill();
    CElementPage::OnReset();
}

BOOL CGBmpPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IdBrowse && HIWORD(wParam) == BN_CLICKED) {
        CString const filter = OrbelleLoadString(kPictureFilter);
        CString current;
        GetDlgItemText(IdFileName, current);
        CFileDialog dialog(TRUE, nullptr, current, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, this);
        BrowseInto(*this, IdFileName, dialog);
        return TRUE;
    }
    return CElementPage::OnCommand(wParam, lParam);
}

// ---- Windows Metafile ----

CGWmfPP::CGWmfPP(CGWmf& element) : CElementPage(kTemplateId), m_element(element) { Fill(); }

void CGWmfPP::Fill() {
    m_fileName = m_element.FileName();
    m_mode = m_element.AspectMode();
    m_ratio = PageNumberText(m_element.AspectRatio());
    if (GetSafeHwnd() != nullptr) {
        UpdateData(FALSE);
        EnableRatio();
    }
}

void CGWmfPP::EnableRatio() {
    if (CWnd* ratio = GetDlgItem(IdRatio))
        ratio->EnableWindow(m_mode == CGWmf::Fixed ? TRUE : FALSE);
}

BOOL CGWmfPP::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    EnableRatio();
    return result;
}

void CGWmfPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdFileName, m_fileName);
    DDX_Radio(pDX, IdFree, m_mode);
    DDX_Text(pDX, IdRatio, m_ratio);
}

BOOL CGWmfPP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    float ratio = m_element.AspectRatio();
    // A ratio that is no number above 0 keeps the element's.
    if (!ParsePageNumber(m_ratio, ratio) || !(ratio > 0.0F))
        ratio = m_element.AspectRatio();
    m_ratio = PageNumberText(ratio);
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
    m_element.SetAspect(m_mode, ratio);
    m_element.SetFileName(m_fileName);
    m_element.Invalidate(1);
    m_element.LookupData(lookup::write);
    return CElementPage::OnApply();
}

void CGWmfPP::OnReset() {
    Fill();
    CElementPage::OnReset();
}

BOOL CGWmfPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= IdFree && id <= IdFree + 2) {
        SetModified(TRUE);
        UpdateData(TRUE);
        EnableRatio();
        return TRUE;
    }
    if (id == IdBrowse && HIWORD(wParam) == BN_CLICKED) {
        CFileDialog dialog(TRUE, L"*.wmf", L"*.wmf", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           OrbelleLoadString(orbelle_text::MetafileFilter), this);
        BrowseInto(*this, IdFileName, dialog);
        return TRUE;
    }
    return CElementPage::OnCommand(wParam, lParam);
}
