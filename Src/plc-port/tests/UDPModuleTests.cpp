// The UDP port on the loopback network with a Python peer: one datagram one line, answers
// queued together leave together, the datagram limits, the allowed peers, and the cases in which
// the port stays closed.

#include "PlexoTestSupport.h"

#include "plc-port/UDPModule.h"

#include "Bellcove/SeaBase.h"

#include "platform/testing/Waiting.h"

#include "platform/testing/LoopbackPort.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using platform::testing::PumpUntil;

// The strings of the peer's "received" list, escapes kept as written.
std::vector<std::string> Received(std::string const& report) {
    std::vector<std::string> datagrams;
    std::size_t position = report.find("\"received\": [");
    if (position == std::string::npos)
        return datagrams;
    position += 13;
    while (position < report.size() && report[position] != ']') {
        if (report[position] != '"') {
            ++position;
            continue;
        }
        std::string item;
        for (++position; position < report.size() && report[position] != '"'; ++position) {
            if (report[position] == '\\')
                item += report[position++];
            item += report[position];
        }
        datagrams.push_back(item);
        ++position;
    }
    return datagrams;
}

class UdpPort : public ::testing::Test {
protected:
    UdpPort()
        : localPort(platform::testing::FreeLoopbackPort(SOCK_DGRAM)),
          proxyPort(platform::testing::FreeLoopbackPort(SOCK_DGRAM)) {
        CResourceSea* application = CSeaBase::ApplicationSea();
        application->Delete(L"Udp-Params");
        application->Delete(L"Udp-AllowedPeers");
        application->LookupSetString(L"Udp-Params", L"127.0.0.1", 0);
        application->LookupSetString(L"Udp-Params", L"lo", 1);
        application->LookupSetInt(L"Udp-Params", static_cast<int>(localPort), 2);
        application->LookupSetInt(L"Udp-Params", static_cast<int>(proxyPort), 3);
    }

    CUDPModule* Start() {
        udp = tree.AddPortWithDecoder<CUDPModule>(L"Udp");
        tree.Start();
        return udp;
    }

    // The peer's report; `meanwhile` runs once it listens.
    std::string RunPeer(std::string const& steps, std::function<bool()> until = nullptr,
                        std::function<void()> meanwhile = nullptr) {
        plexotest::PythonPeer peer("udp_peer.py", {std::to_string(localPort), std::to_string(proxyPort), steps});
        PumpUntil([&] { return peer.Output().find("READY\n") != std::string::npos || peer.Finished(); }, 20s);
        if (meanwhile)
            meanwhile();
        PumpUntil([&] { return peer.Finished() && (!until || until()); }, 20s);
        return peer.Wait();
    }

    unsigned int localPort;
    unsigned int proxyPort;
    plexotest::Tree tree;
    CUDPModule* udp = nullptr;
};

TEST_F(UdpPort, EachDatagramIsOneLineAtTheDecoder) {
    seatest::ReportRecorder reports;
    Start();
    ASSERT_TRUE(udp->IsOpen());
    RunPeer(R"([["send", "Ping", "127.0.0.1"], ["send", "Insert: 1\r\nMeasure: 1", "127.0.0.1"]])",
            [&] { return tree.decoder->Count() >= 2; });
    EXPECT_EQ(tree.decoder->Lines(), (std::vector<std::wstring>{L"Ping", L"Insert: 1\r\nMeasure: 1"}));
    EXPECT_EQ(tree.decoder->Lengths(), (std::vector<unsigned long>{8, 42}));
    EXPECT_EQ(tree.decoder->Threads()[0], std::this_thread::get_id()) << "lines reach the wire on the main thread";
    EXPECT_EQ(reports.Containing(L"\u2192o Ping\n").size(), 1u);
}

TEST_F(UdpPort, AnswersQueuedTogetherLeaveInOneDatagram) {
    seatest::ReportRecorder reports;
    Start();
    udp->close();
    std::string const report = RunPeer(R"([["recv", 1500]])", nullptr, [&] {
        tree.decoder->Answer(L"One\r\n");
        tree.decoder->Answer(L"Two");
        tree.decoder->Answer(std::wstring(65535, L'x').c_str());
        tree.decoder->Answer(L"Three");
        ASSERT_TRUE(udp->prepare());
        ASSERT_TRUE(udp->open());
    });
    EXPECT_EQ(Received(report), std::vector<std::string>{"One\\r\\nTwoThree"});
    EXPECT_EQ(reports.Containing(L"Message exceeds maximum datagram size, dismissed").size(), 1u);
    EXPECT_EQ(reports.Containing(L"o\u2192 Two\n").size(), 1u);
}

