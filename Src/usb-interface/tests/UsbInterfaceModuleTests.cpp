// The USB interface module in a module tree below a thread head, on simulated boxes: which box
// it claims, the settings it reads and writes, its endpoints and the stream on its output wire,
// plug and unplug, the box mutex against another process, and hostile settings.

#include "LinkwellTestSupport.h"

#include "usb-interface/UsbInterfaceModule.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

namespace linkwelltest {

// Keeps the blocks that arrive on its input wire "In".
class CStreamTap : public CWiredModule {
    DECLARE_DYNCREATE(CStreamTap)
public:
    CStreamTap() { SetupInput(AsCommandHandler(&CStreamTap::OnData), L"In", true); }
    long OnData(unsigned long number, void const* data, wchar_t const*, void const*) {
        blocks.Add(static_cast<unsigned char const*>(data), static_cast<uint32_t>(number));
        return 0;
    }
    linkwelltest::Blocks blocks;
};
// The tree makes the tap from the text "CStreamTap" in the "Head.Modules" line of Build(), so the
// name registered below and that line have to change together.
IMPLEMENT_DYNCREATE(CStreamTap, CWiredModule)
CModuleRegister g_streamTap(RUNTIME_CLASS(CStreamTap), L"CStreamTap");

}  // namespace linkwelltest

namespace {

using boxsim::InReply;
using linkwelltest::A;
using linkwelltest::CStreamTap;
using linkwelltest::NotAvailable;
using linkwelltest::S;
using linkwelltest::U;
using platform::testing::Eventually;

// Counts the module's calls to its client. The tests only declare one and never hand it to the
// module, so constructing it is enough for the calls to arrive.
class Client : public CUsbInterfaceClient {
public:
    void OnUsbDeviceDisconnected() override { ++disconnected; }
    void OnUsbDeviceConnected() override { ++connected; }
    int connected = 0;
    int disconnected = 0;
};

// Holds one module tree at a time. Settings go into the application sea first, then Build() makes
// the module that reads them; for other settings a test destroys the tree and builds again. The
// recorded reports last for the whole test, so message counts add up over several builds.
class UsbModule : public ::testing::Test {
protected:
    void TearDown() override { tree.Destroy(); }

    CResourceSea& Sea() { return *CSeaBase::ApplicationSea(); }
    void Set(wchar_t const* key, wchar_t const* value) { Sea().SetLine(key, value); }
    void Endpoint(wchar_t const* line) { Sea().AddListLine(L"UsbEndpoints", line); }
    // The usual endpoints: commands, replies and the stream.
    void BoxEndpoints() {
        // The first number is the endpoint number; after the second come direction, queue length,
        // block length, name and wire type.
        Endpoint(L"1 2 Out 4 1024 Cmd In");
        Endpoint(L"1 2 In 0 1024 Reply Readback");
        Endpoint(L"6 2 In 8 8192 Stream Out");
    }
    void Build() {
        // Each pair adds a line to the module list of the parent named before the dot, so "Head"
        // gets two children. The lines start with class and name; the tap's input and the module's
        // output are joined by their shared last word "Stream".
        tree.Build({{L"Root.Modules", L"CThreadHead Head Head"},
                    {L"Head.Modules", L"CUsbInterfaceModule Usb Usb"},
                    {L"Usb.Modules", L"CModuleOutputWire Stream Stream"},
                    {L"Head.Modules", L"CStreamTap Tap Tap"},
                    {L"Tap.Modules", L"CModuleInputWire In Stream"}});
        // The cast gives null both for a module that was not made and for one of another class, so
        // the check below covers both. The tree owns what the two pointers point to: they are
        // stale after Destroy() until the next Build().
        module = dynamic_cast<CUsbInterfaceModule*>(tree.Find(L"Usb"));
        ASSERT_NE(module, nullptr);
        tap = dynamic_cast<CStreamTap*>(tree.Find(L"Tap"));
        ASSERT_NE(tap, nullptr);
    }
    std::vector<std::wstring> Texts(wchar_t const* fragment) { return linkwelltest::ReportTexts(reports, fragment); }
    // The default "(none)" tells a key that was never published from one published as an empty
    // text.
    CString Messages(wchar_t const* key) { return CSeaBase::MessagesSea()->LookupGetString(key, 0, L"(none)"); }
    std::vector<std::wstring> ListLines() {
        std::vector<std::wstring> lines;
        CResourceList list(static_cast<CResourceSea const*>(&Sea()), L"UsbEndpoints");
        for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
            CResourceEntry* line = list.GetCurrentLine();
            std::wstring text;
            // A null text marks the end of the columns, while an empty column is kept: an entry
            // without a name reads "6 2 Out 8 0  Out", with two blanks before the last word.
            for (unsigned i = 0; line->EintragText(i) != nullptr; ++i)
                text += (i > 0 ? L" " : L"") + std::wstring(line->EintragText(i));
            lines.push_back(text);
        }
        return lines;
    }

