// The playback decoder's, the barcode scanner decoder's and the automatic mode controller's windows on Qt's offscreen platform,
// opened as their modules open them, driven by clicks and pictured to PNGs.

#include "DecoderRig.h"

#include "command-centre/ui/AutoModeControllerDlg.h"
#include "command-centre/ui/BarcodeScannerDecoderDlg.h"
#include "command-centre/ui/PlaybackDecoderWnd.h"
#include "command-centre/ui/RemoteControlLogWnd.h"
#include "command-centre/ui/TypeDecoderWnd.h"
#include "command-centre/ui/WheelsDecoderDlg.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/Menu.h"

#include <QImage>
#include <QTimer>

#include "FacettaTestSupport.h"

#include "module-framework/CommandNames.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"

#include "result-views/ShowUserInfo.h"

#include "platform/testing/TempFolder.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using facettatest::ControlEnabled;
using facettatest::ControlText;

void DriverClick(CWnd& window, int id) { ASSERT_TRUE(facettatest::ClickControl(window, id)) << id; }

bool Visible(CWnd& window, int id) {
    CWnd* control = window.GetDlgItem(id);
    return control != nullptr && (control->GetStyle() & WS_VISIBLE) != 0;
}

std::string WindowsTestData(char const* name) {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return (std::filesystem::path(folder != nullptr ? folder : "testdata") / name).string();
}

class DriverWindows : public ::testing::Test {
protected:
    void SetUp() override { facettatest::StartWindowsAndSeas(); }
};

struct WindowTree {
    WindowTree() {
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
    }
    CCommandDispatcher dispatcher;
    CModule root;
};

