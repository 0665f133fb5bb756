// Dialogs from templates, data exchange, control notifications, timers, modal loops and
// rendering, on Qt's offscreen platform.

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/Document.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/internal/QtPeer.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/WinApp.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"
#include "platform/core/Thread.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QIcon>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace {

// The ids count up from 1001, which helps when a failure prints only a number: 1011 is IDC_APPLY,
// 1012 is IDC_LIST.
enum : UINT {
    IDC_NAME = 1001,
    IDC_COUNT,
    IDC_GAIN,
    IDC_ENABLED,
    IDC_RADIO_A,
    IDC_RADIO_B,
    IDC_RADIO_C,
    IDC_CHOICE,
    IDC_ITEMS,
    IDC_LEVEL,
    IDC_APPLY,
    IDC_LIST,
    IDC_BLACK,
};

// Places and sizes are in dialog units and the order matters. WS_GROUP on the first radio button
// opens the group and WS_GROUP on the combo box ends it, so the radio index runs from 0 to 2. The
// placement test repeats some of these numbers.
const DialogTemplate kTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    0,
    0,
    240,
    200,
    L"Settings",
    L"MS Shell Dlg",
    8,
    {
        {WC_EDIT, IDC_NAME, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL, 10, 20, 50, 14},
        {WC_EDIT, IDC_COUNT, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 70, 20, 40, 14},
        {WC_EDIT, IDC_GAIN, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 120, 20, 40, 14},
        {WC_BUTTON, IDC_ENABLED, L"&Enabled", BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 10, 40, 60, 10},
        {WC_BUTTON, IDC_RADIO_A, L"A", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 10, 55, 30, 10},
        {WC_BUTTON, IDC_RADIO_B, L"B", BS_AUTORADIOBUTTON | WS_VISIBLE, 45, 55, 30, 10},
        {WC_BUTTON, IDC_RADIO_C, L"C", BS_AUTORADIOBUTTON | WS_VISIBLE, 80, 55, 30, 10},
        {WC_COMBOBOX, IDC_CHOICE, L"", CBS_DROPDOWNLIST | WS_GROUP | WS_TABSTOP | WS_VISIBLE | WS_VSCROLL, 10, 70, 80,
         60},
        {WC_LISTBOX, IDC_ITEMS, L"", LBS_NOTIFY | WS_BORDER | WS_VISIBLE | WS_VSCROLL, 100, 70, 60, 40},
        {TRACKBAR_CLASS, IDC_LEVEL, L"", TBS_HORZ | WS_VISIBLE, 10, 115, 100, 15},
        {WC_BUTTON, IDC_APPLY, L"Apply", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 120, 115, 40, 14},
        {WC_LISTVIEW, IDC_LIST, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_VISIBLE, 10, 135, 150, 55},
        {WC_STATIC, IDC_BLACK, L"", SS_BLACKRECT | WS_VISIBLE, 170, 20, 20, 20},
        {WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 180, 160, 50, 14},
        {WC_BUTTON, IDCANCEL, L"Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 180, 178, 50, 14},
    }};

constexpr UINT IDD_SETTINGS = 31000;
platform::ui::DialogTemplateRegistration g_settingsTemplate(IDD_SETTINGS, kTemplate);

// The dialog under test. Its data members begin with values that the load test expects to find in
// the controls, and its handlers only count or record, so that a test can act on a control and
// then read what arrived.
class SettingsDialog : public CDialogEx {
public:
    SettingsDialog() : CDialogEx(IDD_SETTINGS) {}

    CString m_name = L"probe";
    int m_count = 12;
    double m_gain = 2.5;
    int m_enabled = 1;
    int m_radio = 2;
    int m_choice = 1;
    int m_item = 0;
    int m_level = 40;
    // Has no window until DDX_Control ties it to the template's list during the first exchange.
    CListCtrl m_list;

