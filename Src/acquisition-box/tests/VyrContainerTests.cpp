// The box container in a module tree over a simulated box: its required USB sub-module, its
// stream clients, its connection and box interface, its context menu and its flash requests.

#include "FenwickTestSupport.h"

#include "acquisition-box/FenwickWindows.h"

#include "module-framework/ModuleMaker.h"

#include <gtest/gtest.h>

namespace fenwicktest {

// A stream client that answers as told and counts what it was asked.
class CClientStandIn : public CSpecialModeClient, public CVyrContainerClient {
    // The run-time class together with the register entry below lets a settings line such as
    // "CClientStandIn C1 C1" create this class by name.
    DECLARE_DYNCREATE(CClientStandIn)
public:
    bool StreamConsistent() override {
        ++consistentAsked;
        return consistent;
    }
    // Reading the mark clears it, so a second question gives false until a test sets it again.
    bool TakeReceivedFlag() override {
        ++receivedAsked;
        bool const was = received;
        received = false;
        return was;
    }
    void SetVerbose(bool on) override { verbose = on; }
    // Both answers start as false, so a newly built tree shows neither data flow nor a consistent
    // stream.
    bool consistent = false;
    bool received = false;
    bool verbose = false;
    int consistentAsked = 0;
    int receivedAsked = 0;
};
IMPLEMENT_DYNCREATE(CClientStandIn, CSpecialModeClient)
CModuleRegister g_clientStandIn(RUNTIME_CLASS(CClientStandIn), L"CClientStandIn");

// A container that notes which transfer a flash request chose.
class CFlashProbe : public CVyrContainer {
    DECLARE_DYNCREATE(CFlashProbe)
public:
    // Filled in call order, which lets a test compare the transfers with the rows it asked for.
    std::vector<std::wstring> flashed;

protected:
    // The three overrides return different results so that each leads to its own report: 0 is
    // reported as not supported, 1 as succeeded and 2 as failed. The address is noted in decimal,
    // so module 0x41 appears as "AVR 65".
    int FlashAvr(fenwick::FirmwareRecord const&, unsigned address) override {
        flashed.push_back(L"AVR " + std::to_wstring(address));
        return 0;
    }
    int FlashFpga() override {
        flashed.push_back(L"FPGA");
        return 2;
    }
    int FlashFx2() override {
        flashed.push_back(L"FX2");
        return 1;
    }
};
// The base class named here must be the real one, as MFC run-time type checks follow this chain.
IMPLEMENT_DYNCREATE(CFlashProbe, CVyrContainer)
CModuleRegister g_flashProbe(RUNTIME_CLASS(CFlashProbe), L"CFlashProbe");

}  // namespace fenwicktest

namespace {

using fenwicktest::BoxFixture;
using fenwicktest::CClientStandIn;

TEST(VyrContainer, WithoutAUsbSubModuleItCannotBeCreated) {
    seatest::ScopedSeas seas;
    // The recorder has to exist before Build(), because the missing sub-module is reported while
    // the tree is made.
    seatest::ReportRecorder reports;
    linkwelltest::Tree tree;
    tree.Build({{L"Root.Modules", L"CVyrContainer Box Box"}, {L"Box.Modules", L"CClientStandIn C1 C1"}});
    std::vector<std::wstring> const texts =
        linkwelltest::ReportTexts(reports, L"CVyrContainer must have a sub-module of type CUsbInterface");
    EXPECT_EQ(texts.size(), 1u);
    auto* container = dynamic_cast<CVyrContainer*>(tree.Find(L"Box"));
    // The container stays in the tree after the report. Its USB calls therefore have to cope with
    // a null interface, and each answers with its own value for "not open": false, kNotOpen, 0 or
    // -1.
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->UsbInterface(), nullptr);
    EXPECT_FALSE(container->Connect());
    EXPECT_EQ(container->Write(nullptr, 0, false), CUsbInterface::kNotOpen);
    EXPECT_EQ(container->Read(nullptr, 0), 0);
    EXPECT_EQ(container->UsbTime(), -1);
}

