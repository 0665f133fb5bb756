// Raw-data wires negotiated through "ConnectWire": delivery, receipts, answers, the wired
// module's boxes and the peer listings of the special-mode client.

#include "NodaraTestSupport.h"

#include "module-framework/CommandNames.h"
#include "module-framework/WiredModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A wired module that records what reaches its handler and leaves a receipt of a chosen size.
class Receiver : public CWiredModule {
public:
    using CWiredModule::SetupInput;
    using CWiredModule::SetupOutput;

    // Writes each delivery as "number:text:value", such as "3:go:42". Null text becomes empty and
    // null data -1; other data is read as an int, so a sender must pass the address of one.
    long OnData(unsigned long number, void const* data, wchar_t const* text, void const*) {
        calls.push_back(std::to_wstring(number) + L":" + (text != nullptr ? text : L"") + L":" +
                        std::to_wstring(data != nullptr ? *static_cast<int const*>(data) : -1));
        // Tag and sender are read from the wire during the delivery. The handler takes the first
        // input wire for granted, so a Receiver that gets data needs one at index 0.
        CModuleInputWire* wire = InWire(0);
        tag = wire->DataInfoTag();
        sender = wire->Sender();
        // With the default size of 0 the receipt is empty, and the wire's receipt stays as the
        // sender cleared it.
        std::vector<unsigned char> receipt(receiptBytes, 0xAB);
        wire->SetDataReceipt(receipt.data(), receiptBytes);
        // Answers from inside the delivery, so the sender's answer handler has run by the time its
        // SendData returns.
        if (answer)
            wire->SendAnswer(nullptr, 99, L"answer");
        return result;
    }
    // The text is appended without a null check, so an answer sent to this handler must carry one.
    long OnAnswer(unsigned long number, void const*, wchar_t const* text, void const*) {
        calls.push_back(L"answer " + std::to_wstring(number) + L" " + text);
        return 5;
    }

    std::vector<std::wstring> calls;
    unsigned int receiptBytes = 0;
    long result = 1;
    int tag = 0;
    bool answer = false;
    CModule const* sender = nullptr;
};

class RawDataWires : public ::testing::Test {
protected:
    // The dispatcher is connected before the root is created; CreateCode later reaches the modules
    // through it.
    RawDataWires() {
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
    }

    // Makes the module unless one is given, and sets the display name before Create. Wires find
    // each other by this display name: "Out" and "In" connect because both show "Cmd". The name
    // itself ties a wire to the box its owner set up.
    template <class T>
    T* Add(CModule& parent, wchar_t const* name, wchar_t const* display, T* module = nullptr) {
        if (module == nullptr)
            module = new T;
        module->SetUserIfName(display);
        module->Create(name, &parent);
        parent.AddModule(module);
        return module;
    }

    // The wires are joined during this command, so a test calls it after adding them and before
    // checking connections.
    void CreateCode() { dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate); }

    // The recorder and the dispatcher are declared before the root and so outlive it on
    // destruction.
    seatest::ReportRecorder reports;
    CCommandDispatcher dispatcher;
    CModule root;
};

TEST_F(RawDataWires, DeliveryCarriesDataTagsReceiptsAndAnswers) {
    auto* sender = Add<Receiver>(root, L"Sender", L"Sender");
    auto* out = Add<CModuleOutputWire>(*sender, L"Out", L"Cmd");
    auto* first = Add<Receiver>(root, L"First", L"First");
    auto* second = Add<Receiver>(root, L"Second", L"Second");
    for (Receiver* receiver : {first, second}) {
        receiver->SetupInput(AsCommandHandler(&Receiver::OnData), L"In", true);
        Add<CModuleInputWire>(*receiver, L"In", L"Cmd");
    }
    CreateCode();
    EXPECT_EQ(out->NrConnections(), 2);
    EXPECT_TRUE(first->InWire(0)->IsConnected());
    // An index without a wire gives null, whether it is past the end or the module has no wires of
    // that kind.
    EXPECT_EQ(first->InWire(5), nullptr);
    EXPECT_EQ(first->OutWire(0), nullptr);

    first->result = 1;
    second->result = 4;
    // More than the 128 bytes a receipt holds, so the cut is put to the test.
    second->receiptBytes = 200;
    second->answer = true;
    out->SetAnswerHandler(sender, AsCommandHandler(&Receiver::OnAnswer), L"answers", nullptr);
    out->SetDataInfoTag(17);
    int const value = 42;
    // The results of both receivers are added: 1 + 4 = 5.
    EXPECT_EQ(out->SendData(&value, 3, L"go"), 5);
    EXPECT_EQ(first->calls, std::vector<std::wstring>{L"3:go:42"});
    EXPECT_EQ(second->calls, std::vector<std::wstring>{L"3:go:42"});
    EXPECT_EQ(sender->calls, std::vector<std::wstring>{L"answer 99 answer"});
    EXPECT_EQ(first->tag, 17);
    EXPECT_EQ(first->sender, sender);
    // The receipt of the last wire, cut to 128 bytes.
    unsigned char expected[128];
    std::memset(expected, 0xAB, sizeof expected);
    EXPECT_EQ(std::memcmp(out->DataReceipt(), expected, sizeof expected), 0);

    // Disconnecting at the input end also takes the wire off the output's list, so the next send
    // returns the 1 of the first receiver alone.
    second->InWire(0)->DisConnect();
    EXPECT_EQ(out->NrConnections(), 1);
    EXPECT_FALSE(second->InWire(0)->IsConnected());
    EXPECT_EQ(out->SendData(&value, 1, nullptr), 1);
    EXPECT_EQ(out->DataReceipt()[0], 0) << "cleared before the send, and the first wire wrote none";
}

