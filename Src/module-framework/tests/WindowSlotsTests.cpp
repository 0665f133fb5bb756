// The window slots of modules with a window of their own: what the hook is asked, what runs
// instead, and what the preference sea holds afterwards.

#include "module-framework/WindowSlots.h"

#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Empty on purpose of the test: the slots only pass the owner on to the hook and need nothing from
// it.
struct Owner {};

// A window hook that records what it is asked.
struct RecordingWindows {
    // Each action adds a word and a space to one text, so a single comparison checks which actions
    // ran, how often and in what order.
    void BringToFront(Owner&) { calls += "front "; }
    void Close(Owner&) {
        calls += "close ";
        open = false;
    }
    void SavePosition(Owner&) { calls += "save "; }
    void LoadPosition(Owner&) { calls += "load "; }
    void SetCheck(CCmdUI*, bool checked) { calls += checked ? "checked " : "unchecked "; }
    // The two questions leave no trace in the text; a slot may ask them without changing the
    // expected calls.
    bool NowExit() const { return exiting; }
    bool IsOpen(Owner const&) const { return open; }
    bool Open(Owner&) {
        calls += "make ";
        open = canOpen;
        return canOpen;
    }

    std::string calls;
    bool open = false;
    bool canOpen = true;
    bool exiting = false;
};

wchar_t const kKey[] = L"WindowSlotsTest-BeimStartOffen";

// Each test starts without the key and leaves none behind.
class WindowSlots : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Preferences(), nullptr);
        Preferences()->Delete(kKey);
    }
    void TearDown() override { Preferences()->Delete(kKey); }

    static CResourceSea* Preferences() { return CSeaBase::PreferenceSea(); }
    // Looks the entry up without making it. A lookup that creates missing entries would spoil the
    // checks for an absent key.
    static bool HasKey() { return Preferences()->FindEntry(kKey) != nullptr; }

    RecordingWindows windows;
    Owner owner;
    std::string opened;
    // Stands for the module's own opening code and writes to a separate text, so a test can tell
    // it from the hook's actions.
    std::function<void()> const open = [this] { opened += "open "; };
};

TEST_F(WindowSlots, PopUpAndMenuCommandActOnAnOpenWindowAndOpenAClosedOne) {
    struct Case {
        char const* what;
        bool toggle;
        // Handed to the slot as an argument. The hook's own open flag stays false in this test, so
        // "front " in the first row shows that the slot goes by the argument.
        bool windowOpen;
        bool hook;
        char const* calls;
        char const* opened;
    } const cases[] = {
        {"pop-up, open", false, true, true, "front ", ""},
        {"pop-up, closed", false, false, true, "", "open "},
        {"pop-up, open, no hook", false, true, false, "", ""},
        {"menu command, open", true, true, true, "close ", ""},
        {"menu command, closed", true, false, true, "", "open "},
        {"menu command, open, no hook", true, true, false, "", ""},
        {"menu command, closed, no hook", true, false, false, "", "open "},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one recorder, so its text and flags go back to their defaults before each
        // row.
        windows = {};
        opened.clear();
        RecordingWindows* hook = c.hook ? &windows : nullptr;
        if (c.toggle)
            nodara::ToggleWindow(hook, owner, c.windowOpen, open);
        else
            nodara::PopUpWindow(hook, owner, c.windowOpen, open);
        EXPECT_EQ(windows.calls, c.calls);
        EXPECT_EQ(opened, c.opened);
    }
}

TEST_F(WindowSlots, CheckMarkFollowsTheWindowAndNeedsTheHook) {
    nodara::CheckWindow(&windows, nullptr, true);
    nodara::CheckWindow(&windows, nullptr, false);
    // The cast gives the null pointer the hook's type. The text checked below must not grow by a
    // third word.
    nodara::CheckWindow(static_cast<RecordingWindows*>(nullptr), nullptr, true);
    EXPECT_EQ(windows.calls, "checked unchecked ");
}

