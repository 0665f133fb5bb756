// The cursor values dialog driven by its check boxes, edits, Apply, OK and Esc.

#include "ScopeHost.h"
#include "plot/tests/ScopeTestItem.h"
#include "plot/ui/CursorVerwalterDialog.h"

#include "platform/core/MessageBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the cursor dialog with the clicks, texts and WM_COMMAND messages a user would cause, then
// compares its lists and controls with the scope and its cursor manager. SetUp registers four
// curves of five samples each: three are shown, the fourth is hidden, and the third spans x 20 to
// 30, out of reach of the positions typed here. A test opens the window with ShowCursorData,
// changes controls and sends a command; the manager tells what was really taken over. Message
// boxes land in a list through a hook, so no test waits for an answer.
class CursorDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook captures this fixture, so it must be gone before the fixture is; TearDown puts
        // the previous hook back. IDOK answers each box at once.
        m_previous = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            boxes.emplace_back(text.GetString());
            return IDOK;
        });
        ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 300)));
        const float ranges[][2] = {{0, 10}, {0, 10}, {20, 30}, {0, 10}};
        for (auto const& r : ranges) {
            items.push_back(std::make_unique<CTestItem>(r[0], r[1], 0, 1));
            const float samples[] = {1, 3, 2, 7, 5};
            // The step is a fifth of the range: curve 1 has samples at 0, 2, 4, 6 and 8, curve 3
            // at 20 to 28. XRange is then set to the full ten units.
            items.back()->CopyCurve(samples, 5, r[0], (r[1] - r[0]) / 5);
            items.back()->XRange() = {r[0], r[1]};
            const std::wstring name = L"curve " + std::to_wstring(items.size());
            items.back()->SetName(name.c_str());
            // The scope gets a bare pointer while the items vector keeps ownership. The returned
            // number is what later calls use to address the curve.
            numbers.push_back(scope.NeueKurveAnmelden(items.back().get(), false, 2 + numbers.size(), 0, 0));
        }
        scope.KurveAusblenden(static_cast<unsigned>(numbers[3]), true);
    }
    void TearDown() override {
        // Windows go first, while the curves and the hook they may still use exist.
        scope.DestroyWindows();
        platform::SetMessageBoxHook(m_previous);
    }
    CnCursorVerwalterDialog& Dialog() { return scope.Cursor().Dialog(); }
    // The id must belong to a button because of the unchecked cast. Unlike Command, this helper
    // does not pump the message queue itself.
    void ClickButton(int id) { static_cast<CButton*>(Dialog().GetDlgItem(id))->Click(); }
    void TypeText(int id, const wchar_t* text) { Dialog().GetDlgItem(id)->SetWindowText(text); }
    // Sends the notification a clicked control would send, then runs pending messages so that
    // posted work is done before the caller checks results.
    void Command(int id) {
        Dialog().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                             reinterpret_cast<LPARAM>(Dialog().GetDlgItem(id)->GetSafeHwnd()));
        platform::ui::PumpPending();
    }
    // Expected texts come from the scope's own formatter, so they follow its number format. The
    // tests pass axis 1 for x positions and keep the default 2 for curve values.
    CString Wert(float value, bool unit = true, int axis = 2) {
        CString text;
        scope.WertFormatieren(value, axis, text, unit);
        return text;
    }
    // The rows of a list as "name=value".
    static std::vector<std::wstring> Rows(CXListCtrl& list) {
        std::vector<std::wstring> rows;
        for (int r = 0; r < list.GetItemCount(); ++r)
            rows.push_back(std::wstring(list.GetItemText(r, 0).GetString()) + L"=" +
                           list.GetItemText(r, 1).GetString());
        return rows;
    }

    // Members are destroyed in reverse order, so the scope goes before the host that holds its
    // parent window.
    ScopeHost host;
    CnScope scope;
    std::vector<std::unique_ptr<CTestItem>> items;
    std::vector<int> numbers;
    std::vector<std::wstring> boxes;

private:
    platform::MessageBoxHook m_previous;
};

}  // namespace