    // The order of these members matters: C++ destroys them from the bottom up, so the tree goes
    // before the bus its module uses, and the seas, which the module writes its settings to, go
    // last.
    seatest::ScopedSeas seas;
    seatest::ReportRecorder reports;
    boxsim::ScopedSimulatedBus bus;
    linkwelltest::Tree tree;
    CUsbInterfaceModule* module = nullptr;
    CStreamTap* tap = nullptr;
};

TEST_F(UsbModule, EmptySerialTakesTheFirstFreeBoxInSerialOrder) {
    bus->Plug(U(L"VYR-B"));
    bus->Plug(U(L"VYR-A"));
    Build();
    ASSERT_TRUE(module->open_usb_device());
    // With no serial configured the module still tries the empty one first and reports it, then
    // goes on to the free boxes; the order of the two messages is part of the check.
    EXPECT_EQ(Texts(L"CUsbInterfaceModule::open_usb_device()"),
              (std::vector<std::wstring>{L"CUsbInterfaceModule::open_usb_device(): VYR '' not available\n",
                                         L"CUsbInterfaceModule::open_usb_device(): Connected to VYR '" +
                                             std::wstring(S(L"VYR-A").GetString()) + L"'\n"}));
    EXPECT_EQ(module->serial(), S(L"VYR-A"));
    EXPECT_EQ(Messages(mcVyrSystemSerial), S(L"VYR-A"));
    EXPECT_EQ(module->Window().MasterSerial(), S(L"VYR-A"));
    EXPECT_TRUE(module->open_usb_device());
    EXPECT_EQ(Texts(L"Connected to VYR").size(), 1u);
}

TEST_F(UsbModule, ConfiguredSerialIsTriedFirstAndNothingElseWhenDedicated) {
    for (bool dedicated : {false, true}) {
        SCOPED_TRACE(dedicated);
        std::shared_ptr<boxsim::SimulatedBox> a = bus->Plug(U(L"A"));
        std::shared_ptr<boxsim::SimulatedBox> b = bus->Plug(U(L"B"));
        // A box that cannot be opened is not even listed.
        a->RefuseOpen(true);
        Set(L"Usb-Serial", S(L"A"));
        Set(L"Usb-DedicatedBox", dedicated ? L"1" : L"0");
        Build();
        // Reports pile up over both passes, so only the growth caused by this one call is
        // compared.
        size_t const before = Texts(NotAvailable(L"A").c_str()).size();
        EXPECT_EQ(module->open_usb_device(), !dedicated);
        EXPECT_EQ(Texts(NotAvailable(L"A").c_str()).size(), before + 1);
        EXPECT_EQ(module->Connected() ? module->serial() : CString(L"-"), dedicated ? CString(L"-") : S(L"B"));
        // In the second pass "(none)" also shows that the serial B published by the first pass did
        // not outlast its tree.
        EXPECT_EQ(Messages(mcVyrSystemSerial), dedicated ? CString(L"(none)") : S(L"B"));
        tree.Destroy();
        bus->Unplug(a);
        bus->Unplug(b);
    }
}

