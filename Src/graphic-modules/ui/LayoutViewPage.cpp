/*
 * Lets the user change how a layout page is viewed. Fill copies the container's settings into
 * members, DoDataExchange moves them between members and controls, and OnApply hands them back to
 * the container. The zoom buttons and the edit mode box do not wait for that: OnCommand passes
 * them to the container at once and redraws the view. A typed zoom is checked in OnKillActive,
 * which leaves the number in m_zoomValue for OnApply. A map from container to page lets Of find
 * the live page.
 */
#include "graphic-modules/ui/LayoutViewPage.h"

#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/ui/ElementPages.h"
#include "graphic-modules/ui/LayoutView.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <cmath>
#include <cwchar>
#include <map>

namespace {

using VP = CLayoutViewPP;
constexpr UINT kViewLabel = 0xFFFF;
constexpr DWORD kViewButton = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kViewEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr int kMinTypedZoom = 10;
constexpr int kMaxTypedZoom = 500;

// The position field is listed without WS_VISIBLE, because ShowPositionEdit decides whether it
// shows.
const DialogTemplate kLayoutViewTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(41148),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, VP::IdEditMode, MAKEINTRESOURCEW(41149), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, 7, 100, 10},
        {WC_STATIC, kViewLabel, MAKEINTRESOURCEW(41150), WS_VISIBLE, 7, 24, 100, 10},
        {WC_COMBOBOX, VP::IdZoomText, L"", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 110, 22, 50, 80},
        {WC_BUTTON, VP::Id25, MAKEINTRESOURCEW(41151), kViewButton, 7, 36, 26, 14},
        {WC_BUTTON, VP::Id50, MAKEINTRESOURCEW(41152), kViewButton, 35, 36, 26, 14},
        {WC_BUTTON, VP::Id75, MAKEINTRESOURCEW(41153), kViewButton, 63, 36, 26, 14},
        {WC_BUTTON, VP::Id100, MAKEINTRESOURCEW(41154), kViewButton, 91, 36, 26, 14},
        {WC_BUTTON, VP::Id150, MAKEINTRESOURCEW(41155), kViewButton, 119, 36, 26, 14},
        {WC_BUTTON, VP::Id200, MAKEINTRESOURCEW(41156), kViewButton, 147, 36, 26, 14},
        {WC_BUTTON, VP::Id300, MAKEINTRESOURCEW(41157), kViewButton, 175, 36, 26, 14},
        {WC_BUTTON, VP::IdAuto, MAKEINTRESOURCEW(41158), kViewButton, 203, 36, 24, 14},
        {WC_STATIC, kViewLabel, MAKEINTRESOURCEW(41159), WS_VISIBLE, 7, 58, 130, 10},
        {WC_EDIT, VP::IdGrid, L"", kViewEdit, 140, 56, 40, 12},
        {WC_BUTTON, kViewLabel, MAKEINTRESOURCEW(41160), BS_GROUPBOX | WS_VISIBLE, 7, 74, 216, 30},
        {WC_STATIC, kViewLabel, MAKEINTRESOURCEW(41161), WS_VISIBLE, 14, 88, 40, 10},
        {WC_EDIT, VP::IdMarginX, L"", kViewEdit | ES_NUMBER, 56, 86, 30, 12},
        {WC_STATIC, kViewLabel, MAKEINTRESOURCEW(41162), WS_VISIBLE, 100, 88, 44, 10},
        {WC_EDIT, VP::IdMarginY, L"", kViewEdit | ES_NUMBER, 146, 86, 30, 12},
        {WC_BUTTON, VP::IdModuleInfo, MAKEINTRESOURCEW(41163), kViewButton, 7, 112, 60, 14},
        {WC_EDIT, VP::IdPosition, L"", WS_BORDER | ES_READONLY, 140, 112, 80, 12},
    }};
const platform::ui::DialogTemplateRegistration g_layoutViewTemplate(VP::kTemplateId, kLayoutViewTemplate);

// The map holds plain pointers and owns nothing: the constructor enters a page and the destructor
// takes it out. As a function-local static it is built on first use, whatever the order of static
// initialisation.
std::map<CLayoutViewContainer const*, CLayoutViewPP*>& Pages() {
    static std::map<CLayoutViewContainer const*, CLayoutViewPP*> pages;
    return pages;
}

}  // namespace

