// Property sheets: a dialog window holding a tab control, the pages and the sheet's buttons.

#include "platform/ui/PropertySheet.h"
#include "platform/ui/PlatformUiTextIds.h"

#include "platform/ui/internal/ModalLoop.h"
#include "platform/ui/internal/Peer.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/Thread.h"

#include <algorithm>

namespace {

// Layout distances are in pixels and are used unscaled, while page sizes go through dialog units
// in TemplateSize.
constexpr int kMargin = 7;
// A lower limit only: CreateSheet widens all the buttons together when one text needs more.
constexpr int kButtonWidth = 75;
// Room beside a button's text when the text needs more than the usual width.
constexpr int kButtonPadding = 16;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
// Create uses this as it stands; DoModal takes WS_VISIBLE out again.
constexpr DWORD kDefaultSheetStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | WS_VISIBLE;

// Id 0 means no caption and gives an empty string. For a page that leaves PSP_USETITLE unset, so
// TabText falls back to the template's own caption.
CString LoadCaption(UINT id) {
    CString text;
    if (id != 0)
        text.LoadString(id);
    return text;
}

}  // namespace

// ---- CPropertyPage ----

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CMFCPropertyPage, CPropertyPage)

CPropertyPage::CPropertyPage() { m_psp.dwSize = sizeof(PROPSHEETPAGE); }

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, DWORD dwSize) : CDialog(nIDTemplate) {
    m_psp.dwSize = dwSize;
    CommonConstruct(nIDTemplate, nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption, DWORD dwSize) : CDialog(lpszTemplateName) {
    m_psp.dwSize = dwSize;
    CommonConstruct(m_nIDTemplate, nIDCaption);
}

// Second step for a page made with the default constructor. It sets the template fields that the
// other constructors hand to CDialog, then shares their common part.
void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption) {
    m_nIDTemplate = nIDTemplate;
    m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
    CommonConstruct(nIDTemplate, nIDCaption);
}

void CPropertyPage::CommonConstruct(UINT nIDTemplate, UINT nIDCaption) {
    // The template comes from the resource module current now (a library's page).
    m_pageTemplate = platform::ui::FindDialogTemplate(nIDTemplate);
    m_psp.hInstance = AfxGetResourceHandle();
    m_psp.pszTemplate = MAKEINTRESOURCE(nIDTemplate);
    m_strCaption = LoadCaption(nIDCaption);
    // pszTitle points into m_strCaption, so the two must change together. An empty caption leaves
    // the flag alone.
    if (!m_strCaption.IsEmpty()) {
        m_psp.dwFlags |= PSP_USETITLE;
        m_psp.pszTitle = m_strCaption;
    }
    m_bFirstSetActive = TRUE;
}

// The title in m_psp wins when its flag is set, then the template's caption. A page with neither
// gets an empty tab rather than an error.
CString CPropertyPage::TabText() const {
    if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle)
        return CString(m_psp.pszTitle);
    const DialogTemplate* t = m_pageTemplate ? m_pageTemplate : platform::ui::FindDialogTemplate(m_nIDTemplate);
    return t ? platform::ui::DialogTemplateText(*t, t->caption) : CString();
}

// Page size in pixels. Template sizes are dialog units, a quarter of the base width and an eighth
// of the base height of the template's font: with base units 6 by 13, a 200 by 104 template gives
// 300 by 169. Without a template the size is 0 by 0, which leaves CreateSheet's minimum in force.
SIZE CPropertyPage::TemplateSize() const {
    const DialogTemplate* t = m_pageTemplate ? m_pageTemplate : platform::ui::FindDialogTemplate(m_nIDTemplate);
    if (!t)
        return SIZE{0, 0};
    const SIZE units = platform::ui::DialogBaseUnits(t->fontName, t->pointSize);
    return SIZE{MulDiv(t->cx, units.cx, 4), MulDiv(t->cy, units.cy, 8)};
}

