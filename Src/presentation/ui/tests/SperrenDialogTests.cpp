// The write-protection dialog offscreen in its three states (free, borrowed project, global
// write protection), what OK hands back, and command 3012 through the frame.
#include "presentation/ui/MainFrm.h"
#include "presentation/ui/SperrenDialog.h"
#include "presentation/ui/Symbole.h"

#include "presentation/engine/RevoraraduzoCommands.h"
#include "presentation/engine/RevoraraduzoStrings.h"

#include "FrameTestSupport.h"

#include "platform/testing/PictureFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTesting.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using namespace revoraraduzotest;
using Engine = CRevoraraduzoEngine;
namespace text = revoraraduzo_text;

// The order matters: the tests pair entry i with element i of the checked and enabled arrays,
// which list layouts, rapports, window positions and assistants in the same sequence.
int const kButtons[] = {CSperrenDialog::kLayouts, CSperrenDialog::kRapports, CSperrenDialog::kFensterpositionen,
                        CSperrenDialog::kAssistenten};

// Expected values are read from the view given to the dialog, so a new state needs just another
// entry in the cases.
TEST(SperrenDialog, ThreeStatesShownAndOkHandsBackTheButtons) {
    Engine::SperrenAnsicht frei;
    // One lock is set and three are open, so a dialog that ignored the view or mixed up its
    // buttons would show a wrong pattern.
    frei.sperren = {false, true, false, false};
    frei.hinweis = text::HinweisSperren;
    Engine::SperrenAnsicht geliehen = frei;
    // The other two buttons keep the values copied from the free view. The copied rapports lock
    // stays set, so this state also covers a button that is pressed and disabled at once.
    geliehen.layoutsAenderbar = geliehen.rapportsAenderbar = false;
    geliehen.hinweis = text::HinweisLeihprojekt;
    Engine::SperrenAnsicht global;
    global.sperren = {true, true, true, true};
    global.layoutsAenderbar = global.rapportsAenderbar = global.fensterpositionenAenderbar =
        global.assistentenAenderbar = false;
    global.hinweis = text::HinweisGlobal;
    struct Case {
        char const* picture;
        Engine::SperrenAnsicht view;
    } const cases[] = {{"locks-free.png", frei}, {"locks-borrowed.png", geliehen}, {"locks-global.png", global}};
    for (Case const& c : cases) {
        CSperrenDialog dialog(c.view);
        ASSERT_TRUE(dialog.Create(CSperrenDialog::kTemplateId, nullptr));
        // With the free view, index 1 is kRapports and has to be the one pressed button.
        bool const checked[] = {c.view.sperren.layouts, c.view.sperren.rapports, c.view.sperren.fensterpositionen,
                                c.view.sperren.assistenten};
        bool const enabled[] = {c.view.layoutsAenderbar, c.view.rapportsAenderbar, c.view.fensterpositionenAenderbar,
                                c.view.assistentenAenderbar};
        for (int i = 0; i < 4; ++i) {
            auto* button = static_cast<CButton*>(dialog.GetDlgItem(kButtons[i]));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->GetCheck() == BST_CHECKED, checked[i]) << c.picture << " " << i;
            // IsWindowEnabled returns a BOOL, where any nonzero value means true, so it is turned
            // into a bool before the comparison.
            EXPECT_EQ(button->IsWindowEnabled() != FALSE, enabled[i]) << c.picture << " " << i;
        }
        // Every button shows the open lock, and the closed one while pressed.
        for (int id : kButtons) {
            auto* button = dynamic_cast<CMFCButton*>(dialog.GetDlgItem(id));
            ASSERT_NE(button, nullptr) << id;
            // Pixels are compared instead of handles, so the check holds even if each call yields
            // a handle of its own.
            EXPECT_EQ(IconPixels(button->GetImageIcon()),
                      IconPixels(revoraraduzo::Symbol(CSperrenDialog::kSymbolFrei)));
            EXPECT_EQ(IconPixels(button->GetCheckedImageIcon()),
                      IconPixels(revoraraduzo::Symbol(CSperrenDialog::kSymbolGesperrt)));
        }
        CString hint;
        dialog.GetDlgItemText(CSperrenDialog::kHinweis, hint);
        EXPECT_EQ(hint, RevoraraduzoString(c.view.hinweis)) << c.picture;
        dialog.ShowWindow(SW_SHOW);
        // Showing the window leaves messages waiting; they are handled before the picture is
        // taken.
        platform::ui::PumpPending();
        std::filesystem::path const picture = platform::testing::PictureFolder("revoraraduzo") / c.picture;
        EXPECT_TRUE(platform::ui::RenderToPng(dialog, CString(picture.c_str())));
        dialog.DestroyWindow();
    }
    // The closed lock is red, the open one green.
    std::vector<COLORREF> const zu = IconPixels(revoraraduzo::Symbol(CSperrenDialog::kSymbolGesperrt));
    std::vector<COLORREF> const offen = IconPixels(revoraraduzo::Symbol(CSperrenDialog::kSymbolFrei));
    // Each icon is tested for its own colour and for the absence of the other one, so swapped
    // icons fail. The count takes exact colour values, so a changed shade in the drawing has to be
    // changed here too.
    EXPECT_NE(std::count(zu.begin(), zu.end(), RGB(0xB0, 0x30, 0x30)), 0);
    EXPECT_EQ(std::count(zu.begin(), zu.end(), RGB(0x30, 0x80, 0x30)), 0);
    EXPECT_NE(std::count(offen.begin(), offen.end(), RGB(0x30, 0x80, 0x30)), 0);
    EXPECT_EQ(std::count(offen.begin(), offen.end(), RGB(0xB0, 0x30, 0x30)), 0);
    // A click presses a free button.
    {
        CSperrenDialog dialog(frei);
        ASSERT_TRUE(dialog.Create(CSperrenDialog::kTemplateId, nullptr));
        dialog.ShowWindow(SW_SHOW);
        platform::ui::PumpPending();
        CWnd* button = dialog.GetDlgItem(CSperrenDialog::kLayouts);
        CRect rect;
        button->GetClientRect(&rect);
        // The rectangle is in the button's client coordinates, which start at 0, 0, and the click
        // goes to the button's own handle.
        platform::ui::SendClick(button->m_hWnd, rect.CenterPoint().x, rect.CenterPoint().y);
        platform::ui::PumpPending();
        EXPECT_EQ(static_cast<CButton*>(button)->GetCheck(), BST_CHECKED);
        dialog.DestroyWindow();
    }
    // OK takes the buttons as the user left them.
    CSperrenDialog dialog(frei);
    ASSERT_TRUE(dialog.Create(CSperrenDialog::kTemplateId, nullptr));
    // Both buttons are turned against the view they started from, {false, true, false, false}. The
    // expected {true, false, false, false} therefore differs from the input in two places, and
    // handing back the unchanged view would fail.
    static_cast<CButton*>(dialog.GetDlgItem(CSperrenDialog::kLayouts))->SetCheck(BST_CHECKED);
    static_cast<CButton*>(dialog.GetDlgItem(CSperrenDialog::kRapports))->SetCheck(BST_UNCHECKED);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
    EXPECT_EQ(dialog.Sperren(), (Engine::Sperren{true, false, false, false}));
    // OK may already have ended the window, so it is destroyed here just when it still exists.
    if (::IsWindow(dialog.m_hWnd))
        dialog.DestroyWindow();
}