TEST_F(DriverWindows, PlaybackWindowStartsShowsTheListingAndTheHelp) {
    platform::testing::TempFolder folder("playback-window");
    std::ofstream(folder / "p.txt") << "Mode: A\nBogus\nText! Check\n";
    CSeaBase::ApplicationSea()->LookupSetString(L"PlaybackFile", folder.File("p.txt"), 0);
    {
        WindowTree tree;
        auto* decoder = pluvettest::AddModule<CPlaybackDecoder>(tree.root, L"Playback", L"Playback one");
        tree.dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        tree.dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
        decoder->OnPopupDialog();
        CPlaybackDecoderWnd* window = PlaybackWindow(*decoder);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->IsWindow());
        CString caption;
        window->GetWindowText(caption);
        EXPECT_EQ(caption, CString(L"Playback one"));
        // Collapsed: the file part is hidden and the window ends below the progress bar.
        EXPECT_FALSE(Visible(*window, CPlaybackDecoderWnd::IdListing));
        const auto windowHeight = [&] {
            CRect rect;
            window->GetWindowRect(&rect);
            return rect.Height();
        };
        const auto clientBottomOf = [&](int id) {
            CRect rect;
            window->GetDlgItem(id)->GetWindowRect(&rect);
            window->ScreenToClient(&rect);
            return rect.bottom;
        };
        const int collapsed = windowHeight();
        CRect client;
        window->GetClientRect(&client);
        EXPECT_GT(client.bottom, clientBottomOf(CPlaybackDecoderWnd::IdProgress));
        EXPECT_LT(client.bottom, clientBottomOf(CPlaybackDecoderWnd::IdPath)) << "the file part lies outside";
        const auto startImage = [&] {
            return reinterpret_cast<HBITMAP>(
                window->SendDlgItemMessage(CPlaybackDecoderWnd::IdStart, BM_GETIMAGE, IMAGE_BITMAP, 0));
        };
        const HBITMAP stoppedImage = startImage();
        EXPECT_NE(stoppedImage, nullptr) << "image 191";
        DriverClick(*window, CPlaybackDecoderWnd::IdSettings);
        EXPECT_TRUE(Visible(*window, CPlaybackDecoderWnd::IdListing));
        EXPECT_GT(windowHeight(), collapsed);
        window->GetClientRect(&client);
        EXPECT_GT(client.bottom, clientBottomOf(CPlaybackDecoderWnd::IdNextStep)) << "expanded: all of it shows";
        EXPECT_EQ(ControlText(*window, CPlaybackDecoderWnd::IdSettings), CString(L"Settings <<"));
        EXPECT_EQ(ControlText(*window, CPlaybackDecoderWnd::IdListing),
                  CString(L"Mode: A\r\nBogus\r\n***** Syntax?\r\nText! Check\r\n"));
        EXPECT_EQ(ControlText(*window, CPlaybackDecoderWnd::IdPath), folder.File("p.txt"));
        DriverClick(*window, CPlaybackDecoderWnd::IdStart);
        EXPECT_TRUE(decoder->Running());
        EXPECT_EQ(ControlText(*window, CPlaybackDecoderWnd::IdStart), CString(L"Stop"));
        EXPECT_NE(startImage(), stoppedImage) << "image 190 while running";
        EXPECT_NE(startImage(), nullptr);
        decoder->Step();
        EXPECT_EQ(ControlText(*window, CPlaybackDecoderWnd::IdCurrent), CString(L"Mode: A"));
        // Manual single step: stopped, "next step" shown but off until a message waits.
        DriverClick(*window, CPlaybackDecoderWnd::IdManual);
        EXPECT_EQ(decoder->Mode(), 0);
        EXPECT_FALSE(decoder->Running());
        EXPECT_TRUE(Visible(*window, CPlaybackDecoderWnd::IdNextStep));
        EXPECT_FALSE(ControlEnabled(*window, CPlaybackDecoderWnd::IdNextStep));
        DriverClick(*window, CPlaybackDecoderWnd::IdInfo);
        EXPECT_EQ(ControlText(*window, CPlaybackDecoderWnd::IdListing).Find(L"Syntax f\u00fcr Playback-Dateien"), 0);
        {
            // 46 lines, the title underlined with 27 equals signs, the keywords in their order.
            const std::wstring help = CPlaybackDecoder::kHelpText;
            std::vector<std::wstring> lines;
            for (size_t from = 0;;) {
                const size_t end = help.find(L"\r\n", from);
                lines.push_back(help.substr(from, end - from));
                if (end == std::wstring::npos)
                    break;
                from = end + 2;
            }
            EXPECT_EQ(lines.size(), 46u);
            EXPECT_EQ(lines[1], std::wstring(27, L'='));
            size_t at = 0;
            for (const wchar_t* keyword : {L"Insert:",
                                           L"Candidate:",
                                           L"Serial: strg",
                                           L"EndOfTest",
                                           L"Remove",
                                           L"Mode:",
                                           L"EndMode",
                                           L"M-Start",
                                           L"Start",
                                           L"Measure: 1",
                                           L"M-Stop",
                                           L"Stop",
                                           L"Measure: 0",
                                           L"Wait: x",
                                           L"Text: strg",
                                           L"Text! strg",
                                           L"TestProcedure:",
                                           L"TestStandName:",
                                           L"Dispatch: command numArg strArg ",
                                           L"+",
                                           L"Finish"}) {
                const auto line =
                    std::find_if(lines.begin() + static_cast<long>(at), lines.end(),
                                 [&](const std::wstring& l) { return l.rfind(std::wstring(keyword) + L"\t", 0) == 0; });
                ASSERT_NE(line, lines.end()) << platform::WideToUtf8(keyword);
                at = static_cast<size_t>(line - lines.begin()) + 1;
            }
            EXPECT_NE(lines.back().find(L"ersetzt."), std::wstring::npos);
        }
        EXPECT_GT(facettatest::RenderPicture(*window, "playback-decoder.png"), 2000u);
        DriverClick(*window, IDOK);
        EXPECT_FALSE(window->IsWindow());
        EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"PlaybackMode", 0, -1), 0);
        tree.dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
    }
    CSeaBase::ApplicationSea()->Delete(L"PlaybackFile");
    CSeaBase::ApplicationSea()->Delete(L"PlaybackMode");
}

