#pragma once
// OrbelleUi's filling of the page model's window hook: the drawing primitives through CDC, the
// windows' device contexts, the curve palette and the dialogs that exist so far. Registered
// while the library is loaded.

#include "graphic-modules/OrbelleWindows.h"

#include "graphic-modules/OrbelleUiExport.h"

#include <map>
#include <memory>

class CStandaloneFrameWnd;
class CGModPropSheet;

namespace orbelle {

class ORBELLEUI_EXPORT OrbelleUiWindows : public OrbelleWindows {
public:
    OrbelleUiWindows();
    ~OrbelleUiWindows() override;
    int SaveDC(CDC* dc) override;
    void RestoreDC(CDC* dc, int saved) override;
    void SetWindowOrg(CDC* dc, int x, int y) override;
    COLORREF BackgroundColour(CDC* dc) override;
    COLORREF TextColour(CDC* dc) override;
    COLORREF PenColour(CDC* dc) override;
    bool RectVisible(CDC* dc, RECT const& rect) override;
    void ExcludeClipRect(CDC* dc, RECT const& rect) override;
    void FillSolidRect(CDC* dc, RECT const& rect, COLORREF colour) override;
    void FrameRectangle(CDC* dc, RECT const& rect, int penWidth, COLORREF colour) override;
    void Lines(CDC* dc, std::vector<LineSegment> const& lines, int penWidth, COLORREF colour) override;
    void SetIsotropicMapping(CDC* dc, SIZE windowExtent, POINT viewportOrigin, SIZE viewportExtent) override;
    void LPtoDP(CDC* dc, RECT& rect) override;
    void IntersectClipRect(CDC* dc, RECT const& rect) override;
    void DottedLines(CDC* dc, std::vector<LineSegment> const& lines, COLORREF colour) override;
    void FocusRect(CDC* dc, RECT const& rect) override;
    void* SelectFont(CDC* dc, LOGFONTW const& font) override;
    void DeselectFont(CDC* dc, void* token) override;
    int LineHeight(CDC* dc) override;
    int DrawText(CDC* dc, CString const& text, RECT& rect, UINT format, COLORREF colour) override;
    bool IsPrinting(CDC* dc) override;
    void Polyline(CDC* dc, std::vector<CPoint> const& points, int penWidth, COLORREF colour) override;
    void EllipseOutline(CDC* dc, RECT const& rect, int penWidth, COLORREF colour) override;
    void FilledRectangle(CDC* dc, RECT const& rect, int penWidth, COLORREF colour, COLORREF fill) override;
    void FillPolygon(CDC* dc, std::vector<CPoint> const& points, COLORREF fill) override;
    bool TextToClipboard(CString const& text) override;

    bool WithWindowDC(CWnd* window, std::function<void(CDC*)> const& draw) override;
    bool PrepareViewDC(CWnd* window, CDC* dc) override;
    void ClientRect(CWnd* window, RECT& rect) override;
    void InvalidateWindow(CWnd* window, int erase) override;
    void InvalidateWindowRect(CWnd* window, RECT const& rect, int erase) override;

    COLORREF PaletteColour(int index) override;
    bool RunCopyDialog(CopyDialogValues& values) override;
    bool RunCreateDeleteDialog(CGraphMod& parent, CreateDeleteChoice& choice) override;
    bool RunNewModuleDialog(CGraphMod& parent, NewModuleChoice& choice) override;
    CGraphMod* RunDuplicateDialog(std::vector<CGOutputWndContainer*> const& pages) override;
    int FillModuleCombo(CComboBox& combo, std::vector<CGraphMod*> const& modules, CGraphMod* selected) override;
    bool RunPlotScaleDialog(PlotScaleValues& values) override;
    void RunAlignmentDialog(CGRectangle& element) override;
    void ShowPropertySheet(CGraphMod& module) override;
    void RefreshPropertySheet(CGraphMod& module) override;
    void UpdateLabellingPages(CGScaleGrid& grid) override;
    void RefreshTextPage(CGraphMod& module) override;
    // The module's sheet; null before it was first shown or asked for.
    CGModPropSheet* SheetOf(CGraphMod& module);
    CGModPropSheet* PropSheetOf(CGraphMod& module) override;
    CPropertySheet* PropSheetBaseOf(CGraphMod& module) override;
    void PropPageAdded(CGraphMod& module, CPropertyPage* page, bool inFront) override;
    void PropPageRemoved(CGraphMod& module, CPropertyPage* page) override;
    CGScalePP* HandOutScalePage(CGScaleGrid& grid) override;
    CGTicksNLabelsPP* HandOutLabellingPage(CGScaleGrid& grid) override;
    void GridBasePagesRemoved(CGScaleGrid& grid) override;
    void ModuleGoes(CGraphMod& module) override;
    bool RunReadOnlyDialog(CString const& layoutName, CString const& fileName, ReadOnlyChoice& choice) override;
    CWnd* OpenLayoutFrame(CLayoutViewContainer& page) override;
    void ExportPicture(CGraphMod& module, int format, bool toFile, CString const& fileName) override;
    void* LoadPicture(CString const& path, SIZE& pixels, CString& problem) override;
    void FreePicture(void* picture) override;
    void DrawPicture(Gdiplus::Graphics* graphics, void* picture, float x, float y, float width, float height) override;
    void DrawPicturePlaceholder(Gdiplus::Graphics* graphics, float x, float y, float width, float height) override;
    void BuildContextMenu(CMenu* menu, std::vector<ContextMenuEntry> const& entries) override;
    void* ConvertMetafile(unsigned char const* records, size_t size) override;
    void FreeMetafile(void* metafile) override;
    void PlayMetafile(CDC* dc, void* metafile, RECT const& rect) override;
    bool ViewObjectLeaves(CWnd* view, CGRectangle const* module) override;
    void RaiseLayoutFrame(CLayoutViewContainer& page) override;
    void CloseLayoutFrame(CLayoutViewContainer& page) override;
    CLayoutView* LayoutViewOf(CWnd* window) override;
    void ShowLayoutFrame(CLayoutViewContainer& page, int showCommand) override;
    void LayoutFrameWaitCursor(CLayoutViewContainer& page, bool on) override;
    void UpdateLayoutView(CLayoutView* view) override;
    void PrintLayoutView(CLayoutView* view, int withoutDialog) override;
    void LayoutViewMouseMove(CLayoutView* view, unsigned flags, CPoint screenPoint) override;
    void SetLayoutViewBackground(CLayoutView* view, COLORREF colour) override;
    void RefreshLayoutViewPage(CLayoutViewContainer& page) override;
    void SetCheck(CCmdUI* ui, bool on) override;

    // The frame of an open page; null when it is closed.
    CStandaloneFrameWnd* FrameOf(CLayoutViewContainer& page);

private:
    class FrameUser;
    std::map<CLayoutViewContainer*, std::unique_ptr<FrameUser>> m_frames;
    std::map<CGraphMod*, std::unique_ptr<CGModPropSheet>> m_sheets;
};

}  // namespace orbelle
