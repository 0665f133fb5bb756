// The bench dialects' and small drivers' windows on Qt's offscreen platform, opened as their
// modules open them, driven by clicks and typed text and pictured to PNGs.

#include "DecoderRig.h"

#include "command-centre/ui/DecoderCommandTester.h"
#include "command-centre/ui/DialectWnd.h"
#include "command-centre/ui/EnterSerialWnd.h"
#include "command-centre/ui/VyrDecoderPluginDummyCmdDlg.h"
#include "command-centre/ui/VyrDecoderPluginExtErrorDlg.h"
#include "command-centre/ui/VyrDecoderPluginGetValuesDlg.h"
#include "command-centre/ui/VyrDecoderPluginSpeicherStrategieDlg.h"
#include "command-centre/ui/VyrDecoderPluginTervanDlg.h"

#include "FacettaTestSupport.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Time.h"
#include "platform/testing/Waiting.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using facettatest::ControlEnabled;
using facettatest::ControlText;
using pluvettest::DecoderRig;

void DialectClick(CWnd& window, int id) { ASSERT_TRUE(facettatest::ClickControl(window, id)) << id; }

void DialectType(CWnd& window, int id, wchar_t const* text) {
    CWnd* control = window.GetDlgItem(id);
    ASSERT_NE(control, nullptr) << id;
    control->SetWindowText(L"");
    platform::ui::SendText(control->GetSafeHwnd(), text);
}

// The type's tables from a lake of the tests' data, read as the current type's.
class DialectWindowTables {
public:
    explicit DialectWindowTables(char const* lake) {
        char const* folder = std::getenv("SONVARA_TESTDATA");
        std::string const file = (std::filesystem::path(folder != nullptr ? folder : "testdata") / lake).string();
        CParameterLake::Lake().clear();
        EXPECT_TRUE(CParameterLake::Lake().read(CString(file.c_str())));
        EXPECT_TRUE(tables.ReadTablesFromCandidateLake());
    }
    ~DialectWindowTables() {
        tables.PurgeTables();
        CParameterLake::Lake().clear();
    }
    CQtParamInstance tables;
};

// The external-error dialect on a type with the error codes 1 and 12, no codes kept, the
// centre taking external errors.
struct ExtErrorRig {
    ExtErrorRig()
        : tables("GBX-200.lake"),
          rig([this](DecoderRig& r) { errors = r.Add<CVyrDecoderPluginExtError>(*r.decoder, L"Ext", L"Ext"); }) {
        CSeaBase::StatusSea()->Delete(L"SetExtErrorManualCodes");
        rig.centre.results[25] = 1;
    }
    ~ExtErrorRig() { CSeaBase::StatusSea()->Delete(L"SetExtErrorManualCodes"); }
    // Opens the window as the module does; null when it is not shown.
    CVyrDecoderPluginExtErrorDlg* Open() {
        errors->OnPopupDialog();
        auto* window = static_cast<CVyrDecoderPluginExtErrorDlg*>(DialectWindow(*errors));
        return window != nullptr && window->IsWindow() ? window : nullptr;
    }
    DialectWindowTables tables;
    CVyrDecoderPluginExtError* errors = nullptr;
    DecoderRig rig;
};

class DialectWindows : public ::testing::Test {
protected:
    void SetUp() override { facettatest::StartWindowsAndSeas(); }
};

TEST_F(DialectWindows, TervanOptionsCountFromTheNextCommand) {
    CSeaBase::ApplicationSea()->Delete(L"VyrDecoderPluginTervan-Einstellungen");
    CVyrDecoderPluginTervan* tervan = nullptr;
    DecoderRig rig([&](DecoderRig& r) { tervan = r.Add<CVyrDecoderPluginTervan>(*r.decoder, L"Tervan", L"Tervan"); });
    rig.centre.results[1] = 1;
    tervan->OnPopupDialog();
    auto* window = static_cast<CVyrDecoderPluginTervanDlg*>(DialectWindow(*tervan));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    EXPECT_EQ(window->IsDlgButtonChecked(1169), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(window->IsDlgButtonChecked(1275), static_cast<UINT>(BST_UNCHECKED));
    DialectClick(*window, 1275);
    EXPECT_EQ(rig.Line(L"M4UPDATE"), std::vector<std::wstring>{L"<R1>:M4UPDATE"});
    EXPECT_EQ(ControlText(*window, CVyrDecoderPluginTervanDlg::IdCommand), CString(L"M4UPDATE "));
    EXPECT_EQ(ControlText(*window, CVyrDecoderPluginTervanDlg::IdReply), CString(L"<R1>:M4UPDATE"));
    rig.Line(L"PRUEFTYP:Series_ABC");
    ASSERT_EQ(rig.centre.calls.size(), 1u);
    EXPECT_EQ(rig.centre.calls[0].text, L"ABC") << "the option counts before OK";
    EXPECT_FALSE(CSeaBase::ApplicationSea()->HasEntry(L"VyrDecoderPluginTervan-Einstellungen"));
    EXPECT_GT(facettatest::RenderPicture(*window, "tervan-dialect.png"), 2000u);
    DialectClick(*window, IDOK);
    EXPECT_FALSE(window->IsWindow());
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"VyrDecoderPluginTervan-Einstellungen", 3, 0), 1);
    CSeaBase::ApplicationSea()->Delete(L"VyrDecoderPluginTervan-Einstellungen");
}