TEST_F(DriverWindows, AutoModeWindowEditsTheListOutsideATestRun) {
    // No type's tables: an earlier test may have left some.
    CParameterLake::Lake().clear();
    CQtParamInstance().PurgeTables();
    CQtParamInstance().ReadTablesFromCandidateLake();
    WindowTree tree;
    auto* controller = pluvettest::AddModule<CAutoModeController>(tree.root, L"Auto", L"Auto");
    controller->InsertStep(CAutoModeController::kNone, 1);
    controller->InsertStep(CAutoModeController::kNone, 2);
    controller->OnPopupDialog();
    CAutoModeControllerDlg* window = AutoModeWindow(*controller);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    using AD = CAutoModeControllerDlg;
    CMFCMenuButton& add = window->AddButton();
    ASSERT_NE(add.m_hMenu, nullptr) << "the first popup of menu 237";
    CMenu* modes = CMenu::FromHandle(add.m_hMenu);
    const auto menuTexts = [&] {
        std::vector<CString> texts;
        for (int i = 0; i < modes->GetMenuItemCount(); ++i) {
            CString text;
            modes->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            texts.push_back(text);
        }
        return texts;
    };
    const auto choose = [&](UINT command) {
        QTimer::singleShot(50, [command] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(command)); });
        add.Click();
        platform::ui::PumpPending();
    };
    // No type loaded: only the hint, which adds nothing.
    EXPECT_EQ(menuTexts(), std::vector<CString>{L"(Load any type first)"});
    choose(AD::kLoadTypeHint);
    EXPECT_EQ(controller->Steps().size(), 2u);
    for (UINT bitmap : {AD::kUpBitmap, AD::kDownBitmap, AD::kDeleteBitmap, AD::kTimestampBitmap})
        EXPECT_NE(bitmap, 0u);
    for (int id : {AD::IdUp, AD::IdDown, AD::IdAdd, AD::IdDelete, AD::IdTimestamp, AD::IdCancelRun})
        EXPECT_NE(static_cast<CMFCButton*>(window->GetDlgItem(id))->GetImage(), nullptr) << id;
    CString tip;
    window->Tooltips().GetText(tip, window->GetDlgItem(AD::IdAdd));
    EXPECT_EQ(tip, CString(L"Add a new step after selected"));

    ASSERT_TRUE(CParameterLake::Lake().read(CString(WindowsTestData("GBX-200.lake").c_str())));
    ASSERT_TRUE(CQtParamInstance().ReadTablesFromCandidateLake());
    window->BuildAddMenu();
    const std::vector<CString> offered = menuTexts();
    ASSERT_EQ(offered.size(), 5u);
    EXPECT_EQ(offered.front(), CString(L"\u2015 Pause \u2015"));
    EXPECT_EQ(offered.back(), CString(L"\u25aa Wave Rec Pause \u25aa"));
    CXListCtrl& list = window->StepList();
    ASSERT_EQ(list.GetColumnCount(), 2);
    // A pause added after the first step.
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    choose(AD::kAddPause);
    ASSERT_EQ(controller->Steps().size(), 3u);
    EXPECT_EQ(controller->Steps()[1].code, CAutoModeController::kPause);
    EXPECT_EQ(list.GetItemText(1, 0), CString(L"\u2015 Pause \u2015"));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1) << "the new step is selected";
    DriverClick(*window, AD::IdDelete);
    ASSERT_EQ(controller->Steps().size(), 2u);
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    DriverClick(*window, CAutoModeControllerDlg::IdUp);
    EXPECT_EQ(controller->Steps()[0].code, 2);
    // The time stamp set and cleared on the same step.
    DriverClick(*window, CAutoModeControllerDlg::IdTimestamp);
    EXPECT_EQ(controller->TimestampMode(), 2);
    EXPECT_EQ(list.GetItemImage(0, 1), 1) << "the clock in the Info column";
    EXPECT_EQ(list.GetItemImage(1, 1), 0);
    DriverClick(*window, CAutoModeControllerDlg::IdTimestamp);
    EXPECT_EQ(list.GetItemImage(0, 1), 0);
    EXPECT_EQ(controller->TimestampMode(), -1);
    EXPECT_EQ(window->Rows(), (std::vector<CString>{L"Run2", L"Run1"}));
    // "Immediate next step" and the pause exclude each other.
    EXPECT_FALSE(ControlEnabled(*window, CAutoModeControllerDlg::IdImmediate));
    DriverClick(*window, CAutoModeControllerDlg::IdPauseOn);
    EXPECT_TRUE(ControlEnabled(*window, CAutoModeControllerDlg::IdImmediate));
    DriverClick(*window, CAutoModeControllerDlg::IdImmediate);
    EXPECT_FALSE(ControlEnabled(*window, CAutoModeControllerDlg::IdPauseOn));
    // During a test run only "Control is active" stays usable.
    tree.dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX-200");
    EXPECT_FALSE(ControlEnabled(*window, CAutoModeControllerDlg::IdSteps));
    EXPECT_FALSE(ControlEnabled(*window, CAutoModeControllerDlg::IdUp));
    EXPECT_TRUE(ControlEnabled(*window, CAutoModeControllerDlg::IdActive));
    EXPECT_TRUE(Visible(*window, CAutoModeControllerDlg::IdCancelRun));
    EXPECT_GT(facettatest::RenderPicture(*window, "auto-mode-controller.png"), 2000u);
    tree.dispatcher.ProcessCommand(mcRemoveCandidate, 0, nullptr, nullptr);
    EXPECT_TRUE(ControlEnabled(*window, CAutoModeControllerDlg::IdSteps));
    window->Close();
    CParameterLake::Lake().clear();
    CQtParamInstance().PurgeTables();
}

