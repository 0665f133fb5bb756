// The key-part selector and the key dialog, filled from derived.lake and driven by clicks and keys
// on Qt's offscreen platform.

#include "ControlTestSupport.h"

#include "dialog-toolkit/ui/XListCtrlEditors.h"

#include "Dunmere/ui/DunmereControlsLibrary.h"
#include "Dunmere/DunmereLibrary.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace controltest;

namespace {

// The selector tests fill a CQuinterCtrl with a six-part key, change it through its drop-downs,
// and check the rows, the lists on offer, the messages recorded by the host and the key that
// retrieve puts together. The dialog tests wrap the same selector in a CQuinterDialog and follow
// the key from Display to the OK callback. Column, Entries and Key turn control state into
// standard containers that can be compared and printed as a whole. Masks, nil text and extra rows
// take effect with the next fill, and the id display has to be chosen before the selector is
// attached.
std::vector<std::wstring> Column(const CXListCtrl& list, int column) {
    std::vector<std::wstring> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(S(list.GetItemText(row, column)));
    return texts;
}

// Converts the CString values so that a whole list can be compared with a literal map. The map is
// ordered by id, which puts the empty choice -1 first.
std::map<int, std::wstring> Entries(const std::map<int, CString>& list) {
    std::map<int, std::wstring> entries;
    for (const auto& [id, text] : list)
        entries.emplace(id, S(text));
    return entries;
}

// The parts come out in the order test step, instrument, channel, location, parameter, sensor. The
// masks count their bits in the same order.
std::vector<int> Key(const CClavis& key) {
    std::vector<int> parts;
    for (unsigned part = 0; part < 6; ++part)
        parts.push_back(key[part]);
    return parts;
}

// The default nil text, shown for a part whose id is -1.
const wchar_t* const kDash = L"\u2014";

}  // namespace

class QuinterCtrlTest : public ControlsTest {
protected:
    // Opens the value cell of the row with a click, drops its list down and takes the entry at
    // index from the drop window.
    void Choose(CQuinterCtrl& selector, int row, int index) {
        // Column 1 holds the values. The drop-down exists only while a cell is being edited, so it
        // has to be fetched anew after each click.
        ClickCell(selector, row, 1);
        XListCtrl::CXCombo* combo = selector.InPlaceCombo();
        ASSERT_NE(combo, nullptr) << "the value cell opens its drop-down";
        combo->ToggleDropList();
        ASSERT_TRUE(combo->IsDropped());
        // The index is a position in the drop-down, not an id: in the instrument list, 1 stands
        // for "Level" with id 1001.
        combo->SendMessage(XListCtrl::WM_SELECTED_ITEM, static_cast<WPARAM>(index), 0);
        // Posted, so it is handled only once the loop below pumps messages. The selection itself
        // was sent and has already been handled by then.
        combo->PostMessage(XListCtrl::WM_DESTROY_DROPLIST, 0, 0);
        PumpUntil([&] { return selector.InPlaceCombo() == nullptr; });
        // A failed ASSERT leaves only this helper and not the calling test. The further pumping
        // lets the messages posted to the host arrive before the caller looks at them.
        ASSERT_EQ(selector.InPlaceCombo(), nullptr);
        PumpFor(30ms);
    }

    // Parameter 152 belongs to instrument 2001. That pairing matters, because the parameter list
    // depends on the instrument.
    const CClavis m_key{3, 2001, 7, 5, 152, 20};
};

