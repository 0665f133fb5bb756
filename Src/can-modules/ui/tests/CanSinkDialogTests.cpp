// The CAN sink's dialog on Qt's offscreen platform, driven through its controls: the rows of the
// channels with a source and a decoder entry, the decoder chosen per row, the time-out applied or
// refused, OK and Cancel; and a decoder's settings link opening the DBC settings dialog with the
// application signals of the parameter tables, whose OK reloads the description and hands the
// new signals to the sink. Each pictured.

#include "KorvidTestSupport.h"

#include "can-modules/engine/CanSink.h"
#include "can-modules/engine/CanSource.h"
#include "can-modules/ui/CanSinkDlg.h"
#include "can-modules/ui/KorvidUiLibrary.h"

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/DecoderSettings.h"
#include "can-libraries/components/ui/CanComponentsUiLibrary.h"
#include "can-libraries/components/ui/DbcSettingsDlg.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"
#include "Dunmere/QtParamServer.h"
#include "Dunmere/QtRecords.h"

#include "FacettaTestSupport.h"

#include "platform/testing/TempFolder.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace korvidtest {
namespace {

using Brenlo::Project::ApplicationFile;
using Brenlo::ZorCanLib::DecoderSettings::DbcXmlController;
using S = CCanSinkDlg;

constexpr wchar_t kDbc[] = L"BO_ 291 Engine: 8 ECU\n"
                           L" SG_ Speed : 0|16@1+ (1,0) [0|65535] \"rpm\" HOST\n"
                           L" SG_ Level : 16|8@1- (0.5,0) [-64|63.5] \"\" HOST\n";

class CanSinkDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::ui::StartForTests(); }
    void SetUp() override {
        ApplicationFile::SeaDict().Replace({});
        DbcXmlController controller(CCanDbcDecoder::instance_name(1).GetString(), {});
        ASSERT_TRUE(controller.SetDbcXmlContent(kDbc));
        controller.SetTie(L"Speed", {100, 1, true});
        for (auto const& [name, channel] : {std::pair{L"Engine", 1}, {L"Gearbox", 2}, {L"Engine again", 1}}) {
            auto source = std::make_unique<CCanSource>(nullptr, 0, name, -1, false, 0, 0, 0);
            source->set_channel(channel);
            source->id(static_cast<unsigned>(sources.size() + 7));
            sources.push_back(std::move(source));
        }
        sink.SetUserIfName(L"Sink");
        sink.Create(L"Sink", &root);
        sink.set_decoder(1, RUNTIME_CLASS(CCanDbcDecoder));
        sink.set_decoder(5, RUNTIME_CLASS(CCanDbcDecoder));  // no source on bus 5
        for (auto& source : sources)
            sink.add_src(source.get());
    }
    void TearDown() override { ApplicationFile::SeaDict().Replace({}); }

    S& Open() {
        sink.OnPopupDialog();
        platform::ui::PumpPending();
        return CanSinkDialogOf(sink);
    }
    static int Row(S& dlg, wchar_t const* name) {
        for (int row = 0; row < dlg.List().GetItemCount(); ++row)
            if (dlg.List().GetItemText(row, S::ColumnName) == name)
                return row;
        return -1;
    }

    seatest::ScopedSeas seas;
    seatest::ReportRecorder reports;
    CModule root;
    std::vector<std::unique_ptr<CCanSource>> sources;
    CCanSink sink;
};

TEST_F(CanSinkDialog, RowsShowTheChannelsWithSourceAndDecoderEntry) {
    sink.set_dialog_timeout(3);
    S& dlg = Open();
    ASSERT_TRUE(dlg.opened());
    CXListCtrl& list = dlg.List();
    ASSERT_EQ(list.GetColumnCount(), 3);
    // Bus 5 has a decoder but no source; bus 1's name is its first source's.
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(facettatest::ListRowTexts(dlg, S::IdList, 0),
              (std::vector<std::wstring>{L"Engine", L"CCanDbcDecoder", L"Settings"}));
    EXPECT_EQ(facettatest::ListRowTexts(dlg, S::IdList, 1), (std::vector<std::wstring>{L"Gearbox", L"---", L""}));
    EXPECT_EQ(list.GetItemData(0), 1);
    EXPECT_EQ(list.GetItemData(1), 2);
    EXPECT_EQ(list.GetComboCurSel(0, S::ColumnDecoder), 0);
    EXPECT_EQ(list.GetComboCurSel(1, S::ColumnDecoder), -1);
    EXPECT_EQ(facettatest::ControlText(dlg, S::IdTimeout), L"3");
    EXPECT_EQ(facettatest::ControlText(dlg, S::IdTimeoutLabel), L"Time-out for message update (s):");
    EXPECT_GT(facettatest::RenderPicture(dlg, "korvid-can-sink.png"), 2000u);
    sink.OnPopupDialog();  // brought forward, not made again
    EXPECT_EQ(&CanSinkDialogOf(sink), &dlg);
    EXPECT_EQ(dlg.List().GetItemCount(), 2);
}

