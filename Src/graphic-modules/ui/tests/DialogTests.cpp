// The dialogs offscreen: the copy, create/delete, new-module, duplicate and alignment dialogs
// through OK, Apply and Cancel into the elements and their sea lines; the module selection; the
// carbon-copy page; each pictured.

#include "graphic-modules/GFrame.h"
#include "graphic-modules/GLine.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/ui/AusrichtenDialog.h"
#include "graphic-modules/ui/CarbonCopyPage.h"
#include "graphic-modules/ui/CloneGraphmodDialog.h"
#include "graphic-modules/ui/GModPropSheet.h"
#include "graphic-modules/ui/GraphModDialogs.h"
#include "graphic-modules/ui/OrbelleUiImages.h"
#include "graphic-modules/ui/OrbelleUiWindows.h"
#include "graphic-modules/ui/PlotAutoscaleDialog.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/SelectGraphmodDialog.h"

#include "PageRendering.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/PictureFolder.h"
#include "platform/testing/TempFolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace {

using facettatest::ControlEnabled;
using facettatest::ControlText;
namespace fs = std::filesystem;

// The x of the leftmost dark pixel of a list box item as drawn, -1 when the row is blank.
int TextIndent(CListBox& list, int item) {
    // The list is drawn into a picture file and read back, because the indent of a tab is visible
    // in the drawn pixels and not in the item's text.
    platform::testing::TempFolder folder("select-indent");
    fs::path const file = folder / "list.png";
    if (!platform::ui::RenderToPng(list, file.wstring().c_str()))
        return -1;
    QImage const image(QString::fromStdWString(file.wstring()));
    CRect row;
    list.GetItemRect(item, &row);
    // Columns are the outer loop, so the first hit has the smallest x whatever its height in the
    // row. The row is clipped to the picture, since an item may reach beyond it, and a grey value
    // below 100 of 255 counts as dark, which passes over a light background and pale edges of the
    // letters.
    for (int x = 0; x < image.width(); ++x)
        for (int y = std::max(0, static_cast<int>(row.top)); y < std::min(image.height(), static_cast<int>(row.bottom));
             ++y)
            if (qGray(image.pixel(x, y)) < 100)
                return x;
    return -1;
}

// A modal dialog holds up the call that opens it, so a test registers a step with WhenShown first
// and then makes that call; the step works the controls and closes the dialog. Message boxes end
// up in boxes, and a local flag such as checked proves that the step ran at all, since its
// expectations would otherwise be skipped without a failure.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        ASSERT_NE(orbelle::GetOrbelleWindows(), nullptr);
        page = std::make_unique<CLayoutViewContainer>();
        // One sea serves as the page's own and as the project's, so the type list written by
        // TypeList and the lines saved by the modules are both found in it.
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
        // The hook stands in for the box, which would otherwise wait for a user. It keeps the
        // text, drops the caption and answers IDOK; a test that needs another answer sets its own
        // hook.
        platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override {
        // The hook captures the fixture, so it is removed before the fixture is destroyed. This
        // also removes a hook that a test has put in its place.
        platform::SetMessageBoxHook({});
        page->PreDestroy();
    }
    // The pictures are for looking at: the test fails when drawing fails, but nothing compares the
    // result.
    void Picture(CWnd& window, char const* name) {
        fs::path const folder = platform::testing::PictureFolder("orbelle");
        fs::create_directories(folder);
        EXPECT_TRUE(platform::ui::RenderToPng(window, (folder / name).wstring().c_str()));
    }
    // Call this before the dialog is opened. The control id tells which dialog is awaited, and the
    // step has to end with a press that closes it, or the opening call does not return.
    static void WhenShown(int controlId, std::function<void(CWnd&)> step) {
        orbelleuitest::WhenShown(controlId, std::move(step));
    }

    // The project's module types: class, display name, bitmap.
    void TypeList() {
        // The order of the lines is the order in the type boxes: index 0 is the frame with bitmap
        // 21, 1 the text box with 33, 2 the line with 44. Display names with a blank are quoted.
        CResourceList list(&sea, L"GraphModList");
        list.AddLineTail()->SetSeaLine(L"CGFrame \"Frame element\" 21");
        list.AddLineTail()->SetSeaLine(L"CGTextBox \"Text box\" 33");
        list.AddLineTail()->SetSeaLine(L"CGLine Line 44");
    }
    // A combo box's choice or typed text as its notification.
    static void Choose(CWnd& dialog, int id, int index) {
        // SetCurSel changes the choice without notifying the dialog, so CBN_SELCHANGE is sent by
        // hand afterwards; without it the fields that depend on the choice would keep their old
        // contents.
        static_cast<CComboBox*>(dialog.GetDlgItem(id))->SetCurSel(index);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
    }
    static void Type(CWnd& dialog, int id, wchar_t const* text) {
        // The text is set before the notification, because the handler reads it from the control.
        dialog.SetDlgItemText(id, text);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_EDITCHANGE), 0);
    }
    static int Count(CWnd& dialog, int id) { return static_cast<CComboBox*>(dialog.GetDlgItem(id))->GetCount(); }

    // A button's click as its notification: a push button is pressed, a check box toggled first.
    static void Press(CWnd& dialog, int id) {
        // The message goes to the dialog and not to the button, so a check box does not toggle by
        // itself. Its state is turned first, as the handler would find it after a real click;
        // pressing the same box twice clears it again. OK, Cancel and the alignment dialog's Apply
        // have no state to turn.
        if (id != IDOK && id != IDCANCEL && id != CAusrichtenDialog::IdApply)
            dialog.CheckDlgButton(id, dialog.IsDlgButtonChecked(id) != 0 ? BST_UNCHECKED : BST_CHECKED);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }

    // Members are destroyed in reverse order, so the page goes before the sea it points to, and
    // that sea before seas.
    seatest::ScopedSeas seas;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    std::vector<CString> boxes;
};

