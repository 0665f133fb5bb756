/*
 * Answers the graphic modules' calls for drawing, dialogs and frames from memory, and builds the
 * pages that the tests run on. PageTest registers its ScriptedWindows on construction, so whatever
 * a page draws or asks for ends up in lists that the test reads afterwards. Dialogs take their
 * answers from queues filled beforehand, and an empty queue counts as cancelled. Frames are plain
 * CWnd objects kept per page, and what happens to them is written to frameLog. The destructor
 * takes the pages down while the scripted windows are still registered, and then restores the
 * global hooks.
 */
#include "OrbelleTestSupport.h"

#include "platform/core/MessageBox.h"

#include <algorithm>

namespace orbelletest {

void ScriptedWindows::Lines(CDC*, std::vector<orbelle::LineSegment> const& drawn, int penWidth, COLORREF colour) {
    for (orbelle::LineSegment const& segment : drawn)
        lines.push_back({segment, colour, false, penWidth});
}

void ScriptedWindows::DottedLines(CDC*, std::vector<orbelle::LineSegment> const& drawn, COLORREF colour) {
    // The pen width is left out here, so the entry keeps the default of its type.
    for (orbelle::LineSegment const& segment : drawn)
        lines.push_back({segment, colour, true});
}

void* ScriptedWindows::SelectFont(CDC*, LOGFONTW const& font) {
    ++fontsSelected;
    lastFontHeight = font.lfHeight;
    lastFontWeight = font.lfWeight;
    // The result merely has to be non-null; it is not a font and must not be used as one. The
    // weight kept above is attached to the texts drawn next.
    return this;
}

int ScriptedWindows::DrawText(CDC*, CString const& text, RECT& rect, UINT format, COLORREF colour) {
    // Measuring changes the rectangle and records nothing. "abc\r\nde" gives three characters by
    // two lines, so 3 * charWidth and 2 * fontHeight; an empty text gives a rectangle without
    // width or height.
    if ((format & DT_CALCRECT) != 0) {
        int longest = 0;
        int count = 1;
        int current = 0;
        for (int i = 0; i < text.GetLength(); ++i) {
            if (text[i] == L'\n') {
                ++count;
                current = 0;
            } else if (text[i] != L'\r') {
                longest = std::max(longest, ++current);
            }
        }
        rect.right = rect.left + (text.IsEmpty() ? 0 : longest * charWidth);
        rect.bottom = rect.top + (text.IsEmpty() ? 0 : count * fontHeight);
        return rect.bottom - rect.top;
    }
    texts.push_back({text, rect, format, colour, lastFontWeight});
    // Drawing returns the height of one line, however many lines the text has.
    return fontHeight;
}

bool ScriptedWindows::RunCopyDialog(orbelle::CopyDialogValues& values) {
    // Recorded before the queue is looked at, so a cancelled question can be checked as well.
    copyQuestions.push_back(values);
    if (copyAnswers.empty())
        return false;
    CopyAnswer const answer = copyAnswers.front();
    copyAnswers.pop_front();
    values.newName = answer.name;
    values.asSubModule = answer.asSubModule;
    values.recursive = answer.recursive;
    return true;
}

bool ScriptedWindows::RunCreateDeleteDialog(CGraphMod&, orbelle::CreateDeleteChoice& choice) {
    if (createDeleteAnswers.empty())
        return false;
    choice = createDeleteAnswers.front();
    createDeleteAnswers.pop_front();
    return true;
}

bool ScriptedWindows::RunNewModuleDialog(CGraphMod&, orbelle::NewModuleChoice& choice) {
    if (newModuleAnswers.empty())
        return false;
    choice = newModuleAnswers.front();
    newModuleAnswers.pop_front();
    return true;
}

bool ScriptedWindows::RunReadOnlyDialog(CString const&, CString const&, orbelle::ReadOnlyChoice& choice) {
    ++readOnlyQuestions;
    if (readOnlyAnswers.empty())
        return false;
    choice = readOnlyAnswers.front();
    readOnlyAnswers.pop_front();
    return true;
}

CWnd* ScriptedWindows::OpenLayoutFrame(CLayoutViewContainer& page) {
    if (!opensFrames)
        return nullptr;
    Note(L"open", page);
    // The map owns the window. Opening the same page again replaces it and makes the earlier
    // pointer invalid.
    std::unique_ptr<CWnd>& window = m_frames[&page];
    window = std::make_unique<CWnd>();
    return window.get();
}

void ScriptedWindows::CloseLayoutFrame(CLayoutViewContainer& page) {
    auto const found = m_frames.find(&page);
    if (found == m_frames.end())
        return;
    Note(L"close", page);
    // The page is told while its window still exists; erasing first would leave it with a dangling
    // view during the call. The map entry must survive this call, as it is erased through found.
    page.BeiFrameAbleben(false);
    m_frames.erase(found);
}

void ScriptedWindows::ShowLayoutFrame(CLayoutViewContainer& page, int showCommand) {
    Note(showCommand == SW_MINIMIZE ? L"minimise" : showCommand == SW_MAXIMIZE ? L"maximise" : L"show", page);
}

void ScriptedWindows::LayoutViewMouseMove(CLayoutView* view, unsigned flags, CPoint screenPoint) {
    Note((L"mouse " + std::to_wstring(flags) + L" " + std::to_wstring(screenPoint.x) + L" " +
          std::to_wstring(screenPoint.y))
             .c_str(),
         view);
}

CWnd* ScriptedWindows::WindowOf(CLayoutViewContainer const& page) const {
    auto const found = m_frames.find(&page);
    return found != m_frames.end() ? found->second.get() : nullptr;
}

void ScriptedWindows::Note(wchar_t const* what, CLayoutViewContainer const& page) {
    frameLog.push_back(std::wstring(what) + L" " + page.Name().GetString());
}

// The view is compared by address and not read, since the object behind it is a plain CWnd. A view
// of no open frame is logged with "?" instead of a page name.
void ScriptedWindows::Note(wchar_t const* what, CLayoutView const* view) {
    for (auto const& [page, window] : m_frames)
        if (reinterpret_cast<CLayoutView const*>(window.get()) == view) {
            Note(what, *page);
            return;
        }
    frameLog.push_back(std::wstring(what) + L" ?");
}

PageTest::PageTest() : m_previous(orbelle::GetOrbelleWindows()) { orbelle::RegisterOrbelleWindows(&windows); }

PageTest::~PageTest() {
    // The pages are prepared for destruction before the first one is deleted, and the windows they
    // may still call stay registered until all are gone.
    for (auto& page : pages)
        page->PreDestroy();
    pages.clear();
    orbelle::RegisterOrbelleWindows(m_previous);
    // This answer is shared by the whole class, like the two hooks below; left set, it would carry
    // over into the next test.
    CLayoutViewContainer::SetReadOnlyAnswerForAll(CLayoutViewContainer::NotDecided);
    platform::SetMessageBoxHook({});
    platform::SetSaveFileHook({});
}

CString PageTest::PathIn(char const* name) const { return CString((folder.Path() / name).c_str()); }

CLayoutViewContainer* PageTest::OpenPage(CString const& path, wchar_t const* name, CModule* parent) {
    auto sea = std::make_unique<CResourceSea>();
    EXPECT_TRUE(sea->Create(path));
    auto page = std::make_unique<CLayoutViewContainer>();
    // The page gets a bare pointer, so the sea is kept in pageSeas and must outlive it. Both seas
    // are set before Create and are the same object here.
    page->TheSea(sea.get());
    page->TheProjectSea(sea.get());
    page->Create(name, parent);
    page->PostCreate();
    pageSeas.push_back(std::move(sea));
    if (parent != nullptr) {
        parent->AddModule(page.get());
        // With a parent the page is released to the caller's side and is missing from pages, so
        // the fixture's destructor does not call PreDestroy on it.
        return page.release();
    }
    pages.push_back(std::move(page));
    return pages.back().get();
}

CLayoutViewContainer* PageTest::PageFromLines(std::vector<std::string> const& lines, wchar_t const* name) {
    CString const path = PathIn(CStringA(CString(name) + L".sea").GetString());
    // The file is named after the page, so a second page of the same name in one test overwrites
    // the first one's file.
    seatest::WriteBytes(path, seatest::SeaText(lines));
    return OpenPage(path, name);
}

}  // namespace orbelletest