TEST_F(UsbModule, MasterSerialFollowsASingleBoxOnly) {
    struct Case {
        int boxes;
        CString master;
    };
    for (Case c : {Case{1, S(L"ONLY0")}, Case{2, L"OLD"}}) {
        std::vector<std::shared_ptr<boxsim::SimulatedBox>> boxes;
        for (int i = 0; i < c.boxes; ++i)
            boxes.push_back(bus->Plug(i == 0 ? U(L"ONLY0") : U(L"ONLY1")));
        // Set anew in each pass, because Destroy() writes the master serial back and the first
        // pass leaves ONLY0 in the setting.
        Set(L"Master-VYR", L"OLD");
        Build();
        EXPECT_EQ(module->Window().MasterSerial(), c.master);
        tree.Destroy();
        EXPECT_EQ(Sea().LookupGetString(L"Master-VYR", 0, L""), c.master);
        for (auto const& box : boxes)
            bus->Unplug(box);
    }
}

TEST_F(UsbModule, EndpointListIsReadAndWrittenBackInItsForms) {
    Endpoint(L"1 2 out 4 1024 Cmd In");
    Endpoint(L"1 2 i 0 1024 Reply readback");
    Endpoint(L"0 0 Control 0 0 None");
    Endpoint(L"6 2 X 8");
    Endpoint(L"3 2");
    Build();
    linkwell::EndpointTable const& table = module->EndpointTable();
    ASSERT_EQ(table.count, 5u);
    EXPECT_EQ(table.entries[0].direction, 0);
    EXPECT_EQ(table.entries[1].direction, 1);
    EXPECT_EQ(table.entries[1].wireType, 3);
    EXPECT_EQ(table.entries[2].direction, 2);
    EXPECT_EQ(table.entries[3].direction, 0);
    EXPECT_EQ(table.entries[3].wireType, 2);
    // No direction column: out, not the control direction of a fresh entry.
    EXPECT_EQ(table.entries[4].direction, 0);
    tree.Destroy();
    // Destroy() has written the table back in its fixed spellings: "i" became "In", "Control"
    // became "Ctrl", and "6 2 X 8" became "6 2 Out 8 0  Out" with block length 0 and an empty
    // name.
    EXPECT_EQ(ListLines(),
              (std::vector<std::wstring>{L"1 2 Out 4 1024 Cmd In", L"1 2 In 0 1024 Reply Readback",
                                         L"0 0 Ctrl 0 0 None Out", L"6 2 Out 8 0  Out", L"3 2 Out 0 0  Out"}));
}

TEST(UsbEndpointList, UnknownWireTypeIsWrittenAsQuestionMarks) {
    seatest::ScopedSeas seas;
    linkwell::EndpointTable table;
    table.count = 1;
    // An unknown wire type must not cost the line: column 6 gets a placeholder. The direction
    // stays as a fresh entry has it, control, which gives "Ctrl" in column 2.
    table.entries[0].wireType = 0;
    linkwell::WriteEndpointList(*CSeaBase::ApplicationSea(), table);
    CResourceList list(static_cast<CResourceSea const*>(CSeaBase::ApplicationSea()), L"UsbEndpoints");
    ASSERT_TRUE(list.GotoHead());
    EXPECT_STREQ(list.GetCurrentLine()->EintragText(2), L"Ctrl");
    EXPECT_STREQ(list.GetCurrentLine()->EintragText(6), L"??");
}

TEST_F(UsbModule, EndpointsOfBitsOneToFourteenOnly) {
    bus->Plug(U(L"S1"));
    Endpoint(L"1 2 Out 4 1024 Cmd In");
    Endpoint(L"15 2 Out 4 1024 High In");
    Endpoint(L"0 2 Out 4 1024 Zero In");
    Build();
    EXPECT_FALSE(module->open_endpoints(0xFFFFFFFE));
    ASSERT_TRUE(module->open_usb_device());
    // 0x7FFF8001 has bits 0 and 15 to 30 set and bits 1 to 14 clear. The lines for endpoints 0 and
    // 15 are thereby asked for but not opened, and having nothing to open still counts as success.
    EXPECT_TRUE(module->open_endpoints(0x7FFF8001u));
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_FALSE(module->EndpointTable().entries[i].opened) << i;
    EXPECT_TRUE(module->open_endpoints(1u << 1));
    EXPECT_TRUE(module->EndpointTable().entries[0].opened);
    EXPECT_FALSE(module->EndpointTable().entries[1].opened);
}