// Makes the page's window on first use; ShowPage calls it, so a page never visited has no window
// and is passed over by ApplyAll and by Cancel. A second call while the window exists changes
// nothing.
BOOL CPropertyPage::CreatePage(CPropertySheet* sheet) {
    if (m_hWnd)
        return TRUE;
    const DialogTemplate* found = m_pageTemplate ? m_pageTemplate : platform::ui::FindDialogTemplate(m_nIDTemplate);
    if (!found)
        return FALSE;
    // A page is a child of its sheet whatever its template says.
    DialogTemplate childTemplate = *found;
    // WS_VISIBLE goes as well because ShowPage shows the page itself, once it has been placed and
    // activated.
    childTemplate.style = (childTemplate.style & ~(WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_THICKFRAME | WS_SYSMENU)) |
                          WS_CHILD | DS_CONTROL;
    m_pSheet = sheet;
    // A newly made window counts as not yet activated, even if the page had an earlier window.
    m_bFirstSetActive = TRUE;
    // The module is looked up from the address of the found template, not from the local copy,
    // which lives on the stack and belongs to no module.
    return CreateFromTemplate(childTemplate, sheet->m_hWnd, false, platform::ModuleFromAddress(found));
}

// The flag is kept even while there is no sheet window. Apply is then worked out from all pages,
// so clearing one page leaves it enabled while another is still modified.
void CPropertyPage::SetModified(BOOL bChanged) {
    m_bModified = bChanged;
    if (m_pSheet && m_pSheet->m_hWnd)
        m_pSheet->UpdateApply();
}

// For changes that can no longer be undone. Only the button's text changes: it keeps the id
// IDCANCEL, so a click still runs the cancel path with OnQueryCancel and OnReset.
void CPropertyPage::CancelToClose() {
    if (!m_pSheet || !m_pSheet->m_hWnd)
        return;
    if (CWnd* cancel = m_pSheet->GetDlgItem(IDCANCEL))
        cancel->SetWindowText(platform::LoadLibraryString(platform_ui_text::CloseButton));
    if (CWnd* ok = m_pSheet->GetDlgItem(IDOK))
        ok->EnableWindow(FALSE);
}

// The first activation after CreatePage skips the refresh; each later one copies the page's
// members to its controls again, so changes made meanwhile by other pages show up.
BOOL CPropertyPage::OnSetActive() {
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

// Copies the controls into the members. FALSE, when validation fails, keeps the page in front:
// SetActivePage, ApplyAll and the tab's TCN_SELCHANGING all stop on it.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
// The default forwards to OnOK, which has no result, so a page that wants to refuse must override
// OnApply itself.
BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}
void CPropertyPage::OnReset() { OnCancel(); }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
// Both step handlers answer 0 for the neighbouring page, -1 to stay, or the template id of the
// page to go to; WizardStep reads the answer.
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

// Dialog keys belong to the sheet (Enter presses its default button).
BOOL CPropertyPage::PreTranslateMessage(MSG*) { return FALSE; }

// ---- CPropertySheet ----

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)
IMPLEMENT_DYNAMIC(CMFCPropertySheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() { m_psh.dwSize = sizeof(PROPSHEETHEADER); }

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
    Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
    Construct(pszCaption, pParentWnd, iSelectPage);
}

