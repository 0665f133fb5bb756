// The I/O object on several simulated boxes: the registry and its rescans, opening with the
// built-in table, writes, reads and the stream through on_data on the delivery thread, removal
// while others stream, reset and reconnect, closing and its wait, refusals.

#include "usb-io/UsbIo.h"

#include "FenlinkTestSupport.h"
#include "LinkwellTestSupport.h"

#include "platform/testing/Processes.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"

#include "platform/core/Thread.h"
#include "platform/core/WindowMessages.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using boxsim::InReply;
using fenlinktest::Bytes;
using fenlinktest::FreeForOthers;
using linkwelltest::A;
using linkwelltest::S;
using linkwelltest::U;
using platform::testing::Eventually;
using platform::testing::PumpUntil;

class Client final : public CUsbIoClient {
public:
    explicit Client(DWORD deliveryThread) : m_deliveryThread(deliveryThread) {}
    void on_device_removed(CString const& serial) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_removed.push_back(serial.GetString());
    }
    void on_device_arrived(CString const& serial) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_arrived.push_back(serial.GetString());
    }
    void on_data(unsigned char const* data, unsigned length, CString const& serial, unsigned endpoint) override {
        std::lock_guard<std::mutex> guard(m_lock);
        if (GetCurrentThreadId() != m_deliveryThread)
            m_offThread = true;
        Data& mine = m_data[{serial.GetString(), endpoint}];
        mine.blocks.emplace_back(data, data + length);
    }
    struct Data {
        std::vector<std::vector<uint8_t>> blocks;
    };
    std::vector<std::vector<uint8_t>> Blocks(CString const& serial, unsigned endpoint) {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_data[{serial.GetString(), endpoint}].blocks;
    }
    size_t Count(CString const& serial) { return Blocks(serial, 6).size(); }
    std::vector<std::wstring> Removed() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_removed;
    }
    std::vector<std::wstring> Arrived() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_arrived;
    }
    bool OffThread() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_offThread;
    }

private:
    DWORD m_deliveryThread;
    std::mutex m_lock;
    std::map<std::pair<std::wstring, unsigned>, Data> m_data;
    std::vector<std::wstring> m_removed;
    std::vector<std::wstring> m_arrived;
    bool m_offThread = false;
};

size_t Count(std::vector<std::wstring> const& list, CString const& serial) {
    return static_cast<size_t>(std::count(list.begin(), list.end(), std::wstring(serial.GetString())));
}

class Registry : public ::testing::Test {
protected:
    std::shared_ptr<boxsim::SimulatedBox> Plug(wchar_t const* base) { return fixture.Bus().Plug(U(base)); }
    void Start() {
        io = std::make_unique<CUsbIo>();
        client = std::make_unique<Client>(fixture.Head().WorkerThreadId());
        ASSERT_TRUE(io->set_client(client.get(), &fixture.Head()));
    }
    // One block of 16384 bytes into the box's stream endpoint.
    std::vector<uint8_t> Stream(boxsim::SimulatedBox& box, uint8_t first) {
        std::vector<uint8_t> block;
        for (int i = 0; i < 4; ++i) {
            std::vector<uint8_t> const packet = Bytes(4096, static_cast<uint8_t>(first + i));
            block.insert(block.end(), packet.begin(), packet.end());
            box.QueueIn(0x86, InReply::Data(packet));
        }
        return block;
    }
    size_t ReportCount(std::wstring const& text, PrWin::Style style) {
        size_t n = 0;
        for (auto const& report : fixture.reports.Reports())
            n += report.text == text && report.category == PrWin::CatInternal && report.style == style;
        return n;
    }

    linkwelltest::UsbFixture fixture;
    std::unique_ptr<Client> client;
    std::unique_ptr<CUsbIo> io;
};