TEST_F(UsbModule, CommandsRepliesAndTheStreamOnItsWire) {
    std::shared_ptr<boxsim::SimulatedBox> box = bus->Plug(U(L"S1"));
    BoxEndpoints();
    Build();
    ASSERT_TRUE(module->open_usb_device());
    EXPECT_EQ(box->AltSetting(), 1);
    ASSERT_TRUE(module->open_endpoints(1u << 1));
    ASSERT_TRUE(module->start_io());
    unsigned char const command[11] = {10, 0x40, 0x04, 8};
    EXPECT_EQ(module->write(command, 11, 1, true), 0);
    ASSERT_TRUE(Eventually([&] { return box->Written(0x01).size() == 1; }));
    // 0x81 is the box's own address for input 1; callers of the module name the same endpoint
    // 0x51.
    box->QueueIn(0x81, InReply::Data({5, 0, 0x40, 0x04, 8, 3}));
    unsigned char reply[64];
    EXPECT_EQ(module->read(reply, sizeof reply, 0x51), 6u);
    EXPECT_EQ(reply[5], 3);
    ASSERT_TRUE(module->open_endpoints(~(1u << 1)));
    std::vector<uint8_t> sent;
    for (int i = 0; i < 6; ++i) {
        InReply packet = InReply::Counting(4096, static_cast<uint8_t>(i * 3));
        // The bytes are noted before the packet is moved into the box's queue, which may leave it
        // empty. The start values 0, 3, 6 up to 15 differ, so that swapped packets show in the
        // joined stream.
        sent.insert(sent.end(), packet.bytes.begin(), packet.bytes.end());
        box->QueueIn(0x86, std::move(packet));
    }
    // Six packets of 4096 bytes are 24576 bytes, which is three blocks of 8192. They arrive in
    // their own time, so the test waits for the count before it compares the content.
    ASSERT_TRUE(Eventually([&] { return tap->blocks.Count() == 3; }));
    EXPECT_EQ(tap->blocks.Joined(), sent);
    EXPECT_EQ(module->write(command, 0, 1, false), 0);
    EXPECT_EQ(module->write(command, 11, 0x7F, false), 2);
    EXPECT_EQ(module->read(reply, sizeof reply, 0x5F), 0u);
    EXPECT_FALSE(module->endpoint_failed(0x53));
    EXPECT_GE(module->usb_frame(), 0);
    box->RefuseFrameNumber(true);
    EXPECT_EQ(module->usb_frame(), -1);
}

TEST_F(UsbModule, NotConnectedRefusesEverything) {
    Build();
    unsigned char data[11] = {};
    EXPECT_FALSE(module->open_usb_device());
    EXPECT_EQ(Messages(mcVyrSystemSerial), L"(none)");
    EXPECT_FALSE(module->open_endpoints(0xFFFF));
    // start_io() succeeds even with no box, so its result says nothing about a connection; the
    // write, read and frame calls below answer with their refusal values 2, 0 and -1.
    EXPECT_TRUE(module->start_io());
    EXPECT_EQ(module->write(data, 11, 1, false), 2);
    EXPECT_EQ(module->read(data, 11, 0x51), 0u);
    EXPECT_EQ(module->usb_frame(), -1);
    EXPECT_FALSE(module->endpoint_failed(1));
}