TEST_F(Dialogs, CopyDialogNamesTheCopyAndRefusesAnEmptyName) {
    // The trailing number matters: the proposed name counts it up, Text9 to Text10, instead of
    // appending a digit.
    auto* text = dynamic_cast<CGFrame*>(page->CreateSubModule(L"CGFrame", L"Text9", L"Text9", 12));
    text->SetFrameWidth(0.5F);
    text->Save();
    bool checked = false;
    WhenShown(CCloneGraphmodDialog::IdNewName, [&](CWnd& shown) {
        CWnd* dialog = &shown;
        checked = true;
        EXPECT_EQ(ControlText(*dialog, CCloneGraphmodDialog::IdPrompt), CString(L"Name for copy of 'Text9':"));
        EXPECT_EQ(ControlText(*dialog, CCloneGraphmodDialog::IdNewName), CString(L"Text10"));
        EXPECT_TRUE(ControlEnabled(*dialog, CCloneGraphmodDialog::IdAsSubModule));
        Picture(*dialog, "copy-dialog.png");
        dialog->SetDlgItemText(CCloneGraphmodDialog::IdNewName, L"");
        Press(*dialog, IDOK);
        EXPECT_TRUE(dialog->IsWindow()) << "an empty name keeps the dialog open";
        EXPECT_EQ(boxes.size(), 1U);
        // The blank is replaced on the way to the module's name, which becomes Text_10.
        dialog->SetDlgItemText(CCloneGraphmodDialog::IdNewName, L"Text 10");
        Press(*dialog, IDOK);
    });
    // Runs the dialog and the step above, and returns once the second OK has closed it.
    CGraphMod* copy = text->Klonen(nullptr);
    ASSERT_TRUE(checked);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), CString(L"Text_10"));
    EXPECT_EQ(copy->ContainerModule(), page.get());
    // Still one box: the empty name was reported and the second OK raised nothing further.
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0], CString(L"The module needs a name."));
    page->SaveAll(0);
    // The copy has its own sea line under its new name, with the original's width. The default of
    // 0 would show a missing line.
    EXPECT_EQ(sea.LookupGetFloat(L"Text_10_CGFrame_Frame", 0, 0.0F), 0.5F);

    // Cancel yields no copy, so the page keeps its two modules, the original and the first copy.
    WhenShown(CCloneGraphmodDialog::IdNewName, [](CWnd& dialog) { Press(dialog, IDCANCEL); });
    EXPECT_EQ(text->Klonen(nullptr), nullptr);
    EXPECT_EQ(page->GraphSubModules().size(), 2U);
}

TEST_F(Dialogs, AlignmentDialogAppliesKeepsOpenRefusesAndCancels) {
    auto* element = dynamic_cast<CGRectangle*>(page->CreateSubModule(L"CGRectangle", L"R", L"R", 12));
    bool checked = false;
    WhenShown(CAusrichtenDialog::IdRight, [&](CWnd& shown) {
        CWnd* dialog = &shown;
        checked = true;
        EXPECT_EQ(ControlText(*dialog, CAusrichtenDialog::IdRight).Left(1), CString(L"2"));
        // An edge field can be edited only while its box is checked, so the box is pressed before
        // a value is typed.
        EXPECT_FALSE(ControlEnabled(*dialog, CAusrichtenDialog::IdRight));
        Press(*dialog, CAusrichtenDialog::IdAlignRight);
        EXPECT_TRUE(ControlEnabled(*dialog, CAusrichtenDialog::IdRight));
        EXPECT_FALSE(ControlEnabled(*dialog, CAusrichtenDialog::IdLeft));
        dialog->SetDlgItemText(CAusrichtenDialog::IdRight, L"5");
        Picture(*dialog, "align-dialog.png");
        Press(*dialog, CAusrichtenDialog::IdApply);
        EXPECT_TRUE(dialog->IsWindow());
        // The element is 1.5 wide, so a right edge at 5 puts its left edge at 5 - 1.5 = 3.5.
        EXPECT_FLOAT_EQ(element->XPos(), 3.5F);
        EXPECT_EQ(dialog->IsDlgButtonChecked(CAusrichtenDialog::IdAlignRight), 0U) << "Apply clears the boxes";
        // Apply has cleared the boxes, so these two presses check them. Right edge and horizontal
        // centre both ask for a place along x, which is why OK refuses the pair.
        Press(*dialog, CAusrichtenDialog::IdAlignRight);
        Press(*dialog, CAusrichtenDialog::IdCenterHorizontally);
        Press(*dialog, IDOK);
        EXPECT_TRUE(dialog->IsWindow()) << "contradicting boxes keep the dialog open";
        Press(*dialog, IDCANCEL);
    });
    element->DoAlign();
    ASSERT_TRUE(checked);
    // Cancel does not take back what Apply has done: the element stays at 3.5 and its sea line
    // holds the same value.
    EXPECT_FLOAT_EQ(element->XPos(), 3.5F);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0], CString(L"This operation is not possible."));
    CResourceEntry* entry = sea.FindEntry(L"R_CGRectangle");
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->GetFloat(0), 3.5F);

    WhenShown(CAusrichtenDialog::IdRight, [](CWnd& shown) {
        CWnd* dialog = &shown;
        Press(*dialog, CAusrichtenDialog::IdCenterVertically);
        dialog->SetDlgItemText(CAusrichtenDialog::IdCenterY, L"4");
        Press(*dialog, IDOK);
    });
    element->DoAlign();
    // The centre is put at 4 and the element is 1.5 high, so its position is 4 - 0.75 = 3.25.
    EXPECT_FLOAT_EQ(element->YPos(), 3.25F);
}

