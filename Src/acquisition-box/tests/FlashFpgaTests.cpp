// Replacing the USB FPGA's configuration from the box container on a simulated box: the image in
// 512-byte chunks on endpoint 4 while the host interface is in SPI-flash mode, the waits per
// model, the files that do not fit, and a failed transfer leaving SPI-flash mode.

#include "FenwickTestSupport.h"

#include "acquisition-box/VyrBox.h"

#include "module-framework/ModuleMaker.h"

#include "Bellcove/SeaBase.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <atomic>
#include <random>
#include <thread>

namespace fenwicktest {

// A container whose FPGA transfer the tests start directly.
class CFpgaFlasher : public CVyrContainer {
    DECLARE_DYNCREATE(CFpgaFlasher)
public:
    int Flash() { return FlashFpga(); }
};
IMPLEMENT_DYNCREATE(CFpgaFlasher, CVyrContainer)
CModuleRegister g_fpgaFlasher(RUNTIME_CLASS(CFpgaFlasher), L"CFpgaFlasher");

}  // namespace fenwicktest

namespace {

using fenwicktest::FileChooser;

struct Model {
    int code;
    size_t size;
    std::string signature;
    std::wstring filter;
    int erasingWaits;  // waits of 3 s before the eighth chunk
};

std::string const kLongSignature = std::string(16, '\xFF') + "\xAA\x99\x55\x66";
Model const kModels[] = {
    {1, 130952, std::string("\xFF\xFF\xFF\xFF\x55\x99\xAA\x66", 8),
     L"VYR08 FPGA Firmware (VYR_USB_FPGA*.bin) | VYR_USB_FPGA*.bin|", 0},
    {2, 340672, kLongSignature, L"VYR28 FPGA Firmware (VYR28_BASE_FPGA*.bin) | VYR28_BASE_FPGA*.bin|", 1},
    {3, 340672, kLongSignature, L"ROVavar FPGA Firmware (ROVavar_FPGA*.bin) | ROVavar_FPGA*.bin|", 1},
    {4, 801530, kLongSignature, L"VYR48 FPGA Firmware (VYR48_BASE_FPGA*.bin) | VYR48_BASE_FPGA*.bin|", 2},
};

// An image of `size` bytes: the signature, then bytes of a fixed seed.
std::string Image(std::string const& signature, size_t size) {
    std::mt19937 random(static_cast<unsigned>(size));
    std::string image = signature.substr(0, std::min(signature.size(), size));
    while (image.size() < size)
        image += static_cast<char>(random() & 0xFF);
    return image;
}

boxsim::Write SpiMode(uint8_t value) { return {0xE4, {value}}; }

class FlashFpga : public ::testing::Test {
protected:
    void SetUp() override {
        CSeaBase::ApplicationSea()->AddListLine(L"UsbEndpoints", L"4 2 Out 4 512 Spi In");
        box.BuildTree({{L"Root.Modules", L"CFpgaFlasher Box Box"}, {L"Box.Modules", L"CUsbInterfaceModule Usb Usb"}});
        flasher = dynamic_cast<fenwicktest::CFpgaFlasher*>(box.Find(L"Box"));
        ASSERT_NE(flasher, nullptr);
        // A wait lets the time pass that the box needs for what was sent before it: the
        // chunks queued so far arrive.
        flasher->SetFlashWait([this](unsigned ms) {
            chooser.events.push_back(L"wait " + std::to_wstring(ms));
            size_t const queued = static_cast<size_t>(std::count_if(chooser.events.begin(), chooser.events.end(),
                                                                    [](auto const& e) { return e[0] == L'+'; }));
            Until([&] { return box.Device().Submitted(4) >= m_submitted + queued && box.Device().PendingOut(4) == 0; });
        });
    }
    template <class Condition>
    static void Until(Condition condition) {
        auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The box connected as `model`.
    void Connect(int model) {
        ASSERT_TRUE(flasher->Connect());
        ASSERT_NE(flasher->Box(), nullptr);
        Identify(model);
    }
    // From now on the box is `model`; like a box, it leaves SPI-flash mode once it has the whole
    // image of its model, unless told to keep it.
    void Identify(int model) {
        flasher->Box()->SetIdentification(model, 7);
        // A box that does not know its model is the simulated VYR28.
        int const kind = model == 0 ? 2 : model;
        size_t const size = kind >= 1 && kind <= 4 ? kModels[kind - 1].size : 0;
        m_received = 0;
        m_submitted = box.Device().Submitted(4);
        chooser.events.clear();
        box.Device().SetOutHandler(4, [this, size](std::vector<uint8_t> const& bytes) {
            m_received += bytes.size();
            if (m_received == size && !keepsSpiMode)
                box.Box().SetRegister(0x00, 0xE4, {0});
        });
        box.Box().ClearLog();
    }
    std::string File(std::string const& bytes) {
        std::string const path = (folder.Path() / "image.bin").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        chooser.answer = CString(path.c_str());
        return path;
    }
    // The chunks endpoint 4 carried after its first `from`, once `bytes` bytes arrived (or
    // after 10 s).
    std::vector<std::vector<uint8_t>> Chunks(size_t bytes, size_t from = 0) {
        auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            std::vector<std::vector<uint8_t>> chunks = box.Device().Written(4);
            chunks.erase(chunks.begin(), chunks.begin() + static_cast<std::ptrdiff_t>(std::min(from, chunks.size())));
            size_t total = 0;
            for (auto const& chunk : chunks)
                total += chunk.size();
            if (total >= bytes || std::chrono::steady_clock::now() > end)
                return chunks;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    std::vector<boxsim::Write> HostWrites() { return box.Box().Writes(0x00); }
    // Whether the reset reached the box (it is not acknowledged: given a moment).
    bool ResetSent(bool expected = true) {
        auto sent = [this] {
            for (boxsim::Record const& record : box.Box().Log())
                if (record[0] == 1 && record[1] == 0xF5)
                    return true;
            return false;
        };
        if (expected)
            Until(sent);
        return sent();
    }

    platform::testing::TempFolder folder{"fenwick-fpga"};
    fenwicktest::BoxFixture box;
    FileChooser chooser;
    fenwicktest::CFpgaFlasher* flasher = nullptr;
    std::atomic<bool> keepsSpiMode{false};

private:
    // Counted on the box's transfer thread.
    std::atomic<size_t> m_received{0};
    size_t m_submitted = 0;
};

TEST_F(FlashFpga, EveryModelGetsItsImageInChunksWithItsWaits) {
    Connect(1);
    for (Model const& model : kModels) {
        SCOPED_TRACE(model.code);
        size_t const before = box.Device().Written(4).size();
        Identify(model.code);
        chooser.asked.clear();
        chooser.events.clear();
        std::string const image = Image(model.signature, model.size);
        File(image);
        ASSERT_EQ(flasher->Flash(), 0);

        ASSERT_EQ(chooser.asked.size(), 1u);
        EXPECT_EQ(chooser.asked[0].title, L"Choose FPGA firmware file");
        EXPECT_EQ(chooser.asked[0].filter, model.filter);
        std::vector<std::vector<uint8_t>> const chunks = Chunks(model.size, before);
        ASSERT_EQ(chunks.size(), (model.size + 511) / 512);
        std::string sent;
        for (size_t i = 0; i < chunks.size(); ++i) {
            EXPECT_EQ(chunks[i].size(), i + 1 < chunks.size() ? 512u : model.size - 512 * i) << i;
            sent.append(chunks[i].begin(), chunks[i].end());
        }
        EXPECT_TRUE(sent == image);

        // The progress and the waits: 1 s after entering the mode, the erase before chunk 7,
        // 1 s after the last chunk.
        std::vector<std::wstring> expected = {L"caption Transfering data...", L"range " + std::to_wstring(model.size),
                                              L"show", L"wait 1000"};
        for (size_t i = 0; i < chunks.size(); ++i) {
            if (i == 7)
                expected.insert(expected.end(), static_cast<size_t>(model.erasingWaits), L"wait 3000");
            expected.push_back(L"+" + std::to_wstring(chunks[i].size()));
        }
        expected.push_back(L"wait 1000");
        EXPECT_TRUE(chooser.events == expected);

        std::vector<boxsim::Write> writes = {SpiMode(1)};
        if (model.code == 1)
            writes.push_back({0xF4, {1}});
        EXPECT_TRUE(ResetSent());
        EXPECT_EQ(HostWrites(), writes);
        EXPECT_TRUE(box.Texts(L"bytes sent").empty());
    }
}

TEST_F(FlashFpga, FilesOfAnyOtherSizeSendNothing) {
    Connect(2);
    size_t const size = kModels[1].size;
    for (size_t length : {size_t{0}, size_t{1}, size_t{20}, size - 1, size + 1, size + 512, 2 * size}) {
        File(Image(kLongSignature, length));
        EXPECT_EQ(flasher->Flash(), 4) << length;
        EXPECT_TRUE(box.Box().Log().empty()) << length;
        EXPECT_TRUE(box.Device().Written(4).empty()) << length;
    }
    EXPECT_TRUE(chooser.events.empty());
}

TEST_F(FlashFpga, AWrongSignatureIsFoundInSpiModeWhichIsLeftAgain) {
    Connect(4);
    std::string image = Image(kLongSignature, kModels[3].size);
    image[19] = '\x67';
    File(image);
    EXPECT_EQ(flasher->Flash(), 4);
    EXPECT_EQ(HostWrites(), (std::vector<boxsim::Write>{SpiMode(1), SpiMode(0)}));
    EXPECT_TRUE(box.Device().Written(4).empty());
    EXPECT_FALSE(ResetSent(false));
    EXPECT_EQ(box.Texts(L"CVyrContainer::FlashFpga(): 0 of 801530 bytes sent; the box left SPI-flash mode; nothing "
                        L"of the image was sent")
                  .size(),
              1u);
    // The eight bytes of the small box's signature do not make a large box's image.
    File(Image(kModels[0].signature, kModels[3].size));
    EXPECT_EQ(flasher->Flash(), 4);
    EXPECT_TRUE(box.Device().Written(4).empty());
}

TEST_F(FlashFpga, ABoxThatDoesNotEnterSpiModeGetsNoImage) {
    Connect(2);
    File(Image(kLongSignature, kModels[1].size));
    flasher->SetFlashWait([this](unsigned) {
        Until([this] { return box.Box().Register(0x00, 0xE4) == std::vector<uint8_t>{1}; });
        box.Box().SetRegister(0x00, 0xE4, {0});
    });
    EXPECT_EQ(flasher->Flash(), 2);
    EXPECT_TRUE(box.Device().Written(4).empty());
    EXPECT_EQ(HostWrites(), (std::vector<boxsim::Write>{SpiMode(1), SpiMode(0)}));
}

TEST_F(FlashFpga, AFailedOrUnfinishedTransferLeavesSpiModeAndSaysTheImageIsIncomplete) {
    Connect(2);
    std::string const image = Image(kLongSignature, kModels[1].size);
    File(image);
    keepsSpiMode = true;
    EXPECT_EQ(flasher->Flash(), 2);
    Chunks(image.size());
    EXPECT_EQ(HostWrites(), (std::vector<boxsim::Write>{SpiMode(1), SpiMode(0)}));
    EXPECT_FALSE(ResetSent(false));
    EXPECT_EQ(
        box.Texts(L"340672 of 340672 bytes sent; the box left SPI-flash mode with an incomplete FPGA image").size(),
        1u);

    // A chunk that fails on the way.
    keepsSpiMode = false;
    Identify(2);
    box.Device().FailOut(4, 1);
    EXPECT_EQ(flasher->Flash(), 2);
    EXPECT_FALSE(ResetSent(false));
    EXPECT_EQ(HostWrites(), (std::vector<boxsim::Write>{SpiMode(1), SpiMode(0)}));
    EXPECT_EQ(box.Texts(L"the box left SPI-flash mode with an incomplete FPGA image").size(), 2u);
}

TEST_F(FlashFpga, AnUnknownModelIsAskedOfTheBox) {
    Connect(0);
    File(Image(kLongSignature, kModels[1].size));
    EXPECT_EQ(flasher->Flash(), 0) << "the simulated box is a VYR28";
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0].filter, kModels[1].filter);
    std::vector<boxsim::Record> const log = box.Box().Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0][0], 3);
    EXPECT_EQ(log[0][1], 0x00);
    EXPECT_EQ(log[0][2], 0x04);
    EXPECT_EQ(log[0][3], 0xB0);

    struct Row {
        std::vector<uint8_t> identification;
        int result;
    };
    Row const rows[] = {
        {{14, 3, 7, 0xF1, 9, 0}, 5},
        {{14, 3, 7, 0xF6, 9, 0}, 5},
        {{14, 3, 7, 0xF5}, 2},
    };
    for (Row const& row : rows) {
        chooser.asked.clear();
        box.Box().SetRegister(0x00, 0xB0, row.identification);
        EXPECT_EQ(flasher->Flash(), row.result) << int(row.identification[3]);
        EXPECT_TRUE(chooser.asked.empty());
    }
}

