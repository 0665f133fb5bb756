// Train wires, the railway station's wire boxes and the special-mode client, on trees built in
// the test: connections by display name, the send flags, filters, suspension and the reports of
// missing wires.

#include "NodaraTestSupport.h"

#include "module-framework/BufferWire.h"
#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/RailwayStation.h"
#include "module-framework/LifeCycleClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A station whose boxes the test sets up and whose protected accessors it reads.
class Station : public CRailwayStation {
public:
    using CRailwayStation::CRailwayStation;
    using CRailwayStation::InputExists;
    using CRailwayStation::InWire;
    using CRailwayStation::OutputCount;
    using CRailwayStation::OutputExists;
    using CRailwayStation::OutWire;
    using CRailwayStation::SetupInput;
    using CRailwayStation::SetupOutput;

    std::vector<int> lookups;
    void Lookup(lookup::mode mode) override { lookups.push_back(mode); }
};

class WireTree : public ::testing::Test {
protected:
    WireTree() {
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
    }

    template <class T = CModule>
    T* Add(CModule& parent, wchar_t const* name, wchar_t const* display, T* module = nullptr, int bitmap = 0) {
        if (module == nullptr)
            module = new T;
        module->SetUserIfName(display);
        module->SetBitmapId(bitmap);
        module->Create(name, &parent);
        parent.AddModule(module);
        return module;
    }

    seatest::ReportRecorder reports;
    CCommandDispatcher dispatcher;
    CModule root;
};

TEST_F(WireTree, SendFlagsTellWhoReceivedTheTrain) {
    CModule* sender = Add(root, L"Sender", L"");
    auto* none = Add<CtOutputWire>(*sender, L"None", L"Nobody");
    auto* direct = Add<CtOutputWire>(*sender, L"Direct", L"D");
    auto* buffered = Add<CtOutputWire>(*sender, L"Buffered", L"B");
    auto* both = Add<CtOutputWire>(*sender, L"Both", L"DB");
    CModule* receiver = Add(root, L"Receiver", L"");
    int received = 0;
    for (wchar_t const* display : {L"D", L"DB"})
        EXPECT_TRUE(Add<CtInputWire>(*receiver, L"In", display)->Connect([&](CTrain const&) { ++received; }));
    for (wchar_t const* display : {L"B", L"DB"}) {
        auto* buffer = Add<CtBufferWire>(*receiver, L"Buf", display);
        EXPECT_TRUE(buffer->Connect([](CTrain const&) {}));
    }
    CTrain train;
    struct Case {
        CtOutputWire* wire;
        unsigned int flags;
    } const cases[] = {{none, 0}, {direct, 3}, {buffered, 5}, {both, 7}};
    for (Case const& c : cases)
        EXPECT_EQ(c.wire->SendData(train), c.flags) << c.wire->Name().GetString();
    EXPECT_EQ(received, 2);
    EXPECT_EQ(none->SendDataF(train), 1u);
    none->PrintStatistics();
    EXPECT_EQ(reports.Containing(L"in/out: 2 / 0\n").size(), 1u) << "sends are counted without receivers";
    none->PrintConnections();
    EXPECT_EQ(reports.Containing(L"Nobody: NO CONNECTIONS!\n").size(), 1u);
}

TEST_F(WireTree, FiltersChangeTheTrainBeforeTheDirectReceiversSeeIt) {
    CModule* sender = Add(root, L"Sender", L"");
    auto* out = Add<CtOutputWire>(*sender, L"Out", L"Data");
    CModule* receiver = Add(root, L"Receiver", L"");
    std::vector<int> seen;
    auto* filter = Add<CtInputWire>(*receiver, L"Filter", L"Data");
    EXPECT_TRUE(filter->ConnectFilter([](CTrain& train) {
        static CTrain::SWagon wagon{42, 0, nullptr, nullptr};
        train.append(&wagon);
    }));
    EXPECT_TRUE(Add<CtInputWire>(*receiver, L"In", L"Data")->Connect([&](CTrain const& train) {
        seen.push_back(train.count());
    }));
    auto* buffer = Add<CtBufferWire>(*receiver, L"Buf", L"Data");
    out->ConnectFilterWire(buffer, true);
    EXPECT_EQ(out->NrConnections(), 2) << "a buffer wire is never a filter";

    CTrain train;
    EXPECT_EQ(out->SendDataF(train), 3u);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(out->SendData(train), 3u);
    EXPECT_EQ(seen, (std::vector<int>{1, 1}));
}