// Destroys the window only. The pages are held as plain pointers and are not deleted here, so
// whoever made them must keep them alive while they are in the sheet.
CPropertySheet::~CPropertySheet() {
    if (m_hWnd)
        DestroyWindow();
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
    // The loaded text is a temporary that lives until this call returns, which is enough because
    // the other overload copies it into m_strCaption.
    Construct(LoadCaption(nIDCaption).GetString(), pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
    m_psh.dwSize = sizeof(PROPSHEETHEADER);
    m_psh.dwFlags = PSH_PROPSHEETPAGE | PSH_USEPSTARTPAGE;
    m_strCaption = pszCaption ? pszCaption : L"";
    // Points into m_strCaption, so it has to be set again whenever that string changes, as
    // SetTitle does.
    m_psh.pszCaption = m_strCaption;
    m_psh.nStartPage = iSelectPage;
    m_pParentWnd = pParentWnd;
}

void CPropertySheet::AddPage(CPropertyPage* pPage) {
    if (!pPage)
        return;
    m_pages.push_back(pPage);
    pPage->m_pSheet = this;
    m_psh.nPages = static_cast<UINT>(m_pages.size());
    // On a live sheet the tab and the list entry are appended at the page's index, since tab, list
    // and m_pages share one numbering. The page's window waits for ShowPage, and the sheet is not
    // resized for it.
    if (m_hWnd) {
        const CString text = pPage->TabText();
        m_tab.InsertItem(static_cast<int>(m_pages.size()) - 1, text);
        if (m_nav.m_hWnd)
            m_nav.AddString(text);
    }
}

// A page that is not in the sheet gives index -1, which the other overload ignores.
void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

// Takes the page out and destroys its window, but leaves the page object to its owner. On a live
// sheet the replacement is shown while the old numbering still holds; after that the tab, the list
// entry and the m_pages entry go, and m_nActive is corrected last.
void CPropertySheet::RemovePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    CPropertyPage* page = m_pages[static_cast<size_t>(nPage)];
    if (m_hWnd) {
        if (nPage == m_nActive) {
            // Another page takes its place first.
            const int next = nPage + 1 < GetPageCount() ? nPage + 1 : nPage - 1;
            // ShowPage is called directly, so the leaving page is not asked through OnKillActive
            // and cannot prevent its removal.
            if (next >= 0)
                ShowPage(next);
        }
        if (page->m_hWnd)
            page->DestroyWindow();
        m_tab.DeleteItem(nPage);
        if (m_nav.m_hWnd)
            m_nav.DeleteString(static_cast<UINT>(nPage));
    }
    m_pages.erase(m_pages.begin() + nPage);
    page->m_pSheet = nullptr;
    m_psh.nPages = static_cast<UINT>(m_pages.size());
    // Indices above the removed one move down. With pages 0, 1, 2 and page 1 active and removed,
    // ShowPage(2) made m_nActive 2, and here it becomes 1, the same page's new index. Equality is
    // left when no other page could take over.
    if (m_nActive > nPage)
        --m_nActive;
    else if (m_nActive == nPage)
        m_nActive = -1;
    if (m_hWnd) {
        // Without an active page the tab control's selection is taken. The limit of count minus
        // one gives -1 for an emptied sheet, and then nothing is selected.
        m_nActive = std::min(m_nActive < 0 ? m_tab.GetCurSel() : m_nActive, GetPageCount() - 1);
        if (m_nActive >= 0)
            m_tab.SetCurSel(m_nActive);
        if (m_nActive >= 0 && m_nav.m_hWnd)
            m_nav.SetCurSel(m_nActive);
    }
}

int CPropertySheet::GetPageCount() const { return static_cast<int>(m_pages.size()); }

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) {
    const auto found = std::find(m_pages.begin(), m_pages.end(), pPage);
    return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
}

