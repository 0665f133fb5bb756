// Replacing the FX2 controller's boot image from the box container on a simulated box: the file
// choice and its folder setting, the box serial written into the image, and the results of the
// files and boxes that do not fit.

#include "FenwickTestSupport.h"

#include "acquisition-box/FenwickWindows.h"
#include "acquisition-box/VyrBox.h"

#include "module-framework/ModuleMaker.h"

#include "Bellcove/SeaBase.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fenwicktest {

// A container whose FX2 transfer the tests start directly.
class CFx2Flasher : public CVyrContainer {
    DECLARE_DYNCREATE(CFx2Flasher)
public:
    int Flash() { return FlashFx2(); }
};
IMPLEMENT_DYNCREATE(CFx2Flasher, CVyrContainer)
CModuleRegister g_fx2Flasher(RUNTIME_CLASS(CFx2Flasher), L"CFx2Flasher");

}  // namespace fenwicktest

namespace {

using fenwicktest::FileChooser;

// "Serial Number" in UTF-16 little-endian (Python's str.encode("utf-16-le")).
std::string const kField("S\0e\0r\0i\0a\0l\0 \0N\0u\0m\0b\0e\0r\0", 26);

// The field holding an ASCII serial: each character and a zero byte, then zeros.
std::string SerialField(std::wstring const& serial) {
    std::string field;
    for (wchar_t c : serial)
        field += {static_cast<char>(c), '\0'};
    field.resize(26, '\0');
    return field;
}

class FlashFx2 : public ::testing::Test {
protected:
    void SetUp() override {
        std::string const loader = (folder.Path() / "loader.hex").string();
        std::ofstream(loader) << ":0100000041BE\n:00000001FF\n";
        CSeaBase::ApplicationSea()->SetLine(L"Usb-Fx2Loader", CString(loader.c_str()));
        box.BuildTree({{L"Root.Modules", L"CFx2Flasher Box Box"}, {L"Box.Modules", L"CUsbInterfaceModule Usb Usb"}});
        flasher = dynamic_cast<fenwicktest::CFx2Flasher*>(box.Find(L"Box"));
        ASSERT_NE(flasher, nullptr);
    }
    void Connect(int model) {
        ASSERT_TRUE(flasher->Connect());
        ASSERT_NE(flasher->Box(), nullptr);
        flasher->Box()->SetIdentification(model, 7);
    }
    std::string File(std::string const& name, std::string const& bytes) {
        std::string const path = (folder.Path() / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Whether the box's EEPROM was written since it was plugged.
    bool Programmed() { return !box.Device().ControlLog().empty(); }

    platform::testing::TempFolder folder{"fenwick-fx2"};
    fenwicktest::BoxFixture box;
    FileChooser chooser;
    fenwicktest::CFx2Flasher* flasher = nullptr;
};

TEST_F(FlashFx2, TheImageGoesToTheEepromWithTheBoxSerial) {
    Connect(2);
    std::string const head("\xC2\x47\x05\x10\x86", 5);
    std::string const tail = std::string(300, '\x5A') + kField;
    chooser.answer = CString(File("VYR28_FX2_1.iic", head + kField + tail).c_str());
    EXPECT_EQ(flasher->Flash(), 0);
    std::vector<uint8_t> const eeprom = box.Device().Eeprom();
    std::wstring const serial = flasher->UsbInterface()->serial().GetString();
    ASSERT_FALSE(serial.empty());
    ASSERT_LE(serial.size(), 13u);
    std::string const expected = head + SerialField(serial) + tail;
    ASSERT_GE(eeprom.size(), expected.size());
    EXPECT_EQ(std::string(eeprom.begin(), eeprom.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
    EXPECT_TRUE(box.Device().ProgrammingEnded());
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0].title, L"Choose FX2 firmware file");
    EXPECT_EQ(chooser.asked[0].filter, L"VYR28 FX2 Firmware (VYR28_FX2_*.iic) | VYR28_FX2_*.iic|");
    EXPECT_EQ(chooser.asked[0].folder, L"");
}

TEST_F(FlashFx2, TheChoiceStartsInTheFirmwareFolderAndTheEntryExistsAfterwards) {
    Connect(4);
    CResourceSea& sea = *CSeaBase::ApplicationSea();
    ASSERT_EQ(sea.FindEntry(L"Firmware-Files"), nullptr);
    chooser.answer = L"";
    EXPECT_EQ(flasher->Flash(), 1);
    EXPECT_EQ(sea.FindEntry(L"Firmware-Files"), nullptr) << "a cancelled choice writes nothing";
    chooser.answer = CString(File("VYR48_FX2_2.iic", kField).c_str());
    EXPECT_EQ(flasher->Flash(), 0);
    ASSERT_NE(sea.FindEntry(L"Firmware-Files"), nullptr);
    CString stored = L"?";
    sea.LookupString(1, L"Firmware-Files", stored);
    EXPECT_EQ(stored, L"");
    sea.SetLine(L"Firmware-Files", CString(folder.Path().string().c_str()));
    EXPECT_EQ(flasher->Flash(), 0);
    ASSERT_EQ(chooser.asked.size(), 3u);
    EXPECT_EQ(chooser.asked[2].folder, std::wstring(CString(folder.Path().string().c_str()).GetString()));
    EXPECT_EQ(chooser.asked[2].filter, L"VYR48 FX2 Firmware (VYR48_FX2_*.iic) | VYR48_FX2_*.iic|");
}

TEST_F(FlashFx2, FilesAndBoxesThatDoNotFitSendNothing) {
    struct Row {
        int model;
        std::string bytes;  // empty: the chooser is cancelled; "-": a path that does not exist
        int result;
        size_t questions;
    };
    Row const rows[] = {
        {0, "x", 5, 0},
        {5, "x", 5, 0},
        {1, "", 1, 1},
        {3, "-", 3, 1},
        {1, std::string(4000, '\x11'), 4, 1},
        {2, std::string("Serial Number"), 4, 1},
        {3, kField.substr(0, 24), 4, 1},
    };
    Connect(1);
    for (Row const& row : rows) {
        chooser.asked.clear();
        flasher->Box()->SetIdentification(row.model, 7);
        if (row.bytes.empty())
            chooser.answer = L"";
        else if (row.bytes == "-")
            chooser.answer = CString((folder.Path() / "none.iic").string().c_str());
        else
            chooser.answer = CString(File("image.iic", row.bytes).c_str());
        EXPECT_EQ(flasher->Flash(), row.result) << row.model << " " << row.bytes.size();
        EXPECT_EQ(chooser.asked.size(), row.questions) << row.model;
        EXPECT_FALSE(Programmed()) << row.model << " " << row.bytes.size();
    }
}

TEST_F(FlashFx2, WithoutABoxOrWithoutTheWindowsNothingIsChosen) {
    EXPECT_EQ(flasher->Flash(), 2);
    EXPECT_TRUE(chooser.asked.empty());
    Connect(2);
    fenwick::SetFenwickWindows(nullptr);
    EXPECT_EQ(flasher->Flash(), 1);
    fenwick::SetFenwickWindows(&chooser);
    EXPECT_EQ(box.Texts(L"the box windows (FenwickUi) are not loaded").size(), 1u);
    EXPECT_FALSE(Programmed());
}

}  // namespace