TEST(VyrContainer, DataFlowAndStreamStructureAskEveryClient) {
    // Runs with no client, with one, and with a second one nested below the first.
    for (int clients = 0; clients <= 2; ++clients) {
        // Not built here: it supplies the simulated surroundings and the recorder while the test
        // builds its own tree. Declared first, it outlives that tree.
        BoxFixture box;
        std::vector<std::pair<std::wstring, std::wstring>> lines = {{L"Root.Modules", L"CVyrContainer Box Box"},
                                                                    {L"Box.Modules", L"CUsbInterfaceModule Usb Usb"}};
        linkwelltest::Tree tree;
        if (clients >= 1)
            lines.push_back({L"Box.Modules", L"CClientStandIn C1 C1"});
        // C2 hangs below C1 and not below the box, so the container must also find clients further
        // down. Lines with the same key, such as the two for Box.Modules, add up.
        if (clients >= 2)
            lines.push_back({L"C1.Modules", L"CClientStandIn C2 C2"});
        tree.Build(lines);
        auto* container = dynamic_cast<CVyrContainer*>(tree.Find(L"Box"));
        ASSERT_NE(container, nullptr);
        EXPECT_FALSE(container->DataFlowing()) << clients;
        // Without a client the answer is false as well, so an empty set does not count as a
        // consistent stream.
        EXPECT_FALSE(container->StreamStructureOk()) << clients;
        if (clients == 0)
            continue;
        auto* first = dynamic_cast<CClientStandIn*>(tree.Find(L"C1"));
        first->received = true;
        first->consistent = true;
        EXPECT_TRUE(container->DataFlowing());
        EXPECT_TRUE(container->StreamStructureOk());
        // DataFlowing() clears what it reads: it tells whether data came since the last question,
        // not whether data ever came.
        EXPECT_FALSE(first->received);
        container->SetVerbose(true);
        EXPECT_TRUE(first->verbose);
        if (clients == 2) {
            auto* second = dynamic_cast<CClientStandIn*>(tree.Find(L"C2"));
            second->received = true;
            first->received = true;
            EXPECT_TRUE(container->DataFlowing());
            // The first client already answers true, yet the second must be asked too. If the
            // search stopped early, its old mark would survive and show data flow at the next
            // question.
            EXPECT_FALSE(second->received) << "both marks are cleared";
            // One question for each of the three DataFlowing() calls above, including those where
            // the first client had already said yes.
            EXPECT_EQ(second->receivedAsked, 3);
            // Two calls of StreamStructureOk() so far; in the second one the first client was
            // consistent and the second was asked all the same.
            EXPECT_EQ(second->consistentAsked, 2);
            EXPECT_TRUE(second->verbose);
            first->consistent = false;
            second->consistent = true;
            // One consistent client is enough, whichever it is: before it was the first, now it is
            // the second.
            EXPECT_TRUE(container->StreamStructureOk());
        }
    }
}

TEST(VyrContainer, WriteAndReadReachTheCommandEndpoints) {
    BoxFixture box;
    box.Build();
    box.OpenCommands();
    // Length 3, module 0x41, code 0x04 for a read, register 0xB0; the other seven of the 11 bytes
    // are zero.
    unsigned char const read[11] = {3, 0x41, 0x04, 0xB0};
    EXPECT_EQ(box.Container().Write(read, 11, true), 0);
    unsigned char reply[64] = {};
    // 14 bytes are five leading ones plus the nine data bytes of register 0xB0. The first byte of
    // a reply is its length and the module stands at index 2, one place later than in the record
    // sent.
    EXPECT_EQ(box.Container().Read(reply, sizeof reply), 14);
    EXPECT_EQ(reply[2], 0x41);
    EXPECT_EQ(box.Device().Written(0x01).size(), 1u);
    // With an interface the time is zero or more; -1 is kept for a container without one.
    EXPECT_GE(box.Container().UsbTime(), 0);
}