TEST_F(DialectWindows, GetValuesListsEveryNameAndTakesThePrecision) {
    DialectWindowTables tables("DIALECTS.lake");
    CSeaBase::ApplicationSea()->Delete(L"Values-Precision");
    CVyrDecoderPluginGetValues* values = nullptr;
    DecoderRig rig(
        [&](DecoderRig& r) { values = r.Add<CVyrDecoderPluginGetValues>(*r.decoder, L"Values", L"Values"); });
    values->OnPopupDialog();
    CDialectWnd* window = DialectWindow(*values);
    ASSERT_NE(window, nullptr);
    auto* list = static_cast<CListCtrl*>(window->GetDlgItem(CVyrDecoderPluginGetValuesDlg::IdNames));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 6) << "every level, the hidden names too";
    EXPECT_EQ(list->GetItemText(0, 0), CString(L"Noise"));
    EXPECT_EQ(list->GetItemText(0, 3), CString(L"Mic1"));
    EXPECT_EQ(list->GetItemData(0), 7u);
    EXPECT_EQ(ControlText(*window, CVyrDecoderPluginGetValuesDlg::IdPrecision), CString(L"2"));
    window->SetDlgItemText(CVyrDecoderPluginGetValuesDlg::IdPrecision, L"3");
    DialectClick(*window, CVyrDecoderPluginGetValuesDlg::IdApply);
    EXPECT_EQ(values->ValueFormat(), CString(L" %7.3f"));
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Values-Precision", 0, -1), 3);
    EXPECT_GT(facettatest::RenderPicture(*window, "get-values-dialect.png"), 2000u);

    // Grown, the window keeps its options below the list and fits the columns again.
    int const fitted = list->GetColumnWidth(1);
    list->SetColumnWidth(1, 3);
    auto place = [&](int id) {
        CRect area;
        window->GetDlgItem(id)->GetWindowRect(&area);
        window->ScreenToClient(&area);
        return area;
    };
    CRect client;
    window->GetClientRect(&client);
    int const gapBefore = client.bottom - place(CVyrDecoderPluginGetValuesDlg::IdOptions).bottom;
    CRect frame;
    window->GetWindowRect(&frame);
    window->SetWindowPos(nullptr, 0, 0, frame.Width() + 120, frame.Height() + 150, SWP_NOMOVE | SWP_NOZORDER);
    platform::ui::PumpPending();
    window->GetClientRect(&client);
    EXPECT_EQ(list->GetColumnWidth(1), fitted) << "the columns are fitted again";
    for (int id : {int(CVyrDecoderPluginGetValuesDlg::IdOptions), int(CVyrDecoderPluginGetValuesDlg::IdPrecisionLabel),
                   int(CVyrDecoderPluginGetValuesDlg::IdPrecision)}) {
        EXPECT_GE(place(id).top, place(CVyrDecoderPluginGetValuesDlg::IdNames).bottom) << id;
    }
    EXPECT_EQ(client.bottom - place(CVyrDecoderPluginGetValuesDlg::IdOptions).bottom, gapBefore);

    // An emptied field holds no number: OK prompts, keeps the window open and the precision.
    std::vector<CString> boxes;
    auto const previous = platform::SetMessageBoxHook([&](CString const& text, CString const&, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    window->SetDlgItemText(CVyrDecoderPluginGetValuesDlg::IdPrecision, L"");
    DialectClick(*window, IDOK);
    platform::SetMessageBoxHook(previous);
    EXPECT_EQ(boxes, std::vector<CString>{L"Please enter an integer."});
    EXPECT_TRUE(window->IsWindow());
    EXPECT_EQ(values->ValueFormat(), CString(L" %7.3f"));
    DialectClick(*window, IDCANCEL);
    EXPECT_FALSE(window->IsWindow());
    CSeaBase::ApplicationSea()->Delete(L"Values-Precision");
}

TEST_F(DialectWindows, ExternalErrorRowsSendTheirCodeWithValues) {
    ExtErrorRig ext;
    CVyrDecoderPluginExtError* errors = ext.errors;
    DecoderRig& rig = ext.rig;
    errors->OnPopupDialog();
    auto* window = static_cast<CVyrDecoderPluginExtErrorDlg*>(DialectWindow(*errors));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->DefaultEntryPresent());
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Fehler-Handeingabe")) << "the window's own caption, not the module's name";
    auto* box = static_cast<CComboBox*>(window->GetDlgItem(CVyrDecoderPluginExtErrorDlg::kComboIds[1]));
    ASSERT_EQ(box->GetCount(), 2);
    CString first;
    box->GetLBText(0, first);
    EXPECT_EQ(first, CString(L"[1] System error"));
    EXPECT_FALSE(ControlEnabled(*window, CVyrDecoderPluginExtErrorDlg::IdValue));
    // A row without a selection sends nothing.
    DialectClick(*window, CVyrDecoderPluginExtErrorDlg::kSendIds[0]);
    EXPECT_TRUE(rig.centre.calls.empty());
    box->SetCurSel(1);
    DialectClick(*window, CVyrDecoderPluginExtErrorDlg::IdUseValues);
    EXPECT_TRUE(ControlEnabled(*window, CVyrDecoderPluginExtErrorDlg::IdValue));
    window->SetDlgItemText(CVyrDecoderPluginExtErrorDlg::IdValue, L"1.5");
    window->SetDlgItemText(CVyrDecoderPluginExtErrorDlg::IdLimit, L"2");
    window->SetDlgItemText(CVyrDecoderPluginExtErrorDlg::IdPosition, L"30");
    DialectClick(*window, CVyrDecoderPluginExtErrorDlg::kSendIds[1]);
    window->SetDlgItemText(CVyrDecoderPluginExtErrorDlg::IdValue, L"1.5");
    DialectClick(*window, CVyrDecoderPluginExtErrorDlg::kClearIds[1]);
    ASSERT_EQ(rig.centre.calls.size(), 2u) << rig.centre.calls[0].text << L"|" << rig.centre.calls.back().text;
    EXPECT_EQ(rig.centre.calls[0].text, L"12 1.5 2 30");
    EXPECT_EQ(rig.centre.calls[1].text, L"-12 1.5 0 0");
    EXPECT_EQ(ControlText(*window, CVyrDecoderPluginExtErrorDlg::IdValue), CString(L"0"));
    EXPECT_EQ(CSeaBase::StatusSea()->LookupGetInt(L"SetExtErrorManualCodes", 1, -1), -1) << "only OK keeps the codes";
    EXPECT_GT(facettatest::RenderPicture(*window, "ext-error-dialect.png"), 2000u);
    DialectClick(*window, IDOK);
    EXPECT_EQ(errors->ManualCodes()[1], 12);
    EXPECT_EQ(CSeaBase::StatusSea()->LookupGetInt(L"SetExtErrorManualCodes", 1, -1), 12);
    // Closed, the remote control sends the stored code.
    rig.dispatcher.ProcessCommand(L"ExtErrorRemoteControl", 12, nullptr, nullptr);
    EXPECT_EQ(rig.centre.calls.back().text, L"12");

    // Reopened, the row shows the kept code; a send then Cancel leaves the kept codes alone, while
    // the remote control sends the row's last code.
    errors->OnPopupDialog();
    box = static_cast<CComboBox*>(window->GetDlgItem(CVyrDecoderPluginExtErrorDlg::kComboIds[1]));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetCurSel(), 1);
    box->SetCurSel(0);
    DialectClick(*window, CVyrDecoderPluginExtErrorDlg::kSendIds[1]);
    DialectClick(*window, IDCANCEL);
    EXPECT_EQ(CSeaBase::StatusSea()->LookupGetInt(L"SetExtErrorManualCodes", 1, -1), 12);
    rig.dispatcher.ProcessCommand(L"ExtErrorRemoteControl", 12, nullptr, nullptr);
    EXPECT_EQ(rig.centre.calls.back().text, L"1");
}