// With no mask set, each of the six parts has a row, and filling followed by retrieving gives the
// same key back.
TEST_F(QuinterCtrlTest, FillShowsEveryPartWithItsList) {
    // A registered message has no constant number. Registering the same name yields the same
    // number, and 0 would mean that registration failed.
    EXPECT_NE(WM_QUINTERCTRL_SELCHANGED, 0u);
    EXPECT_EQ(WM_QUINTERCTRL_SELCHANGED, ::RegisterWindowMessageW(L"WM_QUINTERCTRL_SELCHANGED"));

    CQuinterCtrl selector;
    Subclass(selector, kListId);
    // The columns are there as soon as the window is attached, before any fill.
    EXPECT_EQ(selector.GetColumnCount(), 2) << "no Id column without \"ShowIdsInDialogs\"";
    selector.fill(m_key);
    EXPECT_EQ(Column(selector, 0), (std::vector<std::wstring>{L"Test step", L"Instrument", L"Channel", L"Location",
                                                              L"Parameter", L"Sensor"}));
    EXPECT_EQ(Column(selector, 1),
              (std::vector<std::wstring>{L"Run up", L"Level track", L"Output", L"Bearing", L"Track max", L"Speed"}));
    EXPECT_EQ(Key(selector.retrieve()), Key(m_key));
    EXPECT_EQ(S(selector.TtNilText()), kDash);
    EXPECT_EQ(Entries(selector.List(Clavis::qMode)),
              (std::map<int, std::wstring>{
                  {-1, kDash}, {1, L"Idle"}, {2, L"Coast down"}, {3, L"Run up"}, {4, L"Überholen"}, {5, L"Drive"}}))
        << "the hidden test step is left out";
    EXPECT_EQ(Entries(selector.List(Clavis::qParameter)),
              (std::map<int, std::wstring>{{-1, kDash}, {152, L"Track max"}, {153, L"Track min"}}))
        << "the parameters of the key's instrument";
    // The selection is given as an id: 152 sits at position 1 of its list, after the empty choice.
    EXPECT_EQ(selector.GetComboCurSel(4, 1), 152);
    for (int row = 0; row < 6; ++row)
        EXPECT_TRUE(selector.GetEnabled(row)) << row;
    EXPECT_TRUE(platform::ui::RenderToPng(selector, PicturePath("quinter.png")));
}

// An id without an entry must not get lost when a key is shown and read back. It appears as a
// placeholder with its number and is retrieved unchanged.
TEST_F(QuinterCtrlTest, UnknownHiddenAndVirtualIdsAreShownAndKept) {
    ASSERT_TRUE(m_instance.AddVModeName(3 + 2048, L"Run up 1000rpm"));
    struct Case {
        CClavis key;
        bool hideVirtual;
        std::vector<std::wstring> values;
    };
    // Key 2051 appears twice to show the switch: hidden, it is the placeholder "(Test step 2051)";
    // shown, it has its registered name. Parameter 150 is "RMS" under instrument 1001, a
    // placeholder under the unknown 17, and dropped when there is no instrument.
    const Case cases[] = {
        {CClavis(99, 17, -1, 5, 150, 21),
         true,
         {L"(Test step 99)", L"(Instrument 17)", kDash, L"Bearing", L"(Parameter 150)", L"(Sensor 21)"}},
        {CClavis(6, 1001, 1, -1, 150, -1), true, {L"(Test step 6)", L"Level", L"Housing", kDash, L"RMS", kDash}},
        {CClavis(2051, -1, 1, -1, 150, -1), true, {L"(Test step 2051)", kDash, L"Housing", kDash, kDash, kDash}},
        {CClavis(2051, -1, 1, -1, 150, -1), false, {L"Run up 1000rpm", kDash, L"Housing", kDash, kDash, kDash}},
    };
    CQuinterCtrl selector;
    Subclass(selector, kListId);
    for (const Case& c : cases) {
        // Has to come before fill, which builds the lists.
        selector.hide_virtual_modes(c.hideVirtual);
        selector.fill(c.key);
        EXPECT_EQ(Column(selector, 1), c.values);
        // The only loss allowed in the round trip is the parameter of a key without an instrument.
        CClavis expected = c.key;
        if (c.key[Clavis::qInstrument] == -1)
            expected[Clavis::qParameter] = -1;  // no instrument: the parameter list holds the empty choice alone
        EXPECT_EQ(Key(selector.retrieve()), Key(expected));
    }
}

