// The FX2 download on a simulated FX2: a synthetic loader of the real loader's size and address
// range (written by testdata/make_loader.py) goes into RAM in three requests, the image through
// the loader into the EEPROM and back; the requests the box saw are compared with the sequence
// the download must make.

#include "LinkwellTestSupport.h"

#include "usb-interface/Fx2Loader.h"

#include "platform/usb/CyUsb.h"

#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using boxsim::ControlRecord;

// The tests run the download against a simulated box and compare its control log, request by
// request, with what the download must send. SetUp makes the loader text, plugs the box and opens
// the device; CFx2Loader then first puts the loader into RAM, and ProgramEeprom goes on to write
// the image, read it back and send the end request. A failure at some step must stop the sequence
// there, which shows as a log that ends early.
constexpr uint8_t kOut = 0x40;
constexpr uint8_t kIn = 0xC0;

std::vector<std::string> Lines(std::string const& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// The CPU held, the loader's RAM in chunks of 2048 bytes, the CPU released.
std::vector<ControlRecord> LoaderRequests() {
    // The last number is the data length, not the data: holding the core (1) and releasing it (0)
    // leave the same record, and only Cpucs() tells them apart. The chunks add up to 2048 + 2048 +
    // 595 = 4691 bytes.
    return {{kOut, 0xA0, 0xE600, 0, 1},
            {kOut, 0xA0, 0x0000, 0, 2048},
            {kOut, 0xA0, 0x0800, 0, 2048},
            {kOut, 0xA0, 0x1000, 0, 595},
            {kOut, 0xA0, 0xE600, 0, 1}};
}

std::vector<uint8_t> Image(size_t size) {
    std::vector<uint8_t> image(size);
    // Neighbouring bytes differ, so a shifted block shows: 5, 18, 31 and so on, modulo 256.
    for (size_t i = 0; i < size; ++i)
        image[i] = static_cast<uint8_t>(i * 13 + 5);
    return image;
}

class Fx2Download : public ::testing::Test {
protected:
    void SetUp() override {
        std::string const loader = (folder.Path() / "loader.hex").string();
        // The word made is printed only if the script succeeded, so this one comparison covers its
        // exit status and any stray output.
        ASSERT_EQ(platform::testing::CommandOutput(
                      "/usr/bin/python3 " +
                      platform::testing::ShellQuoted(linkwelltest::TestData() + "/make_loader.py") + " " +
                      platform::testing::ShellQuoted(loader) + " && echo made"),
                  "made\n");
        lines = Lines(loader);
        ASSERT_EQ(lines.size(), 365u);
        box = bus->Plug(u"VYR0001");
        // The constructor opens the device itself, so the box has to be plugged first.
        device = std::make_unique<CCyUSBDevice>(nullptr);
        ASSERT_TRUE(device->IsOpen());
    }

    platform::testing::TempFolder folder{"linkwell-fx2"};
    // Declared before the device, so that the device is destroyed while the simulated bus is still
    // installed.
    boxsim::ScopedSimulatedBus bus;
    std::shared_ptr<boxsim::SimulatedBox> box;
    std::unique_ptr<CCyUSBDevice> device;
    std::vector<std::string> lines;
};

// A worker may still finish a transfer on an endpoint of an earlier opening: the endpoint
// outlives the close and the next opening (under AddressSanitizer a freed one is caught).
TEST_F(Fx2Download, EndpointsOfAnEarlierOpeningOutliveACloseAndTheNextOpening) {
    ASSERT_GT(device->EndPointCount(), 1);
    // Index 0 is the control endpoint, so 1 is the first other one.
    CCyUSBEndPoint* const old = device->EndPoints[1];
    UCHAR const address = old->Address;
    device->Close();
    EXPECT_EQ(old->Address, address);
    ASSERT_TRUE(device->Open(0));
    ASSERT_GT(device->EndPointCount(), 1);
    // As the old object still exists, the new opening must have made another at a different
    // address.
    EXPECT_NE(device->EndPoints[1], old);
    EXPECT_EQ(old->Address, address);
}

TEST_F(Fx2Download, ImageOf4097BytesGoesOutAndComesBackInTwoRequestsEach) {
    std::vector<uint8_t> const image = Image(4097);
    CFx2Loader loader(lines);
    ASSERT_TRUE(loader.ProgramEeprom(*device, image));
    std::vector<ControlRecord> expected = LoaderRequests();
    // The value field carries the EEPROM address, so byte 4097 travels alone at 4096. The end
    // request repeats the value of the request before it, here 4096.
    expected.insert(expected.end(), {{kOut, 0xA9, 0, 0, 4096},
                                     {kOut, 0xA9, 4096, 0, 1},
                                     {kIn, 0xA9, 0, 0, 4096},
                                     {kIn, 0xA9, 4096, 0, 1},
                                     {kOut, 0xF5, 4096, 0, 0}});
    EXPECT_EQ(box->ControlLog(), expected);
    std::vector<uint8_t> const eeprom = box->Eeprom();
    EXPECT_EQ(std::vector<uint8_t>(eeprom.begin(), eeprom.begin() + 4097), image);
    // The byte behind the image keeps its erased value.
    EXPECT_EQ(eeprom[4097], 0xFF);
    EXPECT_TRUE(box->ProgrammingEnded());
    // The RAM holds the loader's bytes, 0xFF in its gaps.
    std::vector<uint8_t> const ram = box->Ram();
    EXPECT_EQ(ram[0], 0x00);
    EXPECT_EQ(ram[13], 0xFF);
    EXPECT_EQ(ram[14], 14);
    EXPECT_EQ(device->ControlEndPt->TimeOut, 10000u);
}

TEST_F(Fx2Download, EmptyImageSendsOnlyTheEnd) {
    CFx2Loader loader(lines);
    EXPECT_TRUE(loader.ProgramEeprom(*device, {}));
    std::vector<ControlRecord> expected = LoaderRequests();
    // With no EEPROM request in between, the value before the end request is that of the core's
    // release, 0xE600.
    expected.push_back({kOut, 0xF5, 0xE600, 0, 0});
    EXPECT_EQ(box->ControlLog(), expected);
}

TEST_F(Fx2Download, ImageOfTheWholeEepromIsRefusedAfterTheLoader) {
    CFx2Loader loader(lines);
    // 65536 bytes would fill the EEPROM exactly, yet are refused; by then the loader is in RAM,
    // but no EEPROM or end request follows.
    EXPECT_FALSE(loader.ProgramEeprom(*device, Image(65536)));
    EXPECT_EQ(box->ControlLog(), LoaderRequests());
}

TEST_F(Fx2Download, ReadBackMismatchGivesFalse) {
    // Image byte 0 is 5 and comes back inverted as 0xFA.
    box->CorruptEepromReads(true);
    CFx2Loader loader(lines);
    EXPECT_FALSE(loader.ProgramEeprom(*device, Image(100)));
    EXPECT_FALSE(box->ProgrammingEnded());
    EXPECT_EQ(box->ControlLog().back(), (ControlRecord{kIn, 0xA9, 0, 0, 100}));
    EXPECT_EQ(device->ControlEndPt->TimeOut, 10000u);
}

TEST_F(Fx2Download, FailedRamWriteLeavesTheCoreHeld) {
    box->SetControlFault([](ControlRecord const& r) { return r.request == 0xA0 && r.value == 0x0800; });
    CFx2Loader loader(lines);
    EXPECT_FALSE(loader.LoadRamLoader(*device));
    // No release follows the failed chunk, so the core cannot run a half-written loader. The log
    // has the hold, the first chunk and the failed request itself.
    EXPECT_EQ(box->Cpucs(), 1);
    std::vector<ControlRecord> const log = box->ControlLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log.back(), (ControlRecord{kOut, 0xA0, 0x0800, 0, 2048}));
}

