// The box's settings sheet on Qt's offscreen platform over a container on a simulated box: the
// special-commands page reading registers, the firmware page with and without flash links and
// its copy, the grid pages editing parameters, and pictures for a look.

#include "FenwickTestSupport.h"

#include "acquisition-box/FenwickStrings.h"
#include "acquisition-box/VyrParamCollection.h"
#include "acquisition-box/ui/VyrPropertySheet.h"

#include "FacettaTestSupport.h"

#include "platform/testing/Waiting.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"

#include "platform/core/Resources.h"

#include <gtest/gtest.h>

namespace {

using fenwicktest::BoxFixture;

// An analog channel stand-in: active flag, source list, a gain in [0, 10] and, for the wide one,
// a text and a real.
class Channel : public CVyrParamCollection {
public:
    // All five parameters are defined, but only the first `columns` of them enter the collection,
    // with as many titles. With 2 the row holds Active and Signal Source; with 4 it ends at Label,
    // and Level stays outside the list.
    Channel(CString const& name, unsigned columns) : CVyrParamCollection(0, L"CChannel", columns) {
        // Static arrays, so the pointers passed to DefineList stay valid after the constructor
        // returns.
        static int const ids[] = {0, 1, 2};
        static wchar_t const* const texts[] = {L"-", L"Mic", L"Acc"};
        active.DefineFlag(this, L"Active", true);
        source.DefineList(this, L"Signal Source", 3, ids, texts, nullptr);
        // Ids and positions are the same here, so 1 selects "Mic", the text the grid test expects.
        source.SetListValue(1);
        gain.DefineInteger(this, L"Gain", 3, 0, 10);
        label.DefineText(this, L"Label", L"front");
        level.DefineReal(this, L"Level", 1.5f, 0.0f, 5.0f);
        ColumnTitles() = {L"Active", L"Signal Source", L"Gain", L"Label", L"Level"};
        // Titles and parameters are cut to the same length, so a column's title and its parameter
        // share an index.
        ColumnTitles().resize(columns);
        CGridParameter* all[] = {&active, &source, &gain, &label, &level};
        // `columns` must not exceed 5, the length of the array: the end of the copied range is
        // computed from it unchecked.
        Parameters().assign(all, all + columns);
        // Registration comes last, when the titles and the parameter list are complete.
        Register(0, name);
    }
    bool OnParamChanged(CGridParameter*) override { return false; }
    CGridParameter active, source, gain, label, level;
};

class SettingsSheet : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::ui::StartForTests(); }
    // The order matters: the box has to exist before its firmware is filled in, and the firmware
    // and the two channels are in place before Connect, so that the sheets opened later find them.
    void SetUp() override {
        box.Build();
        // Called for its effect, before the next line dereferences `box.system.box`.
        box.system.GetBox0();
        fenwick::BoxFirmware& firmware = box.system.box->Firmware();
        // As the firmware page shows them, fields two to four are the date (14, 3, 7 gives
        // 2014-03-07), the fifth selects the kind of PIC, the sixth is the version and the last
        // decides whether the row offers a flash link.
        firmware.host = {1, 14, 3, 7, 0, 10, true};
        // The zero date is there to be shown as "-", as is kind 7.
        firmware.usb[0] = {3, 0, 0, 0, 7, 2, true};
        firmware.power = {1, 15, 11, 30, 1, 4, false};
        // The second, all-zero element adds no row: the firmware test counts a single row for this
        // module.
        firmware.modules = {{0x41, 4, {{1, 16, 1, 2, 3, 12, true}, {0, 0, 0, 0, 0, 0, false}}}};
        narrow = std::make_unique<Channel>(L"A.1.1", 2);
        wide = std::make_unique<Channel>(L"A.1.2", 4);
        ASSERT_TRUE(box.Container().Connect());
        // These are the bytes the special-commands page must show as "de ad 01 " when it reads
        // module 41, register b0.
        box.Box().SetRegister(0x41, 0xB0, {0xDE, 0xAD, 0x01});
    }
    // Disconnects while the channels and the box are still alive, then delivers the messages still
    // waiting before the members are destroyed.
    void TearDown() override {
        box.Container().Disconnect();
        platform::ui::PumpPending();
    }
    // Opens the sheet the way the container does on request, then looks it up by its container, as
    // the request returns no pointer to it here. The messages are pumped once after opening and
    // once after the page change, so callers see a settled page. The sheet belongs to the
    // container side, not to the caller.
    CVyrPropertySheet& Open(int page) {
        box.Container().OnPopupDialog();
        platform::ui::PumpPending();
        CVyrPropertySheet* sheet = FindVyrPropertySheet(box.Container());
        EXPECT_NE(sheet, nullptr);
        sheet->SetActivePage(page);
        platform::ui::PumpPending();
        return *sheet;
    }
    // Unlike a bare command, this passes the button's window handle along, so the control with
    // this id must exist on the page.
    static void Click(CWnd& page, int id) {
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(page.GetDlgItem(id)->m_hWnd));
    }

    // Declared before the channels and therefore destroyed after them, since members go in reverse
    // order.
    BoxFixture box;
    std::unique_ptr<Channel> narrow;
    std::unique_ptr<Channel> wide;
};

