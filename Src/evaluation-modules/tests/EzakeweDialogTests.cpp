// The single-value module's dialogs and instrument view through a recording window hook: log
// flags applied to the decibel references, view items added and removed, "Reset" then "Cancel"
// emptying the view, and the refresh with stale values marked after a second.

#include "OstrelTestSupport.h"

#include "platform/core/HookRegistration.h"

#include <map>

namespace {

using namespace ostreltest;

// Keeps the view's instruments as a map from index to (caption, value, fresh).
class RecordingView : public ostrel::EzakeweViewHost {
public:
    struct Instrument {
        CString caption;
        float value = 0.0f;
        bool fresh = false;
        CMeasuringUnit unit;
    };
    void Create(CString const&) override {}
    bool Visible() const override { return visible; }
    void Display() override { visible = true; }
    void Close() override { visible = false; }
    void WriteParams() override {}
    // The erase of a map returns the following iterator, so the walk goes on correctly after a
    // removal. An empty set removes every instrument.
    void DeleteComplement(std::set<int> const& keep) override {
        for (auto it = instruments.begin(); it != instruments.end();)
            it = keep.count(it->first) != 0 ? std::next(it) : instruments.erase(it);
    }
    // Indices count up and are not reused, so an index the module still holds after a removal
    // cannot hit a newer instrument. A new item counts as stale until UpdateItem marks it.
    int NewItem(CString const& caption, float value, CMeasuringUnit const& unit) override {
        instruments[next] = Instrument{caption, value, false, unit};
        return next++;
    }
    // Expects an index that NewItem returned, since the map's [] would add an empty instrument for
    // an unknown one.
    void SetCaptions(int index, CString const& caption, CMeasuringUnit const& unit) override {
        instruments[index].caption = caption;
        instruments[index].unit = unit;
    }
    // The false for an unknown index is what the refresh test relies on: the module then sets the
    // item's index to -1.
    bool UpdateItem(int index, float value, bool fresh) override {
        auto const it = instruments.find(index);
        if (it == instruments.end())
            return false;
        it->second.value = value;
        it->second.fresh = fresh;
        return true;
    }
    void Update() override {}

    bool visible = false;
    int next = 0;
    std::map<int, Instrument> instruments;
};

class RecordingWindows : public ostrel::OstrelWindows {
public:
    int AddEzakeweEntries(CMenu*, bool) override { return 2; }
    std::unique_ptr<ostrel::EzakeweViewHost> MakeEzakeweView() override {
        auto view = std::make_unique<RecordingView>();
        // The caller owns the view. This plain pointer lets the tests look into it and is valid
        // only as long as the caller keeps the view.
        last = view.get();
        return view;
    }
    void ShowEzakeweDialog(CEzakeweDialog&) override { ++shown; }
    void ShowEzakeweSourcesDialog(CEzakeweSourcesDialog&) override { ++shown; }
    void ShowAqdefDialog(CAqdefModuleDlg&) override { ++shown; }
    // The remaining overrides that do nothing or return 0, false or null serve dialogs these tests
    // do not open; the interface demands them.
    void RefreshAqdefDialog(CAqdefModuleDlg&, bool) override {}
    int AddCompositeEntries(CMenu*, bool) override { return 0; }
    std::unique_ptr<ostrel::CompositeScopeHost> MakeCompositeScope() override { return nullptr; }
    void ShowCompositeDialog(CCompositeActionTestModuleDlg&) override {}
    void ShowCompositeScopeDialog(CCompositeActionTestScopeDlg&) override {}
    int AddShiftForceEntries(CMenu*) override { return 0; }
    int AddShiftNoiseEntries(CMenu*, bool) override { return 0; }
    void ShowShiftForceSettings(CSchaltkraftAuswerterSettingsDlg&) override {}
    void ShowShiftNoiseDialog(CSchaltgeraeuschMessungDlg&) override {}
    void RefreshShiftNoiseDialog(CSchaltgeraeuschMessungDlg&) override {}
    void ShowAutoModeDialog(CAutoModeActivatorDlg&) override {}
    void RefreshAutoModeDialog(CAutoModeActivatorDlg&) override {}
    void ShowAutoModeSettings(CAutoModeSettingsDlg&) override {}
    void RefreshAutoModeSettingsLock(CAutoModeSettingsDlg&) override {}
    void ShowShiftForceRecorderDialog(CSchaltkraftErfasserDlg&) override {}
    void RefreshShiftForceRecorderProgress(CSchaltkraftErfasserDlg&) override {}
    void ShowShiftNoiseDetectorDialog(CSchaltgerauschErfasser2Dlg&) override {}
    void RefreshShiftNoiseDetectorDialog(CSchaltgerauschErfasser2Dlg&, ostrel::DetectorUpdate) override {}
    void LoadShiftNoiseDetectorMeter(CSchaltgerauschErfasser2Dlg&, CString const&) override {}
    void SaveShiftNoiseDetectorMeter(CSchaltgerauschErfasser2Dlg&, CString const&) override {}
    void ShowShiftingNoiseDialog(CShiftingNoiseDlg&) override {}
    void ShowDetoxDialog(CDetoxModuleDlg&) override {}
    void ShowModulationDialog(CModulationDialog&) override {}
    void RefreshModulationUnit(CModulationDialog&) override {}
    void ShowOrdMonDialog(COrdMonDialog&) override {}
    void ShowTriggerFilterDialog(CTriggerFilterDlg&) override {}
    bool OpenInitially(CString const&) override { return false; }
    void ForgetDialog(void const*) override {}