TEST(VyrContainer, ConnectConfiguresTheBoxOnce) {
    BoxFixture box;
    box.Build();
    EXPECT_TRUE(box.Container().Connect());
    ASSERT_NE(box.Container().Box(), nullptr);
    EXPECT_EQ(box.Container().BoxName(), L"A");
    EXPECT_TRUE(box.Container().Box()->ContainerBound());
    // The order matters: the box is fetched and configured before its settings are read and
    // applied.
    EXPECT_EQ(box.system.calls,
              (std::vector<std::wstring>{L"GetBox0", L"ConfigureBox", L"ReadBoxSettings", L"ApplyBoxSettings"}));
    EXPECT_TRUE(box.Container().Connect());
    // A second Connect() succeeds without another call to the box system, so settings are not
    // applied twice.
    EXPECT_EQ(box.system.calls.size(), 4u);
    EXPECT_EQ(box.Container().FirmwareTable().Rows().size(), 1u);
    box.Container().OnDialogNotify(nullptr, 1);
    box.Container().OnDialogNotify(nullptr, 0);
    EXPECT_TRUE(box.Container().TakeChanged());
    // TakeChanged() clears the mark it returns, so one change is handed out once.
    EXPECT_FALSE(box.Container().TakeChanged());
    // Skips the four calls made while connecting and compares only what came after them.
    EXPECT_EQ(std::vector<std::wstring>(box.system.calls.begin() + 4, box.system.calls.end()),
              (std::vector<std::wstring>{L"ReadBoxSettings", L"WriteBoxSettings", L"ApplyChanges"}));
    EXPECT_TRUE(box.Container().Disconnect());
    // The pointer from Box() must not be kept across Disconnect(), which deletes the box through
    // the box system.
    EXPECT_EQ(box.Container().Box(), nullptr);
    EXPECT_EQ(box.system.calls.back(), L"DeleteBox0");
}

TEST(VyrContainer, ConfigureFailures) {
    struct Case {
        char const* what;
        bool open;
        bool makesBox;
        bool configures;
        // Null means that the failure must stay silent.
        wchar_t const* report;
    };
    // Each case breaks one condition and leaves the others intact. A device that cannot be opened
    // is no configuration error and gives no report, while the other two have their own texts.
    for (Case const& c : std::vector<Case>{
             {"device not open", false, true, true, nullptr},
             {"no box", true, false, true, L"CVyrContainer::Configure() could not find VYR-box\n"},
             {"box fails", true, true, false, L"CVyrContainer::Configure() could not initialize VYR-box\n"}}) {
        BoxFixture box;
        box.Build();
        if (c.open)
            box.OpenCommands();
        else
            box.Device().RefuseOpen(true);
        box.system.makesBox = c.makesBox;
        box.system.configures = c.configures;
        EXPECT_FALSE(box.Container().Configure()) << c.what;
        // Holds in the third case too, where a box was made but could not be configured: the
        // container does not keep it.
        EXPECT_EQ(box.Container().Box(), nullptr) << c.what;
        std::vector<std::wstring> const texts = box.Texts(L"CVyrContainer::Configure()");
        if (c.report == nullptr)
            EXPECT_TRUE(texts.empty()) << c.what;
        else
            EXPECT_EQ(texts, std::vector<std::wstring>{c.report}) << c.what;
    }
}

TEST(VyrContainer, ContextMenu) {
    BoxFixture box;
    box.Build();
    // The argument is the base of the ids: entry 1 gets 10000 + 1. ProcessContextMenu() below
    // takes the number without the base.
    std::vector<fenwick::MenuEntry> entries = box.Container().ContextMenuEntries(10000);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].id, 10001u);
    EXPECT_EQ(entries[0].text, L"Reconnect VYR");
    EXPECT_EQ(entries[1].id, 10002u);
    EXPECT_EQ(entries[1].text, L"Flash USB FPGA...");
    EXPECT_EQ(entries[2].id, 10003u);
    EXPECT_EQ(entries[2].text, L"Status...");
    EXPECT_TRUE(entries[3].popup);
    EXPECT_EQ(entries[3].text, L"Module status");
    // Before Connect() every entry is shown but disabled, afterwards all are enabled.
    for (fenwick::MenuEntry const& entry : entries)
        EXPECT_FALSE(entry.enabled);
    ASSERT_TRUE(box.Container().Connect());
    for (fenwick::MenuEntry const& entry : box.Container().ContextMenuEntries(10000))
        EXPECT_TRUE(entry.enabled);

    // Taken after Connect(), so that only resets caused by the menu are counted.
    int const resets = box.Device().PortResets();
    box.Container().ProcessContextMenu(0);
    // 0 and 4 lie on either side of the three command numbers and must do nothing, neither reset
    // the port nor report.
    box.Container().ProcessContextMenu(4);
    EXPECT_EQ(box.Device().PortResets(), resets);
    EXPECT_TRUE(box.Texts(L"CVyrContainer").empty());
    // The FPGA entry: without the box windows no file is chosen, as after a cancel.
    box.Container().ProcessContextMenu(2);
    EXPECT_TRUE(box.Texts(L"CVyrContainer::Flash()").empty());
    EXPECT_EQ(box.Texts(L"CVyrContainer::ChooseFirmwareFile(): the box windows (FenwickUi) are not loaded").size(), 1u);
    // Reconnecting is recognised by a port reset. It comes last because the checks above rely on
    // an unchanged count.
    box.Container().ProcessContextMenu(1);
    EXPECT_GT(box.Device().PortResets(), resets);
}

