// The windows of the audio modules on Qt's offscreen platform, each opened on its module in a
// module tree: the sound-card input's window with its lists, the changes of its controls reaching
// the module and its settings lines, recording started and stopped from the record button, and a
// picture of the window.

#include "SondrelTestSupport.h"
#include "TessilTestSupport.h"

#include "audio/SoundCardInput.h"
#include "audio/ui/SondrelUi.h"
#include "audio/ui/SoundCardInputWindow.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"

#include "FacettaTestSupport.h"

#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tessiltest;

std::wstring SondrelW(CString const& text) { return text.GetString(); }

std::vector<std::wstring> SondrelComboItems(CWnd& window, int id) {
    std::vector<std::wstring> items;
    auto* combo = static_cast<CComboBox*>(window.GetDlgItem(id));
    for (int i = 0; combo != nullptr && i < combo->GetCount(); ++i) {
        CString text;
        combo->GetLBText(i, text);
        items.push_back(SondrelW(text));
    }
    return items;
}

std::wstring SondrelSelected(CWnd& window, int id) {
    auto* combo = static_cast<CComboBox*>(window.GetDlgItem(id));
    CString text;
    if (combo != nullptr && combo->GetCurSel() >= 0)
        combo->GetLBText(combo->GetCurSel(), text);
    return SondrelW(text);
}

// Selects the item of that text and tells the window as a user's choice would.
void SondrelChoose(CWnd& window, int id, wchar_t const* text, UINT notification = CBN_SELCHANGE) {
    auto* combo = static_cast<CComboBox*>(window.GetDlgItem(id));
    ASSERT_NE(combo, nullptr) << id;
    int const index = combo->FindStringExact(-1, text);
    ASSERT_GE(index, 0) << SondrelW(CString(text));
    combo->SetCurSel(index);
    window.SendMessage(WM_COMMAND, MAKEWPARAM(id, notification), reinterpret_cast<LPARAM>(combo->m_hWnd));
}

CString SondrelSeaLine(CResourceSea* sea, wchar_t const* key) {
    CString line;
    sea->GetLine(key, line);
    return line;
}

class SondrelWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(
            CString((std::string(TESSIL_TESTDATA) + "/../../Dunmere/testdata/complete.lake").c_str())));
        ASSERT_TRUE(m_params.ReadTablesFromCandidateLake());
        std::string const tone = (m_folder.Path() / "tone.raw").string();
        int code = -1;
        std::string const printed = sondrel_test::RunScript(
            "soundcard_reference.py", {tone, (m_folder.Path() / "expected.f32").string(), "44100", "1", "1"}, &code);
        ASSERT_EQ(code, 0) << printed;
        m_deviceIndex = sondrel_test::UseFileCaptureDevice("sondrelwindow", m_folder.Path(), tone);
    }
    void TearDown() override {
        m_tree.Destroy();
        sondrel_test::ForgetDeviceAndSeas();
        m_params.PurgeTables();
        CParameterLake::Lake().clear();
        platform::ui::PumpPending();
    }

    CSoundCardInputWindow& Open(std::wstring const& format, std::wstring const& output) {
        CResourceSea* sea = CSeaBase::ApplicationSea();
        sea->SetLine(L"Snd-InputFormat", (std::to_wstring(m_deviceIndex) + L" " + format).c_str());
        sea->SetLine(L"Snd-AusgabeFormat", output.c_str());
        m_tree.Build({{L"Root.Modules", L"CThreadHead Head Head"},
                      {L"Head.Modules", L"CSoundCardInput Snd Snd"},
                      {L"Snd.Modules", L"CtOutputWire Out Blocks 21"}});
        m_module = dynamic_cast<CSoundCardInput*>(m_tree.Find(L"Snd"));
        EXPECT_NE(m_module, nullptr);
        m_module->OnPopupDialog();
        platform::ui::PumpPending();
        CSoundCardInputWindow* window = sondrelui::WindowOf(*m_module);
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window->IsWindow());
        return *window;
    }
    void Save() { m_tree.Manager().CommandDispatcher()->ProcessCommand(mcSetSpecialMode, 4, nullptr, L""); }
    bool Running() { return CSeaBase::MessagesSea()->LookupGetBool(L"SoundCardInputRunning", 0, false); }

    platform::testing::TempFolder m_folder{"sondrel-windows"};
    int m_deviceIndex = 0;
    CQtParamInstance m_params{nullptr};
    Tree m_tree;
    CSoundCardInput* m_module = nullptr;
};

}  // namespace