    int clicks = 0;
    int changes = 0;
    int timers = 0;
    DWORD timerThread = 0;
    // Chooses what the timer does: set, the dialog starts timer 7 itself and ends with it; not
    // set, the timer ends the message loop of the test.
    bool endOnTimer = false;
    // Notes whether OnOK or OnCancel ran. EndDialog called from the timer passes neither, so it
    // stays 0 there.
    int endedWith = 0;
    // Holds copies, since the notification's structure is only good during the call.
    std::vector<NMLISTVIEW> itemChanges;
    std::vector<int> columnClicks;
    std::vector<int> rowClicks;

protected:
    // The same list serves both directions: loading writes members into controls, saving reads
    // them back. Each check stands right after the exchange of its field. A failed field ends the
    // run, so the members listed after it, such as m_level, keep their values.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialogEx::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, 10);
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 0, 100);
        DDX_Text(pDX, IDC_GAIN, m_gain);
        DDX_Check(pDX, IDC_ENABLED, m_enabled);
        // Named by the first button of the group; the member is the index within it, so 2 stands
        // for IDC_RADIO_C.
        DDX_Radio(pDX, IDC_RADIO_A, m_radio);
        DDX_CBIndex(pDX, IDC_CHOICE, m_choice);
        DDX_LBIndex(pDX, IDC_ITEMS, m_item);
        DDX_Slider(pDX, IDC_LEVEL, m_level);
        DDX_Control(pDX, IDC_LIST, m_list);
    }

    BOOL OnInitDialog() override {
        // The strings must be there before the base class runs the first exchange. Otherwise the
        // index 1 for the combo box and 0 for the list box would have no entry to select.
        auto* choice = static_cast<CComboBox*>(GetDlgItem(IDC_CHOICE));
        for (const wchar_t* text : {L"low", L"mid", L"high"})
            choice->AddString(text);
        auto* items = static_cast<CListBox*>(GetDlgItem(IDC_ITEMS));
        for (const wchar_t* text : {L"one", L"two", L"three"})
            items->AddString(text);
        // Loads the members into the controls and ties m_list to its window. The columns and rows
        // can only be added after this.
        CDialogEx::OnInitDialog();
        m_list.InsertColumn(0, L"Name", LVCFMT_LEFT, 80);
        m_list.InsertColumn(1, L"Value", LVCFMT_RIGHT, 60);
        for (int i = 0; i < 3; ++i) {
            CString name;
            name.Format(L"row %d", i);
            m_list.InsertItem(i, name);
            m_list.SetItemText(i, 1, L"v");
            // Row 1 gets 101, the number that a change report for that row later carries in
            // lParam.
            m_list.SetItemData(i, static_cast<DWORD_PTR>(100 + i));
        }
        if (endOnTimer)
            SetTimer(7, 20, nullptr);
        return TRUE;
    }

    void OnOK() override {
        // Noted before the base class closes the dialog. A modeless dialog has no DoModal result,
        // so this is how a test learns the answer.
        endedWith = IDOK;
        CDialogEx::OnOK();
    }
    void OnCancel() override {
        endedWith = IDCANCEL;
        CDialogEx::OnCancel();
    }
    void OnApply() { ++clicks; }
    void OnNameChange() { ++changes; }
    void OnTimer(UINT_PTR id) {
        if (id != 7)
            return;
        ++timers;
        timerThread = GetCurrentThreadId();
        // A timer repeats until it is killed. Stopping it at the first message keeps the count at
        // exactly 1.
        KillTimer(7);
        // A modal dialog is left through EndDialog, whose value DoModal returns. In a modeless one
        // the quit message ends RunMessageLoop with 0.
        if (endOnTimer)
            EndDialog(IDOK);
        else
            PostQuitMessage(0);
    }
    void OnItemChanged(NMHDR* header, LRESULT* result) {
        // The header is the first part of the larger structure, so the cast reaches the item, its
        // states and its data.
        itemChanges.push_back(*reinterpret_cast<NMLISTVIEW*>(header));
        *result = 0;
    }
    void OnColumnClick(NMHDR* header, LRESULT*) {
        // For a click on a header the column is in iSubItem.
        columnClicks.push_back(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
    }
    void OnListClick(NMHDR* header, LRESULT*) { rowClicks.push_back(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem); }

    DECLARE_MESSAGE_MAP()
};

// The notifications are tied to IDC_LIST, and the timer entry takes each timer id, which is why
// OnTimer looks at the id itself.
BEGIN_MESSAGE_MAP(SettingsDialog, CDialogEx)
ON_BN_CLICKED(IDC_APPLY, OnApply)
ON_EN_CHANGE(IDC_NAME, OnNameChange)
ON_WM_TIMER()
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnItemChanged)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_LIST, OnColumnClick)
ON_NOTIFY(NM_CLICK, IDC_LIST, OnListClick)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(dialog.Create(IDD_SETTINGS));
        // The template has no WS_VISIBLE, so the dialog must be shown before the tests can click
        // and type in it.
        dialog.ShowWindow(SW_SHOW);
        platform::ui::PumpPending();
    }
    void TearDown() override {
        dialog.DestroyWindow();
        platform::ui::PumpPending();
    }
    // The control's place in the client coordinates of the dialog, the same origin as in the
    // template and in the rendered picture.
    CRect ControlRect(UINT id) {
        CRect rect;
        dialog.GetDlgItem(static_cast<int>(id))->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        return rect;
    }
    CString Text(UINT id) {
        CString text;
        dialog.GetDlgItemText(static_cast<int>(id), text);
        return text;
    }
    SettingsDialog dialog;
};