TEST_F(CanSinkDialog, ApplyGivesTheChosenDecodersAndTheTimeOut) {
    S& dlg = Open();
    CCanDecoder* const first = sink.decoders().at(1);
    CXListCtrl& list = dlg.List();
    ASSERT_TRUE(list.SetComboSelection(Row(dlg, L"Gearbox"), S::ColumnDecoder, 0));
    dlg.SetDlgItemText(S::IdTimeout, L"4");
    ASSERT_TRUE(facettatest::ClickControl(dlg, S::IdApply));
    ASSERT_NE(sink.decoders().at(2), nullptr);
    EXPECT_EQ(sink.decoders().at(2)->class_name(), CString(L"CCanDbcDecoder"));
    EXPECT_EQ(sink.decoders().at(1), first) << "a row of the same class keeps its decoder";
    EXPECT_EQ(sink.timeout(), 4);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(CCanSink::kParams, 0, -1), 4);
    EXPECT_EQ(ModuleRig::SeaLines(L"Sink-Busses"),
              (std::vector<std::wstring>{L"1 CCanDbcDecoder", L"2 CCanDbcDecoder", L"5 CCanDbcDecoder"}));
    // The refreshed row offers the new decoder's settings.
    EXPECT_EQ(list.GetItemText(Row(dlg, L"Gearbox"), S::ColumnSettings), L"Settings");
    EXPECT_TRUE(dlg.opened());
    EXPECT_GT(facettatest::RenderPicture(dlg, "korvid-can-sink-applied.png"), 2000u);
    ASSERT_TRUE(facettatest::ClickControl(dlg, IDOK));
    EXPECT_FALSE(dlg.opened());
    EXPECT_FALSE(dlg.IsWindow());
}

TEST_F(CanSinkDialog, RefusedTimeOutChangesNothing) {
    for (wchar_t const* text : {L"-1", L"2.5", L"x", L"", L"99999999"}) {
        SCOPED_TRACE(std::wstring(text));
        S& dlg = Open();
        size_t const before = reports.Containing(L"CAN sink: the time-out is not a whole number").size();
        dlg.List().SetComboSelection(Row(dlg, L"Gearbox"), S::ColumnDecoder, 0);
        dlg.SetDlgItemText(S::IdTimeout, text);
        ASSERT_TRUE(facettatest::ClickControl(dlg, IDOK));
        EXPECT_TRUE(dlg.opened()) << "a refused OK keeps the window";
        EXPECT_EQ(reports.Containing(L"CAN sink: the time-out is not a whole number").size(), before + 1);
        EXPECT_EQ(sink.decoders().at(2), nullptr);
        EXPECT_EQ(sink.timeout(), 0);
        EXPECT_FALSE(CSeaBase::ApplicationSea()->HasEntry(CCanSink::kParams));
        ASSERT_TRUE(facettatest::ClickControl(dlg, IDCANCEL));
        EXPECT_FALSE(dlg.opened());
    }
}

