// The box device on simulated boxes: finding the box by serial, the box mutex shared with the
// other USB layer (held here by a process of that layer), the built-in endpoint table, the
// frame number, reset and reconnect.

#include "usb-io/UsbDevice.h"

#include "FenlinkTestSupport.h"
#include "LinkwellTestSupport.h"

#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using fenlinktest::FreeForOthers;
using fenlinktest::Holder;
using linkwelltest::A;
using linkwelltest::S;
using linkwelltest::U;

class Device : public ::testing::Test {
protected:
    std::unique_ptr<CUsbDevice> Make(wchar_t const* base) {
        return std::make_unique<CUsbDevice>(S(base), nullptr, nullptr);
    }
    linkwelltest::UsbFixture fixture;
};

TEST(VyrMutex, NameIsTheOtherLayersName) { EXPECT_EQ(CVyrMutex::MutexName(L"AB12"), L"Brenlo.Sonvara.VyrBox.AB12"); }

TEST_F(Device, OpensTheBoxOfItsSerialHoldsItsMutexAndMakesFiveEndpoints) {
    fixture.Bus().Plug(U(L"OTHER"));
    fixture.Bus().Plug(U(L"DEV"), 0x04B4, 0x1111);
    auto box = fixture.Bus().Plug(U(L"DEV"));
    auto device = Make(L"DEV");
    EXPECT_FALSE(device->IsOpen());
    ASSERT_TRUE(device->Open(0x04B4, 0x2205, 1));
    EXPECT_TRUE(device->IsOpen());
    EXPECT_EQ(box->AltSetting(), 1);
    EXPECT_EQ(box->PortResets(), 1);
    EXPECT_FALSE(FreeForOthers(A(L"DEV")));
    int const opens = box->Opens();
    // Open again: at once, nothing touched.
    EXPECT_TRUE(device->Open(0x04B4, 0x2205, 1));
    EXPECT_EQ(box->Opens(), opens);
    EXPECT_EQ(box->PortResets(), 1);

    ASSERT_TRUE(device->CreateEndpoints(BuiltInEndpointTable(), &fixture.Head()));
    EXPECT_NE(dynamic_cast<CUsbQueuedHostInputEndpoint*>(device->InputEndpoint(6)), nullptr);
    EXPECT_NE(dynamic_cast<CUsbDirectHostInputEndpoint*>(device->InputEndpoint(1)), nullptr);
    EXPECT_NE(dynamic_cast<CUsbQueuedHostOutputEndpoint*>(device->OutputEndpoint(2)), nullptr);
    EXPECT_NE(dynamic_cast<CUsbQueuedHostOutputEndpoint*>(device->OutputEndpoint(1)), nullptr);
    EXPECT_NE(dynamic_cast<CUsbDirectHostOutputEndpoint*>(device->OutputEndpoint(4)), nullptr);
    EXPECT_EQ(device->OutputEndpoint(2)->QueueLength(), 20u);
    EXPECT_EQ(device->OutputEndpoint(1)->QueueLength(), 5u);
    EXPECT_EQ(device->InputEndpoint(6)->QueueLength(), 60u);
    int endpoints = 0;
    for (unsigned n = 0; n < 16; ++n)
        endpoints += (device->InputEndpoint(n) != nullptr) + (device->OutputEndpoint(n) != nullptr);
    EXPECT_EQ(endpoints, 5);
    // A second making keeps the endpoints there.
    CUsbEndpoint* const stream = device->InputEndpoint(6);
    EXPECT_TRUE(device->CreateEndpoints(BuiltInEndpointTable(), &fixture.Head()));
    EXPECT_EQ(device->InputEndpoint(6), stream);

    unsigned char data[4] = {1, 2, 3, 4};
    EXPECT_EQ(device->Write(data, 4, 6), 2);
    EXPECT_EQ(device->Write(data, 4, 3), 2);
    EXPECT_EQ(device->Write(data, 4, 16), 2);
    EXPECT_EQ(device->Read(data, 4, 6), 0);
    EXPECT_EQ(device->Read(data, 4, 2), 0);
    EXPECT_EQ(device->Read(data, 4, 99), 0);

    EXPECT_TRUE(device->Close());
    EXPECT_FALSE(device->IsOpen());
    EXPECT_EQ(device->InputEndpoint(6), nullptr);
    EXPECT_TRUE(FreeForOthers(A(L"DEV")));
}