TEST_F(Dialogs, TheSelectionListsTheModulesAndBeepsWithoutAChoice) {
    CGraphMod* frame = page->CreateSubModule(L"CGFrame", L"F", L"Frame", 12);
    frame->CreateSubModule(L"CGRectangle", L"R", L"Inner", 12);
    page->CreateSubModule(L"CGRectangle", L"S", L"Second", 12);
    std::vector<UINT> beeps;
    // The hook writes into a local vector, so it is removed again as soon as the dialog has
    // closed.
    platform::ui::SetBeepHook([&beeps](UINT type) { beeps.push_back(type); });
    std::vector<CString> items;
    int indent = -1;
    int tabStop = 0;
    WhenShown(CSelectGraphmodDialog::IdList, [&](CWnd& dialog) {
        auto* list = static_cast<CListBox*>(dialog.GetDlgItem(CSelectGraphmodDialog::IdList));
        for (int i = 0; i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            items.push_back(text);
        }
        // Inner is one level below Second, so the difference of the two indents leaves out the
        // margin that both rows share.
        indent = TextIndent(*list, 3) - TextIndent(*list, 1);
        // Dialog units depend on the dialog's font, so 10 of them are converted to pixels while
        // the dialog exists.
        CRect tenUnits(0, 0, 10, 0);
        ::MapDialogRect(dialog.GetSafeHwnd(), &tenUnits);
        tabStop = tenUnits.Width();
        // Nothing is chosen yet: OK beeps and leaves the dialog open, so the choice below can
        // still be made. Index 2 is then the frame, as the expected list shows.
        Press(dialog, IDOK);
        Picture(dialog, "select-graphmod.png");
        list->SetCurSel(2);
        Press(dialog, IDOK);
    });
    CSelectGraphmodDialog select;
    // The list is filled from root downwards, so root is set before DoModal.
    select.root = page.get();
    EXPECT_EQ(select.DoModal(), IDOK);
    platform::ui::SetBeepHook({});
    ASSERT_EQ(beeps.size(), 1U);
    EXPECT_EQ(beeps[0], static_cast<UINT>(MB_ICONWARNING));
    // Modules of one level come last created first, so Second stands before Frame, and a child
    // follows its parent with a tab in front.
    std::vector<CString> const expected = {page->UserIfName(), L"Second", L"Frame", L"\tInner"};
    EXPECT_EQ(items, expected);
    EXPECT_EQ(select.selected, frame);
    // One level deeper is one tab stop of 10 dialog units further right.
    ASSERT_GT(tabStop, 0);
    EXPECT_GT(indent, tabStop / 2);
    EXPECT_LE(indent, tabStop + tabStop / 2);
}

TEST_F(Dialogs, AModuleComboHoldsTheModulesByNameWithThemAsDataAndPointsAtTheChosenOne) {
    CGraphMod* frame = page->CreateSubModule(L"CGFrame", L"Frame", L"Frame", 12);
    CGraphMod* text = page->CreateSubModule(L"CGTextBox", L"Alpha", L"Alpha", 12);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(text, nullptr);
    CObList modules;
    modules.AddTail(frame);
    modules.AddTail(text);
    // The boxes below are child windows and need a parent window. Neither they nor the host are
    // created visible.
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr));
    // One row gives the box's extra style, the module asked for, the index expected back and the
    // item order.
    struct Case {
        DWORD style;
        CGraphMod* selected;
        int index;
        std::vector<CString> names;
    };
    // A sorted box puts Alpha first, so the frame's item moves behind it; a module that is not in
    // the list, or none, points at the first item.
    Case const cases[] = {{0, frame, 0, {L"Frame", L"Alpha"}},
                          {0, text, 1, {L"Frame", L"Alpha"}},
                          {CBS_SORT, frame, 1, {L"Alpha", L"Frame"}},
                          {CBS_SORT, page.get(), 0, {L"Alpha", L"Frame"}},
                          {0, nullptr, 0, {L"Frame", L"Alpha"}}};
    for (Case const& c : cases) {
        CComboBox combo;
        ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST | c.style, CRect(5, 5, 205, 155), &host, 3101));
        EXPECT_EQ(page->FillCombo(combo, &modules, c.selected), c.index);
        std::vector<CString> names;
        for (int item = 0; item < combo.GetCount(); ++item) {
            CString name;
            combo.GetLBText(item, name);
            names.push_back(name);
            // The data has to follow its item. In a sorted box Frame is added at index 0 and moves
            // to 1 when Alpha arrives, so data set by the order of adding would end up on the
            // wrong name.
            EXPECT_EQ(combo.GetItemDataPtr(item), name == L"Frame" ? frame : text);
        }
        EXPECT_EQ(names, c.names);
        // The window is destroyed before its CComboBox object ends with the round, and before the
        // next round uses the id 3101 again.
        combo.DestroyWindow();
    }
    host.DestroyWindow();
}