// Before the window exists the start page stands in for the active one, so SetActivePage and this
// agree at any time.
int CPropertySheet::GetActiveIndex() const {
    if (m_hWnd)
        return m_nActive;
    return static_cast<int>(m_psh.nStartPage);
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

// Without a window this only records the start page. With one, the active page must first agree
// through OnKillActive; a refusal returns FALSE and leaves everything as it was.
BOOL CPropertySheet::SetActivePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (!m_hWnd) {
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    if (nPage == m_nActive)
        return TRUE;
    if (CPropertyPage* active = GetActivePage(); active && active->m_hWnd && !active->OnKillActive())
        return FALSE;
    return ShowPage(nPage);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

CTabCtrl* CPropertySheet::GetTabControl() const { return m_tab.m_hWnd ? const_cast<CTabCtrl*>(&m_tab) : nullptr; }

CListBox* CPropertySheet::GetNavigationList() const { return m_nav.m_hWnd ? const_cast<CListBox*>(&m_nav) : nullptr; }

void CPropertySheet::OnNavigationChange() {
    const int chosen = m_nav.GetCurSel();
    if (chosen < 0 || chosen == m_nActive)
        return;
    // The same notices the tab control gives, so that sheets listening to it follow the list.
    NMHDR header{m_tab.m_hWnd, AFX_IDC_TAB_CONTROL, TCN_SELCHANGING};
    // Setting a tab control's selection from code sends no notices, so both are sent by hand. A
    // non-zero answer is the active page's refusal, and the list is put back on that page.
    if (SendMessage(WM_NOTIFY, AFX_IDC_TAB_CONTROL, reinterpret_cast<LPARAM>(&header)) != 0) {
        m_nav.SetCurSel(m_nActive);
        return;
    }
    // The tab must be moved before TCN_SELCHANGE goes out, because OnNotify reads the chosen page
    // from the tab control.
    m_tab.SetCurSel(chosen);
    header.code = TCN_SELCHANGE;
    SendMessage(WM_NOTIFY, AFX_IDC_TAB_CONTROL, reinterpret_cast<LPARAM>(&header));
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle) {
    m_strCaption = lpszText ? lpszText : L"";
    m_psh.pszCaption = m_strCaption;
    // Only the PSH_PROPTITLE bit is taken from nStyle; the other sheet flags stay.
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    if (m_hWnd) {
        // m_strCaption keeps the bare text and the longer form goes to the window alone.
        // CreateSheet builds it again from the bare text, so the wording is never applied twice.
        CString caption = m_strCaption;
        if (nStyle & PSH_PROPTITLE)
            caption = platform::FormatLibraryString(platform_ui_text::PropertiesForCaption, {m_strCaption.GetString()});
        SetWindowText(caption);
    }
}

// The pages' place in the sheet's client coordinates. AdjustRect takes off the tab row and
// borders, also when the tab control is hidden behind a navigation list, because CreateSheet sized
// it with them.
CRect CPropertySheet::PageArea() const {
    CRect area;
    m_tab.GetWindowRect(&area);
    ScreenToClient(&area);
    // A wizard's hidden tab control holds exactly the pages' place.
    if (!IsWizard())
        const_cast<CTabCtrl&>(m_tab).AdjustRect(FALSE, &area);
    return area;
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags) {
    m_wizardButtons = dwFlags;
    UpdateWizardButtons();
}

// A non-empty text forces Finish to show, in place of Next and with Back hidden, whatever the
// wizard flags say. Null or empty text brings back the standard label and lets the flags decide
// again. Before the window exists the text is only stored, and CreateSheet uses it.
void CPropertySheet::SetFinishText(LPCTSTR lpszText) {
    m_finishText = lpszText ? lpszText : L"";
    m_finishAlways = !m_finishText.IsEmpty();
    if (CWnd* finish = m_hWnd ? GetDlgItem(ID_WIZFINISH) : nullptr)
        finish->SetWindowText(m_finishAlways ? m_finishText
                                             : platform::LoadLibraryString(platform_ui_text::FinishButton));
    UpdateWizardButtons();
}

void CPropertySheet::UpdateWizardButtons() {
    if (!m_hWnd || !IsWizard())
        return;
    CWnd* back = GetDlgItem(ID_WIZBACK);
    CWnd* next = GetDlgItem(ID_WIZNEXT);
    CWnd* finish = GetDlgItem(ID_WIZFINISH);
    if (!back || !next || !finish)
        return;
    // Finish and Next share one place, so exactly one of them is shown. PSWIZB_DISABLEDFINISH
    // shows Finish greyed, unless PSWIZB_FINISH is set too. With a finish text and only
    // PSWIZB_BACK set, Finish is shown and enabled, since the text alone is enough.
    const bool finishShown = m_finishAlways || (m_wizardButtons & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    const bool finishEnabled =
        (m_wizardButtons & PSWIZB_FINISH) != 0 || (m_finishAlways && !(m_wizardButtons & PSWIZB_DISABLEDFINISH));
    back->ShowWindow(m_finishAlways ? SW_HIDE : SW_SHOW);
    back->EnableWindow((m_wizardButtons & PSWIZB_BACK) ? TRUE : FALSE);
    next->ShowWindow(finishShown ? SW_HIDE : SW_SHOW);
    next->EnableWindow((m_wizardButtons & PSWIZB_NEXT) ? TRUE : FALSE);
    finish->ShowWindow(finishShown ? SW_SHOW : SW_HIDE);
    finish->EnableWindow(finishEnabled ? TRUE : FALSE);
}

// step is -1 for Back and 1 for Next. From page 1, Next with answer 0 goes to page 2; an answer
// equal to page 4's template id goes to page 4. An id that matches no page, or a step past either
// end, leaves the wizard where it is.
void CPropertySheet::WizardStep(int step) {
    CPropertyPage* active = GetActivePage();
    if (!active)
        return;
    const LRESULT answer = step < 0 ? active->OnWizardBack() : active->OnWizardNext();
    if (answer == -1)
        return;
    int target = m_nActive + step;
    if (answer != 0) {
        target = -1;
        for (int i = 0; i < GetPageCount() && target < 0; ++i)
            if (m_pages[static_cast<size_t>(i)]->m_nIDTemplate == static_cast<UINT>(answer))
                target = i;
    }
    // The move goes through SetActivePage, so after OnWizardNext or OnWizardBack has agreed,
    // OnKillActive can still hold the page.
    if (target >= 0 && target < GetPageCount())
        SetActivePage(target);
}

// Brings a page to the front without asking the old one; callers that need its consent call
// OnKillActive first. Tab, list and m_nActive are brought into line here.
BOOL CPropertySheet::ShowPage(int nPage) {
    CPropertyPage* page = GetPage(nPage);
    if (!page)
        return FALSE;
    // The window is made before any state changes, so a failure leaves the previous page active
    // and visible.
    if (!page->m_hWnd && !page->CreatePage(this))
        return FALSE;
    CPropertyPage* previous = GetActivePage();
    m_nActive = nPage;
    m_tab.SetCurSel(nPage);
    if (m_nav.m_hWnd)
        m_nav.SetCurSel(nPage);
    const CRect area = PageArea();
    page->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (previous && previous != page && previous->m_hWnd)
        previous->ShowWindow(SW_HIDE);
    // OnSetActive fills the controls before the page becomes visible. Its result is not used.
    page->OnSetActive();
    page->ShowWindow(SW_SHOW);
    return TRUE;
}

// Does nothing when there is no Apply button, as in a wizard or with PSH_NOAPPLYNOW.
void CPropertySheet::UpdateApply() {
    CWnd* apply = m_hWnd ? GetDlgItem(ID_APPLY_NOW) : nullptr;
    if (!apply)
        return;
    const bool any = std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* page) { return page->m_bModified; });
    apply->EnableWindow(any ? TRUE : FALSE);
}

// First the active page's controls are read and checked, then every page that has a window gets
// OnApply, in page order. The first refusal brings that page to the front and stops; pages before
// it have already applied, but all modified flags stay set.
BOOL CPropertySheet::ApplyAll() {
    if (CPropertyPage* active = GetActivePage(); active && active->m_hWnd && !active->OnKillActive())
        return FALSE;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = m_pages[static_cast<size_t>(i)];
        if (!page->m_hWnd)
            continue;
        if (!page->OnApply()) {
            SetActivePage(i);
            return FALSE;
        }
    }
    for (CPropertyPage* page : m_pages)
        page->m_bModified = FALSE;
    UpdateApply();
    return TRUE;
}