// The check box and the three values belong to the window, not to one opening of it: a send
// and OK take them, Cancel does not.
TEST_F(DialectWindows, ExternalErrorWindowKeepsItsValuesWhileClosed) {
    ExtErrorRig ext;
    CVyrDecoderPluginExtErrorDlg* window = ext.Open();
    ASSERT_NE(window, nullptr);
    static_cast<CComboBox*>(window->GetDlgItem(CVyrDecoderPluginExtErrorDlg::kComboIds[0]))->SetCurSel(1);
    DialectClick(*window, CVyrDecoderPluginExtErrorDlg::IdUseValues);
    window->SetDlgItemText(CVyrDecoderPluginExtErrorDlg::IdValue, L"1.5");
    DialectClick(*window, CVyrDecoderPluginExtErrorDlg::kSendIds[0]);
    DialectClick(*window, IDCANCEL);

    ASSERT_EQ(ext.Open(), window);
    EXPECT_EQ(window->IsDlgButtonChecked(CVyrDecoderPluginExtErrorDlg::IdUseValues), static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(ControlEnabled(*window, CVyrDecoderPluginExtErrorDlg::IdValue));
    EXPECT_EQ(ControlText(*window, CVyrDecoderPluginExtErrorDlg::IdValue), CString(L"0")) << "reset by the send";
    window->SetDlgItemText(CVyrDecoderPluginExtErrorDlg::IdLimit, L"4");
    DialectClick(*window, IDOK);

    ASSERT_EQ(ext.Open(), window);
    EXPECT_EQ(ControlText(*window, CVyrDecoderPluginExtErrorDlg::IdLimit), CString(L"4")) << "taken by OK";
    window->SetDlgItemText(CVyrDecoderPluginExtErrorDlg::IdPosition, L"9");
    DialectClick(*window, IDCANCEL);

    ASSERT_EQ(ext.Open(), window);
    EXPECT_EQ(ControlText(*window, CVyrDecoderPluginExtErrorDlg::IdPosition), CString(L"0")) << "Cancel takes nothing";
    DialectClick(*window, CVyrDecoderPluginExtErrorDlg::kSendIds[0]);
    auto const& calls = ext.rig.centre.calls;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, L"12 1.5 0 0");
    EXPECT_EQ(calls[1].text, L"12 0 4 0");

    // A used value that is no number is not sent as 0: a prompt, and nothing is sent.
    std::vector<CString> boxes;
    auto const previous = platform::SetMessageBoxHook([&](CString const& text, CString const&, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    window->SetDlgItemText(CVyrDecoderPluginExtErrorDlg::IdValue, L"abc");
    DialectClick(*window, CVyrDecoderPluginExtErrorDlg::kSendIds[0]);
    platform::SetMessageBoxHook(previous);
    EXPECT_EQ(boxes, std::vector<CString>{L"Please enter a number."});
    EXPECT_EQ(calls.size(), 2u);
    DialectClick(*window, IDCANCEL);
}

TEST_F(DialectWindows, ExternalErrorRemoteControlOnTheOpenWindowWorksItsRow) {
    ExtErrorRig ext;
    CVyrDecoderPluginExtError* errors = ext.errors;
    DecoderRig& rig = ext.rig;
    errors->StoreManualCodes({-1, 12, -1, -1, -1});
    errors->OnPopupDialog();
    auto* window = static_cast<CVyrDecoderPluginExtErrorDlg*>(DialectWindow(*errors));
    ASSERT_NE(window, nullptr);
    auto* box = static_cast<CComboBox*>(window->GetDlgItem(CVyrDecoderPluginExtErrorDlg::kComboIds[1]));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetCurSel(), 1);
    // The row's selection and the optional values count, as with its buttons.
    box->SetCurSel(0);
    DialectClick(*window, CVyrDecoderPluginExtErrorDlg::IdUseValues);
    window->SetDlgItemText(CVyrDecoderPluginExtErrorDlg::IdValue, L"1.5");
    window->SetDlgItemText(CVyrDecoderPluginExtErrorDlg::IdLimit, L"2");
    window->SetDlgItemText(CVyrDecoderPluginExtErrorDlg::IdPosition, L"30");
    EXPECT_EQ(rig.dispatcher.ProcessCommand(L"ExtErrorRemoteControl", 12, nullptr, nullptr), 1);
    window->SetDlgItemText(CVyrDecoderPluginExtErrorDlg::IdLimit, L"7");
    EXPECT_EQ(rig.dispatcher.ProcessCommand(L"ExtErrorRemoteControl", 22, nullptr, nullptr), 1);
    // A row without a selection sends nothing.
    EXPECT_EQ(rig.dispatcher.ProcessCommand(L"ExtErrorRemoteControl", 11, nullptr, nullptr), 1);
    ASSERT_EQ(rig.centre.calls.size(), 2u);
    EXPECT_EQ(rig.centre.calls[0].text, L"1 1.5 2 30");
    EXPECT_EQ(rig.centre.calls[1].text, L"-1 0 7 0");
    EXPECT_EQ(ControlText(*window, CVyrDecoderPluginExtErrorDlg::IdLimit), CString(L"0"));
    EXPECT_EQ(errors->ManualCodes()[1], 1);
    EXPECT_EQ(CSeaBase::StatusSea()->LookupGetInt(L"SetExtErrorManualCodes", 1, -1), 12) << "only OK keeps the codes";
    DialectClick(*window, IDCANCEL);
}

TEST_F(DialectWindows, ExternalErrorWithoutDefaultEntryStaysDisabled) {
    DialectWindowTables tables("REPORT.lake");
    CVyrDecoderPluginExtError* errors = nullptr;
    DecoderRig rig([&](DecoderRig& r) { errors = r.Add<CVyrDecoderPluginExtError>(*r.decoder, L"Ext", L"Ext"); });
    errors->OnPopupDialog();
    auto* window = static_cast<CVyrDecoderPluginExtErrorDlg*>(DialectWindow(*errors));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->DefaultEntryPresent());
    for (int id : {CVyrDecoderPluginExtErrorDlg::kComboIds[0], CVyrDecoderPluginExtErrorDlg::kSendIds[4],
                   static_cast<int>(CVyrDecoderPluginExtErrorDlg::IdUseValues)})
        EXPECT_FALSE(ControlEnabled(*window, id)) << id;
    // The remote control closes it.
    rig.dispatcher.ProcessCommand(L"ExtErrorRemoteControl", 2, nullptr, nullptr);
    EXPECT_FALSE(window->IsWindow());
}

