// The drawing primitives of the graphic modules through CDC, the windows' device contexts and
// the dialogs of the page model.

#include "graphic-modules/ui/OrbelleUiWindows.h"

#include "graphic-modules/ui/AusrichtenDialog.h"
#include "graphic-modules/ui/CloneGraphmodDialog.h"
#include "graphic-modules/ui/GModPropSheet.h"
#include "graphic-modules/ui/GraphModDialogs.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/LayoutView.h"
#include "graphic-modules/ui/LayoutViewPage.h"
#include "graphic-modules/ui/PictureExport.h"
#include "graphic-modules/ui/PlotAutoscaleDialog.h"
#include "graphic-modules/ui/ReadOnlyDialog.h"
#include "graphic-modules/ui/ScalePages.h"

#include "Bellcove/PrWin.h"
#include "Fundrel/LibMgr.h"
#include "dialog-toolkit/ui/Clipboard.h"
#include "dialog-toolkit/ui/Farbtabellen.h"
#include "dialog-toolkit/ui/FensterManager.h"
#include "dialog-toolkit/ui/StandaloneFrame.h"

#include "platform/core/HookRegistration.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dc.h"
#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/GdiPlus.h"
#include "platform/ui/Menu.h"
#include "platform/ui/View.h"

namespace orbelle {

namespace {

using Functions = platform::HookFunctions<OrbelleWindows, &RegisterOrbelleWindows, &GetOrbelleWindows>;
// Registers OrbelleUiWindows as the implementation of OrbelleWindows when the library loads. The
// drawing calls borrow the caller's CDC and put back the pens and brushes they select, while
// clipping and mapping changes stay until the caller restores them. Two maps keyed by module
// address hold the window state: m_sheets owns the property sheets, made on first demand, and
// m_frames links a layout page to its frame window. SheetOf and FrameOf look up without creating,
// so a notice about a module without a window has no effect. ModuleGoes drops a module's entries
// and must come before the module's memory is reused.
platform::HookRegistration<OrbelleUiWindows, Functions> g_registration;

}  // namespace

int OrbelleUiWindows::SaveDC(CDC* dc) { return dc->SaveDC(); }

// Takes the number SaveDC returned; states saved after that one are discarded with it.
void OrbelleUiWindows::RestoreDC(CDC* dc, int saved) { dc->RestoreDC(saved); }

void OrbelleUiWindows::SetWindowOrg(CDC* dc, int x, int y) { dc->SetWindowOrg(x, y); }

COLORREF OrbelleUiWindows::BackgroundColour(CDC* dc) { return dc->GetBkColor(); }

COLORREF OrbelleUiWindows::TextColour(CDC* dc) { return dc->GetTextColor(); }

COLORREF OrbelleUiWindows::PenColour(CDC* dc) {
    LOGPEN pen{};
    CPen* current = dc->GetCurrentPen();
    // Black stands in when the context has no pen or its pen cannot be described as a LOGPEN.
    return current != nullptr && current->GetLogPen(&pen) != 0 ? pen.lopnColor : RGB(0, 0, 0);
}

bool OrbelleUiWindows::RectVisible(CDC* dc, RECT const& rect) {
    CRect clip;
    if (dc->GetClipBox(&clip) == NULLREGION)
        return false;
    // The comparison needs left <= right and top <= bottom. Right and bottom count as outside:
    // with a clip box from 10 to 50, a rectangle from 0 to 10 is not visible, yet an empty one at
    // 10 is, because its right side is taken as 11.
    CRect wanted(rect);
    wanted.NormalizeRect();
    // An empty rectangle lies on a line or a point: still visible when that lies in the clip box.
    return wanted.left < clip.right && clip.left < wanted.right + (wanted.Width() == 0 ? 1 : 0) &&
           wanted.top < clip.bottom && clip.top < wanted.bottom + (wanted.Height() == 0 ? 1 : 0);
}

void OrbelleUiWindows::ExcludeClipRect(CDC* dc, RECT const& rect) { dc->ExcludeClipRect(&rect); }

void OrbelleUiWindows::FillSolidRect(CDC* dc, RECT const& rect, COLORREF colour) {
    // A brush of its own leaves the context's background colour alone, which BackgroundColour
    // reads. FillRect leaves out the right and bottom edges.
    CBrush brush(colour);
    dc->FillRect(&rect, &brush);
}

void OrbelleUiWindows::FrameRectangle(CDC* dc, RECT const& rect, int penWidth, COLORREF colour) {
    // PS_INSIDEFRAME lets a wide outline grow inwards, so it stays within rect; the solid pens of
    // EllipseOutline and FilledRectangle lie half outside.
    CPen pen(PS_INSIDEFRAME, penWidth, colour);
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(&rect);
    // The old pen must be back before the local one goes out of scope, since GDI does not delete
    // an object that is still selected. The other drawing methods follow the same rule.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void OrbelleUiWindows::Lines(CDC* dc, std::vector<LineSegment> const& lines, int penWidth, COLORREF colour) {
    // On single lines this style acts like a solid pen; only shapes with a bounding rectangle are
    // drawn inwards.
    CPen pen(PS_INSIDEFRAME, penWidth, colour);
    CPen* oldPen = dc->SelectObject(&pen);
    for (LineSegment const& line : lines) {
        dc->MoveTo(line.first);
        dc->LineTo(line.second);
    }
    dc->SelectObject(oldPen);
}

void OrbelleUiWindows::Polyline(CDC* dc, std::vector<CPoint> const& points, int penWidth, COLORREF colour) {
    // A single point makes no line, so nothing is drawn for it or for an empty vector.
    if (points.size() < 2)
        return;
    CPen pen(PS_SOLID, penWidth, colour);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->Polyline(points.data(), static_cast<int>(points.size()));
    dc->SelectObject(oldPen);
}

void OrbelleUiWindows::EllipseOutline(CDC* dc, RECT const& rect, int penWidth, COLORREF colour) {
    CPen pen(PS_SOLID, penWidth, colour);
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Ellipse(&rect);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void OrbelleUiWindows::FilledRectangle(CDC* dc, RECT const& rect, int penWidth, COLORREF colour, COLORREF fill) {
    CPen pen(PS_SOLID, penWidth, colour);
    CBrush brush(fill);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Rectangle(&rect);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void OrbelleUiWindows::FillPolygon(CDC* dc, std::vector<CPoint> const& points, COLORREF fill) {
    if (points.size() < 3)
        return;
    CBrush brush(fill);
    CBrush* oldBrush = dc->SelectObject(&brush);
    // Without a pen the polygon is fill alone. The side from the last point back to the first is
    // implied, so callers need not repeat the first point.
    CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
    dc->Polygon(points.data(), static_cast<int>(points.size()));
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void OrbelleUiWindows::SetIsotropicMapping(CDC* dc, SIZE windowExtent, POINT viewportOrigin, SIZE viewportExtent) {
    // The order matters: in MM_ISOTROPIC the window extent must be set before the viewport extent,
    // which GDI then shrinks on one axis to keep the units equal. A window of 100 x 100 in a
    // viewport of 400 x 200 ends up using 200 x 200, two pixels per unit both ways.
    dc->SetMapMode(MM_ISOTROPIC);
    dc->SetWindowExt(windowExtent);
    dc->SetViewportOrg(viewportOrigin);
    dc->SetViewportExt(viewportExtent);
}

void OrbelleUiWindows::LPtoDP(CDC* dc, RECT& rect) { dc->LPtoDP(&rect); }

void OrbelleUiWindows::IntersectClipRect(CDC* dc, RECT const& rect) { dc->IntersectClipRect(&rect); }

void OrbelleUiWindows::DottedLines(CDC* dc, std::vector<LineSegment> const& lines, COLORREF colour) {
    // Width 0 means one device pixel in any mapping. GDI draws dots only at that width; a wider
    // pen of this style comes out solid.
    CPen pen(PS_DOT, 0, colour);
    CPen* oldPen = dc->SelectObject(&pen);
    for (LineSegment const& line : lines) {
        dc->MoveTo(line.first);
        dc->LineTo(line.second);
    }
    dc->SelectObject(oldPen);
}

void OrbelleUiWindows::FocusRect(CDC* dc, RECT const& rect) {
    // DrawFocusRect needs MM_TEXT, so the corners become device units first, while the caller's
    // mapping still holds. A mapping with y upwards swaps top and bottom, which NormalizeRect puts
    // right.
    CRect device = rect;
    dc->LPtoDP(&device);
    device.NormalizeRect();
    // With the mapping reset, one logical unit is one pixel and the device rectangle can be passed
    // as it is. The frame is drawn by XOR, so a second call with the same rectangle removes it.
    int const saved = dc->SaveDC();
    dc->SetMapMode(MM_TEXT);
    dc->SetWindowOrg(0, 0);
    dc->SetViewportOrg(0, 0);
    dc->DrawFocusRect(&device);
    dc->RestoreDC(saved);
}

namespace {
// A font selected into a device context and the one it replaced.
struct SelectedFont {
    // Must exist as long as it is selected, hence the object on the heap between SelectFont and
    // DeselectFont.
    CFont font;
    CFont* previous = nullptr;
};
}  // namespace

// Returns an opaque token that owns the font; hand it to DeselectFont once, with the same context.
// Null means the font could not be made and the context is unchanged.
void* OrbelleUiWindows::SelectFont(CDC* dc, LOGFONTW const& font) {
    auto selected = std::make_unique<SelectedFont>();
    if (!selected->font.CreateFontIndirect(&font))
        return nullptr;
    selected->previous = dc->SelectObject(&selected->font);
    return selected.release();
}

void OrbelleUiWindows::DeselectFont(CDC* dc, void* token) {
    // Takes ownership back: the earlier font is selected first, and the token's font is deleted
    // only when the function ends. A null token does nothing.
    std::unique_ptr<SelectedFont> const selected(static_cast<SelectedFont*>(token));
    if (selected && selected->previous != nullptr)
        dc->SelectObject(selected->previous);
}

int OrbelleUiWindows::LineHeight(CDC* dc) {
    TEXTMETRIC metrics{};
    if (!dc->GetTextMetrics(&metrics))
        return 0;
    // The external leading is the gap the font wants between lines and is not part of tmHeight:
    // height 16 with leading 1 gives 17.
    return metrics.tmHeight + metrics.tmExternalLeading;
}

int OrbelleUiWindows::DrawText(CDC* dc, CString const& text, RECT& rect, UINT format, COLORREF colour) {
    // DT_CALCRECT only measures: it fits rect to the text and paints nothing, so colour and mode
    // need no change.
    if ((format & DT_CALCRECT) != 0)
        return dc->DrawText(text, &rect, format);
    COLORREF const oldColour = dc->SetTextColor(colour);
    // Otherwise the text would paint a box in the background colour over what lies beneath.
    int const oldMode = dc->SetBkMode(TRANSPARENT);
    int const height = dc->DrawText(text, &rect, format);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    return height;
}

bool OrbelleUiWindows::IsPrinting(CDC* dc) { return dc->IsPrinting() != FALSE; }

bool OrbelleUiWindows::TextToClipboard(CString const& text) { return Clipboard::StringToClipboard(text); }

bool OrbelleUiWindows::WithWindowDC(CWnd* window, std::function<void(CDC*)> const& draw) {
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return false;
    CClientDC dc(window);
    if (dc.GetSafeHdc() == nullptr)
        return false;
    // The context ends with this function, so draw must not keep the pointer. A false result means
    // that draw was not called.
    draw(&dc);
    return true;
}

bool OrbelleUiWindows::PrepareViewDC(CWnd* window, CDC* dc) {
    auto* view = dynamic_cast<CView*>(window);
    if (view == nullptr)
        return false;
    // Null print info tells the view to prepare the context for the screen and not for a print
    // job.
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

bool OrbelleUiWindows::RunCreateDeleteDialog(CGraphMod& parent, CreateDeleteChoice& choice) {
    CNewGraphModDlg dialog(parent, choice);
    return dialog.DoModal() == IDOK;
}

bool OrbelleUiWindows::RunNewModuleDialog(CGraphMod& parent, NewModuleChoice& choice) {
    CNewGraphModDlg2 dialog(parent, choice);
    return dialog.DoModal() == IDOK;
}

CGraphMod* OrbelleUiWindows::RunDuplicateDialog(std::vector<CGOutputWndContainer*> const& pages) {
    CGraphmodUebernehmenDialog dialog(pages);
    return dialog.DoModal() == IDOK ? dialog.chosen : nullptr;
}

int OrbelleUiWindows::FillModuleCombo(CComboBox& combo, std::vector<CGraphMod*> const& modules, CGraphMod* selected) {
    // The items keep bare pointers as their data, so the modules must outlive them. Null entries
    // are left out, and an item's index need not match the vector's.
    for (CGraphMod* module : modules)
        if (module != nullptr)
            combo.SetItemDataPtr(combo.AddString(module->UserIfName()), module);
    // Searched by data after all are in: a sorted combo box places the items by their texts.
    for (int item = 0; selected != nullptr && item < combo.GetCount(); ++item)
        if (combo.GetItemDataPtr(item) == selected)
            return item;
    // Falls back on the first place when selected is null or not in the list.
    return 0;
}

bool OrbelleUiWindows::RunPlotScaleDialog(PlotScaleValues& values) {
    CPlotAutoscaleDialog dialog(values);
    return dialog.DoModal() == IDOK;
}

void OrbelleUiWindows::RunAlignmentDialog(CGRectangle& element) {
    CAusrichtenDialog dialog(element);
    dialog.DoModal();
}

OrbelleUiWindows::OrbelleUiWindows() = default;
OrbelleUiWindows::~OrbelleUiWindows() = default;

void OrbelleUiWindows::ShowPropertySheet(CGraphMod& module) { PropSheetOf(module)->Show(); }

// Makes the sheet on the first call and returns the same one until ModuleGoes. The map owns it, so
// callers must not delete it; use SheetOf where a missing sheet should stay missing.
CGModPropSheet* OrbelleUiWindows::PropSheetOf(CGraphMod& module) {
    std::unique_ptr<CGModPropSheet>& sheet = m_sheets[&module];
    if (!sheet)
        sheet = std::make_unique<CGModPropSheet>(module);
    return sheet.get();
}

CPropertySheet* OrbelleUiWindows::PropSheetBaseOf(CGraphMod& module) { return PropSheetOf(module); }

void OrbelleUiWindows::PropPageAdded(CGraphMod& module, CPropertyPage* page, bool inFront) {
    // Going through PropSheetOf here would build a whole sheet for a mere notice.
    CGModPropSheet* sheet = SheetOf(module);
    if (sheet == nullptr)
        return;
    if (inFront)
        sheet->AddPageInFront(page);
    else
        sheet->AddPage(page);
}

void OrbelleUiWindows::PropPageRemoved(CGraphMod& module, CPropertyPage* page) {
    if (CGModPropSheet* sheet = SheetOf(module))
        sheet->RemovePage(page);
}

CGScalePP* OrbelleUiWindows::HandOutScalePage(CGScaleGrid& grid) { return PropSheetOf(grid)->HandOutScalePage(); }

CGTicksNLabelsPP* OrbelleUiWindows::HandOutLabellingPage(CGScaleGrid& grid) {
    return PropSheetOf(grid)->HandOutLabellingPage();
}

void OrbelleUiWindows::GridBasePagesRemoved(CGScaleGrid& grid) {
    if (CGModPropSheet* sheet = SheetOf(grid))
        sheet->RemoveBasePages();
}

void OrbelleUiWindows::RefreshPropertySheet(CGraphMod& module) {
    if (CGModPropSheet* sheet = SheetOf(module))
        sheet->Fill();
}

void OrbelleUiWindows::UpdateLabellingPages(CGScaleGrid& grid) { CGTicksNLabelsPP::EnablePositionBoxes(grid); }

void OrbelleUiWindows::RefreshTextPage(CGraphMod& module) {
    if (CGModPropSheet* sheet = SheetOf(module))
        sheet->FillTextPage();
}

CGModPropSheet* OrbelleUiWindows::SheetOf(CGraphMod& module) {
    // find adds nothing, whereas m_sheets[&module] would leave an empty entry behind.
    auto const found = m_sheets.find(&module);
    return found != m_sheets.end() ? found->second.get() : nullptr;
}

void OrbelleUiWindows::ModuleGoes(CGraphMod& module) {
    // The key is an address: an entry left behind would be found by a later module at the same
    // place, with a sheet made for the old one.
    m_sheets.erase(&module);
    // The cast succeeds only while the object is still a whole CLayoutViewContainer; during a base
    // class destructor it gives null and the m_frames entry would stay.
    if (auto* page = dynamic_cast<CLayoutViewContainer*>(&module))
        m_frames.erase(page);
}

bool OrbelleUiWindows::RunReadOnlyDialog(CString const& layoutName, CString const& fileName, ReadOnlyChoice& choice) {
    CLayoutSeeSchreibschutzDialog dialog(layoutName, fileName);
    // After a cancel, choice keeps what the caller put in.
    if (dialog.DoModal() != IDOK)
        return false;
    choice.option = dialog.choice;
    choice.forThisFile = dialog.alwaysThisFile != 0;
    choice.forAllFiles = dialog.allFiles != 0;
    return true;
}

// Tells the page when its frame ends.
class OrbelleUiWindows::FrameUser : public CStandaloneFrameUser {
public:
    // Refers to the page without owning it. One object per page stays in m_frames and serves again
    // when the page is reopened.
    explicit FrameUser(CLayoutViewContainer& page) : m_page(page) {}
    void BeiFrameAbleben() override {
        CStandaloneFrameUser::BeiFrameAbleben();
        // A frame that was never made leaves the page closed and its settings alone.
        if (frame == nullptr)
            return;
        // Cleared before the page is told, so that FrameOf already gives null if the page asks for
        // its frame meanwhile.
        frame = nullptr;
        m_page.BeiFrameAbleben(CFensterManager::NowExit());
    }
    // Set by OpenLayoutFrame once frame and view both exist; null marks the page as closed for
    // FrameOf.
    CStandaloneFrameWnd* frame = nullptr;

private:
    CLayoutViewContainer& m_page;
};

CWnd* OrbelleUiWindows::OpenLayoutFrame(CLayoutViewContainer& page) {
    std::unique_ptr<FrameUser>& user = m_frames[&page];
    if (!user)
        user = std::make_unique<FrameUser>(page);
    auto* frame = new CStandaloneFrameWnd;
    // Registered before Erzeugen, so that a frame failing there can already report its end.
    frame->BitteUmNachricht(user.get());
    {
        // The frame's resources are this library's; the handle comes back either way.
        CSwitchResourceDefault resources(OrbelleUiDLL.hModule);
        // A frame that fails is deleted by itself after telling the user of its end.
        if (!frame->Erzeugen(page.UserIfName(), RUNTIME_CLASS(CLayoutView),
                             WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW))
            return nullptr;
    }
    auto* view = dynamic_cast<CLayoutView*>(frame->GetActiveView());
    if (view == nullptr) {
        frame->DestroyWindow();
        return nullptr;
    }
    // Set only after the checks above, so a failed opening is not reported to the page as the end
    // of an open frame. The view is connected before its first update, which then has a page to
    // show.
    user->frame = frame;
    view->ConnectToContainer(&page);
    view->UpdateView();
    return view;
}

void OrbelleUiWindows::ExportPicture(CGraphMod& module, int format, bool toFile, CString const& fileName) {
    ExportModulePicture(module, format, toFile, fileName);
}

void* OrbelleUiWindows::LoadPicture(CString const& path, SIZE& pixels, CString& problem) {
    // Goes to the caller as an opaque token, to be released through FreePicture. GDI+ keeps the
    // file locked until then.
    auto image = std::make_unique<Gdiplus::Image>(path.GetString());
    if (image->GetLastStatus() != Gdiplus::Ok) {
        problem = L"not a picture the decoder reads";
        return nullptr;
    }
    pixels = SIZE{static_cast<LONG>(image->GetWidth()), static_cast<LONG>(image->GetHeight())};
    return image.release();
}

// The cast back is what makes delete run Image's destructor; a null picture is allowed.
void OrbelleUiWindows::FreePicture(void* picture) { delete static_cast<Gdiplus::Image*>(picture); }

void OrbelleUiWindows::DrawPicture(Gdiplus::Graphics* graphics, void* picture, float x, float y, float width,
                                   float height) {
    // Stretches the picture to the given size, so its proportions are kept only if width and
    // height have them.
    graphics->DrawImage(static_cast<Gdiplus::Image*>(picture), x, y, width, height);
}

void OrbelleUiWindows::DrawPicturePlaceholder(Gdiplus::Graphics* graphics, float x, float y, float width,
                                              float height) {
    // The path only shapes the gradient; the fill below paints the same rectangle. The first
    // number of each Color is its alpha, so what lies beneath shows through.
    Gdiplus::GraphicsPath outline;
    outline.AddRectangle(Gdiplus::RectF(x, y, width, height));
    Gdiplus::PathGradientBrush brush(&outline);
    brush.SetCenterPoint(Gdiplus::PointF(x + width / 2, y + height / 2));
    brush.SetCenterColor(Gdiplus::Color(150, 180, 180, 220));
    Gdiplus::Color surround[] = {Gdiplus::Color(200, 255, 255, 0), Gdiplus::Color(200, 0, 255, 0),
                                 Gdiplus::Color(200, 0, 0, 255), Gdiplus::Color(200, 255, 0, 0),
                                 Gdiplus::Color(200, 255, 255, 0)};
    INT count = 5;
    brush.SetSurroundColors(surround, &count);
    graphics->FillRectangle(&brush, x, y, width, height);
}

bool OrbelleUiWindows::ViewObjectLeaves(CWnd* view, CGRectangle const* module) {
    auto* layoutView = dynamic_cast<CLayoutView*>(view);
    return layoutView != nullptr && layoutView->ObjectLeaves(module);
}

// Null for a page never opened and also for one whose frame has ended, since its FrameUser stays
// in the map with the pointer cleared.
CStandaloneFrameWnd* OrbelleUiWindows::FrameOf(CLayoutViewContainer& page) {
    auto const found = m_frames.find(&page);
    return found != m_frames.end() ? found->second->frame : nullptr;
}

void OrbelleUiWindows::RaiseLayoutFrame(CLayoutViewContainer& page) {
    CStandaloneFrameWnd* frame = FrameOf(page);
    if (frame == nullptr)
        return;
    // Raising a minimised frame would leave it minimised, so it is restored first.
    if (frame->IsIconic())
        frame->ShowWindow(SW_RESTORE);
    frame->BringWindowToTop();
}

void OrbelleUiWindows::CloseLayoutFrame(CLayoutViewContainer& page) {
    // Nothing is reset here: FrameUser clears the pointer when the frame reports its end.
    if (CStandaloneFrameWnd* frame = FrameOf(page))
        frame->DestroyWindow();
}

CLayoutView* OrbelleUiWindows::LayoutViewOf(CWnd* window) { return dynamic_cast<CLayoutView*>(window); }

void OrbelleUiWindows::ShowLayoutFrame(CLayoutViewContainer& page, int showCommand) {
    if (CStandaloneFrameWnd* frame = FrameOf(page))
        frame->ShowWindow(showCommand);
}

void OrbelleUiWindows::LayoutFrameWaitCursor(CLayoutViewContainer& page, bool on) {
    CStandaloneFrameWnd* frame = FrameOf(page);
    if (frame == nullptr)
        return;
    if (on)
        frame->BeginWaitCursor();
    else
        frame->EndWaitCursor();
}

void OrbelleUiWindows::UpdateLayoutView(CLayoutView* view) {
    if (view != nullptr)
        view->UpdateView();
}

void OrbelleUiWindows::PrintLayoutView(CLayoutView* view, int withoutDialog) {
    if (view != nullptr)
        view->DirektDrucken(withoutDialog);
}

void OrbelleUiWindows::LayoutViewMouseMove(CLayoutView* view, unsigned flags, CPoint screenPoint) {
    if (view == nullptr || view->GetSafeHwnd() == nullptr)
        return;
    // The handler is called directly and expects client coordinates, as from a mouse message. They
    // can be negative: with a client area starting at (100, 200), the screen point (90, 250)
    // becomes (-10, 50).
    CPoint client = screenPoint;
    view->ScreenToClient(&client);
    view->OnMouseMove(flags, client);
}

void OrbelleUiWindows::SetLayoutViewBackground(CLayoutView* view, COLORREF colour) {
    if (view != nullptr)
        view->SetBackgroundColour(colour);
}

void OrbelleUiWindows::RefreshLayoutViewPage(CLayoutViewContainer& page) {
    if (CLayoutViewPP* viewPage = CLayoutViewPP::Of(&page))
        viewPage->Fill();
}

void OrbelleUiWindows::SetCheck(CCmdUI* ui, bool on) {
    if (ui != nullptr)
        ui->SetCheck(on ? 1 : 0);
}

void OrbelleUiWindows::BuildContextMenu(CMenu* menu, std::vector<ContextMenuEntry> const& entries) {
    if (menu == nullptr || menu->GetMenuItemCount() == 0)
        return;
    // Read before anything is inserted, because an entry put in front takes over position 0. The
    // menu must start with a command, whose id is the base for the offsets: with 4000 there,
    // offset 3 becomes 4003.
    UINT const base = menu->GetMenuItemID(0);
    // Counts the entries put in front so that they keep their order: the first goes to position 0,
    // the next to 1, and the menu's own items follow.
    UINT front = 0;
    for (ContextMenuEntry const& entry : entries) {
        if (entry.separator)
            menu->AppendMenu(MF_SEPARATOR);
        else if (entry.inFront)
            menu->InsertMenu(front++, MF_BYPOSITION | MF_STRING, base + static_cast<UINT>(entry.offset), entry.text);
        else
            menu->AppendMenu(MF_STRING, base + static_cast<UINT>(entry.offset), entry.text);
    }
}

void* OrbelleUiWindows::ConvertMetafile(unsigned char const* records, size_t size) {
    // The null context makes the screen the reference device. The returned handle belongs to the
    // caller and goes back through FreeMetafile; it is null when the conversion fails.
    return SetWinMetaFileBits(static_cast<UINT>(size), records, nullptr, nullptr);
}

void OrbelleUiWindows::FreeMetafile(void* metafile) { DeleteEnhMetaFile(static_cast<HENHMETAFILE>(metafile)); }

void OrbelleUiWindows::PlayMetafile(CDC* dc, void* metafile, RECT const& rect) {
    // The picture is scaled to rect in the context's logical units and takes on its proportions.
    PlayEnhMetaFile(dc->m_hDC, static_cast<HENHMETAFILE>(metafile), &rect);
}

}  // namespace orbelle