CLayoutViewPP::CLayoutViewPP(CLayoutViewContainer& page)
    : CPropertyPage3d(OrbelleUiDLL, kTemplateId, 0U), m_page(page) {
    // A second page for the same container replaces the first one's entry.
    Pages()[&page] = this;
    Fill();
}

CLayoutViewPP::~CLayoutViewPP() {
    auto const found = Pages().find(&m_page);
    // The entry may belong to a newer page by now. If page B replaced page A, destroying A must
    // leave B's entry in place.
    if (found != Pages().end() && found->second == this)
        Pages().erase(found);
}

CLayoutViewPP* CLayoutViewPP::Of(CLayoutViewContainer const* page) {
    auto const found = Pages().find(page);
    return found != Pages().end() ? found->second : nullptr;
}

// Also runs from the constructor, when there is no window yet; then just the members are set, and
// OnInitDialog shows them later.
void CLayoutViewPP::Fill() {
    m_zoomValue = m_page.Zoom();
    // The member value 0 stands for "auto". A container zoom of 5 gives "auto" and 0, 150 stays
    // 150, and 600 is shown as 100.
    if (m_zoomValue <= 9) {
        m_zoomText = L"auto";
        m_zoomValue = 0;
    } else if (m_zoomValue <= kMaxTypedZoom) {
        m_zoomText.Format(L"%d", m_zoomValue);
    } else {
        m_zoomText = L"100";
        m_zoomValue = 100;
    }
    m_gridWidth = m_page.Gitterweite();
    m_gridText = PageNumberText(m_gridWidth);
    m_marginX = m_page.Druckrand().cx;
    m_marginY = m_page.Druckrand().cy;
    m_editMode = m_page.EditMode();
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

void CLayoutViewPP::ShowPosition(float x, float y) {
    m_position.Format(L"%4.1f / %4.1f", x, y);
    if (GetSafeHwnd() != nullptr && IsDlgButtonChecked(IdEditMode) != 0)
        SetDlgItemText(IdPosition, m_position);
}

// Goes by m_editMode, not by the check box, so the member must be up to date before the call.
void CLayoutViewPP::ShowPositionEdit() {
    if (CWnd* position = GetDlgItem(IdPosition))
        position->ShowWindow(m_editMode != 0 ? SW_SHOW : SW_HIDE);
}

BOOL CLayoutViewPP::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    m_autoButton.SetColors(RGB(50, 150, 20), GetSysColor(COLOR_BTNFACE));
    m_hundredButton.SetColors(RGB(0, 80, 150), GetSysColor(COLOR_BTNFACE));
    if (auto* zoom = static_cast<CComboBox*>(GetDlgItem(IdZoomText))) {
        zoom->ResetContent();
        // Without CBS_SORT the list keeps this order. The leading blanks are harmless, since
        // OnKillActive trims the text before reading it.
        for (wchar_t const* item : {L" 500", L" 200", L" 150", L" 100", L"   75", L"   50", L"   25", L"auto"})
            zoom->AddString(item);
    }
    // Has to follow ResetContent, which also clears the edit field of the combo box.
    UpdateData(FALSE);
    ShowPositionEdit();
    m_tips.Create(this);
    m_tips.Activate(TRUE);
    m_tips.AddTool(GetDlgItem(IdModuleInfo), OrbelleFormatString(29, m_page.Name().GetString()));
    return TRUE;
}

void CLayoutViewPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdAuto, m_autoButton);
    DDX_Control(pDX, Id100, m_hundredButton);
    DDX_Check(pDX, IdEditMode, m_editMode);
    DDX_Text(pDX, IdZoomText, m_zoomText);
    DDX_Text(pDX, IdGrid, m_gridText);
    DDX_Text(pDX, IdMarginX, m_marginX);
    DDX_Text(pDX, IdMarginY, m_marginY);
    DDX_Text(pDX, IdPosition, m_position);
}

void CLayoutViewPP::UpdateView() {
    if (auto* view = dynamic_cast<CLayoutView*>(m_page.View()))
        view->UpdateView();
}