TEST_F(SondrelWindowsTest, SoundCardWindowShowsTheModulesListsAndValues) {
    CSoundCardInputWindow& window = Open(L"44100 2205", L"21 94.0 12 2.0");
    using W = CSoundCardInputWindow;
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(SondrelW(title), L"Soundkarten Front End");
    EXPECT_EQ(SondrelComboItems(window, W::IdDevice).back(), L"sondrelwindow");
    EXPECT_EQ(SondrelSelected(window, W::IdDevice), L"sondrelwindow");
    EXPECT_EQ(SondrelSelected(window, W::IdRate), L"44.100 kHz");
    EXPECT_EQ(SondrelComboItems(window, W::IdBlockSize),
              (std::vector<std::wstring>{L"1024 (0.023 s)", L"2048 (0.046 s)", L"4096 (0.093 s)", L"882 (0.020 s)",
                                         L"2205 (0.050 s)", L"4410 (0.100 s)"}));
    EXPECT_EQ(SondrelSelected(window, W::IdBlockSize), L"2205 (0.050 s)");
    EXPECT_EQ(SondrelW(facettatest::ControlText(window, W::IdFullScale1)), L"94");
    EXPECT_EQ(SondrelW(facettatest::ControlText(window, W::IdUnit1)), L"m/s\u00B2");
    EXPECT_EQ(facettatest::ControlText(window, W::IdUnit2),
              m_params.AppSignalProperty().find(QIdx1(12))->second.Unit().prefixunit(false));
    EXPECT_TRUE(SondrelW(facettatest::ControlText(window, W::IdUnit3)).empty());
    EXPECT_EQ(SondrelW(facettatest::ControlText(window, W::IdSettings)), L"Einstellungen <<");
    EXPECT_EQ(window.RecordIcon(), CSoundCardInput::kIdleIconId);
    // Channels 3 and 4 wait for the four-channel box.
    EXPECT_FALSE(facettatest::ControlEnabled(window, W::IdChannel3));
    EXPECT_FALSE(facettatest::ControlEnabled(window, W::IdFullScale4));
    EXPECT_TRUE(facettatest::ControlEnabled(window, W::IdChannel2));
    EXPECT_GT(facettatest::RenderPicture(window, "sondrel-soundcard-input.png"), 0u);
}