TEST_F(UsbModule, UnplugOfTheOpenBoxDisconnectsAndTellsTheClientOnce) {
    std::shared_ptr<boxsim::SimulatedBox> box = bus->Plug(U(L"S1"));
    std::shared_ptr<boxsim::SimulatedBox> other = bus->Plug(U(L"S2"));
    BoxEndpoints();
    Build();
    Client client;
    ASSERT_TRUE(module->open_usb_device());
    ASSERT_TRUE(module->open_endpoints(0xFFFF));
    module->start_io();
    // Another box leaving or arriving changes nothing but the list.
    bus->Unplug(other);
    std::shared_ptr<boxsim::SimulatedBox> third = bus->Plug(U(L"S3"));
    EXPECT_TRUE(module->Connected());
    EXPECT_EQ(client.connected, 0);
    EXPECT_EQ(module->Window().Boxes().count(S(L"S3")), 1u);
    bus->Unplug(box);
    // Checked right after Unplug() with no waiting, so the module must have handled the removal
    // before that call returns.
    EXPECT_FALSE(module->Connected());
    EXPECT_EQ(client.disconnected, 1);
    EXPECT_FALSE(module->UsbIo()->HasEndpoints());
    EXPECT_FALSE(module->UsbIo()->Running());
    EXPECT_EQ(Messages(mcVyrSystemSerial), S(L"S1")) << "the serial of the box last opened stays published";
    EXPECT_FALSE(module->EndpointTable().entries[2].opened);
    EXPECT_EQ(module->Window().Boxes().count(S(L"S1")), 0u);
    // The box comes back: its mutex is taken and the client told to connect.
    bus->Plug(U(L"S1"));
    // Being told does not replace opening: the client is expected to call open_usb_device(), as
    // the test does next.
    EXPECT_EQ(client.connected, 1);
    EXPECT_TRUE(module->open_usb_device());
    EXPECT_EQ(module->serial(), S(L"S1"));
}

TEST_F(UsbModule, ReconnectCyclesTheBoxAndTheModuleLetsItGo) {
    std::shared_ptr<boxsim::SimulatedBox> box = bus->Plug(U(L"S1"));
    BoxEndpoints();
    Build();
    Client client;
    ASSERT_TRUE(module->open_usb_device());
    module->start_io();
    // The box leaves and returns within this one call, so the client hears of both and the box can
    // be opened again afterwards.
    EXPECT_EQ(module->reconnect_usb_device(), 1);
    EXPECT_EQ(box->PortCycles(), 1);
    EXPECT_GE(box->PortResets(), 1);
    EXPECT_EQ(client.disconnected, 1);
    EXPECT_EQ(client.connected, 1);
    EXPECT_TRUE(module->open_usb_device());
}

TEST_F(UsbModule, HostileEndpointLinesAreRefusedOneMessageEach) {
    bus->Plug(U(L"S1"));
    for (int i = 0; i < 40; ++i)
        Endpoint(i == 0   ? L"1 2 Ctrl 4 1024 Cmd In"
                 : i == 1 ? L"6 2 In 8 100 Stream Out"
                 : i == 2 ? L"1 2 In 4 1024 Reply Readback"
                 : i == 3 ? L"1 2 Out 4 1024 Cmd Zebra"
                 : i == 4 ? L"2 2 Out -5 1024 Cmd In"
                 : i == 5 ? L"3 2 Out 99999999999 1024 Cmd In"
                 : i == 6 ? L"6 2 In 8 2000000000 Stream Out"
                          : L"2 2 Out 1 1024 Other In");
    Build();
    EXPECT_EQ(module->EndpointTable().count, 31u);
    EXPECT_EQ(Texts(L"the line is left out").size(), 9u);
    EXPECT_EQ(Texts(L"unknown wire type 'Zebra'").size(), 1u);
    EXPECT_EQ(Texts(L"no integer '99999999999'").size(), 1u);
    ASSERT_TRUE(module->open_usb_device());
    // Refusing single lines does not fail the call: entries 0 to 6 stay closed and entry 7, the
    // first good line, is opened.
    EXPECT_TRUE(module->open_endpoints(0xFFFF));
    for (unsigned i = 0; i < 7; ++i)
        EXPECT_FALSE(module->EndpointTable().entries[i].opened) << i;
    EXPECT_EQ(Texts(L"no endpoint class").size(), 1u);
    EXPECT_EQ(Texts(L"receiver block length 100").size(), 1u);
    EXPECT_EQ(Texts(L"a queued input needs").size(), 1u);
    EXPECT_EQ(Texts(L"queue length is outside").size(), 1u);
    EXPECT_EQ(Texts(L"receiver block length is outside").size(), 1u);
    // The line with the unknown wire type kept "Out" and was refused as no queued input.
    EXPECT_EQ(Texts(L"needs a queued input").size(), 1u);
    EXPECT_TRUE(module->EndpointTable().entries[7].opened);
}