TEST_F(WireTree, ConnectingTwiceListsAWireOnceAndDisconnectLeavesItsDisplayName) {
    CModule* sender = Add(root, L"Sender", L"");
    auto* out = Add<CtOutputWire>(*sender, L"Out", L"Data");
    auto* in = Add<CtInputWire>(root, L"In", L"Data");
    EXPECT_FALSE(in->IsConnected());
    EXPECT_TRUE(in->Connect([](CTrain const&) {}));
    EXPECT_TRUE(in->Connect([](CTrain const&) {}));
    EXPECT_EQ(out->NrConnections(), 1);
    EXPECT_TRUE(in->IsConnected());
    EXPECT_TRUE(in->Disconnect());
    EXPECT_EQ(out->NrConnections(), 0);
    EXPECT_FALSE(in->IsConnected());
    EXPECT_FALSE(in->Disconnect());
}

TEST_F(WireTree, DeletedWiresLeaveTheListsOfTheirPeers) {
    CModule* sender = Add(root, L"Sender", L"");
    auto* out = Add<CtOutputWire>(*sender, L"Out", L"Data");
    CModule* receiver = Add(root, L"Receiver", L"");
    auto* direct = Add<CtInputWire>(*receiver, L"In", L"Data");
    auto* filter = Add<CtInputWire>(*receiver, L"Filter", L"Data");
    auto* buffer = Add<CtBufferWire>(*receiver, L"Buf", L"Data");
    direct->Connect([](CTrain const&) {});
    filter->ConnectFilter([](CTrain&) {});
    buffer->Connect([](CTrain const&) {});
    ASSERT_EQ(out->NrConnections(), 3);
    for (CtInputWire* wire : {static_cast<CtInputWire*>(buffer), direct, filter}) {
        receiver->RemoveModule(wire);
        delete wire;
    }
    EXPECT_EQ(out->NrConnections(), 0);
    CTrain train;
    EXPECT_EQ(out->SendDataF(train), 1u);

    auto* late = Add<CtInputWire>(*receiver, L"Late", L"Data");
    late->Connect([](CTrain const&) {});
    sender->RemoveModule(out);
    delete out;
    EXPECT_FALSE(late->IsConnected());
}

TEST_F(WireTree, UnmatchedInputWireStaysOffAndOnlyCounts) {
    auto* in = Add<CtInputWire>(root, L"In", L"Nowhere");
    int calls = 0;
    EXPECT_FALSE(in->Connect([&](CTrain const&) { ++calls; }));
    EXPECT_EQ(reports
                  .Containing(L"CtInputWire::CollectOutputWires(): Input-Kabel 'In' an 'Root'\nkonnte nicht mit dem "
                              L"gew\u00fcnschten Output-Kabel 'Nowhere' verbunden werden.\n")
                  .size(),
              1u);
    CTrain train;
    in->ProcessData(train);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(in->Received(), 1);
}

TEST_F(WireTree, SuspendedWireCountsButPassesNothingOn) {
    auto* bare = Add<CtInputWire>(root, L"Bare", L"X");
    bare->SuspendTraffic(false);
    EXPECT_FALSE(bare->IsEnabled()) << "without a handler nothing changes";

    CModule* sender = Add(root, L"Sender", L"");
    auto* out = Add<CtOutputWire>(*sender, L"Out", L"Data");
    auto* in = Add<CtInputWire>(root, L"In", L"Data");
    int calls = 0;
    in->Connect([&](CTrain const&) { ++calls; });
    CTrain train;
    in->SuspendTraffic(true);
    out->SendData(train);
    in->SuspendTraffic(false);
    out->SendData(train);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(in->Received(), 2);
}

TEST_F(WireTree, WireLookupsReportMissingWiresUnlessQuiet) {
    CModule* module = Add(root, L"Gear", L"");
    Add<CtInputWire>(*module, L"InA", L"A");
    auto* outB = Add<CtOutputWire>(*module, L"OutB", L"B");
    EXPECT_NE(CtInputWire::FindAndConnectInWire(module, {}, L"In:", 0), nullptr);
    EXPECT_NE(CtInputWire::FindAndConnectInWire(module, {}, L"", 0), nullptr) << "an empty name takes the first";
    EXPECT_EQ(CtOutputWire::FindAndConnectOutWire(module, nullptr, 0), outB);
    EXPECT_EQ(CtInputWire::FindAndConnectInWire(module, {}, L"Missing", 1), nullptr);
    EXPECT_EQ(CtInputWire::FindAndConnectInWire(nullptr, {}, L"Missing", 0), nullptr);
    EXPECT_TRUE(reports.Containing(L"Missing").empty());

    EXPECT_EQ(CtInputWire::FindAndConnectInWire(module, {}, L"Missing", 0), nullptr);
    EXPECT_EQ(CtOutputWire::FindAndConnectOutWire(module, L"Gone", 0), nullptr);
    auto const input = reports.Containing(L"\"Missing\"");
    auto const output = reports.Containing(L"\"Gone\"");
    ASSERT_EQ(input.size(), 1u);
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(input[0].category, PrWin::CatInternal);
    EXPECT_EQ(input[0].style, PrWin::StyleAlarm);
    EXPECT_EQ(input[0].text, L"Gear needs an input wire \"Missing\".\nPlease check the configuration.");
    EXPECT_EQ(output[0].text, L"Gear needs an output wire \"Gone\".\nPlease check the configuration.");
}