TEST_F(Registry, ThreeBoxesOneSerialTwiceAreListedOnceWithTheMessage) {
    Plug(L"RA");
    Plug(L"RB");
    Plug(L"RA");
    fixture.Bus().Plug(U(L"RC"), 0x04B4, 0x1234);
    Start();
    std::vector<CString> const serials = io->device_serials();
    ASSERT_EQ(serials.size(), 2u);
    EXPECT_EQ(serials[0], S(L"RA"));
    EXPECT_EQ(serials[1], S(L"RB"));
    EXPECT_EQ(
        ReportCount(L"Opened device '" + std::wstring(S(L"RA").GetString()) + L"' successfully\n", PrWin::StyleLine),
        1u);
    EXPECT_EQ(
        ReportCount(L"Opened device '" + std::wstring(S(L"RB").GetString()) + L"' successfully\n", PrWin::StyleLine),
        1u);
    EXPECT_EQ(ReportCount(L"CUsbIo::GetDevices(): There are multiple VYR' with serial '" +
                              std::wstring(S(L"RA").GetString()) + L"' connected\n",
                          PrWin::StyleStandard),
              1u);
    // Known, not opened: answered as a missing box.
    unsigned char data[4] = {1, 2, 3, 4};
    EXPECT_EQ(io->write_data(data, 4, S(L"RA"), 1), 3);
    EXPECT_EQ(io->read_data(data, 4, S(L"RA"), 1), 0);
    EXPECT_EQ(io->current_frame(S(L"RA")), -1);
    EXPECT_FALSE(io->reset_device(S(L"RA")));
    EXPECT_FALSE(io->WorkerRunning());
}

TEST_F(Registry, OpenedBoxTakesWritesAnswersReadsAndStreamsOnTheDeliveryThread) {
    auto box = Plug(L"OPEN");
    Start();
    ASSERT_TRUE(io->open_device(S(L"OPEN")));
    EXPECT_TRUE(io->WorkerRunning());
    EXPECT_EQ(box->AltSetting(), 1);
    EXPECT_FALSE(FreeForOthers(A(L"OPEN")));
    // Opening again changes nothing.
    int const opens = box->Opens();
    EXPECT_TRUE(io->open_device(S(L"OPEN")));
    EXPECT_EQ(box->Opens(), opens);

    std::vector<uint8_t> const command = Bytes(11, 1), bulk = Bytes(600, 2), flash = Bytes(512, 3);
    EXPECT_EQ(io->write_data(command.data(), 11, S(L"OPEN"), 1), 0);
    EXPECT_EQ(io->write_data(bulk.data(), 600, S(L"OPEN"), 2), 0);
    EXPECT_EQ(io->write_data(flash.data(), 512, S(L"OPEN"), 4), 0);
    EXPECT_EQ(box->Written(0x04), std::vector<std::vector<uint8_t>>{flash});
    ASSERT_TRUE(Eventually([&] { return box->Written(0x01).size() == 1 && box->Written(0x02).size() == 1; }));
    EXPECT_EQ(box->Written(0x01)[0], command);
    EXPECT_EQ(box->Written(0x02)[0], bulk);
    EXPECT_EQ(io->write_data(command.data(), 11, S(L"OPEN"), 3), 2);
    EXPECT_EQ(io->write_data(command.data(), 11, S(L"OPEN"), 6), 2);
    EXPECT_EQ(io->write_data(command.data(), 11, S(L"NOBOX"), 1), 3);

    std::vector<uint8_t> const answer = Bytes(11, 7);
    box->QueueIn(0x81, InReply::Data(answer));
    std::vector<uint8_t> buffer(64);
    ASSERT_EQ(io->read_data(buffer.data(), 64, S(L"OPEN"), 1), 11);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 11), answer);
    EXPECT_EQ(io->read_data(buffer.data(), 64, S(L"OPEN"), 6), 0);
    EXPECT_EQ(io->read_data(buffer.data(), 64, S(L"NOBOX"), 1), 0);

    box->SetFrameNumber(777);
    EXPECT_EQ(io->current_frame(S(L"OPEN")), 777);
    EXPECT_EQ(io->current_frame(S(L"NOBOX")), -1);

    ASSERT_TRUE(Eventually([&] { return box->PendingIn(0x86) == 60; }));
    std::vector<uint8_t> const first = Stream(*box, 10), second = Stream(*box, 20);
    ASSERT_TRUE(Eventually([&] { return client->Count(S(L"OPEN")) == 2; }));
    auto const blocks = client->Blocks(S(L"OPEN"), 6);
    EXPECT_EQ(blocks[0], first);
    EXPECT_EQ(blocks[1], second);
    EXPECT_FALSE(client->OffThread());
}