TEST_F(CursorDialog, CursorOneSwitchedOnAndApplied) {
    scope.ShowCursorData();
    ASSERT_TRUE(Dialog().IsOpen());
    CString caption;
    Dialog().GetWindowText(caption);
    EXPECT_EQ(CString(L"Cursor Management"), caption);
    EXPECT_EQ(0, Dialog().List1().GetItemCount());
    EXPECT_FALSE(Dialog().List1().IsWindowEnabled());
    EXPECT_FALSE(Dialog().GetDlgItem(CnCursorVerwalterDialog::IdPosition1)->IsWindowEnabled());
    EXPECT_FALSE(Dialog().Differences().IsWindowEnabled());

    // The click enables the controls of cursor 1 at once, without Apply. The differences stay
    // disabled because they need both cursors.
    ClickButton(CnCursorVerwalterDialog::IdAn1);
    EXPECT_TRUE(Dialog().List1().IsWindowEnabled());
    EXPECT_TRUE(Dialog().GetDlgItem(CnCursorVerwalterDialog::IdPosition1)->IsWindowEnabled());
    EXPECT_FALSE(Dialog().Differences().IsWindowEnabled());
    TypeText(CnCursorVerwalterDialog::IdPosition1, L"4");
    Command(CnCursorVerwalterDialog::IdApply);
    EXPECT_TRUE(scope.Cursor().IsSet(0));
    EXPECT_EQ(4.f, scope.Cursor().Position(0));
    // One row per shown curve: a value, or "n/a" outside the curve's range; none for the hidden.
    const std::vector<std::wstring> expected = {L"curve 1=" + std::wstring(Wert(items[0]->GetValue(4)).GetString()),
                                                L"curve 2=" + std::wstring(Wert(items[1]->GetValue(4)).GetString()),
                                                L"curve 3=n/a"};
    EXPECT_EQ(expected, Rows(Dialog().List1()));
    EXPECT_EQ(0, Dialog().List2().GetItemCount());
    EXPECT_EQ(0, Dialog().Differences().GetItemCount());

    // A curve that leaves loses its row; the others keep their own values.
    scope.KurveAbmelden(numbers[0]);
    // The argument -1 refreshes all curves, where a curve number would refresh just one.
    scope.Cursor().CursorWerteAktualisieren(-1);
    const std::vector<std::wstring> left = {L"curve 2=" + std::wstring(Wert(items[1]->GetValue(4)).GetString()),
                                            L"curve 3=n/a"};
    EXPECT_EQ(left, Rows(Dialog().List1()));
}

TEST_F(CursorDialog, BothCursorsGiveDifferencesAndThePosition) {
    scope.ShowCursorData();
    ClickButton(CnCursorVerwalterDialog::IdAn1);
    ClickButton(CnCursorVerwalterDialog::IdAn2);
    EXPECT_TRUE(Dialog().Differences().IsWindowEnabled());
    TypeText(CnCursorVerwalterDialog::IdPosition1, L"2");
    TypeText(CnCursorVerwalterDialog::IdPosition2, L"7.5");
    Command(CnCursorVerwalterDialog::IdApply);
    CXListCtrl& diff = Dialog().Differences();
    // One row for the position and one for each of the three shown curves, even the one without
    // values.
    ASSERT_EQ(4, diff.GetItemCount());
    EXPECT_EQ(CString(L"Position"), diff.GetItemText(0, 0));
    EXPECT_EQ(Wert(5.5f, true, 1), diff.GetItemText(0, 1));
    // Curve rows are looked up by curve number, so the check does not depend on their order.
    const int row = diff.FindDataItem(numbers[1]);
    ASSERT_GE(row, 0);
    const CursorData_t& data = *scope.GetCursorData();
    // Columns 1 to 3 show the difference, the minimum and the maximum between the cursors, from
    // Values[2] to Values[4]. The last two are formatted without a unit.
    EXPECT_EQ(Wert(data.Values[2][numbers[1]]), diff.GetItemText(row, 1));
    EXPECT_EQ(Wert(data.Values[3][numbers[1]], false), diff.GetItemText(row, 2));
    EXPECT_EQ(Wert(data.Values[4][numbers[1]], false), diff.GetItemText(row, 3));
    EXPECT_EQ(CString(L"n/a"), diff.GetItemText(diff.FindDataItem(numbers[2]), 1));
    EXPECT_EQ(CString(L"n/a"), diff.GetItemText(diff.FindDataItem(numbers[2]), 3));

    // Switching cursor 2 off empties its list and the differences.
    ClickButton(CnCursorVerwalterDialog::IdAn2);
    Command(CnCursorVerwalterDialog::IdApply);
    EXPECT_EQ(0, Dialog().List2().GetItemCount());
    EXPECT_EQ(0, diff.GetItemCount());
    EXPECT_EQ(3, Dialog().List1().GetItemCount());
}

TEST_F(CursorDialog, ThePositionDifferenceIgnoresTheXZeroPoint) {
    // With the zero point on cursor 1, cursor 2's x label reads the distance between the two.
    scope.XNullpunktSetzen(2);
    scope.ShowCursorData();
    ClickButton(CnCursorVerwalterDialog::IdAn1);
    ClickButton(CnCursorVerwalterDialog::IdAn2);
    TypeText(CnCursorVerwalterDialog::IdPosition1, L"2");
    TypeText(CnCursorVerwalterDialog::IdPosition2, L"7.5");
    Command(CnCursorVerwalterDialog::IdApply);
    CXListCtrl& diff = Dialog().Differences();
    // The position row carries data item 0 and stands first.
    ASSERT_EQ(0, diff.FindDataItem(0));
    // The x formatter already subtracts the zero point: 7.5 is shown as 7.5 - 2 = 5.5, the true
    // distance. Passing 5.5 would subtract it a second time.
    EXPECT_EQ(Wert(7.5f, true, 1), diff.GetItemText(0, 1));
    EXPECT_NE(Wert(5.5f, true, 1), diff.GetItemText(0, 1));
}