TEST_F(Dialogs, CreateDeleteDialogDeletesTheChosenModuleAndCreatesFromTheProjectList) {
    TypeList();
    // Loeschbar(0) bars this frame from deletion, so the dialog offers two of the three modules.
    page->CreateSubModule(L"CGFrame", L"Fixed", L"Fixed frame", 12)->Loeschbar(0);
    page->CreateSubModule(L"CGRectangle", L"First", L"Alpha", 12);
    page->CreateSubModule(L"CGRectangle", L"Second", L"Beta", 12);
    // Deleting asks a question first. The fixture's hook would answer IDOK, which is not a yes, so
    // this one answers IDYES and keeps collecting the texts.
    platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
        boxes.push_back(text);
        return IDYES;
    });
    bool checked = false;
    WhenShown(CNewGraphModDlg::IdMode, [&](CWnd& dialog) {
        checked = true;
        using D = CNewGraphModDlg;
        EXPECT_EQ(facettatest::SelectedComboText(dialog, D::IdMode), CString(L"Delete sub-module"));
        EXPECT_FALSE(ControlEnabled(dialog, D::IdType));
        EXPECT_FALSE(ControlEnabled(dialog, D::IdBitmap));
        EXPECT_EQ(ControlText(dialog, IDOK), CString(L"Delete"));
        EXPECT_EQ(Count(dialog, D::IdTitle), 2) << "the module that may not be deleted is not offered";
        EXPECT_EQ(facettatest::SelectedComboText(dialog, D::IdTitle), CString(L"Alpha"));
        // Typing the beginning of a title selects the module, without regard to case: be finds
        // Beta.
        Type(dialog, D::IdTitle, L"be");
        EXPECT_EQ(facettatest::SelectedComboText(dialog, D::IdTitle), CString(L"Beta"));
        Picture(dialog, "create-delete-dialog.png");
        Press(dialog, IDOK);
    });
    page->NeuesSubmodul();
    ASSERT_TRUE(checked);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_NE(boxes[0].Find(L"'Beta'"), -1);
    ASSERT_EQ(page->GraphSubModules().size(), 2U);
    // GraphSubModules keeps the order of creation: the fixed frame is at 0 and First at 1, Second
    // having been deleted.
    EXPECT_EQ(page->GraphSubModules()[1]->Name(), CString(L"First"));

    // Reset so that the second dialog has to prove by itself that its step ran.
    checked = false;
    WhenShown(CNewGraphModDlg::IdMode, [&](CWnd& dialog) {
        checked = true;
        using D = CNewGraphModDlg;
        // The dialog opens for deleting; index 0 of the mode box switches it to creating, which
        // enables the type box and changes the caption of OK.
        Choose(dialog, D::IdMode, 0);
        EXPECT_TRUE(ControlEnabled(dialog, D::IdType));
        EXPECT_EQ(ControlText(dialog, IDOK), CString(L"Create"));
        EXPECT_EQ(Count(dialog, D::IdType), 3);
        // Title and bitmap are proposed from the type's line in the project list and change with
        // the type, so a title of one's own is typed after the type is chosen.
        EXPECT_EQ(ControlText(dialog, D::IdTitle), CString(L"Frame element"));
        Choose(dialog, D::IdType, 1);
        EXPECT_EQ(ControlText(dialog, D::IdTitle), CString(L"Text box"));
        EXPECT_EQ(ControlText(dialog, D::IdBitmap), CString(L"33"));
        Choose(dialog, D::IdType, 2);
        dialog.SetDlgItemText(D::IdTitle, L"My line");
        dialog.SetDlgItemText(D::IdBitmap, L"129");
        Press(dialog, IDOK);
        EXPECT_TRUE(dialog.IsWindow()) << "a bitmap above 128 is refused";
        // A refused bitmap leaves the dialog open with its other fields, so correcting the number
        // is enough: type and title are not entered again.
        dialog.SetDlgItemText(D::IdBitmap, L"5");
        Picture(dialog, "create-dialog.png");
        Press(dialog, IDOK);
    });
    page->NeuesSubmodul();
    ASSERT_TRUE(checked);
    ASSERT_EQ(page->GraphSubModules().size(), 3U);
    CGraphMod* line = page->GraphSubModules()[2];
    EXPECT_NE(dynamic_cast<CGLine*>(line), nullptr);
    // The name comes from the class, CGLine without its leading C, while the typed title becomes
    // the name shown to the user.
    EXPECT_EQ(line->Name(), CString(L"GLine"));
    EXPECT_EQ(line->UserIfName(), CString(L"My line"));
    // This dialog takes the bitmap from its field, 5, and not the 44 of the project list.
    EXPECT_EQ(line->BitmapId(), 5);

    WhenShown(CNewGraphModDlg::IdMode, [](CWnd& dialog) { Press(dialog, IDCANCEL); });
    page->NeuesSubmodul();
    EXPECT_EQ(page->GraphSubModules().size(), 3U);
}