TEST_F(Registry, UnpluggedBoxIsToldAndClosedWhileTheOthersStream) {
    auto a = Plug(L"UA");
    auto b = Plug(L"UB");
    auto c = Plug(L"UC");
    Start();
    for (wchar_t const* base : {L"UA", L"UB", L"UC"})
        ASSERT_TRUE(io->open_device(S(base)));
    ASSERT_TRUE(Eventually([&] { return a->PendingIn(0x86) == 60 && c->PendingIn(0x86) == 60; }));
    Stream(*a, 1);
    Stream(*c, 2);
    fixture.Bus().Unplug(b);
    ASSERT_TRUE(PumpUntil([&] { return Count(client->Removed(), S(L"UB")) == 1; }));
    EXPECT_EQ(client->Removed().size(), 1u);
    ASSERT_TRUE(Eventually([&] { return io->write_data(Bytes(4, 1).data(), 4, S(L"UB"), 1) == 3; }));
    // The entry stays until the next rescan; the others go on.
    EXPECT_EQ(io->device_serials().size(), 3u);
    std::vector<uint8_t> const more = Stream(*a, 3);
    Stream(*c, 4);
    ASSERT_TRUE(Eventually([&] { return client->Count(S(L"UA")) == 2 && client->Count(S(L"UC")) == 2; }));
    EXPECT_EQ(client->Blocks(S(L"UA"), 6)[1], more);
    EXPECT_EQ(io->write_data(Bytes(4, 1).data(), 4, S(L"UC"), 4), 0);
    EXPECT_TRUE(io->WorkerRunning());
    EXPECT_TRUE(FreeForOthers(A(L"UB")));
    // The next arrival's rescan drops the box that is gone.
    Plug(L"UD");
    ASSERT_TRUE(PumpUntil([&] { return Count(client->Arrived(), S(L"UD")) == 1; }));
    std::vector<CString> const serials = io->device_serials();
    EXPECT_EQ(std::count(serials.begin(), serials.end(), S(L"UB")), 0);
    EXPECT_EQ(serials.size(), 3u);
}

TEST_F(Registry, ArrivalRescansAndReportsEveryBoxWithoutDevice) {
    Plug(L"AA");
    Plug(L"AB");
    Start();
    ASSERT_TRUE(io->open_device(S(L"AA")));
    Plug(L"AC");
    ASSERT_TRUE(PumpUntil([&] { return Count(client->Arrived(), S(L"AC")) == 1; }));
    platform::testing::DispatchQueued();
    // Every kit device of the object told of the arrival; one rescan served them all.
    EXPECT_EQ(Count(client->Arrived(), S(L"AC")), 1u);
    EXPECT_EQ(Count(client->Arrived(), S(L"AB")), 1u);
    EXPECT_EQ(Count(client->Arrived(), S(L"AA")), 0u);
    EXPECT_EQ(io->device_serials().size(), 3u);
    Plug(L"AD");
    ASSERT_TRUE(PumpUntil([&] { return Count(client->Arrived(), S(L"AD")) == 1; }));
    EXPECT_EQ(Count(client->Arrived(), S(L"AB")), 2u);
    EXPECT_EQ(Count(client->Arrived(), S(L"AC")), 2u);
    // The open box kept its device through the rescans.
    EXPECT_EQ(io->write_data(Bytes(4, 1).data(), 4, S(L"AA"), 4), 0);
}

TEST_F(Registry, ResetDeviceCyclesItsPortAndTheBoxOpensAgain) {
    auto box = Plug(L"RS");
    Start();
    ASSERT_TRUE(io->open_device(S(L"RS")));
    EXPECT_TRUE(io->reset_device(S(L"RS")));
    EXPECT_EQ(box->PortCycles(), 1);
    // The endpoints went with the reset; the mutex stays.
    EXPECT_EQ(io->write_data(Bytes(4, 1).data(), 4, S(L"RS"), 4), 2);
    EXPECT_FALSE(FreeForOthers(A(L"RS")));
    ASSERT_TRUE(PumpUntil([&] { return Count(client->Arrived(), S(L"RS")) == 0 && box->Opens() > 2; }));
    ASSERT_TRUE(io->open_device(S(L"RS")));
    ASSERT_TRUE(Eventually([&] { return box->PendingIn(0x86) == 60; }));
    std::vector<uint8_t> const block = Stream(*box, 5);
    ASSERT_TRUE(Eventually([&] { return client->Count(S(L"RS")) == 1; }));
    EXPECT_EQ(client->Blocks(S(L"RS"), 6)[0], block);
    EXPECT_FALSE(io->reset_device(S(L"NOBOX")));
}

