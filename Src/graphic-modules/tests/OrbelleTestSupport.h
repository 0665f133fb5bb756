#pragma once
// The page model's tests: a window hook that draws nothing and answers the dialogs as a test
// scripts them, fresh seas, and pages built from seas.

#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/OrbelleWindows.h"

#include "platform/core/GdiTypes.h"
#include "platform/core/Wnd.h"

#include "Bellcove/ResourceSea.h"
#include "SeaTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace orbelletest {

class ScriptedWindows : public orbelle::OrbelleWindows {
public:
    int SaveDC(CDC*) override { return 1; }
    void RestoreDC(CDC*, int) override {}
    void SetWindowOrg(CDC*, int, int) override {}
    COLORREF BackgroundColour(CDC*) override { return background; }
    COLORREF TextColour(CDC*) override { return textColour; }
    COLORREF PenColour(CDC*) override { return penColour; }
    bool RectVisible(CDC*, RECT const&) override { return true; }
    void ExcludeClipRect(CDC*, RECT const& rect) override { excluded.push_back(rect); }
    void FillSolidRect(CDC*, RECT const& rect, COLORREF colour) override { fills.push_back({rect, 0, colour}); }
    void FrameRectangle(CDC*, RECT const&, int, COLORREF) override {}
    void Lines(CDC*, std::vector<orbelle::LineSegment> const& lines, int, COLORREF colour) override;
    void SetIsotropicMapping(CDC*, SIZE, POINT, SIZE) override {}
    void LPtoDP(CDC*, RECT&) override {}
    void IntersectClipRect(CDC*, RECT const& rect) override { clips.push_back(rect); }
    void DottedLines(CDC*, std::vector<orbelle::LineSegment> const& lines, COLORREF colour) override;
    void FocusRect(CDC*, RECT const& rect) override { focusRects.push_back(rect); }
    void* SelectFont(CDC*, LOGFONTW const& font) override;
    void DeselectFont(CDC*, void*) override { --fontsSelected; }
    int LineHeight(CDC*) override { return fontHeight; }
    // Measures every character as `charWidth` wide and a line as the font height.
    int DrawText(CDC*, CString const& text, RECT& rect, UINT format, COLORREF colour) override;
    bool IsPrinting(CDC*) override { return printing; }
    void Polyline(CDC*, std::vector<CPoint> const& points, int penWidth, COLORREF colour) override {
        polylines.push_back({points, penWidth, colour});
    }
    void EllipseOutline(CDC*, RECT const& rect, int penWidth, COLORREF colour) override {
        ellipses.push_back({rect, penWidth, colour});
    }
    void FilledRectangle(CDC*, RECT const& rect, int penWidth, COLORREF colour, COLORREF) override {
        bars.push_back({rect, penWidth, colour});
    }
    void FillPolygon(CDC*, std::vector<CPoint> const& points, COLORREF fill) override {
        polygons.push_back({points, 0, fill});
    }
    bool TextToClipboard(CString const& text) override {
        clipboard = text;
        return true;
    }
    bool WithWindowDC(CWnd*, std::function<void(CDC*)> const&) override { return false; }
    bool PrepareViewDC(CWnd*, CDC*) override { return false; }
    void ClientRect(CWnd*, RECT& rect) override { rect = RECT{0, 0, 0, 0}; }
    void InvalidateWindow(CWnd*, int) override {}
    void InvalidateWindowRect(CWnd*, RECT const&, int) override {}
    COLORREF PaletteColour(int index) override { return static_cast<COLORREF>(0x010101 * (index + 1)); }
    // Answers from the scripted names in order; an empty script cancels.
    bool RunCopyDialog(orbelle::CopyDialogValues& values) override;
    // The create and new-module dialogs answer from their scripts (an empty one cancels); the
    // duplicate dialog chooses `duplicateChoice` and notes the pages it was given.
    bool RunCreateDeleteDialog(CGraphMod&, orbelle::CreateDeleteChoice& choice) override;
    bool RunNewModuleDialog(CGraphMod&, orbelle::NewModuleChoice& choice) override;
    CGraphMod* RunDuplicateDialog(std::vector<CGOutputWndContainer*> const& pages) override {
        duplicatePages = pages;
        return duplicateChoice;
    }
    // Without windows there is no combo box to fill.
    int FillModuleCombo(CComboBox&, std::vector<CGraphMod*> const&, CGraphMod*) override { return 0; }
    // Notes what the dialog was given; answers with `plotScaleAnswer` when one is set.
    bool RunPlotScaleDialog(orbelle::PlotScaleValues& values) override {
        plotScaleQuestions.push_back(values);
        if (plotScaleAnswers.empty())
            return false;
        values = plotScaleAnswers.front();
        plotScaleAnswers.pop_front();
        return true;
    }
    void RunAlignmentDialog(CGRectangle&) override {}
    void BuildContextMenu(CMenu*, std::vector<orbelle::ContextMenuEntry> const& entries) override {
        menuEntries = entries;
    }
    void ShowPropertySheet(CGraphMod&) override {}
    void RefreshPropertySheet(CGraphMod&) override {}
    void UpdateLabellingPages(CGScaleGrid&) override {}
    void RefreshTextPage(CGraphMod&) override {}
    void ModuleGoes(CGraphMod&) override {}
    bool RunReadOnlyDialog(CString const&, CString const&, orbelle::ReadOnlyChoice& choice) override;
    // With `opensFrames` a page opens with a window of its own that stands for its view (it is
    // never looked into) and closes as the user would close it; what the frames and views are
    // asked goes into `frameLog` ("open L1", "print with dialog L1", "minimise L1", ...).
    CWnd* OpenLayoutFrame(CLayoutViewContainer& page) override;
    void RaiseLayoutFrame(CLayoutViewContainer& page) override { Note(L"raise", page); }
    void CloseLayoutFrame(CLayoutViewContainer& page) override;
    CLayoutView* LayoutViewOf(CWnd* window) override { return reinterpret_cast<CLayoutView*>(window); }
    void ShowLayoutFrame(CLayoutViewContainer& page, int showCommand) override;
    void LayoutFrameWaitCursor(CLayoutViewContainer& page, bool on) override {
        Note(on ? L"wait on" : L"wait off", page);
    }
    void UpdateLayoutView(CLayoutView* view) override { Note(L"update", view); }
    void PrintLayoutView(CLayoutView* view, int withoutDialog) override {
        Note(withoutDialog != 0 ? L"print without dialog" : L"print with dialog", view);
    }
    void LayoutViewMouseMove(CLayoutView* view, unsigned flags, CPoint screenPoint) override;
    void RefreshLayoutViewPage(CLayoutViewContainer& page) override { Note(L"view page", page); }
    void SetCheck(CCmdUI*, bool on) override { checks.push_back(on); }
    // The window that stands for the page's view; null while it is closed.
    CWnd* WindowOf(CLayoutViewContainer const& page) const;