TEST_F(Dialogs, CreateDialogWithoutAProjectListOnlyReports) {
    // The object has to live until the dialog has closed, because the message is loaded while the
    // dialog runs.
    orbelleuitest::TextLanguage german(true);
    boxes.clear();
    bool checked = false;
    WhenShown(CNewGraphModDlg::IdMode, [&](CWnd& dialog) {
        checked = true;
        using D = CNewGraphModDlg;
        EXPECT_FALSE(ControlEnabled(dialog, D::IdTitle)) << "nothing to delete";
        EXPECT_FALSE(ControlEnabled(dialog, IDOK));
        // TypeList was not called, so creating has no types to offer, and OK stays disabled in
        // both modes; Cancel is the way out.
        Choose(dialog, D::IdMode, 0);
        EXPECT_FALSE(ControlEnabled(dialog, D::IdType));
        EXPECT_FALSE(ControlEnabled(dialog, IDOK));
        Press(dialog, IDCANCEL);
    });
    page->NeuesSubmodul();
    ASSERT_TRUE(checked);
    // One report in total, over opening the dialog, switching the mode and cancelling.
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0], CString(L"KONFIGURATIONSFEHLER\nIm ApplicationSea konnte keine Liste gültiger\n"
                                L"Graphik-Module gefunden werden."));
    EXPECT_TRUE(page->GraphSubModules().empty());
}

TEST_F(Dialogs, NewModuleDialogNamesUniquelyAndRefusesAnEmptyName) {
    TypeList();
    // Both rounds enter the same name, so the second one meets the module made by the first.
    for (int round = 0; round < 2; ++round) {
        // The lambda runs later, inside NeuesSubmodul2, and takes round by value; the rest is
        // captured by reference.
        WhenShown(CNewGraphModDlg2::IdName, [&, round](CWnd& dialog) {
            using D = CNewGraphModDlg2;
            EXPECT_EQ(facettatest::SelectedComboText(dialog, D::IdType), CString(L"Frame element"));
            EXPECT_EQ(ControlText(dialog, D::IdIcon), CString(L"21"));
            Choose(dialog, D::IdType, 1);
            EXPECT_EQ(ControlText(dialog, D::IdIcon), CString(L"33"));
            Press(dialog, IDOK);
            EXPECT_TRUE(dialog.IsWindow()) << "an empty name keeps the dialog open";
            // The blank becomes an underscore and the colon a hyphen, giving Plot_1-A. In the
            // second round that name is taken, and a 2 is appended: Plot_1-A2.
            dialog.SetDlgItemText(D::IdName, L"Plot 1:A");
            dialog.SetDlgItemText(D::IdIcon, L"99");
            if (round == 0)
                Picture(dialog, "new-module-dialog.png");
            Press(dialog, IDOK);
        });
        ASSERT_NE(page->NeuesSubmodul2(), nullptr);
    }
    // One refusal of the empty name in each of the two rounds.
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[0], CString(L"The module needs a name."));
    std::vector<CGraphMod*> const made = page->GraphSubModules();
    ASSERT_EQ(made.size(), 2U);
    EXPECT_EQ(made[0]->Name(), CString(L"Plot_1-A"));
    EXPECT_EQ(made[1]->Name(), CString(L"Plot_1-A2"));
    EXPECT_NE(dynamic_cast<CGTextBox*>(made[1]), nullptr);
    EXPECT_EQ(made[1]->BitmapId(), 33) << "the list's bitmap, not the icon box";
    WhenShown(CNewGraphModDlg2::IdName, [](CWnd& dialog) { Press(dialog, IDCANCEL); });
    EXPECT_EQ(page->NeuesSubmodul2(), nullptr);
}