TEST_F(QuinterCtrlTest, MasksHidePartsAndLockRows) {
    CQuinterCtrl selector;
    Subclass(selector, kListId);
    // In a bitset string the rightmost digit is bit 0, so "000101" shows part 0, the test step,
    // and part 2, the channel.
    selector.set_visible_mask(std::bitset<6>("000101"));
    selector.fill(m_key);
    EXPECT_EQ(Column(selector, 0), (std::vector<std::wstring>{L"Test step", L"Channel"}));
    EXPECT_EQ(Column(selector, 1), (std::vector<std::wstring>{L"Run up", L"Output"}));
    // Once parts are hidden, row and part numbers differ: the channel is part 2 but sits in row 1.
    // A row past the last one maps to -1.
    EXPECT_EQ(selector.get_row_from_qEntry(Clavis::qChannel), 1);
    EXPECT_EQ(selector.get_qEntry_from_row(1), Clavis::qChannel);
    EXPECT_EQ(selector.get_qEntry_from_row(2), -1);
    // Hidden parts come back as -1 although the filled key had values for them.
    EXPECT_EQ(Key(selector.retrieve()), (std::vector<int>{3, -1, 7, -1, -1, -1}));

    // Instrument hidden, parameter shown: the parameter list offers the empty choice alone.
    selector.set_visible_mask(std::bitset<6>("111101"));
    // The read-only mask counts parts, not rows. Bit 0 is the test step, which is also row 0 here.
    selector.set_readonly_mask(std::bitset<6>("000001"));
    EXPECT_EQ(selector.get_readonly_mask(), std::bitset<6>("000001"));
    selector.fill(m_key);
    EXPECT_EQ(Entries(selector.List(Clavis::qParameter)), (std::map<int, std::wstring>{{-1, kDash}}));
    // Hiding the instrument costs the parameter too: 152 is not kept as a placeholder, since no
    // instrument is left to which it could belong.
    EXPECT_EQ(Key(selector.retrieve()), (std::vector<int>{3, -1, 7, 5, -1, 20}));
    EXPECT_FALSE(selector.GetEnabled(0)) << "read-only test step";
    EXPECT_TRUE(selector.GetEnabled(1));
    ClickCell(selector, 0, 1);
    EXPECT_EQ(selector.InPlaceCombo(), nullptr) << "a read-only row opens no drop-down";
    EXPECT_EQ(S(selector.GetItemText(0, 1)), L"Run up");
}

