// The kurtosis module's window on the offscreen platform: one row per channel with its
// segmentation and window length, handed to the module by Apply.

#include "TessilTestSupport.h"

#include "processing-modules/ui/MuxKurtosisDialogWindow.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"

#include "FacettaTestSupport.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace tessiltest;

// Follows a channel's record from its parameter line into a row of the dialog's list and back into
// the module. SetUp loads the location tables and a parameter line before building the tree; a
// signal sent through the source then gives the dialog its one row. The tests change the row or
// the tables behind it, call the window's apply handler directly and look at the module's records.
// The tables matter because an order can be shown as a gear's name, which has to be turned back
// into a location on Apply.
class KurtosisWindow : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        CParameterLake::Lake().clear();
        ASSERT_TRUE(
            CParameterLake::Lake().read(CString((TestData() + "/../../Dunmere/testdata/complete.lake").c_str())));
        ASSERT_TRUE(params.ReadTablesFromCandidateLake());
        CSeaBase::ApplicationSea()->AddListLine(L"Kurt-Params", L"44 2 5 7 2 -32 1");
        tree.Build({
            {L"Root.Modules", L"CTessilSource Source Source"},
            {L"Root.Modules", L"CMuxKurtosis Kurt Kurt"},
            {L"Source.Modules", L"CtOutputWire Out Raw 21"},
            {L"Kurt.Modules", L"CtInputWire Input Raw 17"},
            {L"Kurt.Modules", L"CtOutputWire Output Kurtosis 21"},
        });
        module = dynamic_cast<CMuxKurtosis*>(tree.Find(L"Kurt"));
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override {
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
        // The gear test has already purged these tables, so this call also meets empty ones.
        params.PurgeTables();
        CParameterLake::Lake().clear();
        platform::ui::PumpPending();
    }

    seatest::ReportRecorder reports;
    CQtParamInstance params{nullptr};
    Tree tree;
    CMuxKurtosis* module = nullptr;
};

TEST_F(KurtosisWindow, RowsShowTheChannelsAndApplyHandsTheirValuesOver) {
    // 4096 values at 128 per second give 32 s of signal.
    CSignalieee32 signal = MakeSignal(std::vector<float>(4096, 1.0f), 4096, 1.0f / 128.0f, CMeasuringUnit::muSecond);
    signal.clavis().Channel(2);
    tree.Source().Send(MakeTrain({&signal, nullptr, nullptr}));
    module->OnPopupDialog();
    auto* window = dynamic_cast<CMuxKurtosisDialogWindow*>(tessilui::WindowOf(&module->Dialog()));
    ASSERT_NE(window, nullptr);
    CXListCtrl& list = window->List();
    ASSERT_EQ(list.GetItemCount(), 1);
    // A negative order is shown as a fraction: -32 in the parameter line reads 1/32.
    EXPECT_EQ(list.GetComboText(0, 1), CString(L"1/32"));
    EXPECT_EQ(list.GetItemText(0, 2), CString(L"2"));
    EXPECT_TRUE(platform::ui::RenderToPng(*window, facettatest::PicturePath("tessil-kurtosis.png")));

    // The entry is chosen by its order value, not by its position; -16 comes back as the record's
    // order.
    list.SetComboSelection(0, 1, -16);
    list.SetItemText(0, 2, L"1");
    window->OnApply();
    auto const records = module->Records();
    EXPECT_EQ(records.begin()->second.order, -16);
    EXPECT_EQ(records.begin()->second.window_periods, 1u);
}

TEST_F(KurtosisWindow, AGearNameUnknownWithoutLocationsUnsetsTheOrder) {
    // Channel 1 at location 1 in mode 1 is speed-related, with the gears of locations 2 and 6.
    CSeaBase::ApplicationSea()->AddListLine(L"Kurt-Params", L"44 1 1 7 1 2 1");
    // Signal and module must agree on the mode, so the clavis below carries mode 1 too.
    module->Lookup(lookup::mode(1));
    CSignalieee32 signal = MakeSignal(std::vector<float>(4096, 1.0f), 4096, 1.0f / 128.0f, CMeasuringUnit::muSecond);
    signal.clavis().Mode(1);
    signal.clavis().Channel(1);
    signal.clavis().Location(1);
    tree.Source().Send(MakeTrain({&signal, nullptr, nullptr}));
    module->OnPopupDialog();
    auto* window = dynamic_cast<CMuxKurtosisDialogWindow*>(tessilui::WindowOf(&module->Dialog()));
    ASSERT_NE(window, nullptr);
    CXListCtrl& list = window->List();
    ASSERT_EQ(list.GetItemCount(), 1);
    CString const gear = list.GetComboText(0, 1);
    ASSERT_FALSE(gear.IsEmpty());
    // Proves the name was known before the purge; otherwise the unset order at the end would show
    // nothing.
    ASSERT_NE(params.LocationId(gear), -1);
    // The parameter data go away while the dialog is open: the gear's name is known no more.
    params.PurgeTables();
    ASSERT_TRUE(params.Location().empty());
    window->OnApply();
    auto const records = module->Records();
    // Records are keyed by a masked clavis, so the signal's full clavis goes through the same mask
    // before the search.
    auto const record = records.find(CMaskedClavis(signal.clavis(), CMuxKurtosis::record_mask));
    ASSERT_NE(record, records.end());
    // The order is unset to -1, the value LocationId also gives for an unknown name, and the old
    // gear is not kept.
    EXPECT_EQ(record->second.order, -1);
}

}  // namespace