TEST_F(Dialogs, DuplicateDialogShowsThePagesAsATreeAndBeepsOnAPage) {
    CModule presentation;
    presentation.Create(L"Presentation", nullptr);
    std::vector<std::unique_ptr<CResourceSea>> pageSeas;
    // Makes a page with its own sea below the presentation. pageSeas owns the seas, while the page
    // itself is a bare pointer that the test deletes at its end.
    auto sibling = [&](wchar_t const* name, wchar_t const* layoutName) {
        pageSeas.push_back(std::make_unique<CResourceSea>());
        auto* made = new CLayoutViewContainer;
        made->TheSea(pageSeas.back().get());
        made->TheProjectSea(&sea);
        made->Create(name, &presentation);
        made->SetLayoutName(layoutName);
        presentation.AddModule(made);
        return made;
    };
    CLayoutViewContainer* target = sibling(L"A", L"Page A");
    CLayoutViewContainer* source = sibling(L"B", L"Page B");
    auto* frame = dynamic_cast<CGFrame*>(source->CreateSubModule(L"CGFrame", L"F", L"Frame", 12));
    frame->SetFrameWidth(0.5F);
    frame->Save();
    frame->CreateSubModule(L"CGTextBox", L"T", L"Text", 12);
    std::vector<UINT> beeps;
    platform::ui::SetBeepHook([&beeps](UINT type) { beeps.push_back(type); });
    struct Item {
        CString text;
        int image;
        int selected;
        int depth;
    };
    std::vector<Item> items;
    WhenShown(CGraphmodUebernehmenDialog::IdTree, [&](CWnd& dialog) {
        auto* tree = static_cast<CTreeCtrl*>(dialog.GetDlgItem(CGraphmodUebernehmenDialog::IdTree));
        // Visits an item, then its children, then its next sibling, so items holds the tree from
        // top to bottom with the depth of each item. It is a std::function because the lambda has
        // to call itself by name.
        std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
            for (; item != nullptr; item = tree->GetNextSiblingItem(item)) {
                int image = -1;
                int selected = -1;
                tree->GetItemImage(item, image, selected);
                items.push_back({tree->GetItemText(item), image, selected, depth});
                walk(tree->GetChildItem(item), depth + 1);
            }
        };
        walk(tree->GetRootItem(), 0);
        Press(dialog, IDOK);
        EXPECT_TRUE(dialog.IsWindow()) << "no choice";
        tree->SelectItem(tree->GetRootItem());
        Press(dialog, IDOK);
        EXPECT_TRUE(dialog.IsWindow()) << "a page is no module";
        // The first child of the root is the frame, a module, so this OK is accepted.
        tree->SelectItem(tree->GetChildItem(tree->GetRootItem()));
        Picture(dialog, "duplicate-dialog.png");
        Press(dialog, IDOK);
    });
    CGraphMod* copy = target->GraphmodUebernehmen();
    platform::ui::SetBeepHook({});
    // One beep for the missing choice and one for the page, and none for the accepted frame.
    EXPECT_EQ(beeps, (std::vector<UINT>{MB_ICONERROR, MB_ICONERROR}));
    // Page B with its frame and the frame's text. The target, Page A, is not in the tree.
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0].text, CString(L"Page B"));
    EXPECT_EQ(items[0].image, 1);
    EXPECT_EQ(items[1].text, CString(L"Frame"));
    EXPECT_EQ(items[1].image, 2);
    EXPECT_EQ(items[1].selected, 11);
    EXPECT_EQ(items[2].text, CString(L"Text"));
    EXPECT_EQ(items[2].image, 3);
    EXPECT_EQ(items[2].depth, 2);
    ASSERT_NE(copy, nullptr);
    // The duplicate belongs to the target and brings along the frame's width and its one child.
    EXPECT_EQ(copy->ContainerModule(), target);
    EXPECT_FLOAT_EQ(dynamic_cast<CGFrame*>(copy)->FrameWidth(), 0.5F);
    EXPECT_EQ(copy->GraphSubModules().size(), 1U);

    WhenShown(CGraphmodUebernehmenDialog::IdTree, [](CWnd& dialog) { Press(dialog, IDCANCEL); });
    // Cancel returns null, and the target keeps the one module it took over before.
    EXPECT_EQ(target->GraphmodUebernehmen(), nullptr);
    EXPECT_EQ(target->GraphSubModules().size(), 1U);
    // A page is prepared for its end, taken out of the presentation and then deleted; in another
    // order the presentation would hold a pointer to a deleted page. The fixture's TearDown cares
    // for its own page alone.
    for (CLayoutViewContainer* made : {target, source}) {
        made->PreDestroy();
        presentation.RemoveModule(made);
        delete made;
    }
}