    RecordingView* last = nullptr;
    int shown = 0;
};

using Hook = platform::HookRegistration<
    RecordingWindows,
    platform::HookFunctions<ostrel::OstrelWindows, &ostrel::RegisterOstrelWindows, &ostrel::GetOstrelWindows>>;

class EzakeweDialogTest : public EzakeweTree {
protected:
    // Usable once the module has asked for its view, because last is null before that.
    RecordingView& View() { return *hook.Hook().last; }
    // As a member the registration exists before SetUp and lasts until after TearDown, so it
    // covers the building and the destruction of the module tree.
    Hook hook;
};

TEST_F(EzakeweDialogTest, LogScaleAppliesToTheDecibelReferencesAtOnceAndAtTheNextSignal) {
    Build({L"1003 0 0 0 1"});
    CSignalieee32 block = Block(std::vector<float>(64, 1.0f));
    Send(block);
    // Looks up the pool anew at each call, so the same lambda shows the state before Apply, after
    // it and after the next signal.
    auto references = [&] {
        std::map<int, std::pair<float, bool>> found;
        CEzakewePool::Object().Visit([&](CEzakewePool::Key const& key, CEzakeweInstanceBase& instance) {
            if (key.part[0] == 3 && instance.Instrument() == 1003)
                found[0] = {instance.ResultRecord().unit().logref(), instance.ResultRecord().unit().is_log()};
        });
        // With no matching instance, at throws and the test fails, where [] would return a made-up
        // pair.
        return found.at(0);
    };
    EXPECT_EQ(references(), std::make_pair(1e-6f, true));
    CEzakeweDialog& dialog = Module().Dialog();
    dialog.Open();
    // One row per calculator id. They are in ascending order, which puts 1003 behind 1002 at index
    // 1.
    ASSERT_EQ(dialog.rows.size(), 8u);
    EXPECT_EQ(std::wstring(dialog.rows[1].name.GetString()), L"RMS");
    EXPECT_TRUE(dialog.rows[1].logScale);
    dialog.rows[1].logScale = false;
    dialog.Apply();
    // Apply works in two stages. The reference drops to 0 immediately while the unit still says
    // logarithmic; the next signal then sets both from the flags, which gives 1e-6 and a linear
    // unit.
    EXPECT_EQ(references(), std::make_pair(0.0f, true)) << "reference 0 at once";
    EXPECT_TRUE(Module().RestartRequested());
    Send(block);
    EXPECT_EQ(references(), std::make_pair(1e-6f, false)) << "set up again from the flags";
    dialog.OnOK();
    EXPECT_FALSE(dialog.IsOpen());
}

TEST_F(EzakeweDialogTest, ViewItemsFromTheSourcesDialogAndResetThenCancel) {
    Build();
    CEzakeweSourcesDialog& sources = Module().SourcesDialog();
    sources.Open();
    // Rows stand for quantities that a signal has claimed, and none has been sent so far. The
    // block sent below fills the list.
    EXPECT_TRUE(sources.rows.empty()) << "nothing claimed yet";
    sources.OnCancel();
    CSignalieee32 block = Block(std::vector<float>(64, 2.0f));
    Send(block);
    sources.Open();
    // Final RMS, peak, crest and kurtosis of the sensor; the track quantities have no row.
    ASSERT_EQ(sources.rows.size(), 4u);
    for (auto const& row : sources.rows)
        EXPECT_FALSE(row.key.part[0] >= 2000) << row.key.part[0];
    EXPECT_EQ(std::wstring(sources.rows[0].texts[3].GetString()), L"Vibration");
    sources.rows[0].view = true;
    sources.rows[1].view = true;
    // The fourth choice belongs to the fourth text of a row, the sensor's name, and appears as bit
    // 5 of the module's caption mask.
    sources.show[3] = 0;
    sources.OnOK();
    ASSERT_EQ(View().instruments.size(), 2u);
    EXPECT_FALSE(Module().CaptionMask()[5]);
    EXPECT_EQ(std::wstring(View().instruments.begin()->second.caption.GetString()).find(L"Vibration"),
              std::wstring::npos)
        << "the sensor is not named";

    sources.Open();
    // Clearing the tick takes effect with Apply, and one of the two instruments remains.
    sources.rows[1].view = false;
    sources.Apply();
    EXPECT_EQ(View().instruments.size(), 1u) << "removed with the row";

    // Reset changes the list of items but not the window. Cancel does not bring the items back; it
    // refreshes the view from the emptied list, which removes the last instrument.
    sources.OnReset();
    EXPECT_EQ(View().instruments.size(), 1u) << "the view follows at the next refresh of the items";
    sources.OnCancel();
    EXPECT_TRUE(View().instruments.empty()) << "Reset then Cancel empties the view";
}

TEST_F(EzakeweDialogTest, RefreshEvery100MsMarksValuesOlderThanASecond) {
    Build();
    CSignalieee32 block = Block(std::vector<float>(64, 2.0f));
    Send(block);
    // Calculator 1003 (the RMS) on channel 1 and sensor 21, the identity that the block carries.
    // RefreshViewItems then creates the instrument for it.
    Module().AddViewItem(QIdx4(1003, 1, 5, 21));
    Module().RefreshViewItems();
    CEzakeweInstrumentView& view = Module().View();
    view.Show();
    EXPECT_TRUE(view.Refreshing());
    Send(block);
    // Refresh takes the time as an argument, so the age is set from the item's own time stamp and
    // the test need not wait. At 999 ms the value is still fresh, at 1000 ms it is stale.
    uint32_t const time = Module().Items().begin()->second.time;
    view.Refresh(time + 999);
    ASSERT_EQ(View().instruments.size(), 1u);
    // A constant block of 2 has an RMS of 2.
    EXPECT_FLOAT_EQ(View().instruments.begin()->second.value, 2.0f);
    EXPECT_TRUE(View().instruments.begin()->second.fresh);
    Send(block);
    view.Refresh(Module().Items().begin()->second.time + 1000);
    EXPECT_FALSE(View().instruments.begin()->second.fresh) << "a second old";
    // An instrument that disappeared gets a new one at the next refresh of the items.
    View().instruments.clear();
    Send(block);
    // UpdateItem finds no instrument and returns false, and the item falls back to index -1.
    // Refresh itself creates nothing; that is left to RefreshViewItems below.
    view.Refresh(time);
    EXPECT_EQ(Module().Items().begin()->second.index, -1);
    Module().RefreshViewItems();
    EXPECT_EQ(View().instruments.size(), 1u);
    view.Hide();
    EXPECT_FALSE(view.Refreshing());
}

}  // namespace