TEST_F(Device, BoxNotOnTheBusOrHeldElsewhereIsRefusedAndNothingStaysOpen) {
    auto missing = Make(L"NONE");
    EXPECT_FALSE(missing->Open(0x04B4, 0x2205, 1));
    EXPECT_FALSE(missing->IsOpen());

    auto box = fixture.Bus().Plug(U(L"HELD"));
    Holder holder(A(L"HELD"));
    ASSERT_EQ(holder.Answer(), "held");
    auto device = Make(L"HELD");
    EXPECT_FALSE(device->Open(0x04B4, 0x2205, 1));
    // The kit device is closed again: no later open passes without the mutex.
    EXPECT_FALSE(device->IsOpen());
    EXPECT_EQ(box->PortResets(), 0);
    EXPECT_EQ(box->AltSetting(), 0);
}

TEST_F(Device, MissingKitEndpointFailsItsRowOnly) {
    auto box = fixture.Bus().Plug(U(L"FOUR"));
    box->SetEndpoints({{0x01, 2, 512}, {0x81, 2, 512}, {0x02, 2, 512}, {0x86, 2, 512}, {0x04, 3, 64}});
    auto device = Make(L"FOUR");
    ASSERT_TRUE(device->Open(0x04B4, 0x2205, 1));
    EXPECT_FALSE(device->CreateEndpoints(BuiltInEndpointTable(), &fixture.Head()));
    EXPECT_EQ(device->OutputEndpoint(4), nullptr);
    EXPECT_NE(device->InputEndpoint(6), nullptr);
    EXPECT_NE(device->InputEndpoint(1), nullptr);
    EXPECT_NE(device->OutputEndpoint(1), nullptr);
    EXPECT_NE(device->OutputEndpoint(2), nullptr);
}

TEST_F(Device, FrameNumberFromTheBusOrMinusOne) {
    auto box = fixture.Bus().Plug(U(L"FRAME"));
    auto device = Make(L"FRAME");
    EXPECT_EQ(device->CurrentFrame(), -1);
    ASSERT_TRUE(device->Open(0x04B4, 0x2205, 1));
    box->SetFrameNumber(1234);
    EXPECT_EQ(device->CurrentFrame(), 1234);
    box->RefuseFrameNumber(true);
    EXPECT_EQ(device->CurrentFrame(), -1);
    box->RefuseFrameNumber(false);
    device->Close();
    EXPECT_EQ(device->CurrentFrame(), -1);
}

TEST_F(Device, ResetAndReconnectCyclesThePortAndKeepsTheMutex) {
    auto box = fixture.Bus().Plug(U(L"CYCLE"));
    auto device = Make(L"CYCLE");
    ASSERT_TRUE(device->Open(0x04B4, 0x2205, 1));
    ASSERT_TRUE(device->CreateEndpoints(BuiltInEndpointTable(), &fixture.Head()));
    EXPECT_TRUE(device->ResetAndReconnect());
    EXPECT_EQ(box->PortResets(), 2);
    EXPECT_EQ(box->PortCycles(), 1);
    EXPECT_FALSE(device->IsOpen());
    EXPECT_EQ(device->InputEndpoint(6), nullptr);
    EXPECT_FALSE(FreeForOthers(A(L"CYCLE")));
    // Open again: the box is back on the bus, endpoints are made anew.
    ASSERT_TRUE(device->Open(0x04B4, 0x2205, 1));
    EXPECT_TRUE(device->CreateEndpoints(BuiltInEndpointTable(), &fixture.Head()));
    EXPECT_NE(device->InputEndpoint(6), nullptr);
    device.reset();
    EXPECT_TRUE(FreeForOthers(A(L"CYCLE")));
}

}  // namespace
