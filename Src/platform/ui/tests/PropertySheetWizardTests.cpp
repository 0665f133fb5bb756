// Property sheets in wizard mode: Back, Next and Finish ask the active page, pages are left only
// with its consent, Finish ends a modal wizard and leaves a modeless one to its owner.

#include "platform/ui/Menu.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/Waiting.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Drives CPropertySheet by sending it the commands its buttons would send, then reads back the
// active page, the button states and the texts. A scripted page counts the questions the sheet
// asks it and answers from public fields, so a test changes the outcome between clicks by
// assigning a field. Each time it becomes active, the page also hands its button flags to the
// sheet, which is why the expected button states follow the page. Modeless sheets are checked on
// the test's own thread and closed with WM_CLOSE. The modal one needs a second thread, because
// DoModal does not return until the wizard ends.
constexpr UINT IDD_WIZ_ONE = 32021;
constexpr UINT IDD_WIZ_TWO = 32022;
constexpr UINT IDD_WIZ_THREE = 32023;
constexpr UINT IDC_WIZ_EDIT = 1201;

// Width and height are in dialog units. Every page gets the same single edit field, so there is a
// tab stop inside the page that could compete with the wizard's buttons for the first focus.
DialogTemplate PageTemplate(const wchar_t* caption, short cx, short cy) {
    return DialogTemplate{WS_CHILD | DS_CONTROL,
                          0,
                          0,
                          0,
                          cx,
                          cy,
                          caption,
                          nullptr,
                          8,
                          {{WC_EDIT, IDC_WIZ_EDIT, L"", WS_BORDER | WS_VISIBLE | WS_TABSTOP, 10, 10, 80, 14}}};
}
// The three sizes differ, and kTwo is the largest in both directions. Page one is therefore
// smaller than the largest page when the test compares its rectangle with the tab control's.
const DialogTemplate kOne = PageTemplate(L"Daten", 200, 100);
const DialogTemplate kTwo = PageTemplate(L"Werte", 220, 120);
const DialogTemplate kThree = PageTemplate(L"Darstellung", 180, 90);
// Objects at namespace scope in one source file are initialized in the order of their definitions,
// so the templates must stay above these registrations. A page finds its template later by the id
// given here.
platform::ui::DialogTemplateRegistration g_one(IDD_WIZ_ONE, kOne);
platform::ui::DialogTemplateRegistration g_two(IDD_WIZ_TWO, kTwo);
platform::ui::DialogTemplateRegistration g_three(IDD_WIZ_THREE, kThree);

// A page that sets the wizard's buttons when shown and answers as it is told.
class WizardPage : public CPropertyPage {
public:
    explicit WizardPage(UINT id, DWORD buttons) : CPropertyPage(id), m_buttons(buttons) {}
    // Needs a page that has already been added to a sheet, since GetSheet() is used unchecked. The
    // flags are sent again on every activation, so returning to a page brings its own buttons
    // back.
    BOOL OnSetActive() override {
        ++activations;
        GetSheet()->SetWizardButtons(m_buttons);
        return CPropertyPage::OnSetActive();
    }
    // The consent to leave, separate from the answer to Back or Next: FALSE keeps the page active
    // even when OnWizardNext has agreed to move on.
    BOOL OnKillActive() override { return allowLeave; }
    LRESULT OnWizardBack() override {
        ++backs;
        return backAnswer;
    }
    LRESULT OnWizardNext() override {
        ++nexts;
        return nextAnswer;
    }
    // FALSE refuses, and the wizard stays open with this page active. The count rises for a
    // refusal as well as for an acceptance.
    BOOL OnWizardFinish() override {
        ++finishes;
        return allowFinish;
    }
    BOOL allowLeave = TRUE;
    BOOL allowFinish = TRUE;
    // 0 moves to the neighbouring page, -1 stays, and any other value names the target page by its
    // template id, as IDD_WIZ_THREE does below.
    LRESULT backAnswer = 0, nextAnswer = 0;
    int activations = 0, backs = 0, nexts = 0, finishes = 0;

private:
    DWORD m_buttons;
};

// A sheet that notes the commands it receives before its base handles them.
class NotingSheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;
    // The low word of wParam is the command id; the high word carries the notification code, such
    // as BN_CLICKED, and is dropped here.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(LOWORD(wParam));
        return CPropertySheet::OnCommand(wParam, lParam);
    }
    std::vector<UINT> commands;
};

