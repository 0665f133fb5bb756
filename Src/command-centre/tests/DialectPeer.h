#pragma once
// The dialects' PLC: a decoder with its dialects behind the serial text port on a
// pseudo-terminal, and a Python peer that sends a table of lines and checks each reply.

#include "DecoderRig.h"
#include "PlexoTestSupport.h"

#include "plc-port/serial/SerPortModule.h"

#include "Runcible/CentralMessageService.h"

#include "Bellcove/SeaBase.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace pluvettest {

// The serial text port "Port" on the pseudo-terminal of the port number, lines framed with CR LF.
inline void SetUpSerialPeerPort(int port) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    for (wchar_t const* key : {L"Port%ComSetting", L"Port%ComNewLine", L"Port%ComMonitor"})
        application->Delete(key);
    application->LookupSetString(L"Port%ComSetting", L"9600,N,8,1", 0);
    application->LookupSetInt(L"Port%ComSetting", port, 1);
    application->LookupSetInt(L"Port%ComSetting", 0, 2);
    application->LookupSetInt(L"Port%ComNewLine", 1, 0);
}

// The peer's closing line ("DONE", "DONE <steps> <mismatches>") once it is whole, its newline
// printed; empty before.
inline std::string DoneLine(std::string const& output) {
    size_t begin = output.compare(0, 4, "DONE") == 0 ? 0 : output.find("\nDONE");
    if (begin == std::string::npos)
        return {};
    if (output[begin] == '\n')
        ++begin;
    size_t const end = output.find('\n', begin);
    return end == std::string::npos ? std::string() : output.substr(begin, end - begin);
}

// A line the PLC sends and the reply lines it expects; {"-"}: nothing may come back.
struct PeerStep {
    std::string line;
    std::vector<std::string> replies;
};

class DialectPeerRig {
public:
    // `dialects` adds the dialects below the decoder (rig.decoder) before the tree is created.
    DialectPeerRig(int port, std::function<void(DecoderRig&)> const& dialects) : m_pty(port) {
        SetUpSerialPeerPort(port);
        rig = std::make_unique<DecoderRig>([&](DecoderRig& r) {
            r.Add<CModuleInputWire>(*r.decoder, L"CommandInput", L"Lines");
            auto* serial = r.Add<CSerPortModule>(r.root, L"Port", L"Port");
            r.Add<CModuleOutputWire>(*serial, L"Output", L"Lines");
            r.Add<CModuleInputWire>(*serial, L"Input", L"Replies");
            if (dialects)
                dialects(r);
        });
    }
    ~DialectPeerRig() { rig.reset(); }

    // Runs the steps through the peer; the peer's whole output, which names every mismatch.
    std::string Run(std::vector<PeerStep> const& steps) {
        std::string const table =
            (std::filesystem::temp_directory_path() / ("pluvet-dialect-" + std::to_string(getpid()) + ".txt")).string();
        {
            std::ofstream out(table);
            for (PeerStep const& step : steps) {
                out << step.line;
                for (std::string const& reply : step.replies)
                    out << '\t' << reply;
                out << '\n';
            }
        }
        plexotest::PythonPeer peer("plc_peer.py", {std::to_string(m_pty.Master()), table});
        platform::testing::PumpUntil([&] { return !DoneLine(peer.Output()).empty(); }, std::chrono::seconds(60));
        std::string const output = peer.Output();
        std::filesystem::remove(table);
        return output;
    }
    // The peer's output names no mismatch and every step ran.
    static void ExpectClean(std::string const& output, size_t steps) {
        EXPECT_EQ(DoneLine(output), "DONE " + std::to_string(steps) + " 0") << output;
    }

    CCentralMessageService service;
    std::unique_ptr<DecoderRig> rig;

private:
    plexotest::PtyPair m_pty;
};

// The centre's calls as "code text".
inline std::vector<std::wstring> CallsOf(StubCentre const& centre) {
    std::vector<std::wstring> calls;
    for (FlowCall const& call : centre.calls)
        calls.push_back(FlowItem(L"", call.code, call.text.c_str()));
    return calls;
}

}  // namespace pluvettest