TEST_F(DialectWindows, StorageSchemeStandardByNumberOrChoice) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    for (wchar_t const* key :
         {L"SpeicherStrategieAuswahl", L"SpeicherStrategiePlugin\u2022StandardSchema",
          L"SpeicherStrategiePlugin\u2022Automatik", L"SpeicherStrategiePlugin\u2022Kennzeichnung"})
        application->Delete(key);
    application->AddListLine(L"SpeicherStrategieAuswahl", L"5 Full");
    application->AddListLine(L"SpeicherStrategieAuswahl", L"7 Sample");
    application->LookupSetInt(L"SpeicherStrategiePlugin\u2022StandardSchema", 5, 0);
    CVyrDecoderPluginSpeicherStrategie* scheme = nullptr;
    DecoderRig rig(
        [&](DecoderRig& r) { scheme = r.Add<CVyrDecoderPluginSpeicherStrategie>(*r.decoder, L"Scheme", L"Scheme"); });
    scheme->OnPopupDialog();
    CDialectWnd* window = DialectWindow(*scheme);
    ASSERT_NE(window, nullptr);
    rig.Line(L"SetStorageScheme:12");
    using SD = CVyrDecoderPluginSpeicherStrategieDlg;
    EXPECT_EQ(ControlText(*window, SD::IdName), CString(L"(12)"));
    EXPECT_EQ(ControlText(*window, SD::IdHex), CString(L"0xc "));
    EXPECT_EQ(ControlText(*window, SD::IdBinary), CString(L"1100"));
    EXPECT_EQ(ControlText(*window, SD::IdStandardNumber), CString(L"5"));
    window->SetDlgItemText(SD::IdStandardNumber, L"0x1F");
    DialectClick(*window, SD::IdApply);
    EXPECT_EQ(scheme->GetSettings().standard, 31);
    EXPECT_EQ(scheme->CurrentScheme(), 31);
    window->SetDlgItemText(SD::IdStandardNumber, L"0X1F");
    DialectClick(*window, SD::IdApply);
    EXPECT_EQ(scheme->GetSettings().standard, 31) << "read as decimal 0: nothing set";
    EXPECT_EQ(scheme->GetSettings().interval, 100);
    auto* box = static_cast<CComboBox*>(window->GetDlgItem(SD::IdStandardChoice));
    box->SetCurSel(1);
    window->SendMessage(WM_COMMAND, MAKEWPARAM(SD::IdStandardChoice, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
    EXPECT_EQ(ControlText(*window, SD::IdStandardNumber), CString());
    EXPECT_GT(facettatest::RenderPicture(*window, "storage-scheme-dialect.png"), 2000u);
    DialectClick(*window, IDOK);
    EXPECT_EQ(scheme->GetSettings().standard, 7);
    EXPECT_EQ(application->LookupGetInt(L"SpeicherStrategiePlugin\u2022StandardSchema", 0, 0), 7);
    for (wchar_t const* key :
         {L"SpeicherStrategieAuswahl", L"SpeicherStrategiePlugin\u2022StandardSchema",
          L"SpeicherStrategiePlugin\u2022Automatik", L"SpeicherStrategiePlugin\u2022Kennzeichnung"})
        application->Delete(key);
}

TEST_F(DialectWindows, DummyCommandsShowTheListsAndStoreTheType) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->Delete(L"VyrDecoderDummyCommands");
    application->Delete(L"VyrDecoderDummyInsert");
    application->AddListLine(L"VyrDecoderDummyCommands", L"Milestone 1");
    application->AddListLine(L"VyrDecoderDummyCommands", L"Arrived 0");
    CVyrDecoderPluginDummyCommands* dummy = nullptr;
    DecoderRig rig([&](DecoderRig& r) { dummy = r.Add<CVyrDecoderPluginDummyCommands>(*r.decoder, L"D", L"D"); });
    dummy->OnPopupDialog();
    CDialectWnd* window = DialectWindow(*dummy);
    ASSERT_NE(window, nullptr);
    // The rows come by command name.
    auto* list = static_cast<CListCtrl*>(window->GetDlgItem(CVyrDecoderPluginDummyCmdDlg::IdReplies));
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0, 0), CString(L"Arrived"));
    EXPECT_EQ(list->GetItemText(0, 1), CString(L"0"));
    EXPECT_EQ(list->GetItemText(1, 1), CString(L"1"));
    DialectClick(*window, CVyrDecoderPluginDummyCmdDlg::IdReplaceType);
    window->SetDlgItemText(CVyrDecoderPluginDummyCmdDlg::IdFixedType, L"T100");
    EXPECT_GT(facettatest::RenderPicture(*window, "dummy-commands-dialect.png"), 2000u);
    DialectClick(*window, IDOK);
    EXPECT_TRUE(dummy->ReplaceType());
    EXPECT_EQ(application->LookupGetString(L"VyrDecoderDummyInsert", 1, CString()), CString(L"T100"));
    rig.Line(L"Insert:X|7");
    EXPECT_EQ(rig.centre.calls.back().text, L"T100");
    application->Delete(L"VyrDecoderDummyCommands");
    application->Delete(L"VyrDecoderDummyInsert");
}