// Builds the whole sheet hidden: frame, tab control, optional list, buttons, final size, first
// page. Each step uses measures from the one before, so the order matters. Fails when the sheet
// already has a window.
BOOL CPropertySheet::CreateSheet(HWND parent, DWORD style, DWORD exStyle) {
    if (m_hWnd || !platform::ui::EnsureApplication())
        return FALSE;
    // Smallest page area, in pixels. Width and height grow separately: pages of 300 by 100 and 200
    // by 150 give 300 by 150, so every page fits.
    SIZE pageSize{212, 114};
    for (CPropertyPage* page : m_pages) {
        const SIZE size = page->TemplateSize();
        pageSize.cx = std::max(pageSize.cx, size.cx);
        pageSize.cy = std::max(pageSize.cy, size.cy);
    }
    CString caption = m_strCaption;
    if (m_psh.dwFlags & PSH_PROPTITLE)
        caption = platform::FormatLibraryString(platform_ui_text::PropertiesForCaption, {m_strCaption.GetString()});
    // The size here is provisional, as the real one is known only after the buttons are laid out.
    // WS_VISIBLE is held back so that the sheet does not appear half built.
    if (!CreateEx(exStyle, WC_DIALOG, caption, style & ~WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 400, 300, parent,
                  nullptr))
        return FALSE;
    if (platform::ui::WndPeer* peer = platform::ui::PeerOf(m_hWnd); peer && parent)
        peer->SetOwner(parent);
    // With the pages listed at the side the tab control stays hidden; its place still holds the
    // pages, right of the list.
    const int navigation = std::max(NavigationWidth(), 0);
    const bool wizard = IsWizard();
    m_tab.Create(WS_CHILD | (navigation > 0 || wizard ? 0 : WS_VISIBLE) | WS_TABSTOP | WS_CLIPSIBLINGS,
                 CRect(kMargin, kMargin, kMargin + 100, kMargin + 100), this, AFX_IDC_TAB_CONTROL);
    // The tabs go in before the tab control is sized, so that AdjustRect can allow for the tab
    // row.
    for (int i = 0; i < GetPageCount(); ++i)
        m_tab.InsertItem(i, m_pages[static_cast<size_t>(i)]->TabText());
    CRect tabRect(0, 0, pageSize.cx, pageSize.cy);
    // Turns the page area into the size of the control around it. This moves the left and top
    // edges off zero, which the offset below corrects.
    if (!wizard)
        m_tab.AdjustRect(TRUE, &tabRect);
    // With a list 100 wide the pages' place starts at 7 + 100 + 7 = 114, otherwise at 7.
    const int left = navigation > 0 ? kMargin + navigation + kMargin : kMargin;
    tabRect.OffsetRect(left - tabRect.left, kMargin - tabRect.top);
    m_tab.MoveWindow(&tabRect);
    if (wizard)
        m_tab.ShowWindow(SW_HIDE);
    if (navigation > 0) {
        m_tab.ShowWindow(SW_HIDE);
        // LBS_NOTIFY is needed for LBN_SELCHANGE, which OnCommand passes to OnNavigationChange.
        m_nav.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY,
                     CRect(kMargin, kMargin, kMargin + navigation, tabRect.bottom), this, AFX_IDC_NAVIGATION_LIST);
        for (int i = 0; i < GetPageCount(); ++i)
            m_nav.AddString(m_pages[static_cast<size_t>(i)]->TabText());
    }

    // Buttons right-aligned under the tab control: OK, Cancel, Apply, Help; a wizard's Back,
    // Next (Finish in its place), Cancel, Help.
    using platform::LoadLibraryString;
    std::vector<std::pair<UINT, CString>> buttons{{IDOK, LoadLibraryString(platform_ui_text::OkButton)},
                                                  {IDCANCEL, LoadLibraryString(platform_ui_text::CancelButton)}};
    if (wizard)
        buttons = {{ID_WIZBACK, LoadLibraryString(platform_ui_text::BackButton)},
                   {ID_WIZNEXT, LoadLibraryString(platform_ui_text::NextButton)},
                   {IDCANCEL, LoadLibraryString(platform_ui_text::CancelButton)}};
    else if (!(m_psh.dwFlags & PSH_NOAPPLYNOW))
        buttons.emplace_back(ID_APPLY_NOW, LoadLibraryString(platform_ui_text::ApplyButton));
    if (m_psh.dwFlags & PSH_HASHELP)
        buttons.emplace_back(IDHELP, LoadLibraryString(platform_ui_text::SheetHelpButton));
    // The buttons share one width, wide enough for the longest text in the sheet's font.
    int buttonWidth = kButtonWidth;
    // The text is measured without its mnemonic marks, which take no room on the button.
    if (const QWidget* widget = platform::ui::WidgetOf(m_hWnd)) {
        const QFontMetrics metrics = widget->fontMetrics();
        for (const auto& button : buttons)
            buttonWidth = std::max(buttonWidth, metrics.horizontalAdvance(platform::ui::WithoutMnemonics(
                                                    platform::ui::ToQString(button.second))) +
                                                    kButtonPadding);
    }
    // The sheet is as wide as the pages or the button row, whichever needs more: three buttons of
    // 75 need at least 3 * 81 + 7 = 250.
    const int clientWidth =
        std::max<int>(tabRect.right + kMargin, static_cast<int>(buttons.size()) * (buttonWidth + kButtonGap) + kMargin);
    const int top = tabRect.bottom + kMargin;
    // Left edge of the first button. With a client width of 400 and three buttons of 75 it is 400
    // - 7 - 225 - 12 = 156; the last one then ends at 393, a margin short of the edge.
    int x = clientWidth - kMargin - static_cast<int>(buttons.size()) * buttonWidth -
            (static_cast<int>(buttons.size()) - 1) * kButtonGap;
    auto makeButton = [this, top, buttonWidth](UINT id, const wchar_t* text, int left, DWORD extra) {
        CWnd* button = platform::ui::NewControlObject(WC_BUTTON);
        const bool byDefault = id == IDOK || id == ID_WIZNEXT;
        const DWORD buttonStyle = WS_CHILD | WS_TABSTOP | (byDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | extra;
        // When the control cannot be created, its object has no window and is deleted at once.
        if (!button->CreateEx(0, WC_BUTTON, text, buttonStyle,
                              CRect(left, top, left + buttonWidth, top + kButtonHeight), this, id))
            delete button;
        else
            platform::ui::MarkReplaceable(button);
    };
    for (const auto& [id, text] : buttons) {
        // Apply starts disabled, until a page calls SetModified.
        makeButton(id, text, x, WS_VISIBLE | (id == ID_APPLY_NOW ? WS_DISABLED : 0));
        // Finish shares Next's place and shows instead of it.
        if (id == ID_WIZNEXT)
            makeButton(ID_WIZFINISH,
                       m_finishText.IsEmpty() ? LoadLibraryString(platform_ui_text::FinishButton).GetString()
                                              : m_finishText.GetString(),
                       x, 0);
        x += buttonWidth + kButtonGap;
    }
    // The window's outer size follows the client size the layout needs.
    CRect window;
    CRect client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // Adds the frame, the difference between outer and client size, to the client size the layout
    // needs. The position stays.
    SetWindowPos(nullptr, 0, 0, clientWidth + window.Width() - client.Width(),
                 top + kButtonHeight + kMargin + window.Height() - client.Height(), SWP_NOMOVE | SWP_NOZORDER);

    // Runs before the first page is shown, so a page that calls SetWizardButtons in OnSetActive
    // has the last word.
    UpdateWizardButtons();
    // Brings a start index out of range to the nearest page: 5 with three pages becomes 2. An
    // empty sheet gives 0, and the count check then skips ShowPage.
    const int start = std::clamp(static_cast<int>(m_psh.nStartPage), 0, std::max(GetPageCount() - 1, 0));
    if (GetPageCount() > 0)
        ShowPage(start);
    OnInitDialog();
    // An override of OnInitDialog may have closed the sheet, so the window is checked again before
    // it is used.
    if (!m_hWnd)
        return FALSE;
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return TRUE;
}