TEST_F(FlashFpga, CancelNoBoxAndAMissingFile) {
    EXPECT_EQ(flasher->Flash(), 2) << "not connected: the identification cannot be read";
    Connect(3);
    chooser.answer = L"";
    EXPECT_EQ(flasher->Flash(), 1);
    chooser.answer = CString((folder.Path() / "none.bin").string().c_str());
    EXPECT_EQ(flasher->Flash(), 3);
    flasher->Box()->SetIdentification(5, 7);
    EXPECT_EQ(flasher->Flash(), 5);
    EXPECT_TRUE(box.Box().Log().empty());
}

TEST_F(FlashFpga, TheMenuEntryReportsTheResult) {
    Connect(1);
    File(Image(kModels[0].signature, kModels[0].size));
    flasher->ProcessContextMenu(2);
    EXPECT_EQ(box.Texts(L"CVyrContainer::Flash(): Flashing succeeded").size(), 1u);
    chooser.answer = L"";
    flasher->ProcessContextMenu(2);
    EXPECT_TRUE(box.Texts(L"Flashing cacelled").empty());
    File("short");
    flasher->ProcessContextMenu(2);
    EXPECT_EQ(box.Texts(L"CVyrContainer::Flash(): Wrong file type").size(), 1u);
}

}  // namespace