class FixedDaySerialEntry : public CEnterSerialModDlg {
protected:
    int64_t Now() const override { return CTime(2026, 12, 15, 10, 0, 0).GetTime(); }
};

TEST_F(DialectWindows, SerialEntryNeedsFourCharacters) {
    CSeaBase::ApplicationSea()->Delete(L"Serial-Kommando");
    DecoderRig rig;
    auto* entry = pluvettest::AddModule<FixedDaySerialEntry>(rig.root, L"Serial", L"Serial");
    McSetSerial(L"15126-0000");
    rig.dispatcher.ProcessCommand(mcSetNormalMode, 0, nullptr, nullptr);
    CDialectWnd* window = DialectWindow(*entry);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    EXPECT_EQ(ControlText(*window, CEnterSerialWnd::IdBuildDate), CString(L"15126"));
    EXPECT_FALSE(ControlEnabled(*window, IDOK));
    DialectType(*window, CEnterSerialWnd::IdNumber, L"042");
    EXPECT_FALSE(ControlEnabled(*window, IDOK));
    DialectType(*window, CEnterSerialWnd::IdNumber, L"0042");
    EXPECT_TRUE(ControlEnabled(*window, IDOK));
    EXPECT_GT(facettatest::RenderPicture(*window, "serial-entry.png"), 500u);
    // A changed date is weighed only with the next change of the number; OK still refuses it.
    window->SetDlgItemText(CEnterSerialWnd::IdBuildDate, L"1512");
    EXPECT_TRUE(ControlEnabled(*window, IDOK));
    DialectClick(*window, IDOK);
    EXPECT_TRUE(window->IsWindow());
    EXPECT_TRUE(rig.centre.calls.empty());
    window->SetDlgItemText(CEnterSerialWnd::IdBuildDate, L"15126");
    DialectClick(*window, IDOK);
    EXPECT_FALSE(window->IsWindow());
    ASSERT_EQ(rig.centre.calls.size(), 1u);
    EXPECT_EQ(rig.centre.calls[0].code, 8u);
    EXPECT_EQ(rig.centre.calls[0].text, L"15126-0042");
    McSetSerial(L"");
    CSeaBase::ApplicationSea()->Delete(L"Serial-Kommando");
}