TEST_F(QuinterCtrlTest, PickingAnotherInstrumentResetsTheParameterAndPostsOnce) {
    // Has to come before Subclass, because the third column is created there and not by fill.
    CQtParamInstance::ShowIdsInDialogs(true);
    CQuinterCtrl selector;
    Subclass(selector, kListId);
    ASSERT_EQ(selector.GetColumnCount(), 3);
    // This message is sent in addition to the registered one, not in its place.
    selector.set_on_change_message(kOwnChangeMessage);
    selector.fill(m_key);
    EXPECT_EQ(Column(selector, 2), (std::vector<std::wstring>{L"3", L"2001", L"7", L"5", L"152", L"20"}));
    EXPECT_EQ(S(selector.GetItemText(1, 1)), L"Level track");

    // The instrument list: —, Level, Level track, Spectrum.
    Choose(selector, 1, 1);
    EXPECT_EQ(S(selector.GetItemText(1, 1)), L"Level");
    EXPECT_EQ(S(selector.GetItemText(1, 2)), L"1001");
    // Picking differs from filling here. A fill would keep an unmatched parameter as a
    // placeholder, while a pick by the user sets it to -1, so 152 does not survive the change to
    // instrument 1001.
    EXPECT_EQ(selector.GetItemData(4), -1) << "the parameter row returns to the empty choice";
    EXPECT_EQ(S(selector.GetItemText(4, 1)), kDash);
    EXPECT_EQ(S(selector.GetItemText(4, 2)), L"-1");
    EXPECT_EQ(Entries(selector.List(Clavis::qParameter)), (std::map<int, std::wstring>{{-1, kDash}, {150, L"RMS"}}));
    EXPECT_EQ(Key(selector.retrieve()), (std::vector<int>{3, 1001, 7, 5, -1, 20}));

    const auto& posted = m_host.posted;
    // One pick gives exactly three messages. The parameter's reset posts none of its own, so a
    // receiver that cares about the parameter has to read the key again after an instrument
    // change.
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].message, WM_QUINTERCTRL_SELCHANGED);
    // wParam is 1 for the instrument and lParam carries the new id, not the position in the list.
    EXPECT_EQ(posted[0].wParam, 1);
    EXPECT_EQ(posted[0].lParam, 1001);
    EXPECT_EQ(posted[1].message, kOwnChangeMessage);
    EXPECT_EQ(posted[1].wParam, 1);
    EXPECT_EQ(posted[1].lParam, 1001);
    EXPECT_EQ(posted[2].message, WM_XLISTCTRL_COMBO_SELECTION) << "the toolkit's notice comes last";

    // The empty choice of the location row.
    m_host.posted.clear();
    Choose(selector, 3, 0);
    const auto changes = m_host.Of(WM_QUINTERCTRL_SELCHANGED);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].wParam, 3);
    EXPECT_EQ(changes[0].lParam, -1);
    EXPECT_EQ(Key(selector.retrieve()), (std::vector<int>{3, 1001, 7, -1, -1, 20}));
    EXPECT_TRUE(platform::ui::RenderToPng(selector, PicturePath("quinter-ids.png")));
}

// With bit 4 clear, the sensor moves up into row 4, where the parameter would otherwise be. It has
// to keep "Speed", so the reset after an instrument change must not go by the fixed row number 4.
TEST_F(QuinterCtrlTest, WithoutParameterRowTheInstrumentChangeIsAlone) {
    CQuinterCtrl selector;
    Subclass(selector, kListId);
    selector.set_visible_mask(std::bitset<6>("101111"));
    selector.fill(m_key);
    Choose(selector, 1, 3);  // Spectrum
    ASSERT_EQ(m_host.Of(WM_QUINTERCTRL_SELCHANGED).size(), 1u);
    EXPECT_EQ(m_host.Of(WM_QUINTERCTRL_SELCHANGED)[0].lParam, 2100);
    EXPECT_TRUE(m_host.Of(kOwnChangeMessage).empty()) << "no change message set";
    EXPECT_EQ(selector.GetItemCount(), 5);
    EXPECT_EQ(S(selector.GetItemText(4, 1)), L"Speed");
    EXPECT_EQ(Key(selector.retrieve()), (std::vector<int>{3, 2100, 7, 5, -1, 20}));
}