TEST_F(Dialogs, CarbonCopyPageAttachesDetachesAndHidesAtOnce) {
    auto* windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
    ASSERT_NE(windows, nullptr);
    CModule presentation;
    presentation.Create(L"Presentation", nullptr);
    std::vector<std::unique_ptr<CResourceSea>> pageSeas;
    // The pages in the order A, B, C; the indexes into made used below rest on it.
    std::vector<CLayoutViewContainer*> made;
    for (wchar_t const* name : {L"A", L"B", L"C"}) {
        pageSeas.push_back(std::make_unique<CResourceSea>());
        auto* sibling = new CLayoutViewContainer;
        sibling->TheSea(pageSeas.back().get());
        sibling->TheProjectSea(&sea);
        sibling->Create(name, &presentation);
        sibling->SetLayoutName((CString(L"Layout ") + name).GetString());
        presentation.AddModule(sibling);
        made.push_back(sibling);
    }
    CLayoutViewContainer* a = made[0];
    // The page's sheet as its "Settings..." opens it (a closed page opens its window instead).
    windows->ShowPropertySheet(*a);
    CGModPropSheet* sheet = windows->SheetOf(*a);
    ASSERT_NE(sheet, nullptr);
    CCarbonCopyPP* carbon = orbelleuitest::PageOf<CCarbonCopyPP>(*sheet);
    ASSERT_NE(carbon, nullptr);
    // The page has to be active before its controls are asked for, since the window of a property
    // page is created when it is first shown.
    sheet->SetActivePage(carbon);
    // "<<" and ">>" show their double arrows.
    for (auto [id, icon] : {std::pair{CCarbonCopyPP::IdAttach, orbelle_images::AttachCopyIcon},
                            std::pair{CCarbonCopyPP::IdDetach, orbelle_images::DetachCopyIcon}}) {
        auto* button = static_cast<CButton*>(carbon->GetDlgItem(id));
        ASSERT_NE(button, nullptr);
        // Checked first, because two null icons would compare as equal in the next expectation.
        ASSERT_NE(orbelle_images::Icon(icon), nullptr) << icon;
        EXPECT_EQ(button->GetIcon(), orbelle_images::Icon(icon)) << icon;
    }
    EXPECT_NE(orbelle_images::Icon(orbelle_images::AttachCopyIcon),
              orbelle_images::Icon(orbelle_images::DetachCopyIcon));
    // Reads the list box anew at each call, so it shows the lists as the last press left them.
    auto texts = [&](int id) {
        std::vector<CString> result;
        auto* list = static_cast<CListBox*>(carbon->GetDlgItem(id));
        for (int i = 0; i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            result.push_back(text);
        }
        return result;
    };
    auto select = [&](int id, int index) { static_cast<CListBox*>(carbon->GetDlgItem(id))->SetCurSel(index); };
    EXPECT_TRUE(texts(CCarbonCopyPP::IdShown).empty());
    EXPECT_EQ(texts(CCarbonCopyPP::IdAvailable), (std::vector<CString>{L"Layout B", L"Layout C"}));
    Press(*carbon, CCarbonCopyPP::IdAttach);
    EXPECT_TRUE(a->CarbonCopies().empty()) << "nothing chosen";
    // Index 1 of the available pages is Layout C, which is made[2].
    select(CCarbonCopyPP::IdAvailable, 1);
    Press(*carbon, CCarbonCopyPP::IdAttach);
    EXPECT_EQ(a->CarbonCopies(), std::vector<CGOutputWndContainer*>{made[2]});
    // Attaching is recorded on both sides: a lists the copy, and the copied page lists a as its
    // user. Detaching below has to clear both.
    EXPECT_EQ(made[2]->Users(), std::vector<CGraphModUser*>{a});
    EXPECT_EQ(texts(CCarbonCopyPP::IdShown), std::vector<CString>{L"Layout C"});
    EXPECT_EQ(texts(CCarbonCopyPP::IdAvailable), std::vector<CString>{L"Layout B"});
    // Layout C has left this list, so index 0 is Layout B. A double click on it attaches it just
    // as the button does.
    select(CCarbonCopyPP::IdAvailable, 0);
    carbon->SendMessage(WM_COMMAND, MAKEWPARAM(CCarbonCopyPP::IdAvailable, LBN_DBLCLK), 0);
    // A new copy is added at the end, so C stays before B, and index 0 of the shown list is C when
    // it is detached.
    EXPECT_EQ(a->CarbonCopies(), (std::vector<CGOutputWndContainer*>{made[2], made[1]}));
    Picture(*sheet, "carbon-copy-page.png");
    select(CCarbonCopyPP::IdShown, 0);
    Press(*carbon, CCarbonCopyPP::IdDetach);
    EXPECT_EQ(a->CarbonCopies(), std::vector<CGOutputWndContainer*>{made[1]});
    EXPECT_TRUE(made[2]->Users().empty());

    // The press checks the box and notifies the page, which writes to the container without
    // waiting for Apply.
    Press(*carbon, CCarbonCopyPP::IdHide);
    EXPECT_EQ(a->HideCarbonCopies(), 1) << "taken at once";
    Press(*sheet, IDCANCEL);
    EXPECT_EQ(a->HideCarbonCopies(), 1) << "Cancel takes the container's value into the page";
    // The other direction: the container is changed directly, and SetDialogData brings the value
    // into the open page.
    a->SetHideCarbonCopies(0);
    a->SetDialogData();
    EXPECT_EQ(carbon->IsDlgButtonChecked(CCarbonCopyPP::IdHide), 0U);
    // What the closed sheet has left in the message queue is handled while the containers still
    // exist.
    platform::ui::PumpPending();
    for (CLayoutViewContainer* sibling : made) {
        sibling->PreDestroy();
        presentation.RemoveModule(sibling);
        delete sibling;
    }
}

// The sheet keeps its place under its caption: closed by Cancel where it was moved to, the
// module's sheet opens there again.
TEST_F(Dialogs, TheSheetOpensWhereItWasClosed) {
    auto* windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
    ASSERT_NE(windows, nullptr);
    // The name serves as the sheet's caption and as the key of its stored place, where the blank
    // becomes an underscore: Sheet_L1-Fensterpos.
    page->SetUserIfName(L"Sheet L1");
    windows->ShowPropertySheet(*page);
    CGModPropSheet* sheet = windows->SheetOf(*page);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->WindowName(), CString(L"Sheet L1"));
    CRect placed;
    sheet->GetWindowRect(&placed);
    // The two offsets differ and are not zero, so a sheet that opened at its first place again, or
    // with its coordinates exchanged, would be noticed.
    placed.OffsetRect(37, 21);
    sheet->MoveWindow(placed);
    platform::ui::PumpPending();
    Press(*sheet, IDCANCEL);
    EXPECT_FALSE(sheet->IsOpen());
    CResourceEntry* position = CSeaBase::PreferenceSea()->FindEntry(L"Sheet_L1-Fensterpos");
    ASSERT_NE(position, nullptr);
    // The stored order is top, then left, the reverse of the usual x and y.
    EXPECT_EQ(position->GetInt(0), placed.top);
    EXPECT_EQ(position->GetInt(1), placed.left);

    windows->ShowPropertySheet(*page);
    // The sheet is asked for again instead of relying on the pointer from before it was closed.
    sheet = windows->SheetOf(*page);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsOpen());
    CRect again;
    sheet->GetWindowRect(&again);
    EXPECT_EQ(again.TopLeft(), placed.TopLeft());
    Press(*sheet, IDCANCEL);
}

