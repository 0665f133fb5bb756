// The display module's gauge window on Qt's offscreen platform: named after the source, the
// range and marks from the display commands, values and "no value" from the module's packets;
// a picture.

#include "VarnockTestSupport.h"
#include "windows/VarnockWindowTesting.h"

#include "speed-and-resampling/control-values/FueGroeAnzeiger.h"
#include "speed-and-resampling/ui/FueGroeAnzeigerDlg.h"
#include "speed-and-resampling/ui/ResampUi.h"

#include "FacettaTestSupport.h"

#include "module-framework/CommandNames.h"

#include "Runcible/SimpleDataPacket.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace varnocktest;

// Answers the settings query by filling in the structure the asking side passed, so the test
// decides the gauge's range.
class GaugeAnswer : public CCommandDispatcherClient {
public:
    long Answer(unsigned long, void const* data, wchar_t const*, void const*) {
        // The handler receives its data as const, yet the answer travels back through it, hence
        // the cast.
        auto* info = static_cast<FueGroeAnzeigeInfo*>(const_cast<void*>(data));
        info->range1[0] = 0.0f;
        info->range1[1] = 6000.0f;
        info->range2[1] = 4500.0f;
        info->range3[1] = 5500.0f;
        info->flags1 = 2 | 16 | 64;
        info->flags2 = 16 | 64;
        return 1;
    }
};

TEST_F(VarnockWindowsTest, GaugeWindowOfTheDisplayModule) {
    // Stored before LookupParams reads it; source 20 is what the window is later named after,
    // "Speed".
    CSeaBase::ApplicationSea()->LookupSetInt(L"Gauge-Quelle", 20, 0);
    auto* module = new CFueGroeAnzeiger;
    module->SetUserIfName(L"Gauge");
    module->Create(L"Gauge", &root);
    root.AddModule(module);
    module->LookupParams(lookup::read);
    GaugeAnswer answer;
    // Registered before the window opens, so that a settings query from then on finds an answer.
    dispatcher.AddClient(FueGroeAnzeigeInfo::Cd_QuerySettingsCallback, &answer, AsCommandHandler(&GaugeAnswer::Answer),
                         L"", nullptr);
    module->OnPopupDialog();
    platform::ui::PumpPending();
    CFueGroeAnzeigerDlg* window = varnockui::GaugeWindowOf(*module);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsOpen());
    EXPECT_EQ(window->Gauge().Names(), CString(L"Speed"));
    dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX");
    EXPECT_FLOAT_EQ(window->Gauge().RangeMaximum(), 6000.0f);
    CSimpleDataPacket packet;
    // `values` writes into `packet`, so later changes through it show up in each packet sent from
    // there.
    CSimpleParameterPacket values(packet, 1, 1, 0);
    values.SetFloat(0, 3210.0f);
    // The integer marks the value as valid: 1 makes WertOK true, and 0 below makes it false.
    values.SetInt(0, 1);
    module->PaketFuerMainThread(CSimpleParameterPacket(packet));
    EXPECT_FLOAT_EQ(window->Gauge().Wert(), 3210.0f);
    EXPECT_TRUE(window->Gauge().WertOK());
    EXPECT_GT(facettatest::RenderPicture(*window, "varnock-display-gauge.png"), 500u);
    // Just the mark changes; 3210 is still in the packet, so the mark alone must take the gauge to
    // "no value".
    values.SetInt(0, 0);
    module->PaketFuerMainThread(CSimpleParameterPacket(packet));
    EXPECT_FALSE(window->Gauge().WertOK());
    // `answer` lives on the stack, so the dispatcher has to forget it before the test returns. The
    // module likewise leaves the root before it is deleted, or the root would keep a dangling
    // pointer.
    dispatcher.RemoveClient(&answer);
    root.RemoveModule(module);
    delete module;
}

}  // namespace
