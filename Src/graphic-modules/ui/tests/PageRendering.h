#pragma once
// Pages of the window tests drawn into a white bitmap and written as PNG files: into the test's
// folder and, for a look, into the picture folder of the build.

#include "graphic-modules/GFrame.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/GModPropSheet.h"
#include "graphic-modules/ui/OrbelleUiWindows.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orbelleuitest {

// A page of 10 x 10 cm on a sea file "L1.sea" in the folder (the sea is created here); the
// window library is started and loaded.
std::unique_ptr<CLayoutViewContainer> TenCentimetrePage(CResourceSea& sea, std::filesystem::path const& folder);

// A visible main frame, the program's main window while this lives, and the message boxes shown
// meanwhile, answered with `answer` (OK unless set) and collected. Pages on it go before it does.
class MainFrameAndBoxes {
public:
    MainFrameAndBoxes();
    ~MainFrameAndBoxes();
    MainFrameAndBoxes(MainFrameAndBoxes const&) = delete;
    MainFrameAndBoxes& operator=(MainFrameAndBoxes const&) = delete;

    std::vector<CString> boxes;
    int answer = IDOK;

private:
    HWND m_main = nullptr;
    platform::MessageBoxHook m_previousBox;
};

// The windows' texts in German (or English) while this lives; then the process default again.
class TextLanguage {
public:
    explicit TextLanguage(bool german);
    ~TextLanguage();
    TextLanguage(TextLanguage const&) = delete;
    TextLanguage& operator=(TextLanguage const&) = delete;
};

// The module's sheet with its pages shown one after another, so that each has its window.
CGModPropSheet* OpenSheet(orbelle::OrbelleUiWindows& windows, CGraphMod& module);
// A frame that gives its sheet pages of its own.
class PagedFrame : public CGFrame {
public:
    using CGraphMod::AddPropPage;
    using CGraphMod::AddPropPageFront;
    using CGraphMod::RemovePropPage;
};

// The sheet's pages in their order.
std::vector<CPropertyPage*> PagesOf(CPropertySheet& sheet);
// The sheet's last page of that type, or null.
template <class Page>
Page* PageOf(CGModPropSheet& sheet) {
    Page* found = nullptr;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        if (auto* candidate = dynamic_cast<Page*>(sheet.GetPage(i)))
            found = candidate;
    return found;
}

// The sheet's first page of that class, made the active one; null without such a page.
template <class Page>
Page* ActivatePage(CGModPropSheet& sheet) {
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        if (auto* found = dynamic_cast<Page*>(sheet.GetPage(i))) {
            sheet.SetActivePage(i);
            return found;
        }
    return nullptr;
}

// The page drawn at that size; the path of the PNG written into `folder`.
std::string RenderPage(CLayoutViewContainer& page, int width, int height, std::filesystem::path const& folder,
                       char const* name);

// Runs `step` with the modal dialog that has the control, once it is up (the timer may come
// before the dialog is shown: it tries again).
void WhenShown(int controlId, std::function<void(CWnd&)> step);

// The colour ("R G B") at the middle of the page's control in a picture of the page, read by an
// independent PNG decoder.
std::string ControlColour(CWnd& page, int controlId);

// How many pixels of the PNG picture within the rectangle have exactly the colour (read by an
// independent PNG decoder).
int CountColour(std::string const& picture, RECT const& area, COLORREF colour);

// What the Python script in the test data prints for the arguments (quoted for the shell).
std::string RunCheck(char const* script, std::string const& first, std::string const& second = std::string());

}  // namespace orbelleuitest