TEST_F(Dialogs, PlotScaleDialogRefusesAnEmptyRangeAndRecomputesOnlyAnEditedAxis) {
    orbelle::PlotScaleValues values;
    // In order: whether the axis follows another grid, from, to and step of the scale, and the
    // range of the data. Y has the flag set, which locks its fields.
    values.x = {false, 0.0F, 100.0F, 10.0F, 3.0F, 43.0F};
    values.y = {true, -10.0F, 10.0F, 7.0F, 0.0F, 9.0F};
    bool checked = false;
    WhenShown(CPlotAutoscaleDialog::IdXFrom, [&](CWnd& dialog) {
        using D = CPlotAutoscaleDialog;
        checked = true;
        EXPECT_EQ(ControlText(dialog, D::IdXTo), CString(L"100"));
        EXPECT_EQ(ControlText(dialog, D::IdXDataFrom), CString(L"3"));
        EXPECT_FALSE(ControlEnabled(dialog, D::IdYFrom)) << "Y follows another grid";
        EXPECT_FALSE(ControlEnabled(dialog, D::IdYArrow));
        EXPECT_TRUE(ControlEnabled(dialog, D::IdXFrom));
        // From and to are both 100 now, an empty range, so OK reports it and stays open.
        dialog.SetDlgItemText(D::IdXFrom, L"100");
        Press(dialog, IDOK);
        EXPECT_TRUE(dialog.IsWindow()) << "X from = X to";
        // 12,5 is a valid number with its decimal comma, so the refusal that follows is due to abc
        // alone.
        dialog.SetDlgItemText(D::IdXFrom, L"12,5");
        dialog.SetDlgItemText(D::IdXTo, L"abc");
        Press(dialog, IDOK);
        EXPECT_TRUE(dialog.IsWindow()) << "not a number";
        // The arrow button sets the scale from the data: 3 to 43 is widened to 0 to 45. It writes
        // both fields and so replaces the unreadable text as well.
        Press(dialog, D::IdXArrow);
        EXPECT_EQ(ControlText(dialog, D::IdXFrom), CString(L"0"));
        EXPECT_EQ(ControlText(dialog, D::IdXTo), CString(L"45"));
        // From stays 0 as the arrow left it, so OK takes the range 0 to 80.
        dialog.SetDlgItemText(D::IdXTo, L"80");
        Picture(dialog, "plot-scale-dialog.png");
        Press(dialog, IDOK);
    });
    // The dialog works on the caller's values: they hold the new range after OK.
    CPlotAutoscaleDialog dialog(values);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(checked);
    // One report for the empty range and one for the text that is no number; the last OK adds
    // none.
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[0], CString(L"Some scaling values are invalid.\nPlease check the values."));
    EXPECT_EQ(values.x.from, 0.0F);
    EXPECT_EQ(values.x.to, 80.0F);
    EXPECT_EQ(values.x.step, 10.0F) << "the edited X axis gets a new step";
    EXPECT_EQ(values.y.step, 7.0F) << "Y was not edited";

    // A value unlike the 80 taken over before, so the expectation at the end shows that Cancel
    // leaves the values as they are.
    values.x.to = 50.0F;
    WhenShown(CPlotAutoscaleDialog::IdXFrom, [](CWnd& shown) { Press(shown, IDCANCEL); });
    CPlotAutoscaleDialog cancelled(values);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(values.x.to, 50.0F);
}

// The file dialogs' filters in either language: the png and metafile ones read in English in both.
TEST(FileDialogFilters, ReadInTheLanguage) {
    // A filter is a list of pairs, description and pattern, parted by bars and ended by two. The
    // texts are compared exactly, down to the capital in the metafile filter's All Files.
    struct Case {
        unsigned int id;
        bool german;
        wchar_t const* filter;
    } const cases[] = {
        {orbelle_text::PngFilter, true, L"Png picture (*.png)|*.png|All files (*.*)|*.*||"},
        {orbelle_text::PngFilter, false, L"Png picture (*.png)|*.png|All files (*.*)|*.*||"},
        {orbelle_text::SvgFilter, true, L"SVG-Bild (*.svg)|*.svg|Alle Dateien (*.*)|*.*||"},
        {orbelle_text::SvgFilter, false, L"SVG picture (*.svg)|*.svg|All files (*.*)|*.*||"},
        {orbelle_text::MetafileFilter, true, L"Windows Metafiles (*.wmf)|*.wmf|All Files (*.*)|*.*||"},
        {orbelle_text::MetafileFilter, false, L"Windows Metafiles (*.wmf)|*.wmf|All Files (*.*)|*.*||"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.filter);
        // Named so that it lives to the end of the round; a temporary would be gone before the
        // text is loaded.
        orbelleuitest::TextLanguage const language(c.german);
        EXPECT_EQ(OrbelleLoadString(c.id), CString(c.filter));
    }
}

}  // namespace