using SperrenFrameTest = FrameEngineTest;

// A handler stands in for the dialog, so this covers the way from the command through the frame to
// the engine. The third case answers OK under global write protection and still expects every lock
// open.
TEST_F(SperrenFrameTest, CommandShowsTheEnginesViewAndTakesOk) {
    struct Case {
        bool writeProtected;
        bool ok;
        Engine::Sperren expected;
    } const cases[] = {
        {false, true, {true, false, true, false}},
        {false, false, {false, false, false, false}},
        {true, true, {false, false, false, false}},
    };
    int n = 0;
    for (Case const& c : cases) {
        // Each case gets its own project, p1 to p3, so locks taken in the first case cannot show
        // up in the second.
        CString const base = Project("p" + std::to_string(++n));
        std::vector<CString> arguments{base};
        if (c.writeProtected)
            arguments.insert(arguments.begin(), L"-writeProtected");
        Machen(arguments);
        unsigned hint = 0;
        // The handler fills in the locks even when it returns false, so the cancelled case proves
        // that the engine does not take them. It captures locals by reference, which works because
        // SendMessage returns after the handler has run.
        m_frame->SetSperrenZeigen([&](Engine::SperrenAnsicht const& view, Engine::Sperren& locks) {
            hint = view.hinweis;
            locks = {true, false, true, false};
            return c.ok;
        });
        m_frame->SendMessage(WM_COMMAND, revoraraduzo::kSchreibschutz);
        EXPECT_EQ(hint, c.writeProtected ? text::HinweisGlobal : text::HinweisSperren) << n;
        EXPECT_EQ(m_engine->SperrenLesen(), c.expected) << n;
        Schliessen();
    }
}

}  // namespace