// A null parent keeps the one given at construction, and a style of -1 stands for the default. The
// result is read straight after the lambda, which fills it by reference, so the work has to be
// finished when RunOnGuiThread returns.
BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    const DWORD style = dwStyle == static_cast<DWORD>(-1) ? kDefaultSheetStyle : dwStyle;
    m_psh.dwFlags |= PSH_MODELESS;
    HWND parent = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    BOOL created = FALSE;
    platform::ui::RunOnGuiThread([&] { created = CreateSheet(parent, style, dwExStyle); });
    return created;
}

BOOL CPropertySheet::OnInitDialog() {
    // A wizard has no OK: Next, or Finish in its place.
    UINT id = IDOK;
    if (IsWizard()) {
        CWnd* next = GetDlgItem(ID_WIZNEXT);
        // The button's own style bit is tested, because the sheet is still hidden at this point
        // and nothing in it is visible on screen yet.
        id = next != nullptr && (next->GetStyle() & WS_VISIBLE) != 0 ? ID_WIZNEXT : ID_WIZFINISH;
    }
    if (CWnd* knopf = GetDlgItem(id))
        knopf->SetFocus();
    return TRUE;
}

INT_PTR CPropertySheet::DoModal() {
    return platform::ui::RunModal(*this, m_pParentWnd, m_bModal, m_bEndModal, m_nModalResult, [this](HWND owner) {
        // An earlier Create on the same object may have left the modeless flag set.
        m_psh.dwFlags &= ~PSH_MODELESS;
        return CreateSheet(owner, kDefaultSheetStyle & ~WS_VISIBLE, 0) != FALSE;
    });
}