TEST_F(CursorDialog, ACheckBoxReadsEveryControl) {
    using D = CnCursorVerwalterDialog;
    scope.ShowCursorData();
    ClickButton(D::IdAn1);
    ClickButton(D::IdAn2);
    TypeText(D::IdPosition1, L"2");
    TypeText(D::IdPosition2, L"7.5");
    Command(D::IdApply);
    // A typed position is taken by a check box, not yet by the manager.
    TypeText(D::IdPosition2, L"9");
    // Two clicks switch cursor 1 off and on again, so its state ends as it was, but the typed 9
    // has been read along the way.
    ClickButton(D::IdAn1);
    ClickButton(D::IdAn1);
    EXPECT_EQ(7.5f, scope.Cursor().Position(1));
    scope.Cursor().CursorWerteAktualisieren(-1);
    ASSERT_GE(Dialog().Differences().GetItemCount(), 1);
    // The refresh works with the position the dialog has taken: 9 - 2 = 7, not 7.5 - 2.
    EXPECT_EQ(Wert(7.f, true, 1), Dialog().Differences().GetItemText(0, 1));

    // A position that is no number is reported at the click; the boxes are still taken.
    TypeText(D::IdPosition1, L"abc");
    boxes.clear();
    // This click unchecks cursor 2 while position 1 is unreadable. One box reports the text, and
    // the controls of cursor 2 are still disabled.
    ClickButton(D::IdAn2);
    EXPECT_EQ(1u, boxes.size());
    EXPECT_FALSE(Dialog().GetDlgItem(D::IdPosition2)->IsWindowEnabled());
    EXPECT_FALSE(Dialog().List2().IsWindowEnabled());
    EXPECT_FALSE(Dialog().Differences().IsWindowEnabled());
    EXPECT_TRUE(Dialog().List1().IsWindowEnabled());
}

TEST_F(CursorDialog, OkAppliesEscDiscardsAndTextIsRefused) {
    scope.ShowCursorData();
    ClickButton(CnCursorVerwalterDialog::IdAn1);
    TypeText(CnCursorVerwalterDialog::IdPosition1, L"6");
    Command(IDOK);
    EXPECT_FALSE(Dialog().IsOpen());
    EXPECT_TRUE(scope.Cursor().IsSet(0));
    EXPECT_EQ(6.f, scope.Cursor().Position(0));

    scope.ShowCursorData();
    ASSERT_TRUE(Dialog().IsOpen());
    CString shown;
    Dialog().GetDlgItem(CnCursorVerwalterDialog::IdPosition1)->GetWindowText(shown);
    // Compared as a number, so the test does not depend on how many decimals the edit shows.
    EXPECT_EQ(6.f, std::stof(shown.GetString())) << "the window opens with the manager's position";
    TypeText(CnCursorVerwalterDialog::IdPosition1, L"9");
    // Esc reaches a dialog as IDCANCEL with no control needed, so it is sent directly; Command
    // would look up a control with that id.
    Dialog().SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    platform::ui::PumpPending();
    EXPECT_FALSE(Dialog().IsOpen());
    EXPECT_EQ(6.f, scope.Cursor().Position(0)) << "Esc discards";

    scope.ShowCursorData();
    TypeText(CnCursorVerwalterDialog::IdPosition1, L"abc");
    boxes.clear();
    Command(CnCursorVerwalterDialog::IdApply);
    // A refused text gives one message, leaves the manager at 6 and keeps the window open for
    // another try.
    EXPECT_EQ(1u, boxes.size());
    EXPECT_EQ(6.f, scope.Cursor().Position(0));
    EXPECT_TRUE(Dialog().IsOpen());
}

TEST_F(CursorDialog, ShowingAgainRefreshesTheSameWindowAndFollowsTheScope) {
    scope.ShowCursorData();
    // The window's own start-up events run first, as in the program.
    platform::ui::PumpPending();
    const HWND first = Dialog().GetSafeHwnd();
    // The change comes from the scope this time, and the open dialog must follow with its check
    // box, its list and one row per shown curve.
    scope.SetCursorPos(1, 3.f, true);
    EXPECT_EQ(BST_CHECKED, Dialog().IsDlgButtonChecked(CnCursorVerwalterDialog::IdAn2));
    EXPECT_TRUE(Dialog().List2().IsWindowEnabled());
    EXPECT_EQ(3, Dialog().List2().GetItemCount());
    scope.DatenbeobachtungZeigen();
    EXPECT_EQ(first, Dialog().GetSafeHwnd()) << "no second window";
    // TearDown calls this again, so a second call must be harmless.
    scope.DestroyWindows();
    EXPECT_FALSE(Dialog().IsOpen());
}
