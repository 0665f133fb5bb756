// Replacing a module controller's program from the box container through its boot loader on a
// simulated box: the register writes against testdata/make_avr_sequence.py, the progress and
// waits, the boot-sector choice, and the failures that stop the transfer.

#include "FenwickTestSupport.h"

#include "acquisition-box/VyrBox.h"

#include "module-framework/ModuleMaker.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <numeric>
#include <thread>

namespace fenwicktest {

// A container whose AVR transfer the tests start directly.
class CAvrFlasher : public CVyrContainer {
    DECLARE_DYNCREATE(CAvrFlasher)
public:
    int Flash(int kind, unsigned address) {
        fenwick::FirmwareRecord record;
        record.elementKind = 1;
        record.firmwareKind = kind;
        record.flashable = true;
        return FlashAvr(record, address);
    }
};
IMPLEMENT_DYNCREATE(CAvrFlasher, CVyrContainer)
CModuleRegister g_avrFlasher(RUNTIME_CLASS(CAvrFlasher), L"CAvrFlasher");

}  // namespace fenwicktest

namespace {

using fenwicktest::FileChooser;

std::string const kAvr = fenwicktest::TestData() + "/avr/";

// The writes make_avr_sequence.py expects.
std::vector<boxsim::Write> ExpectedWrites() {
    std::ifstream file(kAvr + "writes.txt");
    std::vector<boxsim::Write> writes;
    std::string reg, values;
    while (file >> reg >> values) {
        boxsim::Write write;
        write.reg = static_cast<uint8_t>(std::stoi(reg, nullptr, 16));
        for (size_t i = 0; i + 1 < values.size(); i += 2)
            write.values.push_back(static_cast<uint8_t>(std::stoi(values.substr(i, 2), nullptr, 16)));
        writes.push_back(write);
    }
    return writes;
}

// A controller's boot loader: status 0xBE clear after the start and after each page whose
// checksum fits the bytes of its packets, the sector in 0xB2 (and in byte 1 with byte 3 set once
// the pages end), "boot" noted.
struct BootLoader {
    uint8_t sectorBefore = 1;
    bool failChecksum = false;
    bool booted = false;
    std::vector<uint8_t> page = std::vector<uint8_t>(128, 0);

