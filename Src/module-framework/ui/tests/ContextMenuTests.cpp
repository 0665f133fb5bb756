// Context menus of modules: the module menu with its info and favourite entries, the wires'
// own entries and their "Copy name" through the clipboard.

#include "NodaraWindowTestSupport.h"

#include "module-framework/BufferWire.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/RawDataWires.h"
#include "module-framework/TrainWires.h"

#include "dialog-toolkit/ui/Clipboard.h"

#include "platform/core/Resources.h"
#include "platform/ui/Menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One menu entry as the tests compare it; a separator has id 0 and no text.
struct Item {
    UINT id;
    std::wstring text;
    bool greyed;
    bool operator==(Item const&) const = default;
};

// GoogleTest finds this function through the argument's namespace and uses it for failure
// messages, where it would otherwise print the bytes of the struct.
void PrintTo(Item const& item, std::ostream* out) {
    *out << item.id << " " << std::string(item.text.begin(), item.text.end()) << (item.greyed ? " (greyed)" : "");
}

std::vector<Item> Items(CMenu* popup) {
    std::vector<Item> items;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        UINT const state = popup->GetMenuState(i, MF_BYPOSITION);
        CString text;
        popup->GetMenuString(i, text, MF_BYPOSITION);
        // The id of a separator is set to 0 explicitly, so the comparison does not depend on what
        // the menu reports for it.
        items.push_back({(state & MF_SEPARATOR) ? 0u : popup->GetMenuItemID(i), std::wstring(text.GetString()),
                         (state & MF_GRAYED) != 0});
    }
    return items;
}

class ContextMenu : public ::testing::Test, public nodarawindowtest::ModuleTree {
protected:
    // Copies the entries out before the menu is destroyed, because the popup belongs to it. A null
    // popup becomes an empty list.
    std::vector<Item> MenuOf(CModule* module, int favouriteMode) {
        CMenu menu;
        CMenu* popup = CModuleTreeManager::BuildModulePopupMenu(menu, module, favouriteMode);
        std::vector<Item> items = popup != nullptr ? Items(popup) : std::vector<Item>{};
        menu.DestroyMenu();
        return items;
    }
};

// The plain module adds no entries of its own, so the separator and the second info entry with id
// 10100 must be missing in each mode.
TEST_F(ContextMenu, AModuleWithoutEntriesShowsModuleInfoAndTheFavouriteEntry) {
    CModule* module = Add(L"Plain", L"Plain");
    Item const info{10000, L"Module Info", false};
    struct Case {
        int mode;
        std::vector<Item> items;
    };
    // Modes 0 and 9 lie outside the range 1 to 3 and give no favourite entry; 1 and 2 differ only
    // in the greyed state.
    for (Case const& c : {Case{0, {info}}, Case{1, {info, {10099, L"Add Favourite", false}}},
                          Case{2, {info, {10099, L"Add Favourite", true}}},
                          Case{3, {info, {10099, L"Remove Favourite", false}}}, Case{9, {info}}})
        EXPECT_EQ(MenuOf(module, c.mode), c.items) << "mode " << c.mode;
    // A null module yields no popup at all, not a menu with just the info entry.
    EXPECT_TRUE(MenuOf(nullptr, 0).empty());
}

TEST_F(ContextMenu, TheEntriesAreInTheInterfaceLanguage) {
    CModule* module = Add(L"Plain", L"Plain");
    // The texts are loaded whenever a menu is built, so one and the same module shows both
    // languages.
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    const std::vector<Item> german = MenuOf(module, 1);
    platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    const std::vector<Item> english = MenuOf(module, 1);
    // Set back so that the chosen language does not carry over into the tests that follow.
    platform::SetResourceLanguage(0);
    EXPECT_EQ(german, (std::vector<Item>{{10000, L"Modul-Info", false}, {10099, L"Favorit hinzufügen", false}}));
    EXPECT_EQ(english, (std::vector<Item>{{10000, L"Module Info", false}, {10099, L"Add Favourite", false}}));
}

// Covers the numbering of wire entries: "Print connections" stands first but has id 10001, since
// it is inserted above the info entry whose id 10000 is the base.
TEST_F(ContextMenu, WiresAddTheirEntriesAroundModuleInfo) {
    Item const print{10001, L"Print connections", false};
    Item const info{10000, L"Module Info", false};
    Item const separator{0, L"", false};
    Item const secondInfo{10100, L"Module Info", false};
    struct Case {
        char const* wire;
        CModule* module;
        std::vector<Item> items;
    };
    // The info entry comes twice with different ids, 10000 from the template and 10100 below the
    // separator.
    std::vector<Item> const trainWire{
        print, info, {10002, L"Transfer rate", false}, {10003, L"Copy name", false}, separator, secondInfo};
    // The raw output wire has no transfer rate, so its "Copy name" moves up from 10003 to 10002;
    // the other three share one list.
    for (Case const& c : {Case{"train output", Add<CtOutputWire>(L"Out", L"Data"), trainWire},
                          Case{"train input", Add<CtInputWire>(L"In", L"Data"), trainWire},
                          Case{"buffer", Add<CtBufferWire>(L"Buf", L"Data"), trainWire},
                          Case{"raw output",
                               Add<CModuleOutputWire>(L"Raw", L"Raw"),
                               {print, info, {10002, L"Copy name", false}, separator, secondInfo}}})
        EXPECT_EQ(MenuOf(c.module, 0), c.items) << c.wire;
}

TEST_F(ContextMenu, CopyNamePutsTheDisplayNameOnTheClipboard) {
    struct Case {
        CModule* wire;
        int command;
        wchar_t const* name;
    };
    // The command is the entry's offset from the base id: 3 where "Transfer rate" comes before it,
    // 2 for the raw wire. The expected text is the second argument of Add, the display name, and
    // not the name in the first.
    for (Case const& c : {Case{Add<CtOutputWire>(L"Out", L"Train out"), 3, L"Train out"},
                          Case{Add<CtInputWire>(L"In", L"Train in"), 3, L"Train in"},
                          Case{Add<CtBufferWire>(L"Buf", L"Buffer in"), 3, L"Buffer in"},
                          Case{Add<CModuleOutputWire>(L"Raw", L"Raw out"), 2, L"Raw out"}}) {
        // Overwrites the clipboard first, so text left by an earlier case or another program can't
        // pass for the result.
        ASSERT_TRUE(Clipboard::StringToClipboard(L"before"));
        c.wire->ProcessContextMenu(c.command);
        CString text;
        ASSERT_TRUE(Clipboard::StringFromClipboard(text));
        EXPECT_EQ(text, CString(c.name));
    }
}

}  // namespace
