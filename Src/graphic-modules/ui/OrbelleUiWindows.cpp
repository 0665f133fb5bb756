// The drawing primitives of the graphic modules through CDC, the windows' device contexts and
// the dialogs of the page model.

#include "graphic-modules/ui/OrbelleUiWindows.h"

#include "graphic-modules/ui/AusrichtenDialog.h"
#include "graphic-modules/ui/CloneGraphmodDialog.h"
#include "graphic-modules/ui/OrbelleUiDll.h"

#include "Bellcove/PrWin.h"
#include "dialog-toolkit/Farbtabellen.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/HookRegistration.h"
#include "platform/ui/Dc.h"
#include "platform/ui/View.h"

AFX_EXTENSION_MODULE OrbelleUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace orbelle {

namespace {

const platform::ExtensionLibrary g_orbelleUiLifetime(OrbelleUiDLL, L"OrbelleUi.DLL Initializing!\n",
                                                     L"OrbelleUi.DLL Terminating!\n");

using Functions = platform::HookFunctions<OrbelleWindows, &RegisterOrbelleWindows, &GetOrbelleWindows>;
platform::HookRegistration<OrbelleUiWindows, Functions> g_registration;

void ReportNotAvailable(wchar_t const* what) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: not available yet\n", what);
}

}  // namespace

int OrbelleUiWindows::SaveDC(CDC* dc) { return dc->SaveDC(); }

void OrbelleUiWindows::RestoreDC(CDC* dc, int saved) { dc->RestoreDC(saved); }

void OrbelleUiWindows::SetWindowOrg(CDC* dc, int x, int y) { dc->SetWindowOrg(x, y); }

bool OrbelleUiWindows::RectVisible(CDC* dc, RECT const& rect) {
    CRect clip;
    if (dc->GetClipBox(&clip) == NULLREGION)
        return false;
    CRect wanted(rect);
    wanted.NormalizeRect();
    // An empty rectangle lies on a line or a point: still visible when that lies in the clip box.
    return wanted.left < clip.right && clip.left < wanted.right + (wanted.Width() == 0 ? 1 : 0) &&
           wanted.top < clip.bottom && clip.top < wanted.bottom + (wanted.Height() == 0 ? 1 : 0);
}

void OrbelleUiWindows::ExcludeClipRect(CDC* dc, RECT const& rect) { dc->ExcludeClipRect(&rect); }

void OrbelleUiWindows::FillSolidRect(CDC* dc, RECT const& rect, COLORREF colour) {
    CBrush brush(colour);
    dc->FillRect(&rect, &brush);
}

void OrbelleUiWindows::FrameRectangle(CDC* dc, RECT const& rect, int penWidth, COLORREF colour) {
    CPen pen(PS_INSIDEFRAME, penWidth, colour);
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(&rect);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void OrbelleUiWindows::Lines(CDC* dc, std::vector<LineSegment> const& lines, int penWidth, COLORREF colour) {
    CPen pen(PS_INSIDEFRAME, penWidth, colour);
    CPen* oldPen = dc->SelectObject(&pen);
    for (LineSegment const& line : lines) {
        dc->MoveTo(line.first);
        dc->LineTo(line.second);
    }
    dc->SelectObject(oldPen);
}

void OrbelleUiWindows::SetIsotropicMapping(CDC* dc, SIZE windowExtent, POINT viewportOrigin, SIZE viewportExtent) {
    dc->SetMapMode(MM_ISOTROPIC);
    dc->SetWindowExt(windowExtent);
    dc->SetViewportOrg(viewportOrigin);
    dc->SetViewportExt(viewportExtent);
}

void OrbelleUiWindows::LPtoDP(CDC* dc, RECT& rect) { dc->LPtoDP(&rect); }

bool OrbelleUiWindows::WithWindowDC(CWnd* window, std::function<void(CDC*)> const& draw) {
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return false;
    CClientDC dc(window);
    if (dc.GetSafeHdc() == nullptr)
        return false;
    draw(&dc);
    return true;
}

bool OrbelleUiWindows::PrepareViewDC(CWnd* window, CDC* dc) {
    auto* view = dynamic_cast<CView*>(window);
    if (view == nullptr)
        return false;
    view->OnPrepareDC(dc, nullptr);
    return true;
}

void OrbelleUiWindows::ClientRect(CWnd* window, RECT& rect) { window->GetClientRect(&rect); }

void OrbelleUiWindows::InvalidateWindow(CWnd* window, int erase) { window->Invalidate(erase); }

void OrbelleUiWindows::InvalidateWindowRect(CWnd* window, RECT const& rect, int erase) {
    window->InvalidateRect(&rect, erase);
}

COLORREF OrbelleUiWindows::PaletteColour(int index) { return Farbtabellen::JorvelFarbe(index); }

bool OrbelleUiWindows::RunCopyDialog(CopyDialogValues& values) {
    CCloneGraphmodDialog dialog(values);
    return dialog.DoModal() == IDOK;
}

void OrbelleUiWindows::RunAlignmentDialog(CGRectangle& element) {
    CAusrichtenDialog dialog(element);
    dialog.DoModal();
}

void OrbelleUiWindows::ShowPropertySheet(CGraphMod&) { ReportNotAvailable(L"Property sheet"); }

void OrbelleUiWindows::ModuleGoes(CGraphMod&) {}

bool OrbelleUiWindows::RunReadOnlyDialog(CString const&, CString const&, ReadOnlyChoice&) {
    ReportNotAvailable(L"Read-only layout file dialog");
    return false;
}

CWnd* OrbelleUiWindows::OpenLayoutFrame(CLayoutViewContainer&) {
    ReportNotAvailable(L"Layout window");
    return nullptr;
}

void OrbelleUiWindows::RaiseLayoutFrame(CLayoutViewContainer&) {}

void OrbelleUiWindows::CloseLayoutFrame(CLayoutViewContainer&) {}

}  // namespace orbelle
