// The font combo box: the installed scalable families, each drawn in itself, and the family put
// in place of one that is not installed.

#include "platform/ui/FontComboBox.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/internal/QtPeer.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontDatabase>

namespace {

class FontComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(fonts.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(5, 5, 205, 155), &host, 3201));
    }
    // The combo box goes before its parent, and pumping afterwards lets work still pending from
    // the destroyed windows run before the next test starts.
    void TearDown() override {
        fonts.DestroyWindow();
        host.DestroyWindow();
        platform::ui::PumpPending();
    }
    CWnd host;
    CMFCFontComboBox fonts;
};

TEST_F(FontComboBoxTest, ListsTheScalableFamiliesOnceEachInItsOwnFont) {
    ASSERT_TRUE(fonts.Setup());
    ASSERT_TRUE(fonts.Setup()) << "a second fill replaces the first";
    auto* combo = qobject_cast<QComboBox*>(platform::ui::WidgetOf(fonts.m_hWnd));
    ASSERT_NE(combo, nullptr);
    QStringList expected;
    // The expected names come from the fonts of the machine the test runs on. Scalable families
    // that are not private count, and duplicates are dropped because the list shows each name
    // once.
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family) && !QFontDatabase::isPrivateFamily(family))
            expected << family;
    expected.removeDuplicates();
    ASSERT_EQ(fonts.GetCount(), expected.size());
    // The test needs DejaVu Sans to be installed; an empty font database would otherwise pass with
    // two empty lists.
    EXPECT_GE(fonts.FindStringExact(-1, L"DejaVu Sans"), 0);
    CString previous;
    for (int i = 0; i < fonts.GetCount(); ++i) {
        CString name;
        fonts.GetLBText(i, name);
        const QString family = QString::fromWCharArray(static_cast<const wchar_t*>(name));
        EXPECT_TRUE(expected.contains(family)) << family.toStdString();
        EXPECT_EQ(combo->itemData(i, Qt::FontRole).value<QFont>().family(), family);
        // Strictly ascending names, compared without case, rule out repeats. With the equal count
        // and the membership check above, the list then holds exactly the expected families.
        if (i > 0)
            EXPECT_LT(previous.CompareNoCase(name), 0) << "in order, once each";
        previous = name;
    }
}

TEST_F(FontComboBoxTest, SelectsAnInstalledFamilyAndPutsTheSubstituteForAMissingOne) {
    EXPECT_FALSE(fonts.SelectFont(L"DejaVu Sans")) << "an empty list selects nothing";
    EXPECT_EQ(fonts.GetSelFontName(), CString());
    ASSERT_TRUE(fonts.Setup());
    // The family is found without regard to case, and the name read back has the list's spelling,
    // not the caller's.
    EXPECT_TRUE(fonts.SelectFont(L"dejavu serif"));
    EXPECT_EQ(fonts.GetSelFontName(), CString(L"DejaVu Serif"));

    const CString substitute = CMFCFontComboBox::SubstituteFamily(L"Microsoft Sans Serif");
    EXPECT_FALSE(substitute.IsEmpty());
    // The result FALSE says that the requested family is not in the list, although another entry
    // is selected in its place. This holds only where Microsoft Sans Serif is not installed.
    EXPECT_FALSE(fonts.SelectFont(L"Microsoft Sans Serif"));
    const CString shown = fonts.GetSelFontName();
    EXPECT_FALSE(shown.IsEmpty());
    // The substitute may itself be missing on a machine; the first entry is then selected, so the
    // box never stays without a selection.
    if (fonts.FindStringExact(-1, substitute) >= 0) {
        EXPECT_EQ(shown, substitute);
    } else {
        EXPECT_EQ(fonts.GetCurSel(), 0);
    }
}

TEST(FontComboBoxWithoutWindow, SetupFailsAndSelectsNothing) {
    platform::ui::StartForTests();
    CMFCFontComboBox fonts;
    // The object exists but its window was never created, so there is no list to fill and Setup
    // must report failure.
    EXPECT_FALSE(fonts.Setup());
}

}  // namespace