// Sends the command rather than posting it, so its effects can be checked as soon as this returns.
// The button has to exist, but whether it is enabled or visible is not looked at. A failed
// assertion leaves this function alone; the calling test goes on.
void Click(CPropertySheet& sheet, UINT id) {
    CWnd* button = sheet.GetDlgItem(id);
    ASSERT_NE(button, nullptr) << id;
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button->m_hWnd));
}

// The order matters, because expected values are written as bare lists: {true, false, true, true,
// false, false} means Back shown but greyed, Next shown and enabled, Finish hidden and disabled.
struct Buttons {
    bool backShown, backEnabled, nextShown, nextEnabled, finishShown, finishEnabled;
    bool operator==(const Buttons&) const = default;
};

// For sheets in wizard mode: the buttons are used without a null check, and a plain sheet does not
// have them. The sheet must also be on screen, as a window in Win32 counts as visible only while
// its parents are.
Buttons ButtonsOf(CPropertySheet& sheet) {
    auto shown = [&sheet](UINT id) { return sheet.GetDlgItem(id)->IsWindowVisible() != FALSE; };
    auto enabled = [&sheet](UINT id) { return sheet.GetDlgItem(id)->IsWindowEnabled() != FALSE; };
    return {shown(ID_WIZBACK),   enabled(ID_WIZBACK), shown(ID_WIZNEXT),
            enabled(ID_WIZNEXT), shown(ID_WIZFINISH), enabled(ID_WIZFINISH)};
}