TEST_F(DriverWindows, RemoteControlLogShowsEveryLineAndSelectsTheNewest) {
    WindowTree tree;
    auto* remote = pluvettest::AddModule<CVyrDecoderRemoteControl>(tree.root, L"Remote", L"Remote");
    remote->OnCommandInput(0, nullptr, L"Status\r\n", nullptr);
    remote->OnPopupDialog();
    CRemoteControlLogWnd* window = RemoteControlLogWindow(*remote);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    auto* list = static_cast<CListBox*>(window->GetDlgItem(CRemoteControlLogWnd::IdLog));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 1);
    CString line;
    list->GetText(0, line);
    EXPECT_EQ(line, CString(L"\u2192o Status"));
    remote->OnCommandInput(0, nullptr, L"Mode:Run1", nullptr);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_GT(facettatest::RenderPicture(*window, "remote-control-log.png"), 2000u);
    DriverClick(*window, IDCANCEL);
    EXPECT_FALSE(window->IsWindow());
}

class TypeWindowCentre : public CCommandDispatcherClient {
public:
    long OnFlow(unsigned long code, void const*, wchar_t const* text, void const*) {
        calls.push_back(std::to_wstring(code) + L" " + (text != nullptr ? text : L""));
        return code == 6 ? 2 : 1;
    }
    std::vector<std::wstring> calls;
};

TEST_F(DriverWindows, CountingTypeWindowHandsTypeIdentificationAndMaximumOver) {
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(CString(WindowsTestData("GBX-200.lake").c_str())));
    ASSERT_TRUE(CQtParamInstance().ReadTablesFromCandidateLake());
    CSeaBase::ApplicationSea()->Delete(L"CountNameAndCounts");
    WindowTree tree;
    TypeWindowCentre centre;
    tree.dispatcher.AddClient(mcAblaufsteuerKommando, &centre, AsCommandHandler(&TypeWindowCentre::OnFlow), L"c",
                              nullptr);
    auto* decoder = pluvettest::AddModule<CTypeIdCntDecoderModule>(tree.root, L"Count", L"Counting types");
    decoder->OnUserIfCommand(0);
    CTypeDecoderWnd* window = TypeDecoderWindow(*decoder);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    EXPECT_FALSE(ControlEnabled(*window, CTypeDecoderWnd::IdCurrent));
    // The drop-down lists the loaded type names (an object is inserted: no new lookup).
    window->SendMessage(WM_COMMAND, MAKEWPARAM(CTypeDecoderWnd::IdType, CBN_DROPDOWN), 0);
    auto* box = static_cast<CComboBox*>(window->GetDlgItem(CTypeDecoderWnd::IdType));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetCount(), 1);
    window->SetDlgItemText(CTypeDecoderWnd::IdType, L"GBX-200");
    window->SetDlgItemText(CTypeDecoderWnd::IdIdentification, L"Fixture 3");
    window->SetDlgItemText(CTypeDecoderWnd::IdMaximum, L"25");
    EXPECT_GT(facettatest::RenderPicture(*window, "counting-type-decoder.png"), 2000u);
    DriverClick(*window, IDOK);
    EXPECT_FALSE(window->IsWindow());
    EXPECT_EQ(decoder->FinalTypeName(), CString(L"GBX-200"));
    EXPECT_EQ(decoder->Identification(), CString(L"Fixture 3"));
    EXPECT_EQ(decoder->MaximumCount(), 25);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"CountNameAndCounts", 2, -1), 25);
    CSeaBase::ApplicationSea()->Delete(L"CountNameAndCounts");
    CSeaBase::ApplicationSea()->Delete(L"TypeIdDecoder-Params");
    CParameterLake::Lake().clear();
}