TEST_F(SondrelWindowsTest, SoundCardControlsReachTheModuleAndItsSettingsLines) {
    CSoundCardInputWindow& window = Open(L"44100 2205", L"21 94.0 12 2.0");
    using W = CSoundCardInputWindow;
    SondrelChoose(window, W::IdBlockSize, L"4410 (0.100 s)");
    EXPECT_EQ(m_module->DialogSettings().blockLength, 4410u);

    window.SetDlgItemText(W::IdFullScale2, L"3.5");
    ASSERT_TRUE(facettatest::ClickControl(window, W::IdFourChannels));
    EXPECT_EQ(m_module->DialogSettings().fourChannels, 1);
    EXPECT_EQ(m_module->DialogSettings().fullScale[1], 3.5f);
    EXPECT_TRUE(facettatest::ControlEnabled(window, W::IdChannel3));
    EXPECT_TRUE(facettatest::ControlEnabled(window, W::IdUnit4));

    // Channel 3 takes another application signal of the list.
    auto* channel3 = static_cast<CClavisComboBox*>(window.GetDlgItem(W::IdChannel3));
    ASSERT_NE(channel3, nullptr);
    ASSERT_GE(channel3->GetCount(), 2);
    CString pickText;
    channel3->GetLBText(channel3->GetCount() - 1, pickText);
    SondrelChoose(window, W::IdChannel3, pickText);
    int const picked = m_module->DialogSettings().ids[2];
    EXPECT_NE(picked, -1);
    EXPECT_EQ(picked, channel3->Retrieve());

    // The settings part folds away and the window gets shorter.
    CRect before;
    window.GetWindowRect(&before);
    ASSERT_TRUE(facettatest::ClickControl(window, W::IdSettings));
    CRect after;
    window.GetWindowRect(&after);
    EXPECT_LT(after.Height(), before.Height());
    EXPECT_FALSE(window.SettingsShown());
    EXPECT_EQ(SondrelW(facettatest::ControlText(window, W::IdSettings)), L"Einstellungen >>");
    EXPECT_GT(facettatest::RenderPicture(window, "sondrel-soundcard-input-folded.png"), 0u);

    Save();
    CResourceSea* sea = CSeaBase::ApplicationSea();
    EXPECT_EQ(SondrelW(SondrelSeaLine(sea, L"Snd-InputFormat")), std::to_wstring(m_deviceIndex) + L" 44100 4410");
    EXPECT_EQ(sea->LookupGetFloat(L"Snd-AusgabeFormat", 3, 0.0f), 3.5f);
    EXPECT_EQ(sea->LookupGetInt(L"Snd-AusgabeFormat2", 0, 0), 1);
    EXPECT_EQ(sea->LookupGetInt(L"Snd-AusgabeFormat2", 1, -7), picked);
    EXPECT_EQ(CSeaBase::PreferenceSea()->LookupGetInt(L"Snd-SettingsSichtbar", 0, 7), 0);
}

TEST_F(SondrelWindowsTest, SoundCardRecordButtonStartsAndStopsThroughTheWindow) {
    CSoundCardInputWindow& window = Open(L"44100 1024", L"21 94.0 12 2.0");
    using W = CSoundCardInputWindow;
    ASSERT_TRUE(facettatest::ClickControl(window, W::IdRecord));
    EXPECT_TRUE(m_module->Recording());
    EXPECT_TRUE(Running());
    // The started and level messages come back posted.
    EXPECT_TRUE(platform::testing::PumpUntil([&] {
        return window.RecordIcon() == CSoundCardInput::kRecordingIconId &&
               !facettatest::ControlText(window, W::IdLevelLeft).IsEmpty();
    }));
    CString const level = facettatest::ControlText(window, W::IdLevelLeft);
    EXPECT_NE(level.Find(L"%"), -1) << SondrelW(level);
    EXPECT_GT(facettatest::RenderPicture(window, "sondrel-soundcard-input-recording.png"), 0u);

    ASSERT_TRUE(facettatest::ClickControl(window, W::IdRecord));
    EXPECT_FALSE(Running());
    // The window closes the device when it handles the stop.
    EXPECT_TRUE(platform::testing::PumpUntil([&] { return !m_module->Recording(); }));
    EXPECT_FALSE(m_module->Device()->IsOpen());
    EXPECT_EQ(window.RecordIcon(), CSoundCardInput::kIdleIconId);
    EXPECT_TRUE(facettatest::ControlText(window, W::IdLevelLeft).IsEmpty());
    auto* record = static_cast<CButton*>(window.GetDlgItem(W::IdRecord));
    EXPECT_EQ(record->GetCheck(), BST_UNCHECKED);

    // A stop while the window is open and then closed: the device still closes.
    ASSERT_TRUE(facettatest::ClickControl(window, W::IdRecord));
    EXPECT_TRUE(m_module->Recording());
    m_tree.Manager().CommandDispatcher()->ProcessCommand(mcRemoveCandidate, 0, nullptr, L"");
    window.SendMessage(WM_CLOSE);
    platform::ui::PumpPending();
    EXPECT_FALSE(m_module->Recording());
    EXPECT_FALSE(m_module->Device()->IsOpen());
}