TEST(WizardSheet, BackNextAndFinishAskTheActivePageAndFollowItsButtons) {
    platform::ui::StartForTests();
    // The pages are declared before the sheet that refers to them, so at the end of the test the
    // sheet is destroyed first.
    WizardPage one(IDD_WIZ_ONE, PSWIZB_NEXT);
    WizardPage two(IDD_WIZ_TWO, PSWIZB_BACK | PSWIZB_NEXT);
    WizardPage three(IDD_WIZ_THREE, PSWIZB_BACK | PSWIZB_FINISH);
    NotingSheet sheet(L"Statistik-Assistent");
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    sheet.AddPage(&three);
    // Wizard mode is chosen before Create, so that the window is built with the wizard's buttons
    // instead of OK and Apply.
    sheet.SetWizardMode();
    EXPECT_TRUE(sheet.IsWizard());
    ASSERT_TRUE(sheet.Create());
    platform::ui::PumpPending();
    EXPECT_EQ(static_cast<DWORD>(sheet.m_psh.dwFlags & (PSH_WIZARD | PSH_MODELESS)), PSH_WIZARD | PSH_MODELESS);
    CString caption;
    sheet.GetWindowText(caption);
    // The caption is the sheet's own, although the active page's template is titled "Daten".
    EXPECT_EQ(caption, CString(L"Statistik-Assistent"));

    // No tabs, no OK or Apply; the buttons and their texts; the page where the tabs would be.
    ASSERT_NE(sheet.GetTabControl(), nullptr);
    // The tab control still exists while hidden, and its rectangle remains the reference for
    // placing the page.
    EXPECT_FALSE(sheet.GetTabControl()->IsWindowVisible());
    EXPECT_EQ(sheet.GetDlgItem(IDOK), nullptr);
    EXPECT_EQ(sheet.GetDlgItem(ID_APPLY_NOW), nullptr);
    ASSERT_NE(sheet.GetDlgItem(IDCANCEL), nullptr);
    struct Label {
        UINT id;
        const wchar_t* text;
    } const labels[] = {{ID_WIZBACK, L"< &Back"}, {ID_WIZNEXT, L"&Next >"}, {ID_WIZFINISH, L"Finish"}};
    for (const Label& label : labels) {
        CWnd* button = sheet.GetDlgItem(label.id);
        ASSERT_NE(button, nullptr) << label.id;
        CString text;
        button->GetWindowText(text);
        EXPECT_EQ(text, CString(label.text));
    }
    // Pins the number itself. The other checks use the name on both sides and would not notice a
    // changed value.
    EXPECT_EQ(ID_WIZFINISH, 12325u);
    CRect next, finish, page, tab;
    sheet.GetDlgItem(ID_WIZNEXT)->GetWindowRect(&next);
    sheet.GetDlgItem(ID_WIZFINISH)->GetWindowRect(&finish);
    // The two can share a rectangle because exactly one of them is visible in every state this
    // test expects.
    EXPECT_EQ(next, finish) << "Finish takes Next's place";
    one.GetWindowRect(&page);
    sheet.GetTabControl()->GetWindowRect(&tab);
    EXPECT_EQ(page, tab);
    // GetWindowRect gives screen coordinates, so rectangles of different windows can be compared
    // directly; y grows downwards, so the page ends above the buttons.
    EXPECT_LT(page.bottom, next.top);
    // Page one asked for PSWIZB_NEXT alone. Back is greyed rather than hidden, while Finish is
    // hidden altogether.
    EXPECT_EQ(ButtonsOf(sheet), (Buttons{true, false, true, true, false, false}));
    EXPECT_EQ(::GetFocus(), sheet.GetDlgItem(ID_WIZNEXT)->m_hWnd) << "the wizard starts on Next";

    // Next: the page is asked, then left with its consent.
    one.allowLeave = FALSE;
    Click(sheet, ID_WIZNEXT);
    // The count shows that OnWizardNext was asked, and the unchanged index shows that OnKillActive
    // could still hold the page.
    EXPECT_EQ(one.nexts, 1);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    one.allowLeave = TRUE;
    // Leaving is allowed again, so this time it is the answer -1 alone that keeps page one active.
    one.nextAnswer = -1;
    Click(sheet, ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActiveIndex(), 0) << "-1 stays";
    one.nextAnswer = 0;
    Click(sheet, ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &two);
    EXPECT_TRUE(two.IsWindowVisible());
    EXPECT_FALSE(one.IsWindowVisible());
    EXPECT_EQ(ButtonsOf(sheet), (Buttons{true, true, true, true, false, false}));

    // Back to a page named by its template, then forward past it by name.
    two.backAnswer = IDD_WIZ_ONE;
    Click(sheet, ID_WIZBACK);
    EXPECT_EQ(sheet.GetActivePage(), &one);
    EXPECT_EQ(two.backs, 1);
    // Page two lies between and must not be activated on the way: its count stays at 1, from the
    // earlier visit.
    one.nextAnswer = IDD_WIZ_THREE;
    Click(sheet, ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &three);
    EXPECT_EQ(two.activations, 1);
    EXPECT_EQ(ButtonsOf(sheet), (Buttons{true, true, false, false, true, true}));

    // Finish refused: the wizard stays; accepted: a modeless wizard stays for its owner.
    three.allowFinish = FALSE;
    Click(sheet, ID_WIZFINISH);
    EXPECT_EQ(three.finishes, 1);
    EXPECT_TRUE(sheet.IsWindow());
    three.allowFinish = TRUE;
    // Takes the programmatic route to the same question: after one refusal and one acceptance the
    // page has been asked twice. Pending messages are pumped first, so a delayed closing of the
    // window would show in the checks that follow.
    EXPECT_TRUE(sheet.PressButton(PSBTN_FINISH));
    platform::ui::PumpPending();
    EXPECT_EQ(three.finishes, 2);
    EXPECT_TRUE(sheet.IsWindow());
    EXPECT_EQ(sheet.commands.back(), ID_WIZFINISH);
    // Greyed Finish; a Finish text of its own replaces Next and Back.
    sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_DISABLEDFINISH);
    // PSWIZB_DISABLEDFINISH still puts Finish in Next's place, but greyed.
    EXPECT_EQ(ButtonsOf(sheet), (Buttons{true, true, false, false, true, false}));
    sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    EXPECT_EQ(ButtonsOf(sheet), (Buttons{true, true, true, true, false, false}));
    sheet.SetFinishText(L"Fertig");
    // Back and Next are hidden, yet remain enabled as the preceding SetWizardButtons call left
    // them. The visible and enabled states are independent.
    EXPECT_EQ(ButtonsOf(sheet), (Buttons{false, true, false, true, true, true}));
    CString text;
    sheet.GetDlgItem(ID_WIZFINISH)->GetWindowText(text);
    EXPECT_EQ(text, CString(L"Fertig"));
    // Empty text undoes it: Back and Next again, the caption "Finish".
    sheet.SetFinishText(L"");
    EXPECT_EQ(ButtonsOf(sheet), (Buttons{true, true, true, true, false, false}));
    sheet.GetDlgItem(ID_WIZFINISH)->GetWindowText(text);
    EXPECT_EQ(text, CString(L"Finish"));
    sheet.SetFinishText(L"Fertig");
    // Null must undo the text just as the empty string did.
    sheet.SetFinishText(nullptr);
    EXPECT_EQ(ButtonsOf(sheet), (Buttons{true, true, true, true, false, false}));
    // Closing is left to the test, since an accepted Finish did not destroy this modeless wizard.
    sheet.SendMessage(WM_CLOSE);
    EXPECT_FALSE(sheet.IsWindow());
    platform::ui::PumpPending();
}