// Extra rows stand below the six parts and are ordered by their index, not by when they were
// added. Index 0 gives row 6 and index 2 gives row 7.
TEST_F(QuinterCtrlTest, NilTextAndExtraRows) {
    CQuinterCtrl selector;
    Subclass(selector, kListId);
    selector.set_none_is_any(true);
    selector.add_extra_row(L"Serial", L"A-17", 2, 17);
    // Index 6 is out of range and the row is silently ignored.
    selector.add_extra_row(L"Ignored", L"x", 6, 1);
    selector.add_extra_row(L"Bench", L"EOL 1", 0, 1);
    // Using an index again replaces its row, so "EOL 2" is shown and "EOL 1" is gone.
    selector.add_extra_row(L"Bench", L"EOL 2", 0, 2);
    selector.fill(CClavis());
    EXPECT_EQ(S(selector.TtNilText()), L"(*)");
    EXPECT_EQ(Column(selector, 1),
              (std::vector<std::wstring>{L"(*)", L"(*)", L"(*)", L"(*)", L"(*)", L"(*)", L"EOL 2", L"A-17"}));
    EXPECT_EQ(Column(selector, 0)[6], L"Bench");
    // Item data of an extra row is 100 plus its index, which keeps it apart from index 0 and 2
    // themselves.
    EXPECT_EQ(selector.GetItemData(6), 100);
    EXPECT_EQ(selector.GetItemData(7), 102);
    COLORREF text = 0, back = 0;
    ASSERT_TRUE(selector.GetItemColors(7, 1, text, back));
    EXPECT_EQ(text, RGB(100, 100, 100));
    EXPECT_EQ(back, RGB(230, 235, 255));
    // Extra rows are for display and add nothing to the key.
    EXPECT_EQ(Key(selector.retrieve()), (std::vector<int>{-1, -1, -1, -1, -1, -1}));

    // Set once, the nil text stays; an empty name removes an extra row.
    selector.set_none_is_any(false);
    // Index 0 held "Bench". Removing it brings the eight rows down to seven.
    selector.add_extra_row(L"", L"", 0, -1);
    selector.fill(CClavis());
    EXPECT_EQ(S(selector.GetItemText(0, 1)), L"(*)");
    EXPECT_EQ(selector.GetItemCount(), 7);
    // TtNilText returns a reference, so the text can be replaced directly; the rows show it after
    // the next fill.
    selector.TtNilText() = L"any";
    selector.fill(CClavis());
    EXPECT_EQ(S(selector.GetItemText(5, 1)), L"any");
}

// The two selectors hold different instruments and so need different parameter lists. If the lists
// were shared, the second fill would overwrite what the first selector offers.
TEST_F(QuinterCtrlTest, TwoSelectorsKeepTheirOwnLists) {
    CQuinterCtrl first;
    CQuinterCtrl second;
    Subclass(first, kListId);
    Subclass(second, kSecondListId);
    first.fill(m_key);
    second.fill(CClavis(1, 1001, 1, 1, 150, 7));
    EXPECT_EQ(Entries(first.List(Clavis::qParameter)),
              (std::map<int, std::wstring>{{-1, kDash}, {152, L"Track max"}, {153, L"Track min"}}));
    EXPECT_EQ(Entries(second.List(Clavis::qParameter)), (std::map<int, std::wstring>{{-1, kDash}, {150, L"RMS"}}));
    // The first selector's parameter cell still offers its own instrument's parameters.
    ClickCell(first, 4, 1);
    XListCtrl::CXCombo* combo = first.InPlaceCombo();
    ASSERT_NE(combo, nullptr);
    // The empty choice plus the two parameters of instrument 2001. The second selector's list
    // would have only two entries.
    ASSERT_EQ(combo->GetCount(), 3);
    CString text;
    combo->GetLBText(2, text);
    EXPECT_EQ(S(text), L"Track min");
    // Escape closes the drop-down without a pick, so the first key has to be unchanged afterwards.
    platform::ui::SendKey(combo->m_hWnd, VK_ESCAPE);
    PumpFor(30ms);
    EXPECT_EQ(Key(first.retrieve()), Key(m_key));
    EXPECT_EQ(Key(second.retrieve()), (std::vector<int>{1, 1001, 1, 1, 150, 7}));
}

TEST_F(QuinterCtrlTest, TheClassIsCreatableByName) {
    // CreateObject needs a class declared for dynamic creation and gives null otherwise. The
    // object never gets a window here.
    CRuntimeClass* runtime = RUNTIME_CLASS(CQuinterCtrl);
    std::unique_ptr<CObject> object(runtime->CreateObject());
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CXListCtrl)));
    EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, "CQuinterCtrl");
}

class MissingTablesSelectorTest : public QuinterCtrlTest {
protected:
    // The base fixture takes no lake name, so the member is overwritten. That is early enough,
    // because SetUp reads it only after construction.
    MissingTablesSelectorTest() { m_lake = "controls_missing.lake"; }
};