// The dialog font's base units, measured independently of the layer.
SIZE MeasuredBaseUnits(HWND dialog) {
    // Takes the font from the dialog's widget, so the expected places fit whatever font the
    // platform chose.
    const QFontMetrics metrics(platform::ui::WidgetOf(dialog)->font());
    const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average width of the 52 letters, rounded to the nearest pixel: 390 pixels give (390 +
    // 26) / 52 = 8, where a plain division would give 7.
    return SIZE{(width + 26) / 52, metrics.height()};
}

TEST_F(DialogTest, ControlsSitAtTheirDialogUnitPlaces) {
    const SIZE units = MeasuredBaseUnits(dialog.m_hWnd);
    // Guards the comparisons below: with units near zero, nearly all places would fall together
    // and the test would prove little.
    ASSERT_GT(units.cx, 2);
    ASSERT_GT(units.cy, 8);
    struct Case {
        UINT id;
        int x, y, cx, cy;
    } cases[] = {
        {IDC_NAME, 10, 20, 50, 14},
        {IDC_APPLY, 120, 115, 40, 14},
        {IDC_LIST, 10, 135, 150, 55},
        {IDOK, 180, 160, 50, 14},
    };
    for (const Case& c : cases) {
        const CRect rect = ControlRect(c.id);
        EXPECT_EQ(rect.left, MulDiv(c.x, units.cx, 4)) << c.id;
        EXPECT_EQ(rect.top, MulDiv(c.y, units.cy, 8)) << c.id;
        // The right edge is converted from the sum, not from a rounded width. With 7 pixels to the
        // base unit, 10 + 50 = 60 gives 105, while 10 and 50 converted apart give 18 + 88 = 106.
        EXPECT_EQ(rect.right, MulDiv(c.x + c.cx, units.cx, 4)) << c.id;
        EXPECT_EQ(rect.bottom, MulDiv(c.y + c.cy, units.cy, 8)) << c.id;
    }
    CRect client;
    dialog.GetClientRect(&client);
    EXPECT_EQ(client.Width(), MulDiv(240, units.cx, 4));
    EXPECT_EQ(client.Height(), MulDiv(200, units.cy, 8));
    // A combo box shows only its edit part, however tall its template rectangle.
    EXPECT_LT(ControlRect(IDC_CHOICE).Height(), MulDiv(60, units.cy, 8));
}

TEST_F(DialogTest, InitDialogLoadsMembersIntoControls) {
    EXPECT_EQ(Text(IDC_NAME), CString(L"probe"));
    EXPECT_EQ(Text(IDC_COUNT), CString(L"12"));
    EXPECT_EQ(Text(IDC_GAIN), CString(L"2.5"));
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_ENABLED), 1u);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_RADIO_A), 0u);
    // Index 2 marks the third button, and the first one must be clear at the same time.
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_RADIO_C), 1u);
    EXPECT_EQ(static_cast<CComboBox*>(dialog.GetDlgItem(IDC_CHOICE))->GetCurSel(), 1);
    EXPECT_EQ(static_cast<CListBox*>(dialog.GetDlgItem(IDC_ITEMS))->GetCurSel(), 0);
    EXPECT_EQ(static_cast<CSliderCtrl*>(dialog.GetDlgItem(IDC_LEVEL))->GetPos(), 40);
    // DDX_Control made the member the list's object.
    EXPECT_EQ(dialog.GetDlgItem(IDC_LIST), static_cast<CWnd*>(&dialog.m_list));
    EXPECT_EQ(dialog.m_list.GetItemCount(), 3);
}

TEST_F(DialogTest, SavingMovesControlValuesIntoMembers) {
    dialog.SetDlgItemText(IDC_NAME, L"renamed");
    // Blanks around the number are accepted and do not reach the member.
    dialog.SetDlgItemText(IDC_COUNT, L" 77 ");
    dialog.SetDlgItemText(IDC_GAIN, L"-0.125");
    dialog.CheckDlgButton(IDC_ENABLED, 0);
    // A real click, because the buttons must clear each other: B becomes marked and C, marked at
    // the start, loses its mark.
    platform::ui::SendClick(dialog.GetDlgItem(IDC_RADIO_B)->m_hWnd, 4, 4);
    static_cast<CComboBox*>(dialog.GetDlgItem(IDC_CHOICE))->SetCurSel(2);
    static_cast<CListBox*>(dialog.GetDlgItem(IDC_ITEMS))->SetCurSel(2);
    static_cast<CSliderCtrl*>(dialog.GetDlgItem(IDC_LEVEL))->SetPos(85);

    // Up to here only the controls have changed; this call runs the exchange in the saving
    // direction and answers whether all fields were valid.
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_name, CString(L"renamed"));
    EXPECT_EQ(dialog.m_count, 77);
    EXPECT_DOUBLE_EQ(dialog.m_gain, -0.125);
    EXPECT_EQ(dialog.m_enabled, 0);
    EXPECT_EQ(dialog.m_radio, 1);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_RADIO_C), 0u);
    EXPECT_EQ(dialog.m_choice, 2);
    EXPECT_EQ(dialog.m_item, 2);
    EXPECT_EQ(dialog.m_level, 85);
}