    bool opensFrames = false;
    std::vector<std::wstring> frameLog;
    std::vector<bool> checks;

    struct CopyAnswer {
        CString name;
        int asSubModule = 0;
        int recursive = 1;
    };
    std::deque<CopyAnswer> copyAnswers;
    std::vector<orbelle::CopyDialogValues> copyQuestions;
    std::deque<orbelle::ReadOnlyChoice> readOnlyAnswers;
    std::deque<orbelle::CreateDeleteChoice> createDeleteAnswers;
    std::deque<orbelle::NewModuleChoice> newModuleAnswers;
    CGraphMod* duplicateChoice = nullptr;
    std::vector<orbelle::PlotScaleValues> plotScaleQuestions;
    std::deque<orbelle::PlotScaleValues> plotScaleAnswers;
    std::vector<CGOutputWndContainer*> duplicatePages;
    std::vector<orbelle::ContextMenuEntry> menuEntries;
    int readOnlyQuestions = 0;

    // What drawing left: lines with their colour, dotted lines, texts drawn (not measured).
    struct Line {
        orbelle::LineSegment segment;
        COLORREF colour;
        bool dotted;
        int penWidth = 0;
    };
    struct Text {
        CString text;
        RECT rect;
        UINT format;
        COLORREF colour;
        LONG fontWeight = 0;
    };
    std::vector<Line> lines;
    std::vector<Text> texts;
    std::vector<RECT> clips;
    std::vector<RECT> focusRects;
    struct Poly {
        std::vector<CPoint> points;
        int penWidth;
        COLORREF colour;
    };
    struct Shape {
        RECT rect;
        int penWidth;
        COLORREF colour;
    };
    std::vector<Poly> polylines;
    std::vector<Poly> polygons;
    std::vector<Shape> ellipses;
    std::vector<Shape> bars;
    std::vector<Shape> fills;
    std::vector<RECT> excluded;
    int fontHeight = 10;
    int charWidth = 6;
    int fontsSelected = 0;
    LONG lastFontHeight = 0;
    LONG lastFontWeight = 0;
    bool printing = false;
    // The device context's background colour.
    COLORREF background = RGB(255, 255, 255);
    // The device context's text and pen colours.
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF penColour = RGB(0, 0, 0);
    CString clipboard;

    // A device context for drawing through this hook, which never looks into it.
    CDC* Dc() { return reinterpret_cast<CDC*>(&m_dcToken); }
    void ClearDrawing() {
        lines.clear();
        texts.clear();
        clips.clear();
        focusRects.clear();
        polylines.clear();
        polygons.clear();
        ellipses.clear();
        bars.clear();
        fills.clear();
        excluded.clear();
    }

private:
    // "what name": the page's name, or the name of the page whose window stands for the view.
    void Note(wchar_t const* what, CLayoutViewContainer const& page);
    void Note(wchar_t const* what, CLayoutView const* view);

    int m_dcToken = 0;
    std::map<CLayoutViewContainer const*, std::unique_ptr<CWnd>> m_frames;
};

// Fresh seas and the scripted hook while it lives; the process-wide read-only answer and the
// message-box and save-file hooks are restored afterwards.
class PageTest : public ::testing::Test {
protected:
    PageTest();
    ~PageTest() override;

    // A page built from the sea file (the sea is kept by the test).
    CLayoutViewContainer* OpenPage(CString const& path, wchar_t const* name = L"L1", CModule* parent = nullptr);
    // A page on an in-memory sea holding the lines (UTF-8, one entry a line).
    CLayoutViewContainer* PageFromLines(std::vector<std::string> const& lines, wchar_t const* name = L"L1");
    CString PathIn(char const* name) const;

    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    ScriptedWindows windows;
    std::vector<std::unique_ptr<CResourceSea>> pageSeas;
    std::vector<std::unique_ptr<CLayoutViewContainer>> pages;

private:
    orbelle::OrbelleWindows* m_previous;
};

}  // namespace orbelletest