TEST_F(RawDataWires, UnconnectedWiresAnswerNothingAndReportOnlyRequiredBoxes) {
    auto* lonely = Add<Receiver>(root, L"Lonely", L"Lonely");
    lonely->SetupInput(AsCommandHandler(&Receiver::OnData), L"In", true);
    lonely->SetupInput(AsCommandHandler(&Receiver::OnData), L"Maybe", false);
    lonely->SetupOutput(L"Out", true);
    auto* in = Add<CModuleInputWire>(*lonely, L"In", L"NoSuchOutput");
    auto* out = Add<CModuleOutputWire>(*lonely, L"Out", L"Nobody");
    CreateCode();
    EXPECT_FALSE(in->IsConnected());
    EXPECT_EQ(in->SendAnswer(nullptr, 1, nullptr), 0);
    EXPECT_EQ(out->SendData(nullptr, 1, nullptr), 0);
    EXPECT_TRUE(reports.Containing(L"\"Maybe\"").empty());
    // A required box asks for a wire to be there, not for a connected one: "In" has its wire and
    // stays unreported although no output matches it.
    EXPECT_TRUE(reports.Containing(L"\"In\"").empty());
    in->OnPopupDialog();
    EXPECT_EQ(reports.Containing(L"Lonely NoSuchOutput: NOT CONNECTED!\n").size(), 1u) << "the info names the owner";

    Receiver* missing = Add<Receiver>(root, L"Missing", L"Missing");
    missing->SetupInput(AsCommandHandler(&Receiver::OnData), L"Need", true);
    missing->SetupOutput(L"Give", true);
    CreateCode();
    // Holds all alarms since the start of the test, so the list also proves that Lonely raised
    // none in either CreateCode. The input box is reported before the output box.
    auto const alarms = nodaratest::TextsOfStyle(reports, PrWin::StyleAlarm);
    EXPECT_EQ(alarms, (std::vector<std::wstring>{
                          L"Missing needs an input wire \"Need\".\nPlease check the configuration.",
                          L"Missing needs an output wire \"Give\".\nPlease check the configuration.",
                      }));
}

TEST_F(RawDataWires, PeersAreListedByTheirContainersDisplayNames) {
    auto* sender = Add<Receiver>(root, L"Sender", L"Sending module");
    Add<CModuleOutputWire>(*sender, L"Out", L"Cmd");
    auto* receiver = Add<Receiver>(root, L"Receiver", L"Receiving module");
    Add<CModuleInputWire>(*receiver, L"In", L"Cmd");
    // Has another display name, so it must not turn up in the lists for "Cmd".
    Add<CModuleInputWire>(root, L"Loose", L"Other");
    // CreateCode was not called here, so peers are listed without it. Each peer takes a line of a
    // tab and its container's display name.
    EXPECT_EQ(receiver->ListInWirePeers(L"In"), L"\tSending module\n");
    EXPECT_EQ(sender->ListOutWirePeers(L"Out"), L"\tReceiving module\n");
    EXPECT_EQ(receiver->ListInWirePeers(L"Nothing"), L"");
    // The cast picks the overload that takes a wire; a bare nullptr would not say which one is
    // meant.
    EXPECT_EQ(receiver->ListInWirePeers(static_cast<CModuleInputWire const*>(nullptr)), L"");
}

TEST_F(RawDataWires, DeletedInputWireLeavesItsOutputWire) {
    auto* sender = Add<Receiver>(root, L"Sender", L"Sender");
    auto* out = Add<CModuleOutputWire>(*sender, L"Out", L"Cmd");
    auto* receiver = Add<Receiver>(root, L"Receiver", L"Receiver");
    receiver->SetupInput(AsCommandHandler(&Receiver::OnData), L"In", true);
    Add<CModuleInputWire>(*receiver, L"In", L"Cmd");
    CreateCode();
    ASSERT_EQ(out->NrConnections(), 1);
    // The module is taken out of its parent before the delete, so the root keeps no pointer to it.
    // Its input wire goes with it and must sign off from the output wire, which lives on.
    root.RemoveModule(receiver);
    delete receiver;
    EXPECT_EQ(out->NrConnections(), 0);
    EXPECT_EQ(out->SendData(nullptr, 1, nullptr), 0);
    // Counted just before the sender goes, so the difference of one is its output wire.
    int const before = dispatcher.NrClients(L"ConnectWire");
    root.RemoveModule(sender);
    delete sender;
    EXPECT_EQ(dispatcher.NrClients(L"ConnectWire"), before - 1);
    // No module below the root is left as a client, so a later mode command can't reach a deleted
    // one.
    EXPECT_EQ(dispatcher.NrClients(mcSetSpecialMode), 0);
}

}  // namespace