TEST_F(DialectWindows, CommandTesterSendsItsLinesAsTyped) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    for (int i = 1; i <= 7; ++i) {
        CString key;
        key.Format(L"DecoderCommandTester-M%d", i);
        application->Delete(key);
    }
    DecoderRig rig;
    rig.centre.results = {{3, 1}, {4, 1}, {6, 2}, {7, 1}};
    rig.decoder->ProcessContextMenu(1);
    CDecoderCommandTester* tester = CommandTesterWindow(*rig.decoder);
    ASSERT_NE(tester, nullptr);
    ASSERT_TRUE(tester->IsWindow());
    std::vector<CString> shown;
    for (int i = 0; i < 7; ++i)
        shown.push_back(ControlText(*tester, CDecoderCommandTester::IdFirstLine + i));
    EXPECT_EQ(shown, (std::vector<CString>{L"Insert: ", L"Mode: ", L"Mode: ", L"Measure: 1", L"Measure: 0", L"Remove:",
                                           L"Reset:"}));
    tester->SetDlgItemText(CDecoderCommandTester::IdFirstLine, L"Insert: GBX|SN1");
    tester->SetDlgItemText(CDecoderCommandTester::IdFirstLine + 1, L"Mode: Run1");
    for (int line = 0; line < 7; ++line)
        DialectClick(*tester, CDecoderCommandTester::IdFirstGo + line);
    tester->SetDlgItemText(CDecoderCommandTester::IdFreeLine, L"Status");
    DialectClick(*tester, CDecoderCommandTester::IdFreeGo);
    std::vector<std::wstring> calls;
    for (pluvettest::FlowCall const& call : rig.centre.calls)
        calls.push_back(pluvettest::FlowItem(L"", call.code, call.text.c_str()));
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"8 SN1", L"1 GBX", L"3 Run1", L"3", L"4", L"5", L"2", L"7", L"6"}));
    EXPECT_EQ(tester->Line(2), CString(L"Mode: Run1"));
    DialectClick(*tester, CDecoderCommandTester::IdClear);
    EXPECT_EQ(ControlText(*tester, CDecoderCommandTester::IdFreeLine), CString());
    EXPECT_GT(facettatest::RenderPicture(*tester, "command-tester.png"), 2000u);
    // An edit left with Escape without "Go!" keeps the line as last taken.
    tester->SetDlgItemText(CDecoderCommandTester::IdFirstLine + 2, L"Mode: Lost");
    tester->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(tester->IsWindow());
    EXPECT_EQ(application->LookupGetString(L"DecoderCommandTester-M2", 0, CString()), CString(L"Mode: Run1"));
    EXPECT_EQ(application->LookupGetString(L"DecoderCommandTester-M3", 0, CString()), CString(L"Mode: "));
    rig.decoder->ProcessContextMenu(1);
    EXPECT_EQ(ControlText(*tester, CDecoderCommandTester::IdFirstLine + 1), CString(L"Mode: Run1"));
    EXPECT_EQ(ControlText(*tester, CDecoderCommandTester::IdFreeLine), CString());
    DialectClick(*tester, IDOK);
    for (int i = 1; i <= 7; ++i) {
        CString key;
        key.Format(L"DecoderCommandTester-M%d", i);
        application->Delete(key);
    }
}

}  // namespace
