#pragma once
// The hook through which the windowless page model reaches device contexts, windows and
// dialogs: OrbelleUi registers its implementation when it loads. The graphic modules keep their
// drawing rules and call these primitives with the device context they were given. Without the
// hook a drawing call does nothing, a window operation is skipped and a dialog reports on the
// output window that it needs the window library and answers as cancelled. Main thread only.

#include "graphic-modules/OrbelleExport.h"

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

class CCmdUI;
class CComboBox;
class CDC;
class CGModPropSheet;
class CGScalePP;
class CGTicksNLabelsPP;
class CPropertyPage;
class CPropertySheet;
class CMenu;
class CWnd;
struct LOGFONTW;
namespace Gdiplus {
class Graphics;
}
class CGraphMod;
class CGRectangle;
class CGScaleGrid;
class CGOutputWndContainer;
class CLayoutView;
class CLayoutViewContainer;

namespace orbelle {

// What the copy dialog shows and returns.
struct CopyDialogValues {
    CString copiedName;  // user-interface name of the module copied
    CString newName;     // proposal in, entered name out
    bool checkBoxesEnabled = true;
    int asSubModule = 0;
    int recursive = 1;
};

// What the create/delete dialog returns: the mode (0 create, 1 delete), the chosen name (the
// module to delete, or the class name without its first letter), the class, title and bitmap.
struct CreateDeleteChoice {
    int mode = 1;
    CString name;
    CString className;
    CString title;
    int bitmapId = 0;
};

// What the new-module dialog returns: the class and bitmap of the chosen type and the name.
struct NewModuleChoice {
    CString className;
    CString name;
    int bitmapId = 0;
};

// What the plot's scale dialog shows and returns: per axis the scaling (from, to, step), the
// data interval and whether the axis follows another grid (its scaling fields disabled).
struct PlotScaleValues {
    struct Axis {
        bool attached = false;
        float from = 0.0F, to = 1.0F, step = 0.0F;
        float dataFrom = 0.0F, dataTo = 1.0F;
    };
    Axis x, y;
};

// The read-only dialog's answer: the option (0 overwrite, 1 other path, 2 do not save) and its
// two check boxes.
struct ReadOnlyChoice {
    int option = 0;
    bool forThisFile = false;
    bool forAllFiles = false;
};

// An entry of a module's context menu: its text and its number after the menu's base command id
// (a separator without either), put in front of the menu or appended.
struct ContextMenuEntry {
    CString text;
    int offset = 0;
    bool inFront = false;
    bool separator = false;
};

// One line from a point to a point, in the element's own coordinates.
using LineSegment = std::pair<CPoint, CPoint>;

class ORBELLE_EXPORT OrbelleWindows {
public:
    virtual ~OrbelleWindows() = default;

    // ---- Device contexts ----
    virtual int SaveDC(CDC* dc) = 0;
    virtual void RestoreDC(CDC* dc, int saved) = 0;
    virtual void SetWindowOrg(CDC* dc, int x, int y) = 0;
    virtual COLORREF BackgroundColour(CDC* dc) = 0;
    // The colours of the device context's text and of its current pen.
    virtual COLORREF TextColour(CDC* dc) = 0;
    virtual COLORREF PenColour(CDC* dc) = 0;
    // Whether any part of the logical rectangle lies in the clip region.
    virtual bool RectVisible(CDC* dc, RECT const& rect) = 0;
    virtual void ExcludeClipRect(CDC* dc, RECT const& rect) = 0;
    virtual void FillSolidRect(CDC* dc, RECT const& rect, COLORREF colour) = 0;
    // An inside-frame pen of that width and the null brush.
    virtual void FrameRectangle(CDC* dc, RECT const& rect, int penWidth, COLORREF colour) = 0;
    // Each segment drawn from its start to its end with one inside-frame pen.
    virtual void Lines(CDC* dc, std::vector<LineSegment> const& lines, int penWidth, COLORREF colour) = 0;
    // MM_ISOTROPIC with these extents and the viewport origin.
    virtual void SetIsotropicMapping(CDC* dc, SIZE windowExtent, POINT viewportOrigin, SIZE viewportExtent) = 0;
    virtual void LPtoDP(CDC* dc, RECT& rect) = 0;
    virtual void IntersectClipRect(CDC* dc, RECT const& rect) = 0;
    // Dotted lines of width 0.
    virtual void DottedLines(CDC* dc, std::vector<LineSegment> const& lines, COLORREF colour) = 0;
    // The logical rectangle as a focus rectangle in device pixels (a second drawing removes it).
    virtual void FocusRect(CDC* dc, RECT const& rect) = 0;
    // A font made from the description (height in logical units) selected into the device
    // context; the token given back to DeselectFont selects the previous one again and frees it.
    virtual void* SelectFont(CDC* dc, LOGFONTW const& font) = 0;
    virtual void DeselectFont(CDC* dc, void* token) = 0;
    // Height plus external leading of the selected font.
    virtual int LineHeight(CDC* dc) = 0;
    // DrawText in the colour on a transparent background; with DT_CALCRECT it only measures.
    virtual int DrawText(CDC* dc, CString const& text, RECT& rect, UINT format, COLORREF colour) = 0;
    virtual bool IsPrinting(CDC* dc) = 0;
    // The curves: one polyline with a solid pen (width 0 is one pixel), the outline of the
    // ellipse in the rectangle, a rectangle outlined with that pen and filled with a solid brush
    // of `fill`, and a closed outline filled with a solid brush without outline.
    virtual void Polyline(CDC* dc, std::vector<CPoint> const& points, int penWidth, COLORREF colour) = 0;
    virtual void EllipseOutline(CDC* dc, RECT const& rect, int penWidth, COLORREF colour) = 0;
    virtual void FilledRectangle(CDC* dc, RECT const& rect, int penWidth, COLORREF colour, COLORREF fill) = 0;
    virtual void FillPolygon(CDC* dc, std::vector<CPoint> const& points, COLORREF fill) = 0;