    boxsim::BoxCommandInterpreter::WriteLogic Logic() {
        return [this](uint8_t reg, std::vector<uint8_t> const& values, std::map<uint8_t, std::vector<uint8_t>>& regs) {
            uint8_t const v = values.empty() ? 0 : values[0];
            switch (reg) {
            case 0xBE:
                if (v == 0x72) {
                    regs[0xBE] = std::vector<uint8_t>(6, 0);
                    regs[0xB2] = {sectorBefore, 0, 0, 0};
                }
                break;
            case 0xB2: regs[0xB2] = {v, 0, 0, 0}; break;
            case 0xB3:
                if (v == 0)
                    regs[0xB2] = {regs[0xB2][0], regs[0xB2][0], 0, 1};
                break;
            case 0xB5:
                for (size_t i = 1; i < values.size() && 6 * v + i - 1 < page.size(); ++i)
                    page[6 * v + i - 1] = values[i];
                break;
            case 0xB6: {
                unsigned const sum = std::accumulate(page.begin(), page.end(), 0u) + v;
                bool const ok = sum % 256 == 0 && !failChecksum;
                regs[0xBE] = {0, 0, static_cast<uint8_t>(ok ? 0 : 1), 0, 0, 0};
                break;
            }
            case 0xB7: booted = values == std::vector<uint8_t>{'b', 'o', 'o', 't'}; break;
            default: break;
            }
        };
    }
};

class FlashAvr : public ::testing::Test {
protected:
    void SetUp() override {
        box.BuildTree({{L"Root.Modules", L"CAvrFlasher Box Box"}, {L"Box.Modules", L"CUsbInterfaceModule Usb Usb"}});
        flasher = dynamic_cast<fenwicktest::CAvrFlasher*>(box.Find(L"Box"));
        ASSERT_NE(flasher, nullptr);
        chooser.Wait(*flasher);
        ASSERT_TRUE(flasher->Connect());
        flasher->Box()->SetIdentification(2, 7);
        box.Box().SetWriteLogic(0x41, loader.Logic());
        box.Box().SetWriteLogic(0x01, loader.Logic());
        box.Box().ClearLog();
        chooser.answer = CString((kAvr + "firmware.hex").c_str());
    }
    // The writes that reached the module once the closing reset reached the box ("boot" to the
    // base board and the reset are not acknowledged).
    std::vector<boxsim::Write> Writes(uint8_t address) {
        auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto reset = [this] {
            for (boxsim::Record const& record : box.Box().Log())
                if (record[0] == 1 && record[1] == 0xF5)
                    return true;
            return false;
        };
        while (!reset() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return box.Box().Writes(address);
    }
    std::string File(std::string const& text) {
        std::string const path = (folder.Path() / "firmware.hex").string();
        std::ofstream(path) << text;
        return path;
    }

    platform::testing::TempFolder folder{"fenwick-avr"};
    fenwicktest::BoxFixture box;
    FileChooser chooser;
    BootLoader loader;
    fenwicktest::CAvrFlasher* flasher = nullptr;
};

TEST_F(FlashAvr, TheBootLoaderGetsThePagesAsTheModelSays) {
    EXPECT_EQ(flasher->Flash(12, 0x41), 0);
    EXPECT_EQ(Writes(0x41), ExpectedWrites());
    EXPECT_TRUE(loader.booted);
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0].title, L"Choose AVR firmware file");
    EXPECT_EQ(chooser.asked[0].filter, L"VYR28 SPDIF AVR Firmware (V28SPDIF_*.hex) | V28SPDIF_*.hex|");

    std::vector<std::wstring> expected = {L"boot sector", L"caption Transfering data to SPI flash mamory...",
                                          L"range 3", L"show", L"wait 3000"};
    for (int page = 1; page <= 3; ++page) {
        expected.push_back(L"caption Transfering page " + std::to_wstring(page) + L" of 3\n");
        expected.push_back(L"+1");
    }
    expected.insert(expected.end(), {L"caption Writing AVR flash memory...", L"at 0", L"range 30"});
    for (int second = 0; second < 30; ++second)
        expected.insert(expected.end(), {L"wait 1000", L"+1"});
    EXPECT_TRUE(chooser.events == expected);
    EXPECT_TRUE(box.Texts(L"FlashAvr").empty());
}

TEST_F(FlashAvr, TheBaseBoardHasAFilePerModelAndNoneOnAVyr08) {
    struct Row {
        int kind, model;
        unsigned address;
        int result;
        std::wstring filter;
    };
    Row const rows[] = {
        {0, 2, 0x01, 0, L"VYR28 BASE AVR Firmware (VYR28_BASE_AVR_*.hex) | VYR28_BASE_AVR_*.hex|"},
        {0, 4, 0x01, 0, L"VYR48 BASE AVR Firmware (VYR48_BASE_AVR_*.hex) | VYR48_BASE_AVR_*.hex|"},
        {0, 1, 0x01, 4, L""},
        {0, 0, 0x01, 4, L""},
        {7, 2, 0x41, 5, L""},
        {14, 1, 0x41, 0, L"VYR28 ADS-LP AVR Firmware (V28ADSLP*.hex) | V28ADSLP*.hex|"},
    };
    for (Row const& row : rows) {
        chooser.asked.clear();
        flasher->Box()->SetIdentification(row.model, 7);
        box.Box().ClearLog();
        EXPECT_EQ(flasher->Flash(row.kind, row.address), row.result) << row.kind << " " << row.model;
        EXPECT_EQ(chooser.asked.empty(), row.filter.empty());
        if (!row.filter.empty()) {
            EXPECT_EQ(chooser.asked[0].filter, row.filter);
            EXPECT_EQ(Writes(static_cast<uint8_t>(row.address)), ExpectedWrites());
        } else {
            EXPECT_TRUE(box.Box().Log().empty());
        }
    }
}

