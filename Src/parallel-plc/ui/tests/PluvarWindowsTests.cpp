// The windows on Qt's offscreen platform: the rows the objects write into the process image's
// window (input 3 bit 2 at 3.2, output 3 bit 2 at -3.2) and the detail dialog that a picked row
// opens, with Apply, OK and Cancel.

#include "PluvarRig.h"

#include "parallel-plc/ui/ParIoDlgWnd.h"

#include "plc-port/ui/BufferManagerWnd.h"

#include "FacettaTestSupport.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

using pluvartest::List;
using pluvartest::Rig;
using pluvartest::With;

using facettatest::ListRowTexts;

class PluvarWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::ui::StartForTests(); }
};

TEST_F(PluvarWindows, TheLibraryFillsTheHook) {
    pluvartest::LoadPlugin();
    EXPECT_NE(pluvar::GetPluvarWindows(), nullptr);
}

TEST_F(PluvarWindows, ImageRowsAndTheDetailDialogOfAPickedRow) {
    Rig rig({"CCmdModule Cmd Cmd 0", "CDataSigned Speed Speed 0"},
            With(List("Cmd_Commands", {"Go In_3#2 1 1 GoAck Out_3#2 1"}), {"Speed_Params: In_5"}), 8, 4);
    rig.In(3, 4);
    rig.In(5, 42);
    rig.image->OnPopupDialog();
    CBufferManagerWnd* window = BufferManagerWindow(*rig.image->Dialog());
    ASSERT_NE(window, nullptr);
    // The rows show what the cycle before its work found: the response follows one cycle later.
    rig.Cycle();
    rig.Cycle();
    window->Sync();
    using B = CBufferManagerWnd;
    EXPECT_EQ(ListRowTexts(*window, B::IdInFunctions, 0), (std::vector<std::wstring>{L"3.2", L"Go", L"1"}));
    EXPECT_EQ(ListRowTexts(*window, B::IdInFunctions, 1), (std::vector<std::wstring>{L"5.0", L"Speed", L"42"}));
    EXPECT_EQ(ListRowTexts(*window, B::IdOutFunctions, 0), (std::vector<std::wstring>{L"3.2", L"GoAck", L"1"}));
    EXPECT_GT(facettatest::RenderPicture(*window, "pluvar-image-rows.png"), 2000u);

    ASSERT_TRUE(facettatest::ClickListRow(*window, B::IdInFunctions, 1));
    rig.Cycle();
    CParIoDlg* dialog = rig.Object(L"Speed")->DetailDialog();
    CParIoDlgWnd* detail = ParIoDlgWindow(*dialog);
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(detail->IsWindow());
    CString caption;
    detail->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Speed"));
    EXPECT_EQ(facettatest::ControlText(*detail, CParIoDlg::kInfoId), CString(L"(5.1 / 0)"));
    EXPECT_EQ(facettatest::ControlText(*detail, CParIoDlg::kValueId), CString(L"42"));
    EXPECT_GT(facettatest::RenderPicture(*detail, "pluvar-detail.png"), 1000u);

    detail->SetDlgItemText(CParIoDlg::kValueId, L"-7");
    ASSERT_TRUE(facettatest::ClickControl(*detail, CParIoDlg::kApplyId));
    EXPECT_EQ(rig.Byte(5), 0xF9) << "Apply sets the value";
    EXPECT_TRUE(detail->IsWindow()) << "and leaves the dialog open";
    detail->SetDlgItemText(CParIoDlg::kValueId, L"9");
    ASSERT_TRUE(facettatest::ClickControl(*detail, IDOK));
    EXPECT_EQ(rig.Byte(5), 9);
    EXPECT_FALSE(detail->IsWindow());
    EXPECT_FALSE(dialog->Created());
    rig.Object(L"Speed")->ShowDetailDialog(5, 1, 0, L"9");
    EXPECT_TRUE(detail->IsWindow()) << "the next show makes the window again";
    ASSERT_TRUE(facettatest::ClickControl(*detail, IDCANCEL));
    EXPECT_FALSE(detail->IsWindow());
    EXPECT_EQ(rig.Byte(5), 9);
}

// The detail dialog's buttons in the user-interface language, German or English.
TEST_F(PluvarWindows, DetailDialogButtonsSpeakTheUserInterfaceLanguage) {
    struct Case {
        LANGID language;
        wchar_t const* ok;
        wchar_t const* apply;
        wchar_t const* cancel;
    };
    Case const cases[] = {{MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"OK", L"Anwenden", L"Abbrechen"},
                          {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"OK", L"Apply", L"Cancel"}};
    struct LanguageReset {
        ~LanguageReset() { platform::SetResourceLanguage(0); }
    } const reset;
    Rig rig({"CDataSigned Speed Speed 0"}, With({}, {"Speed_Params: In_5"}), 8, 4);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.apply);
        platform::SetResourceLanguage(c.language);
        rig.Object(L"Speed")->ShowDetailDialog(5, 0, 0, L"1");
        CParIoDlgWnd* detail = ParIoDlgWindow(*rig.Object(L"Speed")->DetailDialog());
        ASSERT_NE(detail, nullptr);
        ASSERT_TRUE(detail->IsWindow());
        EXPECT_EQ(facettatest::ControlText(*detail, IDOK), CString(c.ok));
        EXPECT_EQ(facettatest::ControlText(*detail, CParIoDlg::kApplyId), CString(c.apply));
        EXPECT_EQ(facettatest::ControlText(*detail, IDCANCEL), CString(c.cancel));
        ASSERT_TRUE(facettatest::ClickControl(*detail, IDCANCEL));
    }
}

}  // namespace
