// The windows of the centre's plug-ins on Qt's offscreen platform, opened as their modules open
// them, driven by clicks and pictured to PNGs.

#include "DecoderRig.h"

#include "command-centre/ui/ManualErrorCode.h"

#include "FacettaTestSupport.h"

#include "module-framework/CommandNames.h"
#include "module-framework/DialogModule.h"
#include "module-framework/ModuleMaker.h"

#include <gtest/gtest.h>

namespace {

CModuleRegister g_manualErrorCodeForTests(RUNTIME_CLASS(CManualErrorCode), L"CManualErrorCode");

class PluginWindows : public ::testing::Test {
protected:
    void SetUp() override { facettatest::StartWindowsAndSeas(); }
};

struct PluginWindowTree {
    PluginWindowTree() {
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
    }
    CCommandDispatcher dispatcher;
    CModule root;
};

TEST_F(PluginWindows, ManualErrorCodeSendsTheFieldAsItStands) {
    PluginWindowTree tree;
    pluvettest::StubCentre centre;
    tree.dispatcher.AddClient(mcAblaufsteuerKommando, &centre, AsCommandHandler(&pluvettest::StubCentre::OnCommand),
                              L"centre", nullptr);
    auto* module = pluvettest::AddModule<CDialogModule>(tree.root, L"CManualErrorCode=Manual", L"Manual error code");
    auto* dialog = dynamic_cast<CManualErrorCode*>(module->Dialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(module->MinUserLevel(), 0);

    EXPECT_EQ(tree.dispatcher.ProcessCommand(L"DefectReportManualInput", 0, nullptr, nullptr), 0);
    ASSERT_TRUE(dialog->IsOpen());
    CString title;
    dialog->GetWindowText(title);
    EXPECT_EQ(std::wstring(title.GetString()), L"Manual error code");
    EXPECT_EQ(std::wstring(facettatest::ControlText(*dialog, 2).GetString()), L"Close");

    // Several codes go as one text, an empty field as an empty text; the window stays open.
    dialog->SetDlgItemText(CManualErrorCode::IdCode, L"12,17");
    ASSERT_TRUE(facettatest::ClickControl(*dialog, CManualErrorCode::IdSend));
    dialog->SetDlgItemText(CManualErrorCode::IdCode, L"");
    ASSERT_TRUE(facettatest::ClickControl(*dialog, CManualErrorCode::IdSend));
    ASSERT_EQ(centre.calls.size(), 2u);
    EXPECT_EQ(centre.calls[0].code, 25u);
    EXPECT_EQ(centre.calls[0].text, L"12,17");
    EXPECT_EQ(centre.calls[1].text, L"");
    EXPECT_TRUE(dialog->IsOpen());
    dialog->SetDlgItemText(CManualErrorCode::IdCode, L"4711");
    EXPECT_GT(facettatest::RenderPicture(*dialog, "manual-error-code.png"), 1000u);

    // A modal request over the open window opens no second one.
    EXPECT_EQ(tree.dispatcher.ProcessCommand(L"DefectReportManualInput", 1, nullptr, nullptr), 0);
    EXPECT_FALSE(dialog->IsModal());
    EXPECT_TRUE(dialog->IsOpen());

    // Closed, the field keeps its text for the next opening.
    ASSERT_TRUE(facettatest::ClickControl(*dialog, IDCANCEL));
    EXPECT_FALSE(dialog->IsOpen());
    tree.dispatcher.ProcessCommand(L"DefectReportManualInput", 0, nullptr, nullptr);
    ASSERT_TRUE(dialog->IsOpen());
    EXPECT_EQ(std::wstring(facettatest::ControlText(*dialog, CManualErrorCode::IdCode).GetString()), L"4711");
    dialog->CloseWindow();
}

}  // namespace