TEST_F(DriverWindows, WheelsWindowRefusesACorrectionOutOfRange) {
    WindowTree tree;
    auto* wheels = pluvettest::AddModule<CWheelsDecoder>(tree.root, L"Wheels", L"Wheels");
    wheels->OnPopupDialog();
    CWheelsDecoderDlg* window = WheelsDecoderWindow(*wheels);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    EXPECT_EQ(ControlText(*window, CWheelsDecoderDlg::IdNotOk), CString(L"7"));
    std::vector<CString> boxes;
    auto const previous = platform::SetMessageBoxHook([&](CString const& text, CString const&, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    window->SetDlgItemText(CWheelsDecoderDlg::IdSCorrection, L"101");
    DriverClick(*window, IDOK);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(window->IsWindow());
    EXPECT_EQ(wheels->Parameters().sCorrection, 0);
    window->SetDlgItemText(CWheelsDecoderDlg::IdSCorrection, L"-25");
    DriverClick(*window, CWheelsDecoderDlg::IdZDirection);
    DriverClick(*window, IDOK);
    platform::SetMessageBoxHook(previous);
    EXPECT_FALSE(window->IsWindow());
    EXPECT_EQ(wheels->Parameters().sCorrection, -25);
    EXPECT_EQ(wheels->Parameters().zInAnalysisDirection, 0);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"AbrollMarkPars", 3, 0), -25);
    for (wchar_t const* key : {L"AbrollMarkPars", L"AbrollSeverities", L"Wheels", L"Wheels_cmdNPMode",
                               L"Wheels_cmdCDRcv", L"Wheels_cmdCDSend", L"Wheels_ShaftLocations"})
        CSeaBase::ApplicationSea()->Delete(key);
}

void ClearBarcodeSettings() {
    for (wchar_t const* key : {L"Scanner-Betriebsart", L"OnlyOneType", L"Barcode-TypeAddOn", L"Barcode_Error",
                               L"Barcode_Error_Action", L"Barcode_Error_Barcode", L"User-Order-Pictures"})
        CSeaBase::ApplicationSea()->Delete(key);
}

int BarcodeChoice(CWnd& window, int id) { return static_cast<CComboBox*>(window.GetDlgItem(id))->GetCurSel(); }

void ChooseBarcodeMode(CBarcodeScannerDecoderDlg& window, int mode) {
    static_cast<CComboBox*>(window.GetDlgItem(CBarcodeScannerDecoderDlg::IdMode))->SetCurSel(mode);
    window.SendMessage(WM_COMMAND, MAKEWPARAM(CBarcodeScannerDecoderDlg::IdMode, CBN_SELCHANGE), 0);
}