TEST_F(Fx2Download, LoaderEndingBeyondTheRamFailsBeforeTheCoreIsTouched) {
    // The RAM ends at 0x3FFF: the second record just fits, the third at 0x4000 is one byte too
    // far.
    CFx2Loader loader({":0100000041BE", ":013FFF00427F", ":01400000427D", ":00000001FF"});
    EXPECT_FALSE(loader.LoadRamLoader(*device));
    EXPECT_TRUE(box->ControlLog().empty());
}

TEST_F(Fx2Download, LoaderAbove0x800IsWrittenFrom0x800) {
    // Two bytes at 0x0900 end at 0x0902, so one request from 0x0800 carries 0x102 bytes, with 0xFF
    // in the 256 before the data.
    CFx2Loader loader({":020900001122C2", ":00000001FF"});
    EXPECT_TRUE(loader.LoadRamLoader(*device));
    std::vector<ControlRecord> const expected{
        {kOut, 0xA0, 0xE600, 0, 1}, {kOut, 0xA0, 0x0800, 0, 0x102}, {kOut, 0xA0, 0xE600, 0, 1}};
    EXPECT_EQ(box->ControlLog(), expected);
    std::vector<uint8_t> const ram = box->Ram();
    EXPECT_EQ(ram[0x800], 0xFF);
    EXPECT_EQ(ram[0x8FF], 0xFF);
    EXPECT_EQ(ram[0x900], 0x11);
    EXPECT_EQ(ram[0x901], 0x22);
    EXPECT_TRUE(box->LoaderRunning());
}

TEST_F(Fx2Download, LoaderWithoutDataRecordsFails) {
    CFx2Loader loader({":00000001FF"});
    EXPECT_FALSE(loader.LoadRamLoader(*device));
    // The checksum should be BE, so the text is rejected as a whole.
    CFx2Loader broken({":0100000041BF", ":00000001FF"});
    EXPECT_FALSE(broken.LoadRamLoader(*device));
    EXPECT_TRUE(box->ControlLog().empty());
}

}  // namespace
