// The property grid on Qt's offscreen platform: group and value rows, in-place editing through
// real clicks and keys with the commit a row may refuse, option lists, variant bools, the file
// row's button, expanding, deleting and a picture.

#include "platform/ui/PropertyGrid.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <QImage>

#include <fstream>

namespace {

// A value row whose commit asks the test.
class ChoosyProperty : public CMFCPropertyGridProperty {
public:
    using CMFCPropertyGridProperty::CMFCPropertyGridProperty;
    // Grid commits reach the row here while the typed text is still only in the editor, so it is
    // read from there. Returning FALSE before the base runs leaves the stored value alone: typing
    // "refused" gives FALSE and the value stays "Low", while "Lower" goes on to the base, which
    // stores it.
    BOOL OnUpdateValue() override {
        // Counted before the decision, so a refused commit counts too.
        ++commits;
        CString text;
        Grid()->InPlaceEditor()->GetWindowText(text);
        if (text == L"refused")
            return FALSE;
        return CMFCPropertyGridProperty::OnUpdateValue();
    }
    int commits = 0;
};

// Each test gets a fresh host window with the grid as its child. Rows are created with new and
// handed to the grid; the tests never delete them directly, they go through DeleteProperty,
// RemoveAll or the grid's own end.
class PropertyGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a grid
        // without a window.
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"Grid host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 420, 320),
                                  nullptr, 0));
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(0, 0, 400, 300), &host, 77));
        grid.EnableHeaderCtrl(TRUE, L"Filter", L"Value");
        grid.EnableDescriptionArea();
        grid.MarkModifiedProperties();
    }
    void TearDown() override {
        // The child goes before its parent, while the host window still exists.
        grid.DestroyWindow();
        host.DestroyWindow();
    }
    // Takes a rectangle in the grid's client coordinates, as ValueRect, NameRect and ButtonRect
    // give it, and clicks its centre. Pending messages are pumped so that the effect is complete
    // before the caller checks it.
    void Click(CRect const& rect, bool twice = false) {
        platform::ui::SendClick(grid.GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y, twice);
        platform::ui::PumpPending();
    }
    // Replaces the editor's whole text and commits it with Return. The editor must already be
    // open; if it is not, the ASSERT ends only this helper and the test goes on. The pointer is
    // not used after the key, because an accepted commit closes the editor.
    void Type(wchar_t const* text) {
        CWnd* editor = grid.InPlaceEditor();
        ASSERT_NE(editor, nullptr);
        editor->SetWindowText(text);
        platform::ui::SendKey(editor->GetSafeHwnd(), VK_RETURN);
        platform::ui::PumpPending();
    }

    // Declared before the grid, so it is destroyed after it.
    CWnd host;
    CMFCPropertyGridCtrl grid;
};

TEST_F(PropertyGridTest, ValuesAreEditedInPlaceAndARefusedCommitKeepsTheEditorOpen) {
    auto* group = new CMFCPropertyGridProperty(L"Low");
    auto* name = new ChoosyProperty(L"Name", COleVariant(CString(L"Low")), L"Logic name");
    auto* limit = new CMFCPropertyGridProperty(L"Limit", COleVariant(0.125f), L"Restriction");
    group->AddSubItem(name);
    group->AddSubItem(limit);
    EXPECT_EQ(grid.AddProperty(group), 0);
    EXPECT_EQ(name->GetParent(), group);
    // The group and its two values: a new group starts expanded.
    EXPECT_EQ(grid.VisibleRows().size(), 3u);

    Click(grid.ValueRect(name));
    ASSERT_EQ(grid.EditedProperty(), name);
    Type(L"refused");
    EXPECT_EQ(name->commits, 1);
    EXPECT_EQ(grid.EditedProperty(), name) << "the commit was refused: the editor stays";
    EXPECT_EQ(CString(name->GetValue().bstrVal), CString(L"Low"));
    // No new click is needed, since the refusal left the same editor open.
    Type(L"Lower");
    EXPECT_EQ(grid.EditedProperty(), nullptr);
    EXPECT_EQ(CString(name->GetValue().bstrVal), CString(L"Lower"));
    EXPECT_TRUE(name->IsModified());

    // A float row takes numbers only.
    Click(grid.ValueRect(limit));
    Type(L"abc");
    EXPECT_EQ(grid.EditedProperty(), limit);
    Type(L"0.2");
    EXPECT_EQ(grid.EditedProperty(), nullptr);
    EXPECT_FLOAT_EQ(limit->GetValue().fltVal, 0.2f);
    // Goes back to the value given at construction, although 0.2 was committed in between.
    limit->ResetOriginalValue();
    EXPECT_FLOAT_EQ(limit->GetValue().fltVal, 0.125f);
}