TEST_F(Registry, ResetAllDevicesStopsTheWorkerAndCyclesEveryBox) {
    auto a = Plug(L"XA");
    auto b = Plug(L"XB");
    auto other = fixture.Bus().Plug(U(L"XC"), 0x1234, 0x5678);
    Start();
    ASSERT_TRUE(io->open_device(S(L"XA")));
    ASSERT_TRUE(io->open_device(S(L"XB")));
    EXPECT_TRUE(io->reset_all_devices());
    EXPECT_FALSE(io->WorkerRunning());
    EXPECT_EQ(a->PortCycles(), 1);
    EXPECT_EQ(b->PortCycles(), 1);
    EXPECT_EQ(other->PortCycles(), 1);
    EXPECT_TRUE(FreeForOthers(A(L"XA")));
    EXPECT_TRUE(FreeForOthers(A(L"XB")));
    EXPECT_EQ(io->write_data(Bytes(4, 1).data(), 4, S(L"XA"), 4), 2);
    ASSERT_TRUE(io->open_device(S(L"XA")));
    EXPECT_TRUE(io->WorkerRunning());
    EXPECT_EQ(io->write_data(Bytes(4, 1).data(), 4, S(L"XA"), 4), 0);
}

TEST_F(Registry, CloseDeviceWaitsForTheWorkerAndTheLastCloseStopsIt) {
    Plug(L"CA");
    auto b = Plug(L"CB");
    Start();
    ASSERT_TRUE(io->open_device(S(L"CA")));
    ASSERT_TRUE(io->open_device(S(L"CB")));
    EXPECT_TRUE(io->close_device(S(L"CA")));
    EXPECT_EQ(io->write_data(Bytes(4, 1).data(), 4, S(L"CA"), 4), 3);
    EXPECT_TRUE(FreeForOthers(A(L"CA")));
    EXPECT_TRUE(io->WorkerRunning());
    // No close request, but the running worker ends a pass.
    EXPECT_TRUE(io->close_device(S(L"NOBOX")));
    EXPECT_EQ(io->write_data(Bytes(4, 1).data(), 4, S(L"CB"), 4), 0);
    EXPECT_TRUE(io->close_device(S(L"CB")));
    EXPECT_FALSE(io->WorkerRunning());
    EXPECT_EQ(b->PendingIn(0x86), 0u);
    // Nothing runs that could confirm: false after the wait.
    EXPECT_FALSE(io->close_device(S(L"CA")));
    EXPECT_EQ(io->device_serials().size(), 2u);
}

TEST_F(Registry, OpenFailuresResetReconnectAndGiveUp) {
    Plug(L"FA");
    auto refusing = Plug(L"FB");
    refusing->RefuseOpen(true);
    Start();
    EXPECT_TRUE(io->device_serials().empty());
    EXPECT_EQ(ReportCount(L"CUsbIo::GetDevices(): Open failed. Trying to reset device 1 of 2.\n", PrWin::StyleLine),
              2u);
    EXPECT_EQ(ReportCount(L"CUsbIo::GetDevices(): Still failed, trying to reconnect the device\n", PrWin::StyleLine),
              2u);
    EXPECT_EQ(ReportCount(L"CUsbIo::GetDevices(): giving up.\n", PrWin::StyleLine), 1u);
    EXPECT_FALSE(io->open_device(S(L"FA")));
    // Once the box opens again, the next rescan finds both.
    refusing->RefuseOpen(false);
    EXPECT_EQ(io->GetDevices(), 2u);
    EXPECT_TRUE(io->open_device(S(L"FA")));
}

TEST_F(Registry, SeventhOpenBoxIsRefused) {
    std::vector<wchar_t const*> const bases = {L"S1", L"S2", L"S3", L"S4", L"S5", L"S6", L"S7"};
    for (wchar_t const* base : bases)
        Plug(base);
    Start();
    for (size_t i = 0; i < 6; ++i)
        ASSERT_TRUE(io->open_device(S(bases[i])));
    EXPECT_FALSE(io->open_device(S(L"S7")));
    EXPECT_EQ(fixture.reports.Containing(L"CUsbIo::open_device(): Box '").size(), 1u);
    EXPECT_TRUE(FreeForOthers(A(L"S7")));
    EXPECT_TRUE(io->close_device(S(L"S1")));
    EXPECT_TRUE(io->open_device(S(L"S7")));
    EXPECT_EQ(io->write_data(Bytes(4, 1).data(), 4, S(L"S7"), 4), 0);
}

TEST_F(Registry, BoxHeldByAnotherProcessIsNotOpened) {
    Plug(L"HB");
    fenlinktest::Holder holder(A(L"HB"));
    ASSERT_EQ(holder.Answer(), "held");
    Start();
    EXPECT_FALSE(io->open_device(S(L"HB")));
    EXPECT_EQ(io->write_data(Bytes(4, 1).data(), 4, S(L"HB"), 4), 3);
    EXPECT_FALSE(io->WorkerRunning());
}