TEST_F(WireTree, WiresWithTheOtherKindsIconAreWarnedAbout) {
    Add<CtOutputWire>(root, L"Out", L"Data", nullptr, 17);
    Add<CtInputWire>(root, L"In", L"Data", nullptr, 21);
    Add<CtInputWire>(root, L"Fine", L"Data", nullptr, 17);
    auto const warnings = nodaratest::TextsOfStyle(reports, PrWin::StyleWarning);
    EXPECT_EQ(warnings,
              (std::vector<std::wstring>{L"Achtung!\nKabel Data in 'Root'\nist Output, Baum-Icon wie Input!\n",
                                         L"Achtung!\nKabel Data in 'Root'\nist Input, Baum-Icon wie Output!\n"}));
}

TEST_F(WireTree, ScopeWireHoldsAtMostOneOrdinaryTrainUntilItIsProcessed) {
    CModule* sender = Add(root, L"Sender", L"");
    auto* out = Add<CtOutputWire>(*sender, L"Out", L"Scope");
    auto* wire = Add<CtBufferWire>(root, L"In", L"Scope");
    std::vector<int> delivered;
    wire->Connect([&](CTrain const& train) { delivered.push_back(train.count()); });
    wire->SetToScopeMode();

    CThreadSynch::Key key(-1, -1);
    CTrain keyed;
    CTrain::SWagon keyWagon{static_cast<uint32_t>(MarshalingYard::ID<CThreadSynch::Key>::id()), 0, &key, nullptr};
    keyed.append(&keyWagon);
    CTrain plain;
    out->SendData(keyed);
    out->SendData(plain);
    out->SendData(plain);
    out->SendData(keyed);
    unsigned long scheduled = 0, processed = 0;
    wire->GetStatistics(scheduled, processed);
    EXPECT_EQ(scheduled, 2u) << "a keyed train does not block, the first plain one does";
    wire->ProcessData();
    EXPECT_EQ(delivered, (std::vector<int>{1, 0}));
    out->SendData(plain);
    wire->ProcessData();
    wire->GetStatistics(scheduled, processed);
    EXPECT_EQ(scheduled, 3u);
    EXPECT_EQ(processed, 3u);
    wire->OnPopupDialog();
    EXPECT_EQ(reports.Containing(L"Scope Transfer rate: 3 / 3\n").size(), 1u);
    wire->GetStatistics(scheduled, processed);
    EXPECT_EQ(scheduled + processed, 0u) << "the statistics line resets the counts";
}

TEST_F(WireTree, StationConnectsItsBoxesInCreateAndNumbersThem) {
    auto* station = new Station(true);
    station->SetupOutput(L"Named", false);
    station->SetupInput({}, L"Required", true);
    station->SetupInput({}, L"Optional", false);
    Add(root, L"Station", L"", station);
    Add<CtOutputWire>(*station, L"Auto1", L"X");
    Add<CtOutputWire>(*station, L"Auto2", L"Y");
    Add<CtInputWire>(root, L"Listener", L"Y")->SetUserIfName(L"Y");

    EXPECT_EQ(dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate), 0);
    EXPECT_EQ(station->lookups, std::vector<int>{1});
    EXPECT_EQ(station->OutputCount(), 3u);
    EXPECT_EQ(station->OutWire(0), nullptr) << "set-up outputs are not connected when all outputs are taken";
    EXPECT_EQ(station->OutWire(1)->Name(), L"Auto1");
    EXPECT_EQ(station->OutWire(3), nullptr);
    EXPECT_FALSE(station->OutputExists(1)) << "a wire without connections";
    EXPECT_EQ(station->InWire(0), nullptr);
    EXPECT_FALSE(station->InputExists(1));
    EXPECT_EQ(station->InWire(7), nullptr);
    EXPECT_EQ(reports.Containing(L"Station needs an input wire \"Required\"").size(), 1u);
    EXPECT_TRUE(reports.Containing(L"\"Optional\"").empty());
}