TEST_F(SettingsSheet, PagesInTheirOrder) {
    CVyrPropertySheet& sheet = Open(0);
    CString caption;
    sheet.GetWindowText(caption);
    EXPECT_EQ(caption, L"VYR Settings");
    // An assertion, because the loop below fetches pages by fixed index.
    ASSERT_EQ(sheet.GetPageCount(), 6);
    std::vector<CString> const titles = {L"A/D Channel Settings", L"SPDIF Channel Settings", L"RPM Properties",
                                         L"Base Clock Settings",  L"Special Commands",       L"Firmware Versions"};
    for (int page = 0; page < 6; ++page) {
        EXPECT_EQ(sheet.GetPage(page)->TabText(), titles[static_cast<size_t>(page)]) << page;
        // The page is made active and its messages are pumped before the picture is taken, so each
        // picture shows its own page. Pages count from 0, the file names from 1.
        sheet.SetActivePage(page);
        platform::ui::PumpPending();
        std::string const name = "vyr-settings-" + std::to_string(page + 1) + ".png";
        EXPECT_GT(facettatest::RenderPicture(sheet, name.c_str()), 0u) << page;
    }
}

// The tab texts exist in English only: a German user reads them in English too.
TEST_F(SettingsSheet, TheTabTextsReadInEnglishInEitherLanguage) {
    // Has to be set before the sheet is opened, because the texts are loaded while it is built.
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    CVyrPropertySheet& sheet = Open(0);
    std::vector<CString> const titles = {L"A/D Channel Settings", L"SPDIF Channel Settings", L"RPM Properties",
                                         L"Base Clock Settings",  L"Special Commands",       L"Firmware Versions"};
    // Only an expectation, with the loop bounded by the real page count as well: the test must
    // reach its last line, which resets the language.
    EXPECT_EQ(sheet.GetPageCount(), 6);
    for (int page = 0; page < 6 && page < sheet.GetPageCount(); ++page)
        EXPECT_EQ(sheet.GetPage(page)->TabText(), titles[static_cast<size_t>(page)]) << page;
    // The language is process-wide, so leaving German set would change the texts that later tests
    // read.
    platform::SetResourceLanguage(0);
}

