// The options sheet: construction, display, refresh and the fade while inactive.

#include "plot/ui/ScopePropertySheet.h"

#include "plot/ui/Scope.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include <algorithm>

// Runs a modeless sheet whose pages are members that share one scope pointer. A page reads the
// scope through Laden and writes back through Write on Apply; the sheet reloads its pages before
// it is shown and on refresh requests while visible. Losing activation starts a timed fade in
// which each tick takes the next alpha from CFade and hands it to ApplyAlpha, while regaining
// activation cancels the fade and restores full opacity at once.
BEGIN_MESSAGE_MAP(CnScopePropertySheet, CPropertySheet3d)
ON_WM_ACTIVATE()
ON_WM_TIMER()
END_MESSAGE_MAP()

CnScopePropsPage::CnScopePropsPage(UINT templateId, CString const& caption)
    : CPropertyPage3d(CDialog3d::NO_DLL, templateId, caption) {}

BOOL CnScopePropsPage::OnApply() {
    if (m_scope)
        Write();
    return CPropertyPage3d::OnApply();
}

void CnScopePropsPage::OnCancel() {
    // Reloading from the scope replaces page values that were edited but not applied.
    if (m_scope)
        Laden();
    CPropertyPage3d::OnCancel();
}

CnScopePropertySheet::CnScopePropertySheet(CnScope* scope)
    : CPropertySheet3d(L"Scope options", nullptr, 0), m_scope(scope), m_shownTitle(L"Scope options") {
    // Added in this order: curves, scaling, display, spectrogram, printing, help.
    CnScopePropsPage* pages[] = {&m_curves, &m_scaling, &m_display, &m_spectrogram, &m_printing, &m_help};
    for (CnScopePropsPage* page : pages) {
        page->SetScope(scope);
        AddPage(page);
    }
    SetLook(PropSheetLook_List, 120);
}

CnScopePropertySheet::~CnScopePropertySheet() {
    // The window goes while the page members still exist; they are destroyed only after this body
    // ends.
    if (GetSafeHwnd())
        DestroyWindow();
}

void CnScopePropertySheet::Show(CWnd* owner, CString const& title) {
    // An open sheet keeps its owner, title and page values; nothing is reloaded here.
    if (IstSichtbar()) {
        BringWindowToTop();
        return;
    }
    m_owner = owner;
    m_shownTitle = title;
    SetDialogTitle(title);
    for (CnScopePropsPage* page :
         std::initializer_list<CnScopePropsPage*>{&m_curves, &m_scaling, &m_display, &m_spectrogram, &m_printing})
        page->Laden();
    m_alpha = 255;
    if (DisplayDialog(owner) == 1 && GetSafeHwnd())
        SetWindowText(title);
}

void CnScopePropertySheet::Schliessen() {
    if (GetSafeHwnd())
        SendMessage(WM_CLOSE);
}

CPropertyPage3d* CnScopePropertySheet::PageOf(SheetPage page) {
    switch (page) {
    case PageCurves: return &m_curves;
    case PageDisplay: return &m_display;
    case PageScaling: return &m_scaling;
    case PagePrint: return &m_printing;
    case PageSpectrogram: return &m_spectrogram;
    }
    return &m_curves;
}

void CnScopePropertySheet::SelectPage(SheetPage page) {
    m_page = page;
    // Enum values are not sheet positions: PageScaling is 2 but was added second, at index 1, so
    // the index is looked up from the page. Without a window, the choice is stored as the start
    // page for the next creation.
    if (GetSafeHwnd())
        SetActivePage(PageOf(page));
    else
        m_psh.nStartPage = static_cast<UINT>(GetPageIndex(PageOf(page)));
}

void CnScopePropertySheet::SeitenAktualisieren() {
    ++m_refreshes;
    // A hidden sheet can skip the reload because Show loads the pages anyway; the request is still
    // counted.
    if (!IstSichtbar())
        return;
    m_curves.Laden();
    m_display.Laden();
    m_scaling.Laden();
    m_spectrogram.Laden();
    m_printing.Laden();
}

void CnScopePropertySheet::ApplyAlpha(BYTE alpha) {
    m_alpha = alpha;
    if (!GetSafeHwnd())
        return;
    if (alpha == 255) {
        SetLayeredWindowAttributes(0, 255, LWA_ALPHA);
        ModifyStyleEx(WS_EX_LAYERED, 0);
    } else {
        // The layered style has to come first, since Windows rejects layer attributes on a window
        // without it. Going opaque runs the other way round and drops the style last.
        ModifyStyleEx(0, WS_EX_LAYERED);
        SetLayeredWindowAttributes(0, alpha, LWA_ALPHA);
    }
}

void CnScopePropertySheet::Ueberblenden(int target, int durationMs) {
    // Starting from the current alpha lets a new fade continue from wherever an earlier one
    // stopped.
    if (m_fade.Start(m_alpha, target, durationMs))
        SetTimer(FadeTimer, CFade::kTick, nullptr);
}

void CnScopePropertySheet::OnTimer(UINT_PTR id) {
    if (id != FadeTimer) {
        CPropertySheet3d::OnTimer(id);
        return;
    }
    const int alpha = m_fade.Tick(m_alpha);
    // A negative result is CFade's end signal, not an alpha, so it must never reach the BYTE cast
    // below.
    if (alpha < 0) {
        KillTimer(FadeTimer);
        return;
    }
    ApplyAlpha(static_cast<BYTE>(alpha));
}

void CnScopePropertySheet::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CPropertySheet3d::OnActivate(state, other, minimized);
    if (m_inactiveAlpha == 255)
        return;
    if (state == WA_INACTIVE) {
        Ueberblenden(m_inactiveAlpha, kFadeDuration);
    } else {
        // Timer and fade stop before the alpha is reset; otherwise a later tick would dim the
        // active sheet again.
        KillTimer(FadeTimer);
        m_fade.Stop();
        ApplyAlpha(255);
    }
}