// Without the instrument table there is no name for 2001, and without the relation table no
// parameters for it. Both ids stay as placeholders, so the key survives the round trip.
TEST_F(MissingTablesSelectorTest, ListsHoldTheEmptyChoiceAndTheKeyAndReportNothing) {
    dunmeretest::OutputCapture output;
    CQuinterCtrl selector;
    Subclass(selector, kListId);
    selector.fill(m_key);
    EXPECT_EQ(Entries(selector.List(Clavis::qInstrument)),
              (std::map<int, std::wstring>{{-1, kDash}, {2001, L"(Instrument 2001)"}}));
    EXPECT_EQ(Entries(selector.List(Clavis::qParameter)),
              (std::map<int, std::wstring>{{-1, kDash}, {152, L"(Parameter 152)"}}));
    EXPECT_EQ(Key(selector.retrieve()), Key(m_key));
    EXPECT_TRUE(output.reports().empty());
}

class QuinterDialogTest : public ControlsTest {
protected:
    void ClickButton(CQuinterDialog& dialog, UINT id) {
        // The click position is taken from the client rectangle, so it is relative to the button,
        // whose handle also receives the click. Pumping then lets the dialog react and close
        // before the caller checks it.
        CWnd* button = dialog.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(button, nullptr);
        CRect rect;
        button->GetClientRect(&rect);
        platform::ui::SendClick(button->m_hWnd, rect.CenterPoint().x, rect.CenterPoint().y);
        PumpFor(30ms);
    }
};

TEST_F(QuinterDialogTest, OkHandsTheEditedKeyToTheCallback) {
    CQuinterDialog dialog(&m_host);
    std::vector<std::vector<int>> received;
    dialog.m_okCallback = [&](const CClavis& key) { received.push_back(Key(key)); };
    // Set before Display, which fills the selector. Bit 5 is clear, so the sensor is hidden and
    // its 20 comes back as -1.
    dialog.set_visible_mask(std::bitset<6>("011111"));
    dialog.Display(CClavis(3, 2001, 7, 5, 152, 20));
    ASSERT_TRUE(dialog.IsDisplayed());
    ASSERT_TRUE(dialog.IsWindow());
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(S(caption), L"Key Specification");
    EXPECT_EQ(dialog.Selector().GetItemCount(), 5);
    EXPECT_TRUE(platform::ui::RenderToPng(dialog, PicturePath("quinter-dialog.png")));

    // Display while open does not refill.
    dialog.Display(CClavis(1, -1, -1, -1, -1, -1));
    // Still the first key; had the second Display refilled the selector, the test step would be 1.
    EXPECT_EQ(Key(dialog.retrieve()), (std::vector<int>{3, 2001, 7, 5, 152, -1}));

    ClickButton(dialog, IDOK);
    // The callback runs once and gets the same key that retrieve gave just before. Afterwards the
    // window is gone, not merely hidden.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (std::vector<int>{3, 2001, 7, 5, 152, -1}));
    EXPECT_FALSE(dialog.IsDisplayed());
    EXPECT_FALSE(dialog.IsWindow());
}

TEST(DunmereControlsLibrary, ItsRecordIsFilledForItsOwnLibraryAtLoad) {
    EXPECT_TRUE(DunmereControlsDLL.bInitialized);
    // The record's own address identifies the library that contains it, so the check holds
    // wherever that library is loaded.
    EXPECT_EQ(DunmereControlsDLL.hModule, platform::ModuleFromAddress(&DunmereControlsDLL));
    EXPECT_NE(DunmereControlsDLL.hModule, DunmereDLL.hModule) << "a record of its own, not the engine's";
}

