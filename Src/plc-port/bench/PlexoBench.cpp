// Throughput of the ports: 10 000 PLC lines from a pseudo-terminal peer through the serial text
// port, and 10 000 datagrams from a loopback peer through the UDP port, to a decoder stub that
// checks their order. The counter "lines/s" is the figure to hold against 5 000.

#include "plc-port/UDPModule.h"
#include "plc-port/serial/SerPortModule.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"
#include "module-framework/WiredModule.h"

#include "Bellcove/SeaBase.h"

#include "platform/testing/LoopbackPort.h"
#include "platform/testing/Waiting.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <pty.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr int kLines = 10000;

CString LineText(int n) {
    CString text;
    text.Format(L"Line %05d", n);
    return text;
}

// Counts the lines and checks that each is the next one.
class DecoderStub : public CWiredModule {
public:
    DecoderStub() { SetupInput(AsCommandHandler(&DecoderStub::OnLine), L"In", true); }
    long OnLine(unsigned long, void const*, wchar_t const* text, void const*) {
        CString const expected = LineText(count);
        if (text == nullptr ||
            std::wcsncmp(text, expected.GetString(), static_cast<std::size_t>(expected.GetLength())) != 0)
            inOrder = false;
        ++count;
        return 0;
    }
    std::atomic<int> count{0};
    bool inOrder = true;
};

struct Seas {
    Seas() { seas.InitMemoryOnly(); }
    ~Seas() { seas.Cleanup(); }
    CSeaBase seas;
};

// A port module with its wires, a decoder stub wired to it, started as the framework does.
template <class Port>
struct PortTree {
    PortTree() {
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
        port = Add<Port>(root, L"Port");
        Add<CModuleOutputWire>(*port, L"Output", L"Lines");
        Add<CModuleInputWire>(*port, L"Input", L"Answers");
        decoder = Add<DecoderStub>(root, L"Decoder");
        Add<CModuleInputWire>(*decoder, L"In", L"Lines");
        dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        root.PostCreate();
        dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
    }
    ~PortTree() { dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown); }
    template <class T>
    T* Add(CModule& parent, wchar_t const* name, wchar_t const* display = nullptr) {
        T* module = new T;
        module->SetUserIfName(display != nullptr ? display : name);
        module->Create(name, &parent);
        parent.AddModule(module);
        return module;
    }
    CCommandDispatcher dispatcher;
    CModule root;
    Port* port = nullptr;
    DecoderStub* decoder = nullptr;
};

void SerialLines(benchmark::State& state) {
    Seas seas;
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    CResourceSea* application = CSeaBase::ApplicationSea();
    CString device;
    device.Format(L"9 %S", name);
    application->AddListLine(L"SerialPortDevices", device);
    application->LookupSetString(L"Port%ComSetting", L"115200,N,8,1", 0);
    application->LookupSetInt(L"Port%ComSetting", 9, 1);
    application->LookupSetInt(L"Port%ComSetting", 0, 2);
    std::string stream;
    for (int n = 0; n < kLines; ++n)
        stream += std::string(CStringA(LineText(n)).GetString()) + "\r\n";
    for (auto _ : state) {
        PortTree<CSerPortModule> tree;
        std::thread peer([&] {
            std::size_t done = 0;
            while (done < stream.size()) {
                ssize_t const written =
                    ::write(master, stream.data() + done, std::min<std::size_t>(4096, stream.size() - done));
                if (written > 0)
                    done += static_cast<std::size_t>(written);
            }
        });
        bool const all = platform::testing::PumpUntil([&] { return tree.decoder->count == kLines; }, 60s);
        peer.join();
        if (!all || !tree.decoder->inOrder)
            state.SkipWithError("lines lost or out of order");
    }
    state.counters["lines/s"] = benchmark::Counter(
        static_cast<double>(kLines) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ::close(master);
    ::close(slave);
}

void UdpLines(benchmark::State& state) {
    Seas seas;
    CResourceSea* application = CSeaBase::ApplicationSea();
    int const receive = platform::testing::FreeLoopbackPort(SOCK_DGRAM);
    int const answer = platform::testing::FreeLoopbackPort(SOCK_DGRAM);
    application->LookupSetString(L"Port-Params", L"127.0.0.1", 0);
    application->LookupSetString(L"Port-Params", L"lo", 1);
    application->LookupSetInt(L"Port-Params", receive, 2);
    application->LookupSetInt(L"Port-Params", answer, 3);
    for (auto _ : state) {
        PortTree<CUDPModule> tree;
        if (!tree.port->IsOpen()) {
            state.SkipWithError("UDP port not open");
            return;
        }
        std::thread peer([&] {
            int const socket = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in target{};
            target.sin_family = AF_INET;
            target.sin_port = htons(uint16_t(receive));
            target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            for (int n = 0; n < kLines; ++n) {
                std::string const line = std::string(CStringA(LineText(n)).GetString()) + "\r\n";
                ::sendto(socket, line.data(), line.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
                // The loopback drops what overruns the port's receive buffer (about 200 datagrams)
                // while its thread waits for a core; a PLC waits for its answers. So at most 128
                // lines are on their way (they reach the decoder at each tick of the message
                // service's delayed queue).
                while (n - tree.decoder->count.load() >= 128)
                    std::this_thread::sleep_for(50us);
            }
            ::close(socket);
        });
        bool const all = platform::testing::PumpUntil([&] { return tree.decoder->count == kLines; }, 60s);
        peer.join();
        if (!all || !tree.decoder->inOrder)
            state.SkipWithError(
                ("datagrams lost or out of order: " + std::to_string(tree.decoder->count.load())).c_str());
    }
    state.counters["lines/s"] = benchmark::Counter(
        static_cast<double>(kLines) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(SerialLines)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(UdpLines)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