TEST_F(Registry, RemovalOfAHandleNoBoxHasChangesNothing) {
    auto box = Plug(L"RH");
    Start();
    ASSERT_TRUE(io->open_device(S(L"RH")));
    DEV_BROADCAST_HANDLE notice{sizeof(DEV_BROADCAST_HANDLE), DBT_DEVTYP_HANDLE, 0, reinterpret_cast<HANDLE>(0x1)};
    SendMessageW(io->NoticeWindow(), WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(&notice));
    platform::testing::DispatchQueued();
    EXPECT_TRUE(client->Removed().empty());
    EXPECT_EQ(io->write_data(Bytes(4, 1).data(), 4, S(L"RH"), 4), 0);
}

TEST_F(Registry, WithoutAClientNoticesAndDataReachNobody) {
    auto a = Plug(L"NA");
    auto b = Plug(L"NB");
    io = std::make_unique<CUsbIo>();
    ASSERT_TRUE(io->set_client(nullptr, &fixture.Head()));
    ASSERT_TRUE(io->open_device(S(L"NA")));
    ASSERT_TRUE(io->open_device(S(L"NB")));
    ASSERT_TRUE(Eventually([&] { return a->PendingIn(0x86) == 60; }));
    Stream(*a, 1);
    fixture.Bus().Unplug(b);
    Plug(L"NC");
    ASSERT_TRUE(PumpUntil([&] { return io->device_serials().size() == 2; }));
    ASSERT_TRUE(Eventually([&] { return a->PendingIn(0x86) == 60; }));
    EXPECT_EQ(io->write_data(Bytes(4, 1).data(), 4, S(L"NA"), 4), 0);
}

// Client threads keep using two boxes while one is unplugged and the other reset, opened again
// and closed: every call answers with one of its results and none touches a device that went.
TEST_F(Registry, ClientThreadsKeepCallingWhileBoxesGoAndComeBack) {
    Plug(L"TA");
    auto b = Plug(L"TB");
    Start();
    ASSERT_TRUE(io->open_device(S(L"TA")));
    ASSERT_TRUE(io->open_device(S(L"TB")));
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::atomic<bool> strange{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&, t] {
            std::vector<uint8_t> const data = Bytes(8, static_cast<uint8_t>(t));
            while (!stop.load()) {
                for (wchar_t const* base : {L"TA", L"TB"}) {
                    int const queued = io->write_data(data.data(), 8, S(base), 2);
                    int const direct = io->write_data(data.data(), 8, S(base), 4);
                    int const frame = io->current_frame(S(base));
                    if (queued < 0 || queued > 3 || direct < 0 || direct > 3 || frame < -1)
                        strange.store(true);
                    calls.fetch_add(1);
                }
            }
        });
    }
    ASSERT_TRUE(Eventually([&] { return calls.load() > 50; }));
    fixture.Bus().Unplug(b);
    ASSERT_TRUE(PumpUntil([&] { return Count(client->Removed(), S(L"TB")) == 1; }));
    ASSERT_TRUE(Eventually([&] { return io->write_data(Bytes(4, 1).data(), 4, S(L"TB"), 2) == 3; }));
    int const before = calls.load();
    EXPECT_TRUE(io->reset_device(S(L"TA")));
    ASSERT_TRUE(PumpUntil([&] { return io->open_device(S(L"TA")); }));
    ASSERT_TRUE(Eventually([&] { return calls.load() > before + 50; }));
    EXPECT_TRUE(io->close_device(S(L"TA")));
    EXPECT_FALSE(io->WorkerRunning());
    EXPECT_EQ(io->write_data(Bytes(4, 1).data(), 4, S(L"TA"), 2), 3);
    stop.store(true);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(strange.load());
}

TEST(FenlinkLibrary, ExportsOnlyTheAccessor) {
    void* library = dlopen(platform::testing::BinPath(FENLINK_LIBRARY).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_NE(dlsym(library, "_ZN15CUsbIoInterface2ioEv"), nullptr);
    for (char const* hidden :
         {"_ZN14CReadWriteLock8ReadLockEv", "_ZN10CUsbDevice4OpenEtth", "_ZN6CUsbIoC1Ev", "_ZN6CUsbIo10GetDevicesEv"})
        EXPECT_EQ(dlsym(library, hidden), nullptr) << hidden;
    dlclose(library);
}

}  // namespace