TEST_F(DialogTest, InvalidFieldsFailTheExchangeWithTheirPrompt) {
    // Each row breaks one field. 101 is a valid integer and fails only the range, while
    // 99999999999 does not fit an int and so gets the prompt for something that is no integer.
    // "eleven char" has 11 characters, one over the limit.
    struct Case {
        UINT id;
        const wchar_t* text;
        const wchar_t* prompt;
        const wchar_t* german;
    } cases[] = {
        {IDC_COUNT, L"12abc", L"Please enter an integer.", L"Geben Sie eine ganze Zahl ein."},
        {IDC_COUNT, L"", L"Please enter an integer.", L"Geben Sie eine ganze Zahl ein."},
        {IDC_COUNT, L"101", L"Please enter an integer between 0 and 100.",
         L"Geben Sie eine ganze Zahl zwischen 0 und 100 ein."},
        {IDC_COUNT, L"99999999999", L"Please enter an integer.", L"Geben Sie eine ganze Zahl ein."},
        {IDC_GAIN, L"2,5x", L"Please enter a number.", L"Geben Sie eine Zahl ein."},
        {IDC_NAME, L"eleven char", L"Please enter no more than 10 characters.",
         L"Geben Sie nicht mehr als 10 Zeichen ein."},
    };
    std::vector<CString> prompts;
    // Collects the prompts in place of a message box that would wait for an answer. The earlier
    // hook is kept and set again at the end, since it holds for the whole program.
    auto previous = platform::SetMessageBoxHook([&](const CString& text, const CString&, UINT type) {
        prompts.push_back(text);
        return platform::DefaultMessageBoxAnswer(type);
    });
    // The prompts speak the display language.
    for (const bool german : {false, true}) {
        platform::SetResourceLanguage(MAKELANGID(german ? LANG_GERMAN : LANG_ENGLISH, SUBLANG_DEFAULT));
        for (const Case& c : cases) {
            // Puts valid values back into members and controls, so the field set next is the only
            // wrong one and no earlier case shows through.
            dialog.m_name = L"probe";
            dialog.m_count = 12;
            dialog.m_gain = 2.5;
            dialog.UpdateData(FALSE);
            prompts.clear();
            dialog.SetDlgItemText(static_cast<int>(c.id), c.text);
            EXPECT_FALSE(dialog.UpdateData(TRUE)) << CStringA(c.text).GetString();
            // One prompt and no more: the exchange gives up at the first bad field.
            ASSERT_EQ(prompts.size(), 1u) << CStringA(c.text).GetString();
            EXPECT_EQ(prompts[0], CString(german ? c.german : c.prompt));
            // The exchange stopped at the failing field: later members keep their values.
            EXPECT_EQ(dialog.m_level, 40);
        }
    }
    // Language and hook outlive the dialog, so both are reset for the tests that follow.
    platform::SetResourceLanguage(0);
    platform::SetMessageBoxHook(previous);
}

// A document's save question speaks the display language.
TEST_F(DialogTest, TheSaveQuestionFollowsTheDisplayLanguage) {
    std::vector<CString> prompts;
    auto previous = platform::SetMessageBoxHook([&](const CString& text, const CString&, UINT type) {
        prompts.push_back(text);
        // The low four bits of the type say which buttons the box has; the icon bits must be
        // masked off before comparing. The save question is answered with No, other boxes with
        // their default.
        return (type & 0x0F) == MB_YESNOCANCEL ? IDNO : platform::DefaultMessageBoxAnswer(type);
    });
    struct Question {
        LANGID language;
        const wchar_t* title;
        const wchar_t* question;
    } const questions[] = {
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), L"", L"Save changes to Untitled?"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), L"Messung", L"Save changes to Messung?"},
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"", L"\u00c4nderungen an Unbenannt speichern?"},
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Messung", L"\u00c4nderungen an Messung speichern?"},
    };
    for (const Question& q : questions) {
        SCOPED_TRACE(q.language);
        platform::SetResourceLanguage(q.language);
        CDocument document;
        // An empty title makes the question use the word for an untitled document in the current
        // language.
        document.SetTitle(q.title);
        // Without the flag there would be nothing to save and no question to check.
        document.SetModifiedFlag(TRUE);
        prompts.clear();
        EXPECT_TRUE(document.SaveModified()) << "answered no: closed without saving";
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0], CString(q.question));
    }
    platform::SetResourceLanguage(0);
    platform::SetMessageBoxHook(previous);
}