// Member, text and controls change together, so that a later OnKillActive reads back the same zoom
// that the container received.
void CLayoutViewPP::SetZoomAtOnce(int zoom) {
    m_zoomValue = zoom;
    if (zoom == 0)
        m_zoomText = L"auto";
    else
        m_zoomText.Format(L"%d", zoom);
    UpdateData(FALSE);
    m_page.SetZoom(zoom);
    UpdateView();
    m_page.LookupData(lookup::write);
}

BOOL CLayoutViewPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    UINT const code = HIWORD(wParam);
    // Button id to zoom in percent, with 0 for "auto".
    static std::map<int, int> const zooms{{IdAuto, 0},  {Id25, 25},   {Id50, 50},   {Id75, 75},
                                          {Id100, 100}, {Id150, 150}, {Id200, 200}, {Id300, 300}};
    if (code == BN_CLICKED && zooms.count(id) != 0) {
        SetZoomAtOnce(zooms.at(id));
        return TRUE;
    }
    // The box is read first, because both the container and ShowPositionEdit take the new state
    // from m_editMode.
    if (id == IdEditMode && code == BN_CLICKED) {
        UpdateData(TRUE);
        m_page.SetEditMode(m_editMode);
        UpdateView();
        m_page.LookupData(lookup::write);
        ShowPositionEdit();
        return TRUE;
    }
    // Notification codes are numbered separately for each kind of control, so a code means
    // something just together with the id. These edits mark the page and wait for OnApply.
    if ((code == EN_CHANGE && (id == IdGrid || id == IdMarginX || id == IdMarginY)) ||
        (id == IdZoomText && (code == CBN_EDITCHANGE || code == CBN_SELCHANGE)))
        SetModified(TRUE);
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

// Validates the typed zoom when the page is about to lose activation; returning FALSE keeps it
// active. Nothing reaches the container here.
BOOL CLayoutViewPP::OnKillActive() {
    CString text;
    GetDlgItemText(IdZoomText, text);
    text.Trim();
    if (text == L"auto") {
        m_zoomValue = 0;
        return CPropertyPage3d::OnKillActive();
    }
    wchar_t* end = nullptr;
    long const value = std::wcstol(text.GetString(), &end, 10);
    // The whole text must be a number: "75" passes, while "75%" stops at the percent sign and is
    // refused, as are "5" and "Auto". A number too big for long comes back as LONG_MAX and fails
    // the upper limit.
    if (text.IsEmpty() || end == nullptr || *end != L'\0' || value < kMinTypedZoom || value > kMaxTypedZoom) {
        // Puts back the last accepted zoom, so the field does not keep the refused text.
        if (m_zoomValue == 0)
            m_zoomText = L"auto";
        else
            m_zoomText.Format(L"%d", m_zoomValue);
        SetDlgItemText(IdZoomText, m_zoomText);
        CString low;
        CString high;
        low.Format(L"%d", kMinTypedZoom);
        high.Format(L"%d", kMaxTypedZoom);
        AfxMessageBox(OrbelleFormatString2(orbelle_text::ZoomRange, low, high), MB_OK | MB_ICONEXCLAMATION);
        SetFocus();
        return FALSE;
    }
    m_zoomValue = static_cast<int>(value);
    return CPropertyPage3d::OnKillActive();
}

BOOL CLayoutViewPP::OnApply() {
    UpdateData(TRUE);
    // A text that is no number keeps the width; below 0.01 (0 too) becomes 0.01.
    ParsePageNumber(m_gridText, m_gridWidth);
    // Written as a negated comparison so that NaN, which fails every comparison, is replaced too.
    if (!(m_gridWidth >= 0.01F))
        m_gridWidth = 0.01F;
    // Comes from Fill, a zoom button or OnKillActive; the zoom text itself is not parsed here.
    m_page.SetZoom(m_zoomValue);
    m_page.SetGitterweite(m_gridWidth);
    m_page.SetDruckrand(m_marginX, m_marginY);
    m_page.SetEditMode(m_editMode);
    m_page.LookupData(lookup::write);
    UpdateView();
    return CPropertyPage3d::OnApply();
}

// Drops what was typed but not applied. A zoom button or the edit mode box has already written to
// the container, so Fill reads those changes back instead of undoing them.
void CLayoutViewPP::OnReset() {
    Fill();
    CPropertyPage3d::OnReset();
}