TEST_F(WireTree, StationGivenItsBoxesOwnsThemAndConnectsThemInCreate) {
    int calls = 0;
    Station::InBoxes inputs;
    inputs.push_back(std::make_unique<Station::CInWireBox<>>([&](CTrain const&) { ++calls; }, L"In", true));
    inputs.push_back(std::make_unique<Station::CInWireBox<>>(Station::Handler{}, L"Absent", false));
    Station::OutBoxes outputs;
    outputs.push_back(std::make_unique<Station::COutWireBox>(L"Out", true));
    // Every box tells its wire through the common box base.
    Station::CWireBox<CtInputWire*> const* inBox = inputs.front().get();
    Station::CWireBox<CtOutputWire*> const* outBox = outputs.front().get();
    auto* station = new Station(std::move(inputs), std::move(outputs));
    Add(root, L"Station", L"", station);
    Add<CtInputWire>(*station, L"In", L"Data");
    Add<CtOutputWire>(*station, L"Out", L"Result");
    auto* feed = Add<CtOutputWire>(root, L"Feed", L"Data");
    EXPECT_EQ(inBox->Wire(), nullptr) << "not connected before Create";
    EXPECT_EQ(outBox->Wire(), nullptr);

    dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
    EXPECT_EQ(inBox->Wire(), station->InWire(0));
    EXPECT_EQ(outBox->Wire(), station->OutWire(0));
    ASSERT_NE(station->InWire(0), nullptr);
    EXPECT_EQ(station->InWire(0)->Name(), L"In");
    EXPECT_FALSE(station->InputExists(1)) << "an optional box without its wire";
    ASSERT_NE(station->OutWire(0), nullptr);
    EXPECT_EQ(station->OutWire(0)->Name(), L"Out");
    EXPECT_EQ(station->OutputCount(), 1u);
    CTrain train;
    feed->SendData(train);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(reports.Containing(L"\"Absent\"").empty());
}

TEST_F(WireTree, StationDeletesItsInputBoxesThenItsOutputBoxesInListOrder) {
    std::vector<std::wstring> deleted;
    struct InBox : Station::CInWireBox<> {
        InBox(std::vector<std::wstring>& log, wchar_t const* name) : CInWireBox({}, name, false), log(log) {}
        ~InBox() override { log.emplace_back(m_name.GetString()); }
        std::vector<std::wstring>& log;
    };
    struct OutBox : Station::COutWireBox {
        OutBox(std::vector<std::wstring>& log, wchar_t const* name) : COutWireBox(name, false), log(log) {}
        ~OutBox() override { log.emplace_back(m_name.GetString()); }
        std::vector<std::wstring>& log;
    };
    Station::InBoxes inputs;
    inputs.push_back(std::make_unique<InBox>(deleted, L"In0"));
    inputs.push_back(std::make_unique<InBox>(deleted, L"In1"));
    Station::OutBoxes outputs;
    outputs.push_back(std::make_unique<OutBox>(deleted, L"Out0"));
    outputs.push_back(std::make_unique<OutBox>(deleted, L"Out1"));
    delete new Station(std::move(inputs), std::move(outputs));
    EXPECT_EQ(deleted, (std::vector<std::wstring>{L"In0", L"In1", L"Out0", L"Out1"}));
}

TEST_F(WireTree, AutomaticInputsTakeEveryInputWireWithTheCommonHandler) {
    CModule* sender = Add(root, L"Sender", L"");
    auto* out = Add<CtOutputWire>(*sender, L"Out", L"Data");
    int calls = 0;
    auto* station = new Station(false, [&](CTrain const&) { ++calls; });
    Add(root, L"Station", L"", station);
    Add<CtInputWire>(*station, L"In1", L"Data");
    Add<CtBufferWire>(*station, L"In2", L"Other");
    Add<CtOutputWire>(*station, L"Out", L"Unused");
    dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
    EXPECT_TRUE(station->InputExists(0));
    EXPECT_TRUE(station->InputExists(1)) << "a buffer wire is an input wire too";
    EXPECT_FALSE(station->InputExists(2));
    EXPECT_EQ(station->OutputCount(), 0u);
    CTrain train;
    out->SendData(train);
    EXPECT_EQ(calls, 1);
}

TEST_F(WireTree, SpecialModeCodesReachTheirHandlersAndOthersReachNothing) {
    auto* station = new Station;
    Add(root, L"Client", L"", station);
    EXPECT_EQ(dispatcher.NrClients(mcSetSpecialMode), 1);
    struct Case {
        unsigned long code;
        std::vector<int> lookups;
    } const cases[] = {{0, {}}, {7, {}}, {1, {1}}, {2, {}}, {5, {}}, {6, {}}, {4, {2}}, {3, {2}}};
    for (Case const& c : cases) {
        station->lookups.clear();
        EXPECT_EQ(dispatcher.ProcessCommand(mcSetSpecialMode, c.code, nullptr, nullptr), 0);
        EXPECT_EQ(station->lookups, c.lookups) << c.code;
    }
    dispatcher.Verbose(2);
    dispatcher.ProcessCommand(mcSetSpecialMode, 5, nullptr, mcIdle);
    // The registration's info: display name and run-time class name.
    EXPECT_EQ(reports.Containing(L"    Client (CRailwayStation);").size(), 1u);
}

}  // namespace