TEST_F(UsbModule, HostileSettingsValuesGiveOneMessage) {
    bus->Plug(U(L"S1"));
    Set(L"Usb-AltInterface", L"-7");
    Set(L"Usb-Serial", std::wstring(300, L'x').c_str());
    Build();
    // The negative value gives way to 1 with a single message. The serial of 300 characters fits
    // no box, and as the module is not dedicated it opens S1 instead.
    EXPECT_EQ(module->AltInterface(), 1);
    EXPECT_EQ(Texts(L"is no alternate setting").size(), 1u);
    EXPECT_TRUE(module->open_usb_device());
    EXPECT_EQ(module->serial(), S(L"S1"));
}

TEST_F(UsbModule, SerialsOfEveryShapeReachTheMutexSafely) {
    // The process id leads the long serial, so that the cut keeps it.
    std::u16string const longSerial = U(L"") + std::u16string(300, u'7');
    // Opening a box takes the mutex named after its serial, so slashes, backslashes and dots all
    // have to give a usable name.
    for (std::u16string const& serial : {longSerial, U(L"../../etc/x"), U(L"a/b\\c")}) {
        std::shared_ptr<boxsim::SimulatedBox> box = bus->Plug(serial);
        Build();
        ASSERT_TRUE(module->open_usb_device());
        // A string descriptor holds at most 126 code units.
        std::u16string const expected = serial.substr(0, 126);
        // A descriptor's length is one byte and its header takes two bytes, so (255 - 2) / 2 = 126
        // units remain; shorter serials pass substr() whole.
        EXPECT_EQ(module->serial(), CString(std::wstring(expected.begin(), expected.end()).c_str()));
        tree.Destroy();
        bus->Unplug(box);
    }
}

TEST_F(UsbModule, SelectingAnotherBoxLetsTheFirstGo) {
    bus->Plug(U(L"S1"));
    bus->Plug(U(L"S2"));
    Build();
    Client client;
    ASSERT_TRUE(module->open_usb_device());
    // Selecting the box that is already open keeps it, so the single disconnect counted below
    // belongs to "NOPE": a serial no box has is refused, yet the open box is let go.
    EXPECT_TRUE(module->SelectBox(S(L"S1")));
    EXPECT_TRUE(module->Connected());
    EXPECT_FALSE(module->SelectBox(L"NOPE"));
    EXPECT_FALSE(module->Connected());
    EXPECT_EQ(client.disconnected, 1);
    EXPECT_TRUE(module->SelectBox(S(L"S2")));
    EXPECT_EQ(client.connected, 1);
    EXPECT_TRUE(module->open_usb_device());
    EXPECT_EQ(module->serial(), S(L"S2"));
    EXPECT_TRUE(module->SelectBox(L""));
    EXPECT_FALSE(module->Connected());
    EXPECT_EQ(module->serial(), L"");
}

TEST_F(UsbModule, Fx2FirmwareNeedsTheLoaderTheBenchNamed) {
    std::shared_ptr<boxsim::SimulatedBox> box = bus->Plug(U(L"S1"));
    Build();
    ASSERT_TRUE(module->open_usb_device());
    EXPECT_FALSE(module->program_fx2_eeprom("image"));
    EXPECT_EQ(Texts(L"No FX2 loader is set ('Usb-Fx2Loader')").size(), 1u);
    // Without a loader the call has to give up before it sends the box any control request.
    EXPECT_TRUE(box->ControlLog().empty());
    tree.Destroy();
    platform::testing::TempFolder folder("linkwell-loader");
    // A folder or a missing file is no loader.
    for (std::string const& unreadable : {folder.Path().string(), (folder.Path() / "none.hex").string()}) {
        Set(L"Usb-Fx2Loader", CString(unreadable.c_str()));
        Build();
        ASSERT_TRUE(module->open_usb_device());
        EXPECT_FALSE(module->program_fx2_eeprom("image"));
        tree.Destroy();
    }
    EXPECT_EQ(Texts(L"cannot be read").size(), 2u);
    EXPECT_TRUE(box->ControlLog().empty());
    std::string const path = (folder.Path() / "loader.hex").string();
    // A one-byte program in Intel HEX: count 01, address 0000, type 00, data 41 and checksum BE,
    // since 01 + 41 + BE = 100 in hex; the second record ends the file. The unnamed stream closes
    // at the end of the statement, so the file is complete before the module reads it.
    std::ofstream(path) << ":0100000041BE\n:00000001FF\n";
    Set(L"Usb-Fx2Loader", CString(path.c_str()));
    Build();
    ASSERT_TRUE(module->open_usb_device());
    EXPECT_TRUE(module->program_fx2_eeprom(std::string("\x01\x02\x03", 3)));
    EXPECT_EQ(box->Eeprom()[2], 3);
    EXPECT_TRUE(box->ProgrammingEnded());
}