TEST_F(SettingsSheet, SpecialCommandsReadARegisterByHand) {
    CVyrPropertySheet& sheet = Open(4);
    CSpcCommands& page = sheet.m_commands;
    struct Case {
        wchar_t const* module;
        wchar_t const* reg;
        wchar_t const* shown;
    };
    // Gives module 0, register 0 a recognisable byte. The input "zz" is no hexadecimal number and
    // reads as 0, so that case must show "07 ".
    box.Box().SetRegister(0x00, 0x00, {0x07});
    // The four inputs are a register that exists, text that is not a number, a module that is not
    // there and a register that is not set. The last two leave the result empty.
    for (Case const& c : std::vector<Case>{
             {L"41", L"b0", L"de ad 01 "}, {L"zz", L"zz", L"07 "}, {L"42", L"b0", L""}, {L"41", L"99", L""}}) {
        // A leftover text makes the empty results meaningful: they prove the field was cleared,
        // not merely never written.
        page.SetDlgItemText(CSpcCommands::IdResult, L"old");
        page.SetDlgItemText(CSpcCommands::IdModule, c.module);
        page.SetDlgItemText(CSpcCommands::IdRegister, c.reg);
        box.Box().ClearLog();
        Click(page, CSpcCommands::IdReadRegister);
        EXPECT_EQ(facettatest::ControlText(page, CSpcCommands::IdResult), c.shown) << c.module;
    }
    // Reads once more with an empty log, so that the first record belongs to this click.
    box.Box().ClearLog();
    page.SetDlgItemText(CSpcCommands::IdModule, L"41");
    page.SetDlgItemText(CSpcCommands::IdRegister, L"b0");
    Click(page, CSpcCommands::IdReadRegister);
    ASSERT_FALSE(box.Box().Log().empty());
    // In a logged record byte 1 is the module address and byte 3 the register, so both hexadecimal
    // inputs arrived as typed.
    EXPECT_EQ(box.Box().Log()[0][1], 0x41);
    EXPECT_EQ(box.Box().Log()[0][3], 0xB0);

    box.Box().ClearLog();
    Click(page, CSpcCommands::IdFpgaReboot);
    // The reboot write goes out without an acknowledge, after the click returned.
    EXPECT_TRUE(platform::testing::Eventually([&] {
        // Comparing optionals makes a register not yet written simply unequal, so the polling
        // continues until the value 1 is there.
        return box.Box().Register(0x00, 0xF4) == std::optional<std::vector<uint8_t>>(std::vector<uint8_t>{1});
    }));
    Click(page, CSpcCommands::IdStart);
    Click(page, CSpcCommands::IdStop);
    // Only the last two calls are compared, since connecting and the earlier clicks may have left
    // others in the list. Their order matters as well: start, then stop.
    EXPECT_EQ(std::vector<std::wstring>(box.system.calls.end() - 2, box.system.calls.end()),
              (std::vector<std::wstring>{L"StartConversion", L"StopConversion"}));
    // The simulated click only sends the notification and does not toggle the box, so the check
    // mark has to be set beforehand for the handler to read it.
    page.CheckDlgButton(CSpcCommands::IdCheckStructure, BST_CHECKED);
    Click(page, CSpcCommands::IdCheckStructure);
    EXPECT_TRUE(box.Container().Verbose());
    EXPECT_GT(facettatest::RenderPicture(page, "vyr-special-commands.png"), 0u);
}

TEST_F(SettingsSheet, FirmwareRowsAndTheirCopy) {
    CVyrPropertySheet& sheet = Open(5);
    CXListCtrl& list = sheet.m_firmware.List();
    // Later lines address rows 0 to 3 directly, hence the assertion. The order is host interface,
    // FPGA, power supply, module.
    ASSERT_EQ(list.GetItemCount(), 4) << "three box rows and one module row";
    EXPECT_EQ(list.GetColumnCount(), 9);
    EXPECT_EQ(list.GetItemText(0, 1), L"Host interface");
    EXPECT_EQ(list.GetItemText(0, 4), L"USB");
    // The same version twice, in decimal and in two-digit hexadecimal: 10 and 0A.
    EXPECT_EQ(list.GetItemText(0, 5), L"10");
    EXPECT_EQ(list.GetItemText(0, 6), L"0A");
    EXPECT_EQ(list.GetItemText(0, 7), L"2014-03-07");
    EXPECT_EQ(list.GetItemText(0, 8), L"Flash");
    EXPECT_EQ(list.GetItemText(1, 2), L"FPGA");
    EXPECT_EQ(list.GetItemText(1, 4), L"-");
    EXPECT_EQ(list.GetItemText(1, 7), L"-");
    EXPECT_EQ(list.GetItemText(2, 1), L"Power supply");
    // The power supply's flag is false in the fixture, so its flash cell stays empty, whereas the
    // host row above offers "Flash".
    EXPECT_EQ(list.GetItemText(2, 8), L"");
    EXPECT_EQ(list.GetItemText(3, 1), L"ADC");
    // The module at address 0x41 is listed as slot 1.
    EXPECT_EQ(list.GetItemText(3, 3), L"1");
    EXPECT_EQ(list.GetItemText(3, 4), L"VAD 96 Ctrl");

    sheet.m_firmware.Copy();
    std::wstring const first = sheet.m_firmware.ClipboardText();
    // The first line holds the eight headings parted by tabs; the flash column is left out of the
    // copy.
    EXPECT_EQ(first.substr(0, first.find(L'\n')), L"Box\tModule\tElement\tSlot\tKind of PIC\tVersion\t(Hex)\tDate");
    // One heading line and four rows, each ended by a newline, make five.
    EXPECT_EQ(std::count(first.begin(), first.end(), L'\n'), 5);
    // Empties the table behind the page. The second copy must still equal the first, so the text
    // is kept from the first build and does not follow later changes to the table.
    box.Container().FirmwareTable().Reset();
    sheet.m_firmware.Copy();
    EXPECT_EQ(sheet.m_firmware.ClipboardText(), first) << "built once";
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(CFirmwarePropertyPage::kCopyMenu));
    CString entry;
    // Checked first because the next line goes through the sub-menu's pointer.
    ASSERT_NE(menu.GetSubMenu(0), nullptr);
    menu.GetSubMenu(0)->GetMenuString(CFirmwarePropertyPage::kCopyCommand, entry, MF_BYCOMMAND);
    EXPECT_EQ(entry, L"Copy") << "the list's right-click menu";
    EXPECT_GT(facettatest::RenderPicture(sheet, "vyr-firmware.png"), 0u);
}