TEST_F(DriverWindows, BarcodeWindowShowsTheSettingsAndHandsTheChoicesOver) {
    using BW = CBarcodeScannerDecoderDlg;
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(CString(WindowsTestData("GBX-200.lake").c_str())));
    ASSERT_TRUE(CQtParamInstance().ReadTablesFromCandidateLake());
    ClearBarcodeSettings();
    {
        WindowTree tree;
        auto* decoder = pluvettest::AddModule<CBarcodeScannerDecoder>(tree.root, L"Scanner", L"Barcode one");
        decoder->SetOperatingMode(3);
        decoder->SetStartOption(2);
        decoder->Slot(0) = {L"E1", 12, 2};
        decoder->Slot(1) = {L"E2", -1, 4};
        // Behind the first empty slot: no row.
        decoder->Slot(3) = {L"E4", 1, 1};
        decoder->OnPopupDialog();
        BW* window = BarcodeScannerWindow(*decoder);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->IsWindow());
        CString caption;
        window->GetWindowText(caption);
        EXPECT_EQ(caption, CString(L"Scanner")) << "the module name";
        auto* modes = static_cast<CComboBox*>(window->GetDlgItem(BW::IdMode));
        ASSERT_EQ(modes->GetCount(), 6);
        CString text;
        modes->GetLBText(5, text);
        EXPECT_EQ(text, CString(L"Set serial + type start test run and UserInfo"));
        EXPECT_EQ(BarcodeChoice(*window, BW::IdMode), 3);
        EXPECT_EQ(BarcodeChoice(*window, BW::IdStartOption), 2);
        // Mode 3: the start options on, the type part off.
        for (int id : {BW::IdStartGroup, BW::IdStartLabel, BW::IdStartOption})
            EXPECT_TRUE(ControlEnabled(*window, id)) << id;
        for (int id : {BW::IdTypeGroup, BW::IdTypeText})
            EXPECT_FALSE(ControlEnabled(*window, id)) << id;
        ChooseBarcodeMode(*window, 4);
        EXPECT_TRUE(ControlEnabled(*window, BW::IdTypeText));
        ChooseBarcodeMode(*window, 2);
        EXPECT_FALSE(ControlEnabled(*window, BW::IdStartOption));
        EXPECT_FALSE(ControlEnabled(*window, BW::IdTypeGroup));
        EXPECT_EQ(decoder->OperatingMode(), 3) << "taken over only by Apply";

        CXListCtrl& list = window->Errors();
        ASSERT_EQ(list.GetColumnCount(), 3);
        EXPECT_EQ(list.GetColumnWidth(0), 100);
        EXPECT_EQ(list.GetColumnWidth(1), 160);
        EXPECT_EQ(list.GetColumnWidth(2), 130);
        EXPECT_NE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT, 0u);
        EXPECT_EQ(window->ErrorCodes(),
                  (std::map<int, CString>{{-1, L"---"}, {1, L"System error"}, {12, L"Level too high"}}));
        EXPECT_EQ(window->Actions(),
                  (std::map<int, CString>{
                      {0, L"EndOfTest"}, {1, L"MsCancel"}, {2, L"Remove"}, {3, L"Reset"}, {4, L"Set Error"}}));
        ASSERT_EQ(list.GetItemCount(), 2);
        EXPECT_EQ(list.GetItemText(0, 0), CString(L"E1"));
        EXPECT_EQ(list.GetItemText(0, 1), CString(L"Level too high"));
        EXPECT_EQ(list.GetItemText(0, 2), CString(L"Remove"));
        EXPECT_EQ(list.GetItemText(1, 1), CString(L"---"));
        EXPECT_EQ(list.GetItemText(1, 2), CString(L"Set Error"));

        // "Add" names the empty slot at once; the slot behind it shows from now on.
        DriverClick(*window, BW::IdAdd);
        EXPECT_EQ(decoder->Slot(2).barcode, CString(L"Error10003"));
        ASSERT_EQ(list.GetItemCount(), 4);
        EXPECT_EQ(list.GetItemText(2, 0), CString(L"Error10003"));
        EXPECT_EQ(list.GetItemText(3, 0), CString(L"E4"));
        EXPECT_EQ(list.GetComboCurSel(2, 1), -1) << "code 0 is not in the table";
        DriverClick(*window, BW::IdAdd);
        EXPECT_EQ(decoder->Slot(4).barcode, CString(L"Error10005"));
        DriverClick(*window, BW::IdAdd);
        EXPECT_EQ(list.GetItemCount(), 5) << "no empty slot: the rows only";

        ChooseBarcodeMode(*window, 4);
        static_cast<CComboBox*>(window->GetDlgItem(BW::IdStartOption))->SetCurSel(1);
        list.SetComboSelection(0, 1, 1);
        list.SetComboSelection(0, 2, 4);
        list.SetComboSelection(2, 2, 3);
        EXPECT_GT(facettatest::RenderPicture(*window, "barcode-scanner-decoder.png"), 2000u);
        DriverClick(*window, BW::IdApply);
        EXPECT_TRUE(window->IsWindow());
        EXPECT_EQ(decoder->OperatingMode(), 4);
        EXPECT_EQ(decoder->StartOption(), 1);
        EXPECT_EQ(decoder->Slot(0).code, 1);
        EXPECT_EQ(decoder->Slot(0).action, 4);
        EXPECT_EQ(decoder->Slot(1).code, -1);
        EXPECT_EQ(decoder->Slot(1).action, 4);
        EXPECT_EQ(decoder->Slot(2).action, 3);
        EXPECT_EQ(decoder->Slot(3).code, 1);
        EXPECT_EQ(decoder->Slot(3).action, 1);

        // Cancel takes nothing over; a new open shows the module's mode.
        ChooseBarcodeMode(*window, 0);
        DriverClick(*window, IDCANCEL);
        EXPECT_FALSE(window->IsWindow());
        EXPECT_EQ(decoder->OperatingMode(), 4);
        decoder->SetOperatingMode(5);
        decoder->OnPopupDialog();
        ASSERT_TRUE(window->IsWindow());
        EXPECT_EQ(BarcodeChoice(*window, BW::IdMode), 5);
        EXPECT_TRUE(ControlEnabled(*window, BW::IdTypeGroup));
        ChooseBarcodeMode(*window, 1);
        DriverClick(*window, IDOK);
        EXPECT_FALSE(window->IsWindow());
        EXPECT_EQ(decoder->OperatingMode(), 1);
    }
    ClearBarcodeSettings();
    CParameterLake::Lake().clear();
    CQtParamInstance().PurgeTables();
}