// A modal sheet is only hidden and flagged: its window must outlast the handler that called this,
// and the posted WM_NULL wakes the waiting message loop so that it sees the flag. A modeless sheet
// is destroyed at once.
void CPropertySheet::EndDialog(int nEndID) {
    m_nModalResult = nEndID;
    if (m_bModal) {
        m_bEndModal = true;
        PostMessage(WM_NULL);
        if (m_hWnd)
            ShowWindow(SW_HIDE);
    } else if (m_hWnd) {
        DestroyWindow();
    }
}

BOOL CPropertySheet::PressButton(int nButton) {
    UINT id = 0;
    switch (nButton) {
    case PSBTN_OK: id = IDOK; break;
    case PSBTN_CANCEL: id = IDCANCEL; break;
    case PSBTN_APPLYNOW: id = ID_APPLY_NOW; break;
    case PSBTN_HELP: id = IDHELP; break;
    case PSBTN_BACK: id = ID_WIZBACK; break;
    case PSBTN_NEXT: id = ID_WIZNEXT; break;
    case PSBTN_FINISH: id = ID_WIZFINISH; break;
    default: return FALSE;
    }
    if (!m_hWnd)
        return FALSE;
    // Posted, not sent: the action runs later from the message loop, and TRUE does not mean that
    // it succeeded. The zero lParam is accepted by OnCommand as a button press.
    PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    return TRUE;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == AFX_IDC_NAVIGATION_LIST && code == LBN_SELCHANGE && m_nav.m_hWnd) {
        OnNavigationChange();
        return TRUE;
    }
    // Accepts commands without a control, such as those from PressButton, and clicks on the
    // sheet's direct children. A control deeper down, with the same id by chance, does not count.
    const bool fromButton =
        code == BN_CLICKED && (lParam == 0 || ::GetParent(reinterpret_cast<HWND>(lParam)) == m_hWnd);
    if (fromButton) {
        switch (id) {
        case IDOK:
            // Only a modal sheet closes. A modeless one has applied its pages and stays open until
            // its owner closes it.
            if (ApplyAll() && m_bModal)
                EndDialog(IDOK);
            return TRUE;
        case ID_APPLY_NOW: ApplyAll(); return TRUE;
        case IDCANCEL: {
            CPropertyPage* active = GetActivePage();
            // Only the active page can refuse the cancel; after that, every page that has a window
            // is reset.
            if (active && active->m_hWnd && !active->OnQueryCancel())
                return TRUE;
            for (CPropertyPage* page : m_pages)
                if (page->m_hWnd)
                    page->OnReset();
            if (m_bModal)
                EndDialog(IDCANCEL);
            return TRUE;
        }
        case IDHELP: return TRUE;
        case ID_WIZBACK:
        case ID_WIZNEXT:
            if (IsWizard())
                WizardStep(id == ID_WIZBACK ? -1 : 1);
            return TRUE;
        case ID_WIZFINISH: {
            CPropertyPage* active = GetActivePage();
            // Finish closes a modal wizard when the active page agrees, or when there is none. The
            // result is ID_WIZFINISH, not IDOK, so callers of DoModal must compare with that.
            if (IsWizard() && (!active || active->OnWizardFinish()) && m_bModal)
                EndDialog(ID_WIZFINISH);
            return TRUE;
        }
        default: break;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && m_tab.m_hWnd && header->hwndFrom == m_tab.m_hWnd) {
        // The tab control asks before it changes page; a non-zero result forbids the change, hence
        // the inverted answer.
        if (header->code == TCN_SELCHANGING) {
            CPropertyPage* active = GetActivePage();
            const BOOL leave = !active || !active->m_hWnd || active->OnKillActive();
            *pResult = leave ? FALSE : TRUE;
            return TRUE;
        }
        if (header->code == TCN_SELCHANGE) {
            const int chosen = m_tab.GetCurSel();
            // The control has already moved its selection, so when the page cannot be shown the
            // old tab is selected again.
            if (!ShowPage(chosen) && m_nActive >= 0)
                m_tab.SetCurSel(m_nActive);
            *pResult = 0;
            return TRUE;
        }
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

// Key messages go through the dialog handling, which provides Tab, Enter, Escape and mnemonics for
// the sheet and the page inside it. Other messages are left alone.
BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return ::IsDialogMessageW(m_hWnd, pMsg);
    return FALSE;
}

// The modal case goes through OnCommand, so a page can still refuse in OnQueryCancel and keep the
// sheet open.
void CPropertySheet::OnClose() {
    // A modal sheet is cancelled; a modeless one goes away (its owner has handled OK or
    // Cancel before asking it to close).
    if (m_bModal)
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    else if (m_hWnd)
        DestroyWindow();
}