// Two processes, one serial: the other process holds the box's mutex.
class TwoProcesses : public UsbModule {
protected:
    void Hold(std::string const& serial) {
        platform::testing::ChildProcess::Streams streams;
        // The open input pipe keeps the holder waiting with the mutex in hand; it gives the mutex
        // back when its input ends.
        streams.pipeInput = true;
        streams.pipeOutput = true;
        holder = std::make_unique<platform::testing::ChildProcess>(
            std::vector<std::string>{platform::testing::BinPath(LINKWELL_MUTEX_HOLDER), serial}, streams);
        // Reading the answer also makes the test wait, so the mutex is taken before the module is
        // built.
        ASSERT_EQ(holder->ReadLine(), "held");
    }
    std::unique_ptr<platform::testing::ChildProcess> holder;
};

TEST_F(TwoProcesses, BoxHeldElsewhereIsSkippedOrNoneWhenDedicated) {
    Hold(A(L"HELD"));
    bus->Plug(U(L"HELD"));
    bus->Plug(U(L"FREE"));
    Set(L"Usb-Serial", S(L"HELD"));
    Build();
    ASSERT_TRUE(module->open_usb_device());
    EXPECT_EQ(module->serial(), S(L"FREE"));
    EXPECT_EQ(Texts(NotAvailable(L"HELD").c_str()).size(), 1u);
    tree.Destroy();
    Set(L"Usb-Serial", S(L"HELD"));
    Set(L"Usb-DedicatedBox", L"1");
    Build();
    EXPECT_FALSE(module->open_usb_device());
    EXPECT_EQ(Texts(NotAvailable(L"HELD").c_str()).size(), 2u);
    EXPECT_EQ(Texts(L"Connected to VYR").size(), 1u);
    holder->CloseInput();
    EXPECT_EQ(holder->ReadLine(), "released");
    EXPECT_EQ(holder->Wait(), 0);
    EXPECT_TRUE(module->open_usb_device());
    EXPECT_EQ(module->serial(), S(L"HELD"));
}

TEST_F(TwoProcesses, HolderKilledLeavesAnAbandonedMutexThatIsTaken) {
    Hold(A(L"GONE"));
    bus->Plug(U(L"GONE"));
    Set(L"Usb-Serial", S(L"GONE"));
    Set(L"Usb-DedicatedBox", L"1");
    Build();
    EXPECT_FALSE(module->open_usb_device());
    // SIGKILL leaves the holder no chance to call Release(), unlike the end of input in the test
    // above. Wait() then makes sure the process is gone; it reports 128 + 9 = 137.
    holder->Signal(SIGKILL);
    EXPECT_EQ(holder->Wait(), 128 + SIGKILL);
    EXPECT_TRUE(module->open_usb_device());
    EXPECT_EQ(module->serial(), S(L"GONE"));
    // This process holds it now.
    platform::testing::ChildProcess::Streams streams;
    streams.pipeInput = true;
    streams.pipeOutput = true;
    // Shows that the module really owns the abandoned mutex and did not merely pass over it: a
    // newcomer must be refused.
    platform::testing::ChildProcess second({platform::testing::BinPath(LINKWELL_MUTEX_HOLDER), A(L"GONE")}, streams);
    EXPECT_EQ(second.ReadLine(), "refused");
}

}  // namespace