TEST_F(DialogTest, ButtonClickReachesHandler) {
    platform::ui::SendClick(dialog.GetDlgItem(IDC_APPLY)->m_hWnd, 5, 5);
    EXPECT_EQ(dialog.clicks, 1);
    static_cast<CButton*>(dialog.GetDlgItem(IDC_APPLY))->Click();
    EXPECT_EQ(dialog.clicks, 2);
    // A disabled button must ignore the mouse, so the count stays at 2 after the next click.
    dialog.GetDlgItem(IDC_APPLY)->EnableWindow(FALSE);
    platform::ui::SendClick(dialog.GetDlgItem(IDC_APPLY)->m_hWnd, 5, 5);
    EXPECT_EQ(dialog.clicks, 2);
}

TEST_F(DialogTest, TypingIntoEditReportsChanges) {
    // Loading the dialog may already have reported changes, so only the difference counts.
    const int before = dialog.changes;
    CWnd* edit = dialog.GetDlgItem(IDC_NAME);
    edit->SetFocus();
    // Selects the whole text, so that the first typed letter replaces "probe" and does not add to
    // it.
    static_cast<CEdit*>(edit)->SetSel(0, -1);
    platform::ui::SendText(edit->m_hWnd, L"xyz");
    // One report for each typed character.
    EXPECT_EQ(dialog.changes - before, 3);
    EXPECT_EQ(Text(IDC_NAME), CString(L"xyz"));
    // Setting the text reports one change too.
    dialog.SetDlgItemText(IDC_NAME, L"set");
    EXPECT_EQ(dialog.changes - before, 4);
}

TEST_F(DialogTest, TextLimitStopsTypingButNotTheProgram) {
    auto* edit = static_cast<CEdit*>(dialog.GetDlgItem(IDC_COUNT));
    // The limit holds for typing only: of six digits four arrive, while the text set by the
    // program below keeps all seven.
    edit->SetLimitText(4);
    edit->SetFocus();
    edit->SetSel(0, -1);
    platform::ui::SendText(edit->m_hWnd, L"123456");
    EXPECT_EQ(Text(IDC_COUNT), CString(L"1234"));
    dialog.SetDlgItemText(IDC_COUNT, L"1234567");
    EXPECT_EQ(Text(IDC_COUNT), CString(L"1234567"));
}

TEST_F(DialogTest, ListReportsSelectionChangesAndClicks) {
    // Filling the list and showing the dialog may have left reports; only those of the click
    // matter.
    dialog.itemChanges.clear();
    CRect row;
    ASSERT_TRUE(dialog.m_list.GetItemRect(1, &row, LVIR_BOUNDS));
    platform::ui::SendClick(dialog.m_list.m_hWnd, row.left + 5, row.CenterPoint().y);

    ASSERT_FALSE(dialog.itemChanges.empty());
    // A reference into the vector, to be used only until the next clear.
    const NMLISTVIEW& change = dialog.itemChanges.back();
    EXPECT_EQ(change.iItem, 1);
    EXPECT_TRUE(change.uNewState & LVIS_SELECTED);
    EXPECT_FALSE(change.uOldState & LVIS_SELECTED);
    EXPECT_EQ(change.uChanged, LVIF_STATE);
    // The item data that OnInitDialog gave to row 1: 100 + 1.
    EXPECT_EQ(change.lParam, 101);
    EXPECT_EQ(change.hdr.idFrom, static_cast<UINT_PTR>(IDC_LIST));
    EXPECT_EQ(dialog.rowClicks, std::vector<int>{1});
    EXPECT_EQ(dialog.m_list.GetNextItem(-1, LVNI_SELECTED), 1);

    // A programmatic change is reported as well: row 1 loses, row 2 gains the selection.
    dialog.itemChanges.clear();
    // The list allows several selected rows, so row 2 is selected while row 1 still is. Taking row
    // 1 out needs the second call, and the two reports come in that order.
    dialog.m_list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    dialog.m_list.SetItemState(1, 0, LVIS_SELECTED);
    ASSERT_EQ(dialog.itemChanges.size(), 2u);
    EXPECT_EQ(dialog.itemChanges[0].iItem, 2);
    EXPECT_TRUE(dialog.itemChanges[0].uNewState & LVIS_SELECTED);
    EXPECT_EQ(dialog.itemChanges[1].iItem, 1);
    EXPECT_FALSE(dialog.itemChanges[1].uNewState & LVIS_SELECTED);
    EXPECT_EQ(dialog.m_list.GetSelectedCount(), 1u);
}