TEST(VyrContainer, FlashItemChoosesTheTransferByElementKind) {
    BoxFixture box;
    linkwelltest::Tree tree;
    tree.Build({{L"Root.Modules", L"CFlashProbe Box Box"}, {L"Box.Modules", L"CUsbInterfaceModule Usb Usb"}});
    auto* probe = dynamic_cast<fenwicktest::CFlashProbe*>(tree.Find(L"Box"));
    ASSERT_NE(probe, nullptr);
    probe->FlashItem(0);
    EXPECT_TRUE(probe->flashed.empty()) << "nothing without a box";
    // Makes the box ahead of Connect(), so that its firmware data can be filled in before the
    // table is built from them.
    box.system.GetBox0();
    fenwick::BoxFirmware& firmware = box.system.box->Firmware();
    firmware.host = {3, 14, 3, 7, 0, 5, true};
    firmware.usb[0] = {4, 14, 3, 7, 243, 9, true};
    firmware.power = {1, 0, 0, 0, 1, 4, false};
    firmware.modules = {{0x41, 4, {{1, 15, 1, 2, 3, 12, true}, {2, 15, 1, 2, 4, 3, true}}}};
    ASSERT_TRUE(probe->Connect());
    // The same table has a single row in ConnectConfiguresTheBoxOnce, where no firmware data are
    // set.
    ASSERT_EQ(probe->FirmwareTable().Rows().size(), 6u);
    // Of these five rows three lead to a transfer; the other two leave neither an entry in the
    // list nor a report.
    for (size_t row = 0; row < 5; ++row)
        probe->FlashItem(row);
    // An index past the last row is ignored.
    probe->FlashItem(99);
    EXPECT_EQ(probe->flashed, (std::vector<std::wstring>{L"FPGA", L"FX2", L"AVR 65"}));
    // In step with the transfers above: FPGA gave 2, FX2 gave 1 and AVR gave 0.
    EXPECT_EQ(box.Texts(L"CVyrContainer::Flash()"),
              (std::vector<std::wstring>{L"CVyrContainer::Flash(): Flashing failed\n",
                                         L"CVyrContainer::Flash(): Flashing succeeded\n",
                                         L"CVyrContainer::Flash(): Flashing not supported\n"}));
    std::vector<seatest::ReportRecorder::Report> const reports = box.reports.Containing(L"Flashing succeeded");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].style, PrWin::StyleStandard);
}

TEST(VyrContainer, HostileSettingsLinesGiveOneMessage) {
    BoxFixture box;
    linkwelltest::Tree tree;
    tree.Build({{L"Root.Modules", L"CVyrContainer Box Box"},
                {L"Box.Modules", L"CVyrContainer Inner Inner \"\x01\x02\" 99999999999 -1"},
                {L"Inner.Modules", L"CUsbInterfaceModule Usb Usb"},
                {L"Box.Modules", std::wstring(5000, L'x')}});
    EXPECT_NE(tree.Find(L"Inner"), nullptr);
    // Two containers but one message: Inner has a USB module directly below it, and that module
    // does not count for Box.
    EXPECT_EQ(box.Texts(L"CVyrContainer must have").size(), 1u);
}

}  // namespace