    // ---- Windows ----
    // Calls `draw` with a device context of the window's client area; false when the window has
    // none.
    virtual bool WithWindowDC(CWnd* window, std::function<void(CDC*)> const& draw) = 0;
    // A view prepares its device context itself (true); any other window answers false.
    virtual bool PrepareViewDC(CWnd* window, CDC* dc) = 0;
    virtual void ClientRect(CWnd* window, RECT& rect) = 0;
    virtual void InvalidateWindow(CWnd* window, int erase) = 0;
    // The rectangle in device units.
    virtual void InvalidateWindowRect(CWnd* window, RECT const& rect, int erase) = 0;

    // ---- Dialogs and toolkit ----
    // Colour `index` (0 to 28) of the built-in curve palette.
    virtual COLORREF PaletteColour(int index) = 0;
    // The copy dialog: true on OK with a name entered.
    virtual bool RunCopyDialog(CopyDialogValues& values) = 0;
    // The create/delete dialog of a module's sub-modules: true on OK.
    virtual bool RunCreateDeleteDialog(CGraphMod& parent, CreateDeleteChoice& choice) = 0;
    // The new-module dialog with the types of the project sea: true on OK.
    virtual bool RunNewModuleDialog(CGraphMod& parent, NewModuleChoice& choice) = 0;
    // The duplicate dialog over the pages: the module chosen, null when cancelled.
    virtual CGraphMod* RunDuplicateDialog(std::vector<CGOutputWndContainer*> const& pages) = 0;
    // Adds each module's user-interface name to the combo box with the module as item data; the
    // index of the item of `selected`, 0 when none has it.
    virtual int FillModuleCombo(CComboBox& combo, std::vector<CGraphMod*> const& modules, CGraphMod* selected) = 0;
    // The scale dialog of a signal-curve plot: true on OK with valid ranges.
    virtual bool RunPlotScaleDialog(PlotScaleValues& values) = 0;
    // The alignment dialog of an element; it applies its values to the element itself.
    virtual void RunAlignmentDialog(CGRectangle& element) = 0;
    // The property sheet of a module: opened, or activated when open.
    virtual void ShowPropertySheet(CGraphMod& module) = 0;
    // The module's values changed: its pages take them.
    virtual void RefreshPropertySheet(CGraphMod& module) = 0;
    // The grid's axes were shown or hidden: its open labelling pages enable their position boxes.
    virtual void UpdateLabellingPages(CGScaleGrid& grid) = 0;
    // A text box's text, font, colour or alignment changed: only its text page takes them.
    virtual void RefreshTextPage(CGraphMod& module) = 0;
    // The read-only dialog for a layout file: true with the choice, false when not shown.
    virtual bool RunReadOnlyDialog(CString const& layoutName, CString const& fileName, ReadOnlyChoice& choice) = 0;
    // Opens the page's standalone frame with its view (the view comes back; the frame reports
    // its end through CLayoutViewContainer::BeiFrameAbleben); null when it could not be made.
    virtual CWnd* OpenLayoutFrame(CLayoutViewContainer& page) = 0;
    // Restores and raises the open frame; destroys it.
    virtual void RaiseLayoutFrame(CLayoutViewContainer& page) = 0;
    virtual void CloseLayoutFrame(CLayoutViewContainer& page) = 0;
    // The text on the clipboard; false (reported) when it could not be put there.
    virtual bool TextToClipboard(CString const& text) = 0;
    // Called by the destructor: the module's sheet and pages go.
    virtual void ModuleGoes(CGraphMod& module) = 0;
    // The module, with everything below it, as a picture (format 0 vector, else PNG) into the
    // file or, without `toFile`, onto the clipboard; an empty name asks for one.
    virtual void ExportPicture(CGraphMod&, int /*format*/, bool /*toFile*/, CString const& /*fileName*/) {}
    // A picture file decoded: a handle and its size in pixels; null with the reason when the file
    // holds no picture the decoder reads.
    virtual void* LoadPicture(CString const&, SIZE&, CString& problem) {
        problem = L"no window library";
        return nullptr;
    }
    virtual void FreePicture(void*) {}
    // The picture stretched into the rectangle of the second drawing pass; the coloured
    // placeholder of a missing picture there.
    virtual void DrawPicture(Gdiplus::Graphics*, void*, float, float, float, float) {}
    virtual void DrawPicturePlaceholder(Gdiplus::Graphics*, float, float, float, float) {}
    // Windows-metafile records (after the placeable header) as a picture handle; null when they
    // cannot be converted.
    virtual void* ConvertMetafile(unsigned char const*, size_t) { return nullptr; }
    virtual void FreeMetafile(void*) {}
    // The picture stretched into the logical rectangle.
    virtual void PlayMetafile(CDC*, void*, RECT const&) {}
    // The entries added to the popup, whose first item carries the base command id.
    virtual void BuildContextMenu(CMenu*, std::vector<ContextMenuEntry> const&) {}
    // The page's view forgets the module as the one under the pointer: true when it was.
    virtual bool ViewObjectLeaves(CWnd*, CGRectangle const*) { return false; }
    // The layout view that is the window OpenLayoutFrame gave back; null for any other window.
    virtual CLayoutView* LayoutViewOf(CWnd*) { return nullptr; }
    // The page's open frame shown with the show command (SW_MINIMIZE, SW_MAXIMIZE).
    virtual void ShowLayoutFrame(CLayoutViewContainer&, int /*showCommand*/) {}
    // The wait cursor of the page's open frame begins (on) or ends.
    virtual void LayoutFrameWaitCursor(CLayoutViewContainer&, bool /*on*/) {}
    // The view computes its scroll sizes anew and repaints.
    virtual void UpdateLayoutView(CLayoutView*) {}
    // The view prints through the standard print command; without a dialog when the argument is
    // not 0.
    virtual void PrintLayoutView(CLayoutView*, int /*withoutDialog*/) {}
    // A mouse movement at the screen point passed to the view as one in its client area.
    virtual void LayoutViewMouseMove(CLayoutView*, unsigned /*flags*/, CPoint /*screenPoint*/) {}
    // The view's background: a solid brush of the colour (the brush it replaces is deleted).
    virtual void SetLayoutViewBackground(CLayoutView*, COLORREF) {}
    // The view page of the page's sheet takes the page's values, when the sheet has one.
    virtual void RefreshLayoutViewPage(CLayoutViewContainer&) {}
    // The check mark of a menu command.
    virtual void SetCheck(CCmdUI*, bool) {}
    // The module's sheet, made when it has none (not shown); the same as its base class.
    virtual CGModPropSheet* PropSheetOf(CGraphMod&) { return nullptr; }
    virtual CPropertySheet* PropSheetBaseOf(CGraphMod&) { return nullptr; }
    // A page the module gave its sheet, appended or put in front of all; one taken away. A sheet
    // made later takes the module's pages from its lists.
    virtual void PropPageAdded(CGraphMod&, CPropertyPage*, bool /*inFront*/) {}
    virtual void PropPageRemoved(CGraphMod&, CPropertyPage*) {}
    // The grid's scale page (with the attached-scaling page) or labelling page leaves its sheet,
    // made when it has none, and is returned; the sheet keeps it and fills it with the others.
    virtual CGScalePP* HandOutScalePage(CGScaleGrid&) { return nullptr; }
    virtual CGTicksNLabelsPP* HandOutLabellingPage(CGScaleGrid&) { return nullptr; }
    // The grid's position, frame and axis pages leave its sheet.
    virtual void GridBasePagesRemoved(CGScaleGrid&) {}
};

ORBELLE_EXPORT void RegisterOrbelleWindows(OrbelleWindows* windows);
ORBELLE_EXPORT OrbelleWindows* GetOrbelleWindows();
// The registered implementation, or null after reporting that `what` needs the window library.
ORBELLE_EXPORT OrbelleWindows* OrbelleWindowsOrReport(wchar_t const* what);

}  // namespace orbelle