TEST_F(DialogTest, ListColumnClickNamesTheColumn) {
    QWidget* list = platform::ui::WidgetOf(dialog.m_list.m_hWnd);
    ASSERT_NE(list, nullptr);
    // Ten pixels past the first column's right edge, which lies inside the second column with its
    // width of 60.
    const int secondColumnX = dialog.m_list.GetColumnWidth(0) + 10;
    // The header sits above the rows: a click at the top of the control hits it.
    QWidget* header = list->childAt(secondColumnX, 5);
    ASSERT_NE(header, nullptr);
    // The events go straight to the header widget, so the point must be in its own coordinates.
    const QPoint local = header->mapFrom(list, QPoint(secondColumnX, 5));
    QMouseEvent press(QEvent::MouseButtonPress, local, header->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A click needs both events. At the release the left button is the cause but no longer held,
    // hence NoButton as the state.
    QMouseEvent release(QEvent::MouseButtonRelease, local, header->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(header, &press);
    QApplication::sendEvent(header, &release);
    EXPECT_EQ(dialog.columnClicks, std::vector<int>{1});
}

TEST_F(DialogTest, TimerMessagesReachHandlerOnTheLoop) {
    ASSERT_NE(dialog.SetTimer(7, 15, nullptr), 0u);
    // The quit message from OnTimer ends the loop with 0; the 3000 are only an upper limit for the
    // case that no timer message comes.
    EXPECT_EQ(platform::ui::RunMessageLoop(3000), 0);
    EXPECT_EQ(dialog.timers, 1);
    EXPECT_EQ(dialog.timerThread, GetCurrentThreadId());
}

TEST_F(DialogTest, RenderedPictureShowsTheControls) {
    platform::testing::TempFolder temp;
    // Lies in the temporary folder of the test, so no picture is left in the working directory.
    const std::filesystem::path file = temp / "sonvara-dialog-render.png";
    ASSERT_TRUE(platform::ui::RenderToPng(dialog, file.wstring().c_str()));
    QImage picture(QString::fromStdString(file.string()));
    ASSERT_FALSE(picture.isNull());
    CRect client;
    dialog.GetClientRect(&client);
    // The picture covers the client area only, so client coordinates can be used as pixel
    // positions.
    EXPECT_EQ(picture.width(), client.Width());
    EXPECT_EQ(picture.height(), client.Height());
    const CRect black = ControlRect(IDC_BLACK);
    const QColor inside = picture.pixelColor(black.CenterPoint().x, black.CenterPoint().y);
    EXPECT_LT(inside.red(), 128);
    // The dialog's background around it is the button face colour.
    const QColor outside = picture.pixelColor(black.right + 3, black.CenterPoint().y);
    EXPECT_EQ(outside.red(), GetRValue(GetSysColor(COLOR_BTNFACE)));
}

// A square icon of one colour, as an XPM image file.
std::string SolidIconXpm(int size, const char* colour) {
    // The first string gives width, height, number of colours and characters per pixel, for
    // example "32 32 1 1". The second assigns the colour to the letter x.
    std::string xpm = "/* XPM */\nstatic const char* solid[] = {\n\"" + std::to_string(size) + " " +
                      std::to_string(size) + " 1 1\",\n\"x c " + colour + "\",\n";
    // One string of x for each row; the last one closes the array where the others end with a
    // comma.
    for (int row = 0; row < size; ++row)
        xpm += "\"" + std::string(static_cast<size_t>(size), 'x') + "\"" + (row + 1 < size ? ",\n" : "};\n");
    return xpm;
}

// Reads the middle pixel of the icon in the wanted size. Without an icon the answer is an invalid
// colour, which equals none of the expected ones.
QColor WindowIconColour(HWND window, int size) {
    const QIcon icon = platform::ui::WidgetOf(window)->windowIcon();
    const QImage image = icon.pixmap(size, size).toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// The icons a window gets through SetIcon or WM_SETICON are the window's (the window manager
// reads each size from it); the program object loads them from the libraries' resources.
TEST_F(DialogTest, TheWindowShowsItsBigAndSmallIcons) {
    const std::string red = SolidIconXpm(32, "#FF0000");
    const std::string blue = SolidIconXpm(16, "#0000FF");
    const std::string green = SolidIconXpm(32, "#00FF00");
    // Only the addresses are used: they give two module handles that differ from each other and
    // from the test's own.
    static int otherLibrary = 0;
    static int lastLibrary = 0;
    const HINSTANCE own = platform::ModuleFromAddress(reinterpret_cast<const void*>(&SolidIconXpm));
    const auto other = reinterpret_cast<HINSTANCE>(&otherLibrary);
    const auto last = reinterpret_cast<HINSTANCE>(&lastLibrary);
    using platform::ui::ImageResourceKind;
    // The colours show where an icon came from. 31195 is red in the current module and green in
    // another; 31196 is green in one library and blue in the one that registers it last.
    platform::ui::RegisterImageResource(own, ImageResourceKind::Icon, MAKEINTRESOURCEW(31195), red.data(), red.size());
    platform::ui::RegisterImageResource(other, ImageResourceKind::Icon, MAKEINTRESOURCEW(31195), green.data(),
                                        green.size());
    platform::ui::RegisterImageResource(other, ImageResourceKind::Icon, MAKEINTRESOURCEW(31196), green.data(),
                                        green.size());
    platform::ui::RegisterImageResource(last, ImageResourceKind::Icon, MAKEINTRESOURCEW(31196), blue.data(),
                                        blue.size());
    const HINSTANCE before = AfxGetResourceHandle();
    // Makes the test's own module the first place to look, for the whole program; the earlier
    // handle is set again below.
    AfxSetResourceHandle(own);
    CWinApp app(L"DialogTests");

    // The current resource module first, else the library that registered the icon last.
    HICON big = app.LoadIcon(31195);
    ASSERT_NE(big, nullptr);
    HICON later = app.LoadIcon(MAKEINTRESOURCEW(31196));
    ASSERT_NE(later, nullptr);
    // Names its module, so no search takes place, and asks for 16 x 16 pixels.
    auto small = static_cast<HICON>(::LoadImageW(last, MAKEINTRESOURCEW(31196), IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(small, nullptr);
    // Cleared first, so that the code read afterwards must come from the failed load.
    SetLastError(0);
    EXPECT_EQ(app.LoadIcon(31197), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));

    // The answer is the icon that was set before, null for a new window.
    EXPECT_EQ(dialog.SetIcon(big, TRUE), nullptr);
    EXPECT_EQ(dialog.GetIcon(TRUE), big);
    EXPECT_EQ(dialog.GetIcon(FALSE), nullptr);
    // ICON_SMALL2 asks for the icon in use: the big one serves as long as there is no small one.
    EXPECT_EQ(dialog.SendMessage(WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(big)) << "no small icon yet";
    EXPECT_EQ(WindowIconColour(dialog.m_hWnd, 32), QColor(255, 0, 0));

    // The small icon joins the big one: the window has both sizes.
    EXPECT_EQ(dialog.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(dialog.GetIcon(FALSE), small);
    EXPECT_EQ(dialog.SendMessage(WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(small));
    // The window's icon holds both pictures, 32 and 16 pixels; the colours below show that neither
    // replaced the other.
    EXPECT_EQ(platform::ui::WidgetOf(dialog.m_hWnd)->windowIcon().availableSizes().size(), 2);
    EXPECT_EQ(WindowIconColour(dialog.m_hWnd, 32), QColor(255, 0, 0));
    EXPECT_EQ(WindowIconColour(dialog.m_hWnd, 16), QColor(0, 0, 255));

    // A new big icon answers the old one; without icons the window has none.
    EXPECT_EQ(dialog.SetIcon(later, TRUE), big);
    EXPECT_EQ(WindowIconColour(dialog.m_hWnd, 32), QColor(0, 0, 255)) << "the icon registered last";
    EXPECT_EQ(dialog.SetIcon(nullptr, TRUE), later);
    EXPECT_EQ(dialog.SetIcon(nullptr, FALSE), small);
    EXPECT_TRUE(platform::ui::WidgetOf(dialog.m_hWnd)->windowIcon().isNull());

    AfxSetResourceHandle(before);
    // The registrations belong to the whole program. They are removed pair by pair: 31195 from two
    // modules, 31196 from two.
    for (HINSTANCE module : {own, other})
        platform::ui::UnregisterImageResource(module, ImageResourceKind::Icon, MAKEINTRESOURCEW(31195));
    for (HINSTANCE module : {other, last})
        platform::ui::UnregisterImageResource(module, ImageResourceKind::Icon, MAKEINTRESOURCEW(31196));
    // Done last, after the window has let go of all of them.
    for (HICON icon : {big, small, later})
        DestroyIcon(icon);
}

TEST(Dialog, ModalDialogEndsFromItsOwnTimer) {
    platform::ui::StartForTests();
    SettingsDialog dialog;
    // Makes OnInitDialog start the timer, without which nothing would end the modal loop.
    dialog.endOnTimer = true;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.timers, 1);
    // DoModal has already destroyed the window when it returns.
    EXPECT_FALSE(dialog.IsWindow());
}

TEST(Dialog, ModalDialogAskedOnWorkerRunsOnMainThread) {
    platform::ui::StartForTests();
    const DWORD mainThread = GetCurrentThreadId();
    SettingsDialog dialog;
    dialog.endOnTimer = true;
    // Written by the worker and read only after the join, so it needs no lock.
    INT_PTR result = 0;
    std::thread worker([&] {
        result = dialog.DoModal();
        // Posted after DoModal came back, so the main loop runs for as long as the dialog needs
        // it.
        PostThreadMessage(mainThread, WM_QUIT, 0, 0);
    });
    // Must come before the join: the dialog runs on this thread, and waiting for the worker first
    // would leave both threads waiting for each other.
    platform::ui::RunMessageLoop(5000);
    worker.join();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.timerThread, mainThread);
}

TEST(Dialog, EscapeCancelsAndEnterAnswersDefaultButton) {
    platform::ui::StartForTests();
    struct Case {
        UINT key;
        INT_PTR result;
    } cases[] = {{VK_ESCAPE, IDCANCEL}, {VK_RETURN, IDOK}};
    for (const Case& c : cases) {
        SettingsDialog dialog;
        ASSERT_TRUE(dialog.Create(IDD_SETTINGS));
        dialog.ShowWindow(SW_SHOW);
        // The key goes to an edit control, as when the user is typing there, and the dialog must
        // still treat it as Cancel or as its default button.
        platform::ui::SendKey(dialog.GetDlgItem(IDC_COUNT)->m_hWnd, c.key);
        EXPECT_EQ(dialog.endedWith, c.result) << c.key;
        // A modeless dialog is only hidden by its answer, so the window still has to be destroyed.
        EXPECT_FALSE(dialog.IsWindowVisible()) << c.key;
        dialog.DestroyWindow();
    }
}

TEST(Dialog, UnknownTemplateFailsCreation) {
    platform::ui::StartForTests();
    CDialog dialog(31999);
    // No template has this number. Create answers false, DoModal -1, which differs from any
    // button's id.
    EXPECT_FALSE(dialog.Create(31999));
    EXPECT_EQ(dialog.DoModal(), -1);
}

}  // namespace

namespace dialog_texts {

// The control ids count up from 1101; the template's number is set apart by hand.
enum : UINT {
    IDC_BY_ID = 1101,
    IDC_LITERAL,
    IDC_MISSING,
    IDD_BY_ID = 31998
};

// The caption and two of the controls carry string numbers in place of text pointers, so the
// pointers must not be read as text. IDC_LITERAL has a real text for comparison, and 9299 has no
// entry in the table.
const DialogTemplate kTextsTemplate{WS_POPUP | WS_CAPTION,
                                    0,
                                    0,
                                    0,
                                    120,
                                    60,
                                    MAKEINTRESOURCEW(9201),
                                    L"MS Shell Dlg",
                                    8,
                                    {
                                        {WC_BUTTON, IDC_BY_ID, MAKEINTRESOURCEW(9202), WS_VISIBLE, 5, 5, 50, 14},
                                        {WC_STATIC, IDC_LITERAL, L"Fixed", WS_VISIBLE, 5, 25, 50, 10},
                                        {WC_STATIC, IDC_MISSING, MAKEINTRESOURCEW(9299), WS_VISIBLE, 5, 40, 50, 10},
                                    }};
const platform::ui::DialogTemplateRegistration g_textsTemplate(IDD_BY_ID, kTextsTemplate);

CString WindowText(CWnd* window) {
    CString text;
    window->GetWindowText(text);
    return text;
}

// The program's table, as a library registers its own: it merges with the other tables of the
// module and stays for the whole program.
constexpr char kTextsTable[] = "[en]\n9201\tOptions\n9202\tCancel\n[de]\n9201\tOptionen\n9202\tAbbruch\n";
// The size leaves out the closing null. Each section in brackets holds the records of one
// language, so a new text needs a line in both.
const platform::StringTableRegistration g_textsTable(L"DialogTemplateTextsTable", kTextsTable, sizeof kTextsTable - 1);

TEST(DialogTemplateTexts, TextsGivenByIdFollowTheThreadLanguage) {
    platform::ui::StartForTests();
    struct Case {
        LANGID language;
        const wchar_t* caption;
        const wchar_t* button;
    } cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Optionen", L"Abbruch"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"Options", L"Cancel"},
        {MAKELANGID(LANG_ITALIAN, SUBLANG_DEFAULT), L"Options", L"Cancel"},
    };
    for (const Case& c : cases) {
        // Set before the dialog is created, because the texts are looked up during creation; this
        // is why each case makes a dialog of its own.
        platform::SetResourceLanguage(c.language);
        CDialog dialog(IDD_BY_ID);
        ASSERT_TRUE(dialog.Create(IDD_BY_ID));
        // The table has no Italian section, so the third case gets the English texts.
        EXPECT_EQ(WindowText(&dialog), CString(c.caption)) << c.language;
        EXPECT_EQ(WindowText(dialog.GetDlgItem(IDC_BY_ID)), CString(c.button)) << c.language;
        EXPECT_EQ(WindowText(dialog.GetDlgItem(IDC_LITERAL)), CString(L"Fixed")) << c.language;
        // A number without a string leaves the control empty and does not make the creation fail.
        EXPECT_TRUE(WindowText(dialog.GetDlgItem(IDC_MISSING)).IsEmpty()) << c.language;
        // The same lookup without a window: the number in the template gives the caption in the
        // current language.
        EXPECT_EQ(platform::ui::DialogTemplateText(kTextsTemplate, kTextsTemplate.caption), CString(c.caption));
        dialog.DestroyWindow();
    }
    // The language holds beyond this test, so it goes back to the default.
    platform::SetResourceLanguage(0);
}

}  // namespace dialog_texts