TEST_F(UdpPort, AnAnswerThatDoesNotFitGoesInTheNextDatagram) {
    seatest::ReportRecorder reports;
    Start();
    udp->close();
    std::string const report = RunPeer(R"([["recv", 1500]])", nullptr, [&] {
        tree.decoder->Answer(std::wstring(40000, L'a').c_str());
        tree.decoder->Answer(std::wstring(30000, L'b').c_str());
        ASSERT_TRUE(udp->prepare());
        ASSERT_TRUE(udp->open());
    });
    std::vector<std::string> const datagrams = Received(report);
    ASSERT_EQ(datagrams.size(), 2u);
    EXPECT_EQ(datagrams[0], std::string(40000, 'a'));
    EXPECT_EQ(datagrams[1], std::string(30000, 'b'));
    EXPECT_EQ(reports.Containing(L"Input exceeds maximum datagram size").size(), 1u);
}

TEST_F(UdpPort, DatagramsOfPeersNotAllowedAreDroppedAndReported) {
    seatest::ReportRecorder reports;
    Start();
    RunPeer(R"([["send", "Intruder", "127.0.0.2"], ["sleep", 100], ["send", "Friend", "127.0.0.1"]])",
            [&] { return tree.decoder->Count() >= 1; });
    PumpUntil([&] { return false; }, 200ms);
    EXPECT_EQ(tree.decoder->Lines(), std::vector<std::wstring>{L"Friend"});
    EXPECT_FALSE(reports.Containing(L"127.0.0.2").empty());
    EXPECT_FALSE(reports.Containing(L"dropped").empty());
}

TEST_F(UdpPort, AllowedPeersComeFromTheSettings) {
    CSeaBase::ApplicationSea()->LookupSetString(L"Udp-AllowedPeers", L"127.0.0.2", 0);
    Start();
    RunPeer(R"([["send", "Proxy", "127.0.0.1"], ["sleep", 100], ["send", "Second", "127.0.0.2"]])",
            [&] { return tree.decoder->Count() >= 1; });
    EXPECT_EQ(tree.decoder->Lines(), std::vector<std::wstring>{L"Second"});
}

TEST_F(UdpPort, UnknownAdaptersAndIpv6OnlyProxiesLeaveThePortClosedWithAMessage) {
    seatest::ReportRecorder reports;
    CSeaBase::ApplicationSea()->LookupSetString(L"Udp-Params", L"no-such-adapter", 1);
    Start();
    EXPECT_FALSE(udp->IsOpen());
    EXPECT_EQ(reports.Containing(L"no network adapter 'no-such-adapter'").size(), 1u);
    udp->m_adapterString = L"lo";
    udp->m_proxyString = L"::1";
    EXPECT_FALSE(udp->prepare());
    EXPECT_EQ(reports.Containing(L"proxy '::1' has no IPv4 address").size(), 1u);
}

TEST_F(UdpPort, TheFirstReadCreatesTheTestTextsWithTheirDefaults) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    for (int i = 1; i <= 7; ++i) {
        CString key;
        key.Format(L"Udp%%TestText%d", i);
        application->Delete(key);
    }
    application->Delete(L"Udp%TestTextTypeMode");
    Start();
    EXPECT_NE(application->FindEntry(L"Udp%TestText1"), nullptr);
    EXPECT_EQ(application->LookupGetString(L"Udp%TestText3", 0, L"-"), CString(L"Report: Codes"));
    EXPECT_EQ(application->LookupGetString(L"Udp%TestText4", 0, L"-"), CString(L"SetExtError: "));
    EXPECT_EQ(application->LookupGetString(L"Udp%TestText5", 0, L"-"), CString(L"Result:"));
    EXPECT_NE(application->FindEntry(L"Udp%TestTextTypeMode"), nullptr);
}

TEST_F(UdpPort, TestPageReceiveCutsAt199Characters) {
    Start();
    udp->TestPage().Text(0) = CString(std::wstring(250, L'r').c_str());
    udp->TestPage().In(0);
    udp->TestPage().Text(1) = L"Status";
    udp->TestPage().In(1);
    EXPECT_EQ(tree.decoder->Lines(), (std::vector<std::wstring>{std::wstring(199, L'r'), L"Status\n"}));
    EXPECT_EQ(tree.decoder->Lengths(), (std::vector<unsigned long>{400, 16}));
}

}  // namespace
