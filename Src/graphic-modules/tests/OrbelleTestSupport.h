#pragma once
// The page model's tests: a window hook that draws nothing and answers the dialogs as a test
// scripts them, fresh seas, and pages built from seas.

#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/OrbelleWindows.h"

#include "Bellcove/ResourceSea.h"
#include "SeaTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

namespace orbelletest {

class ScriptedWindows : public orbelle::OrbelleWindows {
public:
    int SaveDC(CDC*) override { return 1; }
    void RestoreDC(CDC*, int) override {}
    void SetWindowOrg(CDC*, int, int) override {}
    bool RectVisible(CDC*, RECT const&) override { return true; }
    void ExcludeClipRect(CDC*, RECT const&) override {}
    void FillSolidRect(CDC*, RECT const&, COLORREF) override {}
    void FrameRectangle(CDC*, RECT const&, int, COLORREF) override {}
    void Lines(CDC*, std::vector<orbelle::LineSegment> const&, int, COLORREF) override {}
    void SetIsotropicMapping(CDC*, SIZE, POINT, SIZE) override {}
    void LPtoDP(CDC*, RECT&) override {}
    bool WithWindowDC(CWnd*, std::function<void(CDC*)> const&) override { return false; }
    bool PrepareViewDC(CWnd*, CDC*) override { return false; }
    void ClientRect(CWnd*, RECT& rect) override { rect = RECT{0, 0, 0, 0}; }
    void InvalidateWindow(CWnd*, int) override {}
    void InvalidateWindowRect(CWnd*, RECT const&, int) override {}
    COLORREF PaletteColour(int index) override { return static_cast<COLORREF>(0x010101 * (index + 1)); }
    // Answers from the scripted names in order; an empty script cancels.
    bool RunCopyDialog(orbelle::CopyDialogValues& values) override;
    void RunAlignmentDialog(CGRectangle&) override {}
    void ShowPropertySheet(CGraphMod&) override {}
    void RefreshPropertySheet(CGraphMod&) override {}
    void ModuleGoes(CGraphMod&) override {}
    bool RunReadOnlyDialog(CString const&, CString const&, orbelle::ReadOnlyChoice& choice) override;
    CWnd* OpenLayoutFrame(CLayoutViewContainer&) override { return nullptr; }
    void RaiseLayoutFrame(CLayoutViewContainer&) override {}
    void CloseLayoutFrame(CLayoutViewContainer&) override {}

    struct CopyAnswer {
        CString name;
        int asSubModule = 0;
        int recursive = 1;
    };
    std::deque<CopyAnswer> copyAnswers;
    std::vector<orbelle::CopyDialogValues> copyQuestions;
    std::deque<orbelle::ReadOnlyChoice> readOnlyAnswers;
    int readOnlyQuestions = 0;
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