TEST(FirmwarePage, WithoutAFlashActionNoColumn8) {
    platform::ui::StartForTests();
    seatest::ScopedSeas seas;
    CVyrBox box(0);
    // The flash flag is set on purpose: even so, a page without a flash action must not add the
    // link column. Kind 99 is outside the known ones and reads "Unknown".
    box.Firmware().host = {1, 0, 0, 0, 99, 1, true};
    CFirmwareTable table;
    table.Reset();
    table.AddBox(box);
    CPropertySheet3d sheet(L"Firmware");
    // The null second argument is the missing flash action, which leaves 8 columns instead of 9.
    CFirmwarePropertyPage page(&table, nullptr);
    sheet.AddPage(&page);
    sheet.Display();
    platform::ui::PumpPending();
    ASSERT_NE(page.List().GetSafeHwnd(), nullptr);
    EXPECT_EQ(page.List().GetColumnCount(), 8);
    EXPECT_EQ(page.List().GetItemText(0, 4), L"Unknown");
    // Closed and pumped before the test returns, while the page and the table that the window
    // shows still exist.
    sheet.CloseDialog();
    platform::ui::PumpPending();
}

TEST(GridPage, CollectionsWithoutParametersMakeNoGrid) {
    platform::ui::StartForTests();
    seatest::ScopedSeas seas;
    CGridParamCollection empty(L"CChannel", nullptr, 3);
    empty.SetTitle(L"A.1.1");
    // Titles alone do not make a grid: the collection has three of them but no parameter yet.
    empty.ColumnTitles() = {L"Active", L"Signal Source", L"Gain"};
    CGridSettingsPrp::Collections collections{&empty};
    CPropertySheet3d sheet(L"Grid");
    CGridSettingsPrp page(CGridSettingsPrp::kTemplate, fenwick_text::AdChannelSettings, &collections, L"Channel");
    sheet.AddPage(&page);
    sheet.Display();
    platform::ui::PumpPending();
    ASSERT_NE(page.List().GetSafeHwnd(), nullptr);
    // Refresh reports whether there was anything to show; without parameters it returns false and
    // adds no rows.
    EXPECT_FALSE(page.Refresh());
    EXPECT_LT(page.List().GetColumnCount(), 2) << "no parameter columns";
    EXPECT_EQ(page.List().GetItemCount(), 0);

    CGridParameter gain;
    gain.DefineInteger(&empty, L"Gain", 3, 0, 10);
    // The collection keeps a pointer to this local, which is destroyed before the sheet and the
    // page; the window therefore has to be closed before the test ends.
    empty.Parameters() = {&gain};
    EXPECT_TRUE(page.Refresh()) << "one parameter is enough";
    // One column for the collection's name and three for its parameter columns, although only the
    // first has a parameter behind it.
    EXPECT_EQ(page.List().GetColumnCount(), 4);
    EXPECT_EQ(page.List().GetItemText(0, 1), L"3");
    sheet.CloseDialog();
    platform::ui::PumpPending();
}

