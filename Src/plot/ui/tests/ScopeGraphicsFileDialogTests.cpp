// The picture file dialog: what it asks the window layer's save dialog, what it hands back and
// the numeric locale it leaves.

#include "plot/ui/Scope.h"
#include "plot/ui/ScopeGraphicsFileDialog.h"

#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// Puts a hook in the place of the save dialog. A test sets answer to the path the user would
// choose, or leaves it empty to cancel, and finds in asked what the dialog was given.
class GraphicsFileDialog : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        m_previous = platform::SetSaveFileHook([this](const platform::SaveFileRequest& request, CString& path) {
            asked = request;
            // A dialog that leaves a comma locale behind.
            std::setlocale(LC_NUMERIC, "de_DE.utf8");
            // No answer means Cancel, and path is left alone. The locale has already been changed
            // by then, so a cancelled dialog also has to restore it.
            if (!answer)
                return false;
            path = *answer;
            return true;
        });
    }
    void TearDown() override {
        platform::SetSaveFileHook(m_previous);
        // The numeric locale holds for the whole process, so it is reset here even if a test
        // failed halfway.
        std::setlocale(LC_NUMERIC, "C");
    }
    // Shows which decimal sign is in force: snprintf follows LC_NUMERIC and gives "1,5" under a
    // comma locale and "1.5" under "C".
    static std::string OneAndAHalf() {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        return text;
    }
    static CString TempFolder() {
        wchar_t folder[260];
        ::GetTempPathW(260, folder);
        return folder;
    }

    CnScope scope;
    // Optional, so that a dialog that was never asked for can be told from an empty request.
    std::optional<platform::SaveFileRequest> asked;
    std::optional<CString> answer;

private:
    platform::SaveFileHook m_previous;
};

}  // namespace

TEST_F(GraphicsFileDialog, ProposesTheTitleWithTheFormatsExtensionFilterAndTitle) {
    scope.TitelSetzen(L"Run 7");
    struct Case {
        int format;
        const wchar_t* file;
        const wchar_t* title;
        const wchar_t* filter;
    } const cases[] = {
        {1, L"Run 7.png", L"Save PNG picture as", L"PNG pictures (*.png)|*.png|All files (*.*)|*.*||"},
        {2, L"Run 7.png", L"Save PNG picture as", L"PNG pictures (*.png)|*.png|All files (*.*)|*.*||"},
        {0, L"Run 7.svg", L"Save SVG drawing as", L"SVG drawings (*.svg)|*.svg|All files (*.*)|*.*||"},
    };
    for (const Case& c : cases) {
        scope.GrafikExportFormatSetzen(c.format);
        answer = CString(L"/tmp/chosen") + CnScopeGraphicsFileDialog::Extension(c.format);
        // Starts with an old text, so the comparison shows that the chosen path replaced it.
        CString path = L"old";
        ASSERT_TRUE(GrafikDateinameAbfragen(&scope, path, false)) << c.format;
        EXPECT_EQ(*answer, path);
        ASSERT_TRUE(asked);
        EXPECT_EQ(CString(c.file), asked->fileName) << c.format;
        EXPECT_EQ(CString(c.title), asked->title) << c.format;
        EXPECT_EQ(TempFolder(), asked->initialFolder);
        EXPECT_EQ(OneAndAHalf(), "1.5") << "the point is back after the dialog";
    }
    // The filter as the dialog holds it: zeros for the bars, two at the end.
    CnScopeGraphicsFileDialog dialog(&scope, 1, nullptr);
    const wchar_t* filter = dialog.m_ofn.lpstrFilter;
    ASSERT_NE(nullptr, filter);
    EXPECT_STREQ(L"SVG drawings (*.svg)", filter);
    // Each step goes over one text and its closing zero. After the fourth text the next character
    // is zero again, which marks the end of the list.
    filter += std::wcslen(filter) + 1;
    EXPECT_STREQ(L"*.svg", filter);
    filter += std::wcslen(filter) + 1;
    EXPECT_STREQ(L"All files (*.*)", filter);
    filter += std::wcslen(filter) + 1;
    EXPECT_STREQ(L"*.*", filter);
    filter += std::wcslen(filter) + 1;
    EXPECT_EQ(L'\0', *filter);
    EXPECT_EQ(1, dialog.Modus());
}

TEST_F(GraphicsFileDialog, NamedProposalAndCancel) {
    scope.TitelSetzen(L"Scope");
    scope.GrafikExportFormatSetzen(1);
    answer = CString(L"/tmp/x.png");
    CString path, name = L"Gear 3";
    ASSERT_TRUE(GrafikDateinameAbfragenMitName(&scope, path, name));
    EXPECT_EQ(CString(L"Gear 3.png"), asked->fileName);
    // A given name comes back without the extension that was added for the file. An empty one is
    // filled with the scope's title below.
    EXPECT_EQ(CString(L"Gear 3"), name);
    EXPECT_EQ(CString(L"/tmp/x.png"), path);

    // An empty name proposes the title.
    name.Empty();
    ASSERT_TRUE(GrafikDateinameAbfragenMitName(&scope, path, name));
    EXPECT_EQ(CString(L"Scope.png"), asked->fileName);
    EXPECT_EQ(CString(L"Scope"), name);

    // Cancel: false, an empty path, and the locale is still put back.
    answer.reset();
    // Cancel must empty the path, so it starts with a text that would otherwise remain.
    path = L"kept?";
    EXPECT_FALSE(GrafikDateinameAbfragen(&scope, path, true));
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(OneAndAHalf(), "1.5");

    // A very long title is cut to the dialog's 259 characters.
    scope.TitelSetzen(CString(std::wstring(300, L'a').c_str()));
    CnScopeGraphicsFileDialog dialog(&scope, 0, nullptr);
    // Of the 300 letters 259 characters remain, which with the closing zero fill a buffer of 260.
    EXPECT_EQ(259u, std::wcslen(dialog.m_ofn.lpstrFile));
}