TEST_F(QuinterDialogTest, TheKeyDialogTakesItsOwnLibrarysTemplateOverAnotherOfTheSameId) {
    // Shares the key dialog's id but has another caption and no controls. If it were picked, the
    // caption check would fail and the Cancel button would not be found.
    const DialogTemplate impostor{WS_POPUP | WS_CAPTION, 0, 0, 0, 100, 60, L"Not the key dialog",
                                  L"MS Shell Dlg",       8, {}};
    const platform::ui::DialogTemplateRegistration registration(CQuinterDialog::kTemplateId, impostor);
    CQuinterDialog dialog(&m_host);
    dialog.Display(CClavis(3, -1, -1, -1, -1, -1));
    ASSERT_TRUE(dialog.IsWindow());
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(S(caption), L"Key Specification");
    ClickButton(dialog, IDCANCEL);
}

// The key dialog's texts and the selector's headings come from the libraries' string tables in
// the interface language; neither language shows the other's.
TEST_F(QuinterDialogTest, TextsShowInTheInterfaceLanguage) {
    // Needed for the third heading, as the Id column exists only with this setting.
    CQtParamInstance::ShowIdsInDialogs(true);
    const struct {
        LANGID language;
        const wchar_t* caption;
        const wchar_t* cancel;
        std::vector<std::wstring> headings;
    } cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT),
         L"Messgrößen-Schlüssel",
         L"Abbrechen",
         {L"Abschnitt", L"Wert", L"Id"}},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"Key Specification", L"Cancel", {L"Section", L"Value", L"Id"}}};
    for (const auto& c : cases) {
        // The language has to be in place before the dialog is built, because the caption, buttons
        // and headings get their texts then. A new dialog is made for each language.
        UseTextLanguage(c.language);
        CQuinterDialog dialog(&m_host);
        dialog.Display(CClavis(3, -1, -1, -1, -1, -1));
        ASSERT_TRUE(dialog.IsWindow());
        CString caption, ok, cancel;
        dialog.GetWindowText(caption);
        dialog.GetDlgItem(IDOK)->GetWindowText(ok);
        dialog.GetDlgItem(IDCANCEL)->GetWindowText(cancel);
        EXPECT_EQ(S(caption), c.caption) << c.language;
        EXPECT_EQ(S(ok), L"OK") << c.language;
        EXPECT_EQ(S(cancel), c.cancel) << c.language;
        std::vector<std::wstring> headings;
        for (int column = 0; column < dialog.Selector().GetColumnCount(); ++column) {
            wchar_t text[32] = {};
            LVCOLUMNW header{};
            header.mask = LVCF_TEXT;
            header.pszText = text;
            header.cchTextMax = 32;
            ASSERT_TRUE(dialog.Selector().GetColumn(column, &header));
            headings.push_back(text);
        }
        EXPECT_EQ(headings, c.headings) << c.language;
        ClickButton(dialog, IDCANCEL);
    }
    // Back to the default language, since the setting is process-wide and TearDown leaves it
    // alone.
    UseTextLanguage(0);
}

TEST_F(QuinterDialogTest, CancelAndOkWithoutCallbackCloseQuietly) {
    CQuinterDialog dialog(&m_host);
    bool called = false;
    dialog.m_okCallback = [&](const CClavis&) { called = true; };
    dialog.Display(CClavis(3, -1, -1, -1, -1, -1));
    ClickButton(dialog, IDCANCEL);
    EXPECT_FALSE(called);
    EXPECT_FALSE(dialog.IsDisplayed());
    EXPECT_FALSE(dialog.IsWindow());

    // A closed dialog object can be displayed again and then takes the new key, unlike one that is
    // still open.
    dialog.Display(CClavis(1, -1, -1, -1, -1, -1));
    ASSERT_TRUE(dialog.IsWindow());
    EXPECT_EQ(S(dialog.Selector().GetItemText(0, 1)), L"Idle") << "shown again with the new key";

    // Calling an empty std::function throws std::bad_function_call, so OK has to check for a
    // callback first and still close the dialog.
    dialog.m_okCallback = nullptr;
    EXPECT_NO_THROW(ClickButton(dialog, IDOK));
    EXPECT_FALSE(dialog.IsDisplayed());
    EXPECT_FALSE(dialog.IsWindow());
}