TEST_F(DriverWindows, BarcodeWindowKeepsTheRowsOfSlotsBeforeTheFirstEmptyOne) {
    // Without a row a slot gets -1 for its code and its action.
    ClearBarcodeSettings();
    WindowTree tree;
    auto* decoder = pluvettest::AddModule<CBarcodeScannerDecoder>(tree.root, L"Scanner", L"Scanner");
    decoder->Slot(1) = {L"E2", 12, 2};
    decoder->OnPopupDialog();
    CBarcodeScannerDecoderDlg* window = BarcodeScannerWindow(*decoder);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Errors().GetItemCount(), 0);
    DriverClick(*window, IDOK);
    EXPECT_EQ(decoder->Slot(1).code, -1);
    EXPECT_EQ(decoder->Slot(1).action, -1);
    EXPECT_EQ(decoder->Slot(1).barcode, CString(L"E2"));
    ClearBarcodeSettings();
}

TEST_F(DriverWindows, BarcodePicturesShowInTheUserInfoWindow) {
    platform::testing::TempFolder folder("barcode-pictures");
    const auto picture = [&](const char* name, QColor colour) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(QString::fromStdString((folder / name).string()), "BMP"));
        return folder.File(name);
    };
    const CString waiting = picture("waiting.bmp", Qt::green);
    const CString inserted = picture("inserted.bmp", Qt::blue);
    ClearBarcodeSettings();
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->AddListLine(L"User-Order-Pictures", L"\"all\" \"all\" \"0\" \"" + inserted + L"\"");
    application->AddListLine(L"User-Order-Pictures", L"\"all\" \"all\" \"1\" \"" + waiting + L"\"");
    {
        WindowTree tree;
        auto* decoder = pluvettest::AddModule<CBarcodeScannerDecoder>(tree.root, L"Scanner", L"Scanner");
        decoder->SetOperatingMode(5);
        EXPECT_EQ(BarcodeUserInfoWindow(*decoder), nullptr);
        decoder->OnSpecialIdle();
        CShowUserInfo* window = BarcodeUserInfoWindow(*decoder);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->IsShown());
        CString title;
        window->GetWindowText(title);
        EXPECT_EQ(title, CString(L"ShowUserInfo"));
        const HBITMAP first = window->Picture();
        ASSERT_NE(first, nullptr) << "the picture of step 1";
        EXPECT_GT(facettatest::RenderPicture(*window, "barcode-user-info.png"), 200u);
        tree.dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX-200");
        EXPECT_EQ(decoder->LastPicture(), inserted);
        ASSERT_TRUE(window->IsShown());
        ASSERT_NE(window->Picture(), nullptr);
        EXPECT_NE(window->Picture(), first) << "the picture of step 0 replaces it";
        decoder->OnSpecialShutdown();
        EXPECT_FALSE(window->IsShown());
        decoder->OnSpecialIdle();
        EXPECT_TRUE(window->IsShown());
        // The module goes with the picture shown: its window goes with it.
    }
    ClearBarcodeSettings();
}

}  // namespace