TEST_F(WindowSlots, OpenOrRaiseMakesAWindowOnceAndFillsItOnlyWhenMade) {
    struct Case {
        char const* what;
        bool hook;
        bool open;
        bool canOpen;
        bool result;
        char const* calls;
        char const* opened;
    } const cases[] = {
        {"closed", true, false, true, true, "make ", "open "},
        {"open", true, true, true, true, "front ", ""},
        {"cannot be made", true, false, false, false, "make ", ""},
        {"no hook", false, false, true, false, "", ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        windows = {};
        windows.open = c.open;
        windows.canOpen = c.canOpen;
        opened.clear();
        RecordingWindows* hook = c.hook ? &windows : nullptr;
        // Making the window comes before filling it: in the row where it cannot be made, the hook
        // is asked, the result is false and the opening code does not run.
        EXPECT_EQ(nodara::OpenOrRaiseWindow(hook, owner, open), c.result);
        EXPECT_EQ(windows.calls, c.calls);
        EXPECT_EQ(opened, c.opened);
        // Afterwards a window is open if it was before or could be made. Without a hook the answer
        // is false, even though canOpen is true in that row.
        EXPECT_EQ(nodara::IsWindowOpen(hook, owner), c.hook && (c.open || c.canOpen));
    }
}

TEST_F(WindowSlots, TheFrameEndStoresWhetherTheProgramIsEnding) {
    windows.exiting = true;
    nodara::StoreOpenAtExit(&windows, kKey);
    // The default passed is the opposite of the expected value, here and in the checks below, so a
    // missing entry cannot pass for a stored one.
    EXPECT_TRUE(Preferences()->LookupGetBool(kKey, 0, false)) << "open at the end: opens at the next start";
    windows.exiting = false;
    nodara::StoreOpenAtExit(&windows, kKey);
    EXPECT_FALSE(Preferences()->LookupGetBool(kKey, 0, true)) << "closed by the user: stays closed";
    // True is stored first, so the call without a hook has to overwrite it with false and not
    // merely leave the entry alone.
    Preferences()->LookupSetBool(kKey, true, 0);
    nodara::StoreOpenAtExit(static_cast<RecordingWindows*>(nullptr), kKey);
    EXPECT_FALSE(Preferences()->LookupGetBool(kKey, 0, true)) << "without the hook nothing is ending";
}

TEST_F(WindowSlots, ThePreferenceSwitchStoresAndRestoresTheWindow) {
    // stored: -1 no entry, else the value under the key before the switch.
    struct Case {
        char const* what;
        // With 0 the window's state is stored under the key, with 1 the stored value decides
        // whether the window is open, and with 2 nothing happens.
        unsigned long number;
        int stored;
        bool windowOpen;
        char const* calls;
        char const* opened;
        int storedAfter;
    } const cases[] = {
        {"before, open", 0, 0, true, "save ", "", 1},
        {"before, closed", 0, 1, false, "", "", 0},
        {"before, closed, no entry", 0, -1, false, "", "", 0},
        {"after, opens, open", 1, 1, true, "load ", "", 1},
        {"after, opens, closed", 1, 1, false, "", "open ", 1},
        {"after, stays closed, open", 1, 0, true, "close ", "", 0},
        {"after, stays closed, closed", 1, 0, false, "", "", 0},
        {"after, no entry, open", 1, -1, true, "close ", "", -1},
        {"another number", 2, 1, true, "", "", 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        windows = {};
        opened.clear();
        Preferences()->Delete(kKey);
        // For -1 the key stays deleted, so the row runs with no entry at all.
        if (c.stored >= 0)
            Preferences()->LookupSetBool(kKey, c.stored == 1, 0);
        nodara::SwitchWindowPreferences(c.number, &windows, owner, c.windowOpen, kKey, open);
        EXPECT_EQ(windows.calls, c.calls);
        EXPECT_EQ(opened, c.opened);
        // A row with -1 asks for the entry itself, because a lookup would only return its default.
        // The other rows pass the opposite of the expected value as the default.
        if (c.storedAfter < 0)
            EXPECT_FALSE(HasKey()) << "read-only: the missing entry stays missing";
        else
            EXPECT_EQ(Preferences()->LookupGetBool(kKey, 0, c.storedAfter == 0), c.storedAfter == 1);
    }
}

TEST_F(WindowSlots, TheReadModeDecidesWhetherAMissingEntryIsMade) {
    // Without a mode a missing entry reads as false and is not made; with lookup::read the same
    // answer leaves an entry behind.
    EXPECT_FALSE(nodara::OpensAtStart(kKey));
    EXPECT_FALSE(HasKey());
    EXPECT_FALSE(nodara::OpensAtStart(kKey, lookup::read));
    EXPECT_TRUE(HasKey());
    // Deleted again so that the entry found below can only come from the switch, which passes the
    // mode on.
    Preferences()->Delete(kKey);
    nodara::SwitchWindowPreferences(1, &windows, owner, false, kKey, open, lookup::read);
    EXPECT_TRUE(HasKey());
    // The entry just made reads as false, so the closed window stays closed.
    EXPECT_EQ(opened, "");
}

TEST_F(WindowSlots, WithoutTheHookTheSwitchStillStoresAndOpens) {
    RecordingWindows* const none = nullptr;
    // The window's state is stored without a hook to save its position. The true stored here is
    // what the next two calls read.
    nodara::SwitchWindowPreferences(0, none, owner, true, kKey, open);
    EXPECT_TRUE(Preferences()->LookupGetBool(kKey, 0, false));
    nodara::SwitchWindowPreferences(1, none, owner, false, kKey, open);
    EXPECT_EQ(opened, "open ");
    // The stored value asks for an open window and there is one, so the opening code must not run
    // a second time.
    nodara::SwitchWindowPreferences(1, none, owner, true, kKey, open);
    EXPECT_EQ(opened, "open ") << "an open window without a hook is left alone";
}

}  // namespace