TEST_F(FlashAvr, ACancelOrAFileThatIsNoImageSendsNothing) {
    struct Row {
        std::string text;  // "": the file choice is cancelled; "-": a missing file
        int bootSector;
        int result;
    };
    Row const rows[] = {
        {"", 0x102, 1}, {"-", 0x102, 3}, {":10000000ZZ\n", 0x102, 2}, {":00000001FF\n", 0x102, 2},
        {"@", 2, 1},    {"@", 1, 1},
    };
    for (Row const& row : rows) {
        if (row.text.empty())
            chooser.answer = L"";
        else if (row.text == "-")
            chooser.answer = CString((folder.Path() / "none.hex").string().c_str());
        else if (row.text == "@")
            chooser.answer = CString((kAvr + "firmware.hex").c_str());
        else
            chooser.answer = CString(File(row.text).c_str());
        chooser.bootSector = row.bootSector;
        EXPECT_EQ(flasher->Flash(12, 0x41), row.result) << row.text;
        EXPECT_TRUE(box.Box().Log().empty()) << row.text;
    }
    EXPECT_TRUE(box.Texts(L"Flashing").empty());
}

TEST_F(FlashAvr, AChecksumErrorStopsBeforeBootAndSaysWhereTheBoxStands) {
    loader.failChecksum = true;
    EXPECT_EQ(flasher->Flash(12, 0x41), 2);
    EXPECT_FALSE(loader.booted);
    std::vector<boxsim::Write> const writes = box.Box().Writes(0x41);
    std::vector<boxsim::Write> expected = ExpectedWrites();
    // Start, sector, page mode, the first page; then page mode off again.
    expected.resize(4 + 1 + 22 + 1);
    expected.push_back({0xB3, {0}});
    EXPECT_EQ(writes, expected);
    EXPECT_EQ(box.Texts(L"CVyrContainer::FlashAvr(): The transfer to module 0x41 stopped at page 0 of 3; its "
                        L"controller keeps its old program and stays in its boot loader")
                  .size(),
              1u);
}

TEST_F(FlashAvr, ALoaderThatDoesNotAnswerAsExpectedStopsTheTransfer) {
    struct Row {
        uint8_t reg;
        std::vector<uint8_t> value;  // what the register holds after the write
        size_t writes;               // writes made before the stop (without the closing ones)
    };
    Row const rows[] = {
        {0xBE, {0, 0, 0, 0, 0}, 2},  // five status bytes after the start
        {0xB2, {3, 0, 0, 0}, 3},     // another sector
        {0xB3, {2}, 4},              // page mode not echoed
        {0xB4, {0, 1, 0, 2}, 5},     // another page index
    };
    for (Row const& row : rows) {
        box.Box().ClearLog();
        box.Box().SetWriteLogic(
            0x41, [&](uint8_t reg, std::vector<uint8_t> const& values, std::map<uint8_t, std::vector<uint8_t>>& regs) {
                loader.Logic()(reg, values, regs);
                if (reg == row.reg)
                    regs[reg] = row.value;
            });
        EXPECT_EQ(flasher->Flash(12, 0x41), 2) << int(row.reg);
        std::vector<boxsim::Write> const writes = box.Box().Writes(0x41);
        ASSERT_GE(writes.size(), row.writes);
        std::vector<boxsim::Write> expected = ExpectedWrites();
        expected.resize(row.writes);
        EXPECT_EQ(std::vector<boxsim::Write>(writes.begin(), writes.begin() + static_cast<std::ptrdiff_t>(row.writes)),
                  expected)
            << int(row.reg);
        EXPECT_FALSE(loader.booted);
    }
}

}  // namespace
