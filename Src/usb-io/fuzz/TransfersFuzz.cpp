// Transfers from a box: the input configures a queued input endpoint (byte 0: queue length 1 to
// 8 in its low three bits; bytes 1 and 2: the block length, 512 plus their little-endian value)
// and then scripts the box, a record each: a kind byte, two bytes of length and a seed byte
// whose counting pattern fills the bytes. Kind 0 is a stream transfer of that many bytes, 1 a
// failed and 2 a stalled one; kind 3 is a direct read of that many bytes of a buffer of the
// length in two more bytes (bit 2: the transfer fails, bit 3: it stalls). A simulated box answers; a worker thread
// serves the endpoints as the I/O object's worker does, and a thread head delivers the stream.
// The stream's blocks are what the reassembly rules make of the transfers, each direct read
// gives the bytes the box sent that fit, and no byte lands outside its buffer.
#include "usb-io/HostEndpoints.h"
#include "usb-io/tests/EndpointWorker.h"

#include "usb-interface/simulator/SimulatedBus.h"

#include "module-framework/ModuleTreeManager.h"
#include "module-framework/ThreadHead.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kStream = 0x86;
constexpr uint8_t kAnswers = 0x81;
constexpr size_t kMaxRecords = 64;

// The simulated box, its kit device and the delivery thread head, for the whole run.
struct Rig {
    Rig() {
        PrWin::InstallOutputHandler([](PrWin::Category, PrWin::Style, wchar_t const*) {});
        seas.InitMemoryOnly();
        std::string const serial = "FUZZ" + std::to_string(getpid());
        box = bus->Plug(std::u16string(serial.begin(), serial.end()));
        kit = std::make_unique<CCyUSBDevice>(nullptr, CYUSBDRV_GUID, true);
        FUZZ_CHECK(kit->SetAltIntfc(1));
        sea.Create();
        sea.AddListLine(L"Root.Modules", L"CThreadHead Head Head");
        manager.Create(&sea, L"Root.Modules");
        head = dynamic_cast<CThreadHead*>(manager.FindModule(L"Head"));
        FUZZ_CHECK(head != nullptr);
        while (head->WorkerThreadId() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    CCyUSBEndPoint* Kit(UCHAR address) {
        for (UCHAR i = 0; i < kit->EndPointCount(); ++i)
            if (kit->EndPoints[i]->Address == address)
                return kit->EndPoints[i];
        FUZZ_CHECK(false);
        return nullptr;
    }

    CSeaBase seas;
    boxsim::ScopedSimulatedBus bus;
    std::shared_ptr<boxsim::SimulatedBox> box;
    std::unique_ptr<CCyUSBDevice> kit;
    CResourceSea sea;
    CModuleTreeManager manager;
    CThreadHead* head = nullptr;
};

// The blocks the stream delivered, from the delivery thread.
struct Blocks {
    void Add(unsigned char const* data, unsigned length) {
        std::lock_guard lock(mutex);
        all.emplace_back(data, data + length);
        changed.notify_all();
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Bytes> all;
};

Bytes Pattern(size_t length, uint8_t seed) {
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

// The reassembly rules over the transfers as the box filled them.
std::vector<Bytes> Expected(std::vector<Bytes> const& transfers, unsigned blockLength, unsigned request, bool whole) {
    std::vector<Bytes> blocks;
    Bytes block;
    for (Bytes const& transfer : transfers) {
        if (whole) {
            blocks.push_back(transfer);
            continue;
        }
        bool delivered = false;
        for (uint8_t byte : transfer) {
            block.push_back(byte);
            if (block.size() == blockLength) {
                blocks.push_back(block);
                block.clear();
                delivered = true;
            }
        }
        if (transfer.size() == request)
            continue;
        if (!delivered && !block.empty())
            blocks.push_back(block);
        block.clear();
    }
    return blocks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig rig;
    if (size < 3)
        return 0;
    unsigned const queueLength = 1 + (data[0] & 7);
    unsigned const blockLength = 512 + (data[1] | unsigned(data[2]) << 8);
    Blocks blocks;
    auto queued = std::make_unique<CUsbQueuedHostInputEndpoint>(
        rig.Kit(kStream), queueLength, blockLength, [&](unsigned char const* d, unsigned n) { blocks.Add(d, n); },
        rig.head);
    auto direct = std::make_unique<CUsbDirectHostInputEndpoint>(rig.Kit(kAnswers));
    unsigned const request = queued->RequestSize();
    bool const whole = !queued->HasBlockBuffer();
    FUZZ_CHECK(request > 0 && request <= CUsbTransferPacket::kCapacity && request % 512 == 0);
    FUZZ_CHECK(whole == (blockLength <= CUsbTransferPacket::kCapacity && blockLength % 512 == 0));
    std::vector<Bytes> transfers;
    {
        fenlinktest::EndpointWorker worker({queued.get(), direct.get()});
        size_t at = 3;
        for (size_t records = 0; records < kMaxRecords && size - at >= 4; ++records) {
            uint8_t const kind = data[at];
            unsigned const length = data[at + 1] | unsigned(data[at + 2]) << 8;
            uint8_t const seed = data[at + 3];
            at += 4;
            Bytes const bytes = Pattern(std::min(length, 8192u), seed);
            switch (kind & 3) {
            case 0:
                rig.box->QueueIn(kStream, boxsim::InReply::Data(bytes));
                transfers.emplace_back(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), request));
                break;
            case 1:
                rig.box->QueueIn(kStream, boxsim::InReply::Failure());
                transfers.emplace_back();
                break;
            case 2:
                rig.box->QueueIn(kStream, boxsim::InReply::Stall());
                transfers.emplace_back();
                break;
            default: {
                if (size - at < 2)
                    break;
                unsigned const wanted = data[at] | unsigned(data[at + 1]) << 8;
                at += 2;
                bool const fails = (kind & 12) != 0;
                rig.box->QueueIn(kAnswers, (kind & 4) != 0   ? boxsim::InReply::Failure()
                                           : (kind & 8) != 0 ? boxsim::InReply::Stall()
                                                             : boxsim::InReply::Data(bytes));
                // Exactly the buffer's size on the heap: a write past it shows.
                std::unique_ptr<unsigned char[]> buffer(new unsigned char[std::max(wanted, 1u)]);
                int const read = direct->ReadData(buffer.get(), wanted);
                size_t const fit = fails ? 0 : std::min<size_t>({bytes.size(), wanted, CUsbTransferPacket::kCapacity});
                FUZZ_CHECK(read == static_cast<int>(fit));
                FUZZ_CHECK(std::equal(buffer.get(), buffer.get() + fit, bytes.begin()));
                break;
            }
            }
        }
        // Every transfer is taken and delivered once all packets wait at the box again.
        std::vector<Bytes> const expected = Expected(transfers, blockLength, request, whole);
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::unique_lock lock(blocks.mutex);
        while (blocks.all.size() < expected.size() || rig.box->PendingIn(kStream) != queueLength) {
            FUZZ_CHECK(std::chrono::steady_clock::now() < deadline);
            blocks.changed.wait_for(lock, std::chrono::microseconds(200));
        }
        FUZZ_CHECK(blocks.all == expected);
    }
    queued.reset();
    direct.reset();
    FUZZ_CHECK(rig.box->PendingIn(kStream) == 0 && rig.box->PendingIn(kAnswers) == 0);
    return 0;
}