TEST(WizardSheet, AModalWizardEndsWithFinish) {
    platform::ui::StartForTests();
    struct HandingPage : WizardPage {
        using WizardPage::WizardPage;
        // Written on the thread that runs the sheet and polled by the presser, hence atomic. It
        // stays null until the page is first activated.
        std::atomic<HWND> sheetWindow{nullptr};
        BOOL OnSetActive() override {
            sheetWindow = ::GetParent(m_hWnd);
            return WizardPage::OnSetActive();
        }
    };
    HandingPage one(IDD_WIZ_ONE, PSWIZB_FINISH);
    CPropertySheet sheet(L"Modal");
    sheet.AddPage(&one);
    sheet.SetWizardMode();
    // Must start before DoModal, which blocks this thread. It waits until the sheet is visible,
    // then posts Finish to the queue of the thread that owns the window.
    std::thread presser([&one] {
        platform::testing::Eventually(
            [&one] { return one.sheetWindow && ::IsWindowVisible(one.sheetWindow) != FALSE; });
        ::PostMessageW(one.sheetWindow, WM_COMMAND, MAKEWPARAM(ID_WIZFINISH, BN_CLICKED), 0);
    });
    // The result is the id of the button that ended the wizard, not IDOK. The page accepts because
    // allowFinish starts as TRUE.
    EXPECT_EQ(sheet.DoModal(), static_cast<INT_PTR>(ID_WIZFINISH));
    EXPECT_EQ(one.finishes, 1);
    EXPECT_FALSE(sheet.IsWindow());
    // The thread refers to the page on this stack, so it must end before the page does. Destroying
    // a std::thread that is still joinable would also terminate the program.
    presser.join();
}

// Without wizard mode the wizard's commands do nothing and the sheet keeps its tabs.
TEST(WizardSheet, ASheetNotInWizardModeIgnoresTheWizardsCommands) {
    platform::ui::StartForTests();
    // These pages still call SetWizardButtons when activated, so a sheet without such buttons has
    // to tolerate the call.
    WizardPage one(IDD_WIZ_ONE, PSWIZB_NEXT);
    WizardPage two(IDD_WIZ_TWO, PSWIZB_NEXT);
    CPropertySheet sheet(L"Options");
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    ASSERT_TRUE(sheet.Create());
    platform::ui::PumpPending();
    EXPECT_TRUE(sheet.GetTabControl()->IsWindowVisible());
    EXPECT_EQ(sheet.GetDlgItem(ID_WIZNEXT), nullptr);
    // Sent directly with a null control handle: the button does not exist here, so Click would
    // fail its assertion.
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZNEXT, BN_CLICKED), 0);
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZFINISH, BN_CLICKED), 0);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(one.nexts, 0);
    EXPECT_EQ(one.finishes, 0);
    EXPECT_TRUE(sheet.IsWindow());
    sheet.SendMessage(WM_CLOSE);
    platform::ui::PumpPending();
}

