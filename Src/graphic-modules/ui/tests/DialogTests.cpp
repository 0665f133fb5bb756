// The dialogs that exist so far, offscreen: the copy dialog and the alignment dialog through
// OK, Apply and Cancel into the elements and their sea lines; the module selection; each
// pictured.

#include "graphic-modules/GFrame.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/AusrichtenDialog.h"
#include "graphic-modules/ui/CloneGraphmodDialog.h"
#include "graphic-modules/ui/OrbelleUiDll.h"
#include "graphic-modules/ui/SelectGraphmodDialog.h"

#include "PageRendering.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Beep.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

using facettatest::ControlEnabled;
using facettatest::ControlText;
namespace fs = std::filesystem;

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        ASSERT_NE(orbelle::GetOrbelleWindows(), nullptr);
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
        platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHook({});
        page->PreDestroy();
    }
    void Picture(CWnd& window, char const* name) {
        fs::path const folder = ORBELLE_PICTURES;
        fs::create_directories(folder);
        EXPECT_TRUE(platform::ui::RenderToPng(window, (folder / name).wstring().c_str()));
    }
    static void WhenShown(int controlId, std::function<void(CWnd&)> step) {
        orbelleuitest::WhenShown(controlId, std::move(step));
    }

    // A button's click as its notification: a push button is pressed, a check box toggled first.
    static void Press(CWnd& dialog, int id) {
        if (id != IDOK && id != IDCANCEL && id != CAusrichtenDialog::IdApply)
            dialog.CheckDlgButton(id, dialog.IsDlgButtonChecked(id) != 0 ? BST_UNCHECKED : BST_CHECKED);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }

    seatest::ScopedSeas seas;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    std::vector<CString> boxes;
};

TEST_F(Dialogs, CopyDialogNamesTheCopyAndRefusesAnEmptyName) {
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
        dialog->SetDlgItemText(CCloneGraphmodDialog::IdNewName, L"Text 10");
        Press(*dialog, IDOK);
    });
    CGraphMod* copy = text->Klonen(nullptr);
    ASSERT_TRUE(checked);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), CString(L"Text_10"));
    EXPECT_EQ(copy->ContainerModule(), page.get());
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0], CString(L"The module needs a name."));
    page->SaveAll(0);
    EXPECT_EQ(sea.LookupGetFloat(L"Text_10_CGFrame_Frame", 0, 0.0F), 0.5F);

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
        EXPECT_FALSE(ControlEnabled(*dialog, CAusrichtenDialog::IdRight));
        Press(*dialog, CAusrichtenDialog::IdAlignRight);
        EXPECT_TRUE(ControlEnabled(*dialog, CAusrichtenDialog::IdRight));
        EXPECT_FALSE(ControlEnabled(*dialog, CAusrichtenDialog::IdLeft));
        dialog->SetDlgItemText(CAusrichtenDialog::IdRight, L"5");
        Picture(*dialog, "align-dialog.png");
        Press(*dialog, CAusrichtenDialog::IdApply);
        EXPECT_TRUE(dialog->IsWindow());
        EXPECT_FLOAT_EQ(element->XPos(), 3.5F);
        EXPECT_EQ(dialog->IsDlgButtonChecked(CAusrichtenDialog::IdAlignRight), 0U) << "Apply clears the boxes";
        Press(*dialog, CAusrichtenDialog::IdAlignRight);
        Press(*dialog, CAusrichtenDialog::IdCenterHorizontally);
        Press(*dialog, IDOK);
        EXPECT_TRUE(dialog->IsWindow()) << "contradicting boxes keep the dialog open";
        Press(*dialog, IDCANCEL);
    });
    element->DoAlign();
    ASSERT_TRUE(checked);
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
    EXPECT_FLOAT_EQ(element->YPos(), 3.25F);
}

TEST_F(Dialogs, TheSelectionListsTheModulesAndBeepsWithoutAChoice) {
    CGraphMod* frame = page->CreateSubModule(L"CGFrame", L"F", L"Frame", 12);
    frame->CreateSubModule(L"CGRectangle", L"R", L"Inner", 12);
    page->CreateSubModule(L"CGRectangle", L"S", L"Second", 12);
    std::vector<UINT> beeps;
    platform::ui::SetBeepHook([&beeps](UINT type) { beeps.push_back(type); });
    std::vector<CString> items;
    WhenShown(CSelectGraphmodDialog::IdList, [&](CWnd& dialog) {
        auto* list = static_cast<CListBox*>(dialog.GetDlgItem(CSelectGraphmodDialog::IdList));
        for (int i = 0; i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            items.push_back(text);
        }
        Press(dialog, IDOK);
        Picture(dialog, "select-graphmod.png");
        list->SetCurSel(2);
        Press(dialog, IDOK);
    });
    CSelectGraphmodDialog select;
    select.root = page.get();
    EXPECT_EQ(select.DoModal(), IDOK);
    platform::ui::SetBeepHook({});
    ASSERT_EQ(beeps.size(), 1U);
    EXPECT_EQ(beeps[0], static_cast<UINT>(MB_ICONWARNING));
    std::vector<CString> const expected = {page->UserIfName(), L"Second", L"Frame", L"\tInner"};
    EXPECT_EQ(items, expected);
    EXPECT_EQ(select.selected, frame);
}

}  // namespace