TEST_F(PropertyGridTest, OptionsAndBoolsAreChosenFromADropDown) {
    auto* source = new CMFCPropertyGridProperty(L"Order source", COleVariant(CString(L"-")), L"Source");
    source->AddOption(L"-");
    source->AddOption(L"Speed");
    EXPECT_FALSE(source->AddOption(L"Speed")) << "options are unique";
    source->AllowEdit(FALSE);
    // The long 1 becomes a variant bool, whose true has all bits set and so reads as -1.
    auto* active = new CMFCPropertyGridProperty(L"Active", COleVariant(1L, VT_BOOL), L"On");
    EXPECT_EQ(active->GetValue().vt, VT_BOOL);
    EXPECT_EQ(active->GetValue().boolVal, -1) << "true is stored as -1";
    grid.AddProperty(source);
    grid.AddProperty(active);

    Click(grid.ValueRect(source));
    auto* combo = dynamic_cast<CComboBox*>(grid.InPlaceEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), 2);
    // SetCurSel sends no notification of its own, so the CBN_SELCHANGE a user's choice would cause
    // is sent by hand, with the control's ID in the low word and the code in the high word. Index
    // 1 is "Speed".
    combo->SetCurSel(1);
    grid.SendMessage(WM_COMMAND, MAKEWPARAM(combo->GetDlgCtrlID(), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    platform::ui::PumpPending();
    // The choice itself commits and closes the list; no Return is needed.
    EXPECT_EQ(grid.EditedProperty(), nullptr);
    EXPECT_EQ(CString(source->GetValue().bstrVal), CString(L"Speed"));

    Click(grid.ValueRect(active));
    // The list of the other row is closed by now, so the editor is fetched again.
    combo = dynamic_cast<CComboBox*>(grid.InPlaceEditor());
    ASSERT_NE(combo, nullptr);
    // The row was given no options here: it brings its own list, with False at index 1, taking the
    // value from -1 to 0.
    combo->SetCurSel(1);
    grid.SendMessage(WM_COMMAND, MAKEWPARAM(combo->GetDlgCtrlID(), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    EXPECT_EQ(active->GetValue().boolVal, 0);
    EXPECT_EQ(active->FormatProperty(), CString(L"False"));
}

TEST_F(PropertyGridTest, TheFileRowsButtonOpensTheFileDialogOnTheCurrentFile) {
    // Without a display the file dialog answers with the proposed file: an existing one is
    // taken, a missing one that must exist cancels.
    platform::testing::TempFolder temp;
    std::filesystem::path const there = temp.Path() / "there.adt";
    // The temporary stream closes at the end of this statement, so the file exists before the
    // dialog looks for it.
    std::ofstream(there) << "x";
    auto* file = new CMFCPropertyGridFileProperty(L"File", CString(there.wstring().c_str()), TRUE, L"adt", 0x0000180C,
                                                  L"adt|*.adt|", L"Coefficients");
    grid.AddProperty(file);
    EXPECT_TRUE(file->HasButton());
    file->SetValue(COleVariant(CString(there.wstring().c_str())));
    file->SetOriginalValue(COleVariant(CString(L"/elsewhere.adt")));
    Click(grid.ButtonRect(file));
    EXPECT_EQ(file->FormatProperty(), CString(there.wstring().c_str()));
    EXPECT_EQ(grid.EditedProperty(), nullptr) << "the button opens no editor";
    // This path is never created, which makes the dialog cancel.
    CString const missing((temp.Path() / "missing.adt").wstring().c_str());
    file->SetValue(COleVariant(missing));
    Click(grid.ButtonRect(file));
    EXPECT_EQ(file->FormatProperty(), missing) << "cancelled: the value stays";
    // The row's value is also typed in place.
    Click(grid.ValueRect(file));
    Type(there.wstring().c_str());
    EXPECT_EQ(file->FormatProperty(), CString(there.wstring().c_str()));
}

TEST_F(PropertyGridTest, GroupsCollapseAndDeletedRowsLeaveTheGrid) {
    auto* first = new CMFCPropertyGridProperty(L"First");
    first->AddSubItem(new CMFCPropertyGridProperty(L"Name", COleVariant(CString(L"First"))));
    auto* second = new CMFCPropertyGridProperty(L"Second");
    auto* inner = new CMFCPropertyGridProperty(L"Name", COleVariant(CString(L"Second")));
    second->AddSubItem(inner);
    grid.AddProperty(first);
    grid.AddProperty(second);
    EXPECT_EQ(grid.VisibleRows().size(), 4u);
    Click(grid.NameRect(first), true);
    EXPECT_FALSE(first->IsExpanded()) << "a double click on a group folds it";
    // Folding the first group hides its one row: 4 - 1 = 3.
    EXPECT_EQ(grid.VisibleRows().size(), 3u);
    // The rectangle is asked for after the fold, so it must agree with the hit test on where the
    // row has moved.
    EXPECT_EQ(grid.HitTest(grid.NameRect(inner).CenterPoint()), inner);

    // Selected first, so that the deletion also has to clear the selection.
    grid.SetCurSel(inner);
    // DeleteProperty sets the pointer it is given to null. Only this copy is cleared; inner still
    // holds the old address and must not be used after the deletion.
    CMFCPropertyGridProperty* doomed = inner;
    ASSERT_TRUE(grid.DeleteProperty(doomed));
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(second->GetSubItemsCount(), 0);
    EXPECT_EQ(grid.GetCurSel(), nullptr);
    // The group is deleted together with the row inside it.
    doomed = first;
    ASSERT_TRUE(grid.DeleteProperty(doomed));
    EXPECT_EQ(grid.GetPropertyCount(), 1);
    grid.RemoveAll();
    EXPECT_EQ(grid.GetPropertyCount(), 0);
    EXPECT_TRUE(grid.VisibleRows().empty());
}

TEST_F(PropertyGridTest, PictureOfRowsHeaderAndDescription) {
    auto* group = new CMFCPropertyGridProperty(L"Peak");
    group->AddSubItem(new CMFCPropertyGridProperty(L"Name", COleVariant(CString(L"Peak")), L"Logic name"));
    auto* family = new CMFCPropertyGridProperty(L"Family", COleVariant(CString(L"Parametric")), L"Construction");
    family->AllowEdit(FALSE);
    group->AddSubItem(family);
    group->AddSubItem(new CMFCPropertyGridFileProperty(L"File", L"/filters/low.adt"));
    grid.AddProperty(group);
    grid.SetCurSel(family);
    platform::ui::PumpPending();
    platform::testing::TempFolder temp;
    std::filesystem::path const file = temp.Path() / "property-grid.png";
    ASSERT_TRUE(platform::ui::RenderToPng(host, file.wstring().c_str()));
    QImage picture(QString::fromStdString(file.string()));
    ASSERT_FALSE(picture.isNull());
    // The rectangle is in grid coordinates but the picture is of the host; they match because the
    // grid stands at the host's top left corner.
    CRect const selected = grid.NameRect(family);
    // Sampled near the right edge, away from the short name at the left.
    EXPECT_EQ(picture.pixelColor(selected.right - 3, selected.CenterPoint().y), QColor(51, 153, 255))
        << "the selected row is highlighted";
}

// A row that draws its value itself: a filled square in the value cell.
class SwatchProperty : public CMFCPropertyGridProperty {
public:
    using CMFCPropertyGridProperty::CMFCPropertyGridProperty;
    // Draws in place of the base, which is not called, and records the rectangle it was given so
    // the test can compare it with the grid's own layout.
    void OnDrawValue(CDC* dc, CRect rect) override {
        cells.push_back(rect);
        dc->FillSolidRect(CRect(rect.left, rect.top + 1, rect.left + 10, rect.bottom - 2), RGB(200, 0, 0));
    }
    // One entry for each drawing, the latest last.
    std::vector<CRect> cells;
};

TEST_F(PropertyGridTest, ARowDrawsItsOwnValueCell) {
    auto* swatch = new SwatchProperty(L"Colour", COleVariant(CString(L"red")));
    grid.AddProperty(swatch);
    platform::ui::PumpPending();
    platform::testing::TempFolder temp;
    std::filesystem::path const file = temp.Path() / "swatch.png";
    ASSERT_TRUE(platform::ui::RenderToPng(host, file.wstring().c_str()));
    ASSERT_FALSE(swatch->cells.empty()) << "the grid asks the row";
    // The last drawing is the one to compare with the picture.
    CRect const cell = swatch->cells.back();
    CRect value = grid.ValueRect(swatch);
    EXPECT_EQ(cell.top, value.top);
    EXPECT_GT(cell.left, value.left) << "inside the cell's margin";
    QImage picture(QString::fromStdString(file.string()));
    ASSERT_FALSE(picture.isNull());
    // Four pixels in lies within the ten pixel wide square.
    EXPECT_EQ(picture.pixelColor(cell.left + 4, cell.CenterPoint().y), QColor(200, 0, 0));
}

}  // namespace