// A sheet's buttons and caption, a page's "close" and a window's system menu speak the display
// language.
TEST(SheetTexts, ButtonsCaptionAndSystemMenuFollowTheDisplayLanguage) {
    platform::ui::StartForTests();
    // The system menu texts are listed in the order in which the loop below queries the commands;
    // change both together.
    struct Case {
        LANGID language;
        const wchar_t *back, *next, *finish, *cancel, *ok, *apply, *help, *close, *caption;
        std::vector<std::wstring> systemMenu;
    } const cases[] = {
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT),
         L"< &Back",
         L"&Next >",
         L"Finish",
         L"Cancel",
         L"OK",
         L"&Apply",
         L"Help",
         L"Close",
         L"Properties for Werte",
         {L"&Restore", L"&Move", L"&Size", L"Mi&nimize", L"Ma&ximize", L"&Close"}},
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT),
         L"< &Zur\u00fcck",
         L"&Weiter >",
         L"Fertig stellen",
         L"Abbrechen",
         L"OK",
         L"\u00dc&bernehmen",
         L"Hilfe",
         L"Schlie\u00dfen",
         L"Eigenschaften f\u00fcr Werte",
         {L"&Wiederherstellen", L"&Verschieben", L"&Gr\u00f6\u00dfe \u00e4ndern", L"Mi&nimieren", L"Ma&ximieren",
          L"&Schlie\u00dfen"}},
    };
    // A missing button yields an empty string, so the comparison fails with a readable message
    // instead of using a null pointer.
    auto textOf = [](CPropertySheet& sheet, UINT id) {
        CString text;
        if (CWnd* button = sheet.GetDlgItem(id))
            button->GetWindowText(text);
        return std::wstring(text.GetString());
    };
    for (const Case& c : cases) {
        // Adds the language number to any failure in this round: 1033 for English, 1031 for
        // German.
        SCOPED_TRACE(c.language);
        // Set before the sheets of this round are created, so that they are built with texts in
        // that language.
        platform::SetResourceLanguage(c.language);
        WizardPage one(IDD_WIZ_ONE, PSWIZB_NEXT);
        CPropertySheet wizard(L"Assistent");
        wizard.AddPage(&one);
        wizard.SetWizardMode();
        ASSERT_TRUE(wizard.Create());
        platform::ui::PumpPending();
        EXPECT_EQ(textOf(wizard, ID_WIZBACK), c.back);
        EXPECT_EQ(textOf(wizard, ID_WIZNEXT), c.next);
        EXPECT_EQ(textOf(wizard, ID_WIZFINISH), c.finish);
        EXPECT_EQ(textOf(wizard, IDCANCEL), c.cancel);
        // "Fertig" differs from both default captions, "Finish" and "Fertig stellen". A text left
        // in place, or an undo that always restored English, would therefore be noticed.
        wizard.SetFinishText(L"Fertig");
        wizard.SetFinishText(nullptr);
        EXPECT_EQ(textOf(wizard, ID_WIZFINISH), c.finish) << "the finish text undone";
        std::vector<std::wstring> systemMenu;
        CMenu* menu = wizard.GetSystemMenu(FALSE);
        ASSERT_NE(menu, nullptr);
        for (UINT command : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}) {
            CString text;
            // Looked up by command id, so the position of an item in the menu plays no part in the
            // comparison.
            menu->GetMenuString(command, text, MF_BYCOMMAND);
            systemMenu.emplace_back(text.GetString());
        }
        EXPECT_EQ(systemMenu, c.systemMenu);
        wizard.SendMessage(WM_CLOSE);
        platform::ui::PumpPending();

        WizardPage two(IDD_WIZ_TWO, 0);
        CPropertySheet sheet(L"Werte");
        // Both flags must be in place before Create: one adds the Help button, the other wraps the
        // caption, so "Werte" becomes "Properties for Werte". Combining with |= keeps the flags
        // the constructor set.
        sheet.m_psh.dwFlags |= PSH_HASHELP | PSH_PROPTITLE;
        sheet.AddPage(&two);
        ASSERT_TRUE(sheet.Create());
        platform::ui::PumpPending();
        EXPECT_EQ(textOf(sheet, IDOK), c.ok);
        EXPECT_EQ(textOf(sheet, IDCANCEL), c.cancel);
        EXPECT_EQ(textOf(sheet, ID_APPLY_NOW), c.apply);
        EXPECT_EQ(textOf(sheet, IDHELP), c.help);
        CString caption;
        sheet.GetWindowText(caption);
        EXPECT_EQ(std::wstring(caption.GetString()), c.caption);
        // The button keeps the id IDCANCEL and changes its text alone, which is why the same
        // lookup now expects "Close".
        two.CancelToClose();
        EXPECT_EQ(textOf(sheet, IDCANCEL), c.close);
        sheet.SendMessage(WM_CLOSE);
        platform::ui::PumpPending();
    }
    // The language outlives the sheets, so it is put back to 0 for whatever runs next.
    platform::SetResourceLanguage(0);
}

}  // namespace
