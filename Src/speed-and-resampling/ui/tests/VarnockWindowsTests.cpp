// The speed sources' windows on Qt's offscreen platform, opened on sources in a module tree: the
// export window's controls, their values reaching the source's export settings and its settings
// lines, Cancel dropping a change the worker has not taken, and a picture of the window.

#include "VarnockTestSupport.h"
#include "speed-and-resampling/ui/tests/VarnockWindowTesting.h"

#include "speed-and-resampling/DrehzahlQuelleStandard.h"
#include "speed-and-resampling/FueGroeSignalRegistry.h"
#include "speed-and-resampling/ui/DrehzahlExportDlg.h"
#include "speed-and-resampling/ui/VarnockUi.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "FacettaTestSupport.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace varnocktest;

}  // namespace

TEST_F(VarnockWindowsTest, ExportWindowTakesItsControlsIntoTheSettingsAndTheSeaLines) {
    CDrehzahlQuelleStandard* source = Source(L"Wheel", 20);
    E& window = Open(*source);
    CString caption;
    window.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Speed Export"));
    EXPECT_EQ(VarnockComboItems(window, E::IdUnit), (std::vector<std::wstring>{L"rpm", L"Hz", L"rad/s"}));
    EXPECT_EQ(facettatest::ControlText(window, E::IdUnit), CString(L"rpm"));
    EXPECT_FALSE(source->ExportSettings().IsNew()) << "opening clears the new-data mark";
    // Nothing enabled yet: the signal combos, edits and unit follow their check boxes.
    for (int id : {E::IdExportSignal, E::IdScaling, E::IdMaximum, E::IdVariationSignal, E::IdTimeConstant, E::IdUnit})
        EXPECT_FALSE(facettatest::ControlEnabled(window, id)) << id;
    ASSERT_TRUE(facettatest::ClickControl(window, E::IdExportEnabled));
    for (int id : {E::IdExportSignal, E::IdScaling, E::IdMaximum})
        EXPECT_TRUE(facettatest::ControlEnabled(window, id)) << id;
    EXPECT_FALSE(facettatest::ControlEnabled(window, E::IdVariationSignal));
    ASSERT_TRUE(facettatest::ClickControl(window, E::IdVariationEnabled));
    EXPECT_TRUE(facettatest::ControlEnabled(window, E::IdUnit));
    EXPECT_FALSE(VarnockComboItems(window, E::IdExportSignal).empty());
    auto* exportCombo = static_cast<CComboBoxX*>(window.GetDlgItem(E::IdExportSignal));
    auto* variationCombo = static_cast<CComboBoxX*>(window.GetDlgItem(E::IdVariationSignal));
    ASSERT_NE(exportCombo, nullptr);
    ASSERT_NE(variationCombo, nullptr);
    ASSERT_GE(exportCombo->SelectItemData(12), 0);
    ASSERT_GE(variationCombo->SelectItemData(20), 0);
    window.SetDlgItemText(E::IdScaling, L"2.5");
    window.SetDlgItemText(E::IdMaximum, L"6000");
    window.SetDlgItemText(E::IdTimeConstant, L"0.25");
    // No unit chosen: the variation is calculated in Hz.
    static_cast<CComboBox*>(window.GetDlgItem(E::IdUnit))->SetCurSel(-1);
    EXPECT_GT(facettatest::RenderPicture(window, "speed-export.png"), 2000u);
    ASSERT_TRUE(facettatest::ClickControl(window, IDOK));
    EXPECT_FALSE(window.IsWindow());
    EXPECT_FALSE(source->IsExportDialogOpen());
    ASSERT_TRUE(source->ExportSettings().IsNew());
    SDrehzahlExportSettings const s = source->ExportSettings().Get();
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.signal, 12);
    EXPECT_FLOAT_EQ(s.scaling, 2.5f);
    EXPECT_FLOAT_EQ(s.maximum, 6000.0f);
    EXPECT_TRUE(s.variationEnabled);
    EXPECT_EQ(s.variationSignal, 20);
    EXPECT_FLOAT_EQ(s.timeConstant, 0.25f);
    EXPECT_EQ(s.variationUnit, 8);
    // The source writes them as its settings lines.
    source->Lookup(lookup::write);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    EXPECT_TRUE(sea->LookupGetBool(L"Wheel-DzExportAnalog", 0, false));
    EXPECT_EQ(sea->LookupGetInt(L"Wheel-DzExportAnalog", 1, -1), 12);
    EXPECT_FLOAT_EQ(sea->LookupGetFloat(L"Wheel-DzExportAnalog", 2, 0.0f), 2.5f);
    EXPECT_FLOAT_EQ(sea->LookupGetFloat(L"Wheel-DzExportAnalog", 3, 0.0f), 6000.0f);
    EXPECT_EQ(sea->LookupGetInt(L"Wheel-Drehbeschleunigung", 1, -1), 20);
    EXPECT_FLOAT_EQ(sea->LookupGetFloat(L"Wheel-Drehbeschleunigung", 2, 0.0f), 0.25f);
    EXPECT_EQ(sea->LookupGetInt(L"Wheel-Drehbeschleunigung", 3, -1), 8);
    // Shown again, the window shows the stored values.
    E& again = Open(*source);
    EXPECT_EQ(&again, &window);
    EXPECT_EQ(facettatest::ControlText(again, E::IdUnit), CString(L"Hz"));
    EXPECT_EQ(facettatest::ControlText(again, E::IdMaximum), CString(L"6000"));
    EXPECT_TRUE(facettatest::ControlEnabled(again, E::IdScaling));
    // The toggle closes it.
    EXPECT_TRUE(source->ToggleExportDialog());
    EXPECT_FALSE(again.IsWindow());
}

TEST_F(VarnockWindowsTest, CancelDropsAChangeNotTakenAndKeepsTheSettings) {
    CDrehzahlQuelleStandard* source = Source(L"Wheel", 20);
    SDrehzahlExportSettings stored;
    stored.enabled = true;
    stored.signal = 12;
    stored.scaling = 3.0f;
    source->ExportSettings().Set(stored);
    E& window = Open(*source);
    EXPECT_EQ(facettatest::ControlText(window, E::IdScaling), CString(L"3"));
    window.SetDlgItemText(E::IdScaling, L"7");
    source->ExportSettings().MarkNew();
    ASSERT_TRUE(facettatest::ClickControl(window, IDCANCEL));
    EXPECT_FALSE(window.IsWindow());
    EXPECT_FALSE(source->ExportSettings().IsNew());
    EXPECT_FLOAT_EQ(source->ExportSettings().Get().scaling, 3.0f);
    // A source that ends takes its window with it.
    E& reopened = Open(*source);
    EXPECT_TRUE(reopened.IsWindow());
    root.RemoveModule(source);
    delete source;
    platform::ui::PumpPending();
}