// Parameter tables with application signals of every kind: 100 a speed, 101 a control value,
// 102 the time, 103 a counter, 104 both a speed and a control value.
class CanSinkSettingsLink : public CanSinkDialog {
protected:
    void ReadTables() {
        std::string const path = (folder / "type.lake").string();
        std::ofstream(path, std::ios::binary) << "<DbDesign.CacheVersion>: 215\n"
                                                 "<DbDesign.CacheMinorVersion>: 1\n"
                                                 "CandidateDbVersion: 12\n"
                                                 "<QType><FBaseName>: GBX\n"
                                                 "<TApplicationSignal>: {\n"
                                                 "\t100 \"Engine speed\"\n\t101 \"Oil level\"\n\t102 Time\n"
                                                 "\t103 Count\n\t104 Both\n"
                                                 "}\t; <TApplicationSignal>\n"
                                                 "<TAppSignalProperty>: {\n"
                                                 "\t100 2 rpm 1 0 0\n\t101 8 % 1 0 0\n\t102 4 s 1 0 0\n"
                                                 "\t103 1 ---- 1 0 0\n\t104 10 ---- 1 0 0\n"
                                                 "}\t; <TAppSignalProperty>\n";
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString(path.c_str())));
        ASSERT_TRUE(params.ReadTablesFromCandidateLake());
        ASSERT_TRUE(params.Initialized());
    }
    void SetUp() override {
        CQtParamServer::Object().Clear();
        CanSinkDialog::SetUp();
    }
    void TearDown() override {
        CQtParamServer::Object().Clear();
        CParameterLake::Lake().clear();
        CanSinkDialog::TearDown();
    }
    // The link of the row clicked with the steps run in the DBC settings dialog meanwhile.
    size_t ClickSettings(S& dlg, int row, std::vector<std::function<void(CDbcSettingsDlg&)>> steps) {
        std::vector<std::function<void()>> run;
        for (auto& step : steps)
            run.push_back([step] {
                CDbcSettingsDlg* settings = cancomponentsui::OpenSettingsDialog();
                ASSERT_NE(settings, nullptr);
                step(*settings);
            });
        return facettatest::DuringModal(
            [&] { dlg.SendMessage(WM_XLISTCTRL_LINK_CLICKED, static_cast<WPARAM>(row), S::ColumnSettings); },
            std::move(run));
    }
    static int SignalRow(CDbcSettingsDlg& settings, wchar_t const* name) {
        for (int row = 0; row < settings.Signals().GetItemCount(); ++row)
            if (settings.Signals().GetItemText(row, CDbcSettingsDlg::ColumnSignal) == name)
                return row;
        return -1;
    }

    platform::testing::TempFolder folder;
    CQtParamInstance params{nullptr};
};

TEST_F(CanSinkSettingsLink, WithoutParameterTablesNothingOpens) {
    ASSERT_FALSE(params.Initialized());
    S& dlg = Open();
    // A dialog that opened all the same is cancelled by the step, which counts then.
    size_t const ran = facettatest::DuringModal(
        [&] {
            dlg.SendMessage(WM_XLISTCTRL_LINK_CLICKED, static_cast<WPARAM>(Row(dlg, L"Engine")), S::ColumnSettings);
        },
        {[] {
            if (CDbcSettingsDlg* settings = cancomponentsui::OpenSettingsDialog())
                facettatest::ClickControl(*settings, IDCANCEL);
        }});
    EXPECT_EQ(ran, 0u);
}

TEST_F(CanSinkSettingsLink, OffersSpeedsAndControlValuesAndHandsTheNewTiesToTheSink) {
    ReadTables();
    S& dlg = Open();
    ASSERT_EQ(sink.decoders().at(1)->signals(), (std::map<int, CString>{{100, L"Speed"}, {-1, L"Level"}}));
    std::vector<std::pair<int, std::wstring>> offered;
    size_t const ran =
        ClickSettings(dlg, Row(dlg, L"Engine"), {[&](CDbcSettingsDlg& settings) {
                          CXListCtrl& list = settings.Signals();
                          int const level = SignalRow(settings, L"Level");
                          ASSERT_GE(level, 0);
                          XLISTCTRLDATA const* cell =
                              list.GetRowItemDataDirect(level, CDbcSettingsDlg::ColumnAppSignal);
                          ASSERT_TRUE(cell != nullptr && cell->ExtraOrDefault().comboItems != nullptr);
                          for (auto const& [id, text] : *cell->ExtraOrDefault().comboItems)
                              offered.emplace_back(id, text.GetString());
                          ASSERT_TRUE(list.SetComboSelection(level, CDbcSettingsDlg::ColumnAppSignal, 101));
                          list.SetCheckbox(level, CDbcSettingsDlg::ColumnActive, 1);
                          EXPECT_EQ(list.GetItemText(SignalRow(settings, L"Speed"), CDbcSettingsDlg::ColumnAppSignal),
                                    L"Engine speed");
                          EXPECT_GT(facettatest::RenderPicture(settings, "korvid-dbc-settings.png"), 2000u);
                          facettatest::ClickControl(settings, IDOK);
                      }});
    EXPECT_EQ(ran, 1u);
    // Flags 2, 8 and 10 are offered, 4 and 1 are not.
    EXPECT_EQ(offered, (std::vector<std::pair<int, std::wstring>>{
                           {-1, L"---"}, {100, L"Engine speed"}, {101, L"Oil level"}, {104, L"Both"}}));
    // The reload gave the decoder its new map, and the sink wrote its settings.
    EXPECT_EQ(sink.decoders().at(1)->signals(), (std::map<int, CString>{{100, L"Speed"}, {101, L"Level"}}));
    EXPECT_EQ(ModuleRig::SeaLines(L"Sink-Busses").size(), 3u);
}

}  // namespace
}  // namespace korvidtest