TEST_F(SettingsSheet, GridsShowAndEditTheCollections) {
    CVyrPropertySheet& sheet = Open(0);
    CVyrChannelSettingsPrp& page = sheet.m_analog;
    CXListCtrl& list = page.List();
    // The rows follow the order in which the fixture made the channels: row 0 is the narrow one,
    // row 1 the wide one.
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetColumnCount(), 5) << "1 + the widest collection's 4";
    EXPECT_EQ(list.GetItemText(0, 0), L"A.1.1");
    EXPECT_EQ(list.GetItemText(0, 2), L"Mic");
    EXPECT_EQ(list.GetItemText(0, 3), L"") << "the narrow row leaves the wide columns empty";
    EXPECT_EQ(list.GetItemText(1, 3), L"3");
    EXPECT_EQ(list.GetItemText(1, 4), L"front");
    // Column 0 holds the name, so parameter i sits in column i + 1: the flag in 1, the source in
    // 2, the gain in 3.
    EXPECT_EQ(list.GetCheckbox(1, 1), 1);

    // Writing the cell does not notify the page, so OnCellChanged is called by hand. The gain's
    // range ends at 10, so 25 is limited to 10, and the limited value is written back into the
    // cell.
    list.SetItemText(1, 3, L"25");
    page.OnCellChanged(1, 3);
    EXPECT_EQ(wide->gain.IntValue(), 10);
    EXPECT_EQ(list.GetItemText(1, 3), L"10");
    EXPECT_TRUE(page.Modified());
    // The same path for a flag: the check box is cleared first, then the page takes its state over
    // into the parameter.
    list.SetCheckbox(0, 1, 0);
    page.OnCellChanged(0, 1);
    EXPECT_FALSE(narrow->active.FlagValue());
    EXPECT_GT(facettatest::RenderPicture(page, "vyr-grid.png"), 0u);

    // Remembers how many calls were made so far, so that only those caused by applying are
    // compared.
    size_t const calls = box.system.calls.size();
    page.OnApply();
    EXPECT_EQ(std::vector<std::wstring>(box.system.calls.begin() + static_cast<long>(calls), box.system.calls.end()),
              (std::vector<std::wstring>{L"WriteBoxSettings", L"ApplyChanges"}));
    EXPECT_FALSE(page.Modified());
    // Applying has cleared the modified mark, so cancelling has nothing to take back and the count
    // stays at the two calls from applying.
    page.OnCancel();
    EXPECT_EQ(box.system.calls.size(), calls + 2) << "cancel without changes notifies nothing";
}

}  // namespace

namespace {

TEST_F(SettingsSheet, ContextMenuEntriesFollowTheFrameworksFirstEntry) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // Stands for the entry that is already in the menu when the container adds its own.
    menu.AppendMenu(MF_STRING, 10000, L"Module information");
    EXPECT_EQ(box.Container().BuildContextMenu(&menu), 2);
    ASSERT_EQ(menu.GetMenuItemCount(), 5);
    // One entry goes before the existing one and two commands and a pop-up go after it, which
    // makes five in the order 10001, 10000, 10002, 10003, pop-up.
    EXPECT_EQ(menu.GetMenuItemID(0), 10001u);
    EXPECT_EQ(menu.GetMenuItemID(1), 10000u);
    EXPECT_EQ(menu.GetMenuItemID(2), 10002u);
    EXPECT_EQ(menu.GetMenuItemID(3), 10003u);
    EXPECT_NE(menu.GetSubMenu(4), nullptr);
    EXPECT_EQ(menu.GetMenuState(10002, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // Without a connection the menu has to be built anew, since the grey state is fixed when the
    // entries are added.
    box.Container().Disconnect();
    CMenu without;
    ASSERT_TRUE(without.CreatePopupMenu());
    without.AppendMenu(MF_STRING, 10000, L"Module information");
    box.Container().BuildContextMenu(&without);
    EXPECT_NE(without.GetMenuState(10001, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // The pop-up is asked for by position, because a sub-menu has no command id of its own to
    // search by.
    EXPECT_NE(without.GetMenuState(4, MF_BYPOSITION) & MF_GRAYED, 0u);
}

}  // namespace
