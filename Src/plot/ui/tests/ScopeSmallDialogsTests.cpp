// The curve info dialog (what it shows per kind of curve, the colour choice, the export's file
// name and its error) and the point coordinate dialog (x clamped to its range, with the dialog
// kept open) on Qt's offscreen platform.

#include "ScopeHost.h"
#include "plot/ui/KurvenInfoDialog.h"
#include "plot/ui/PunktKoordinatenDialog.h"
#include "plot/ui/Scope.h"

#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "platform/core/MessageBox.h"
#include "platform/core/MessageQueue.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Window.h"
#include "platform/testing/TempFolder.h"

#include "file-services/UnicodeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace {

// Both dialogs are driven as a user would drive them, by messages to their controls, and judged by
// their texts, their members and what reaches the scope. The curve info tests register curves with
// a real scope and use the dialog it provides, while hooks stand in for the file dialog and the
// message box. The point dialog is modal and blocks its caller, so a timer runs prepared steps
// from inside its message loop.
class InfoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 300))); }
    // The hooks outlast a test, but their lambdas refer to its local variables, so they must be
    // removed here.
    void TearDown() override {
        platform::SetMessageBoxHook({});
        platform::SetSaveFileHook({});
    }

    CString Field(int id) {
        CString text;
        dialog().GetDlgItemText(id, text);
        return text;
    }
    // The object exists without its window: it takes calls before Zeigen and after OK has closed
    // it.
    CnKurvenInfoDialog& dialog() { return *scope.CurveInfo(); }

    ScopeHost host;
    CVisDataVector vector;
    // Members are destroyed in reverse order, so the scope goes before the curves registered with
    // it, and the host window goes last. Keep this order.
    CVisDataPolygon polygon;
    CnScope scope;
};

}  // namespace

TEST_F(InfoTest, ShowsTheFactsOfVectorsAndPolygons) {
    std::vector<float> values(100);
    // 37 and 100 share no factor, so the remainders are 0 to 99, each once and in mixed order.
    // Less 20, the values span exactly -20 to 79.
    for (unsigned i = 0; i < 100; ++i)
        values[i] = static_cast<float>((i * 37) % 100) - 20;  // minimum -20 at 0, maximum 79 at index 73
    vector.CopyCurve(values.data(), 100, 5, 0.25f);
    vector.SetName(L"Level");
    vector.SetExtName(CString(L"mic 2"));
    vector.SetScaleFactor(1.5f);
    // The 4 is the colour number, which the colour list must show as its selected index.
    const int id = scope.NeueKurveAnmelden(&vector, false, 4, 0, 0);

    EXPECT_FALSE(dialog().IstSichtbar());
    // A curve given while the dialog is closed is kept, and Zeigen fills the new window from it.
    dialog().KurveSetzen(id, &vector, L"run 7");
    EXPECT_EQ(nullptr, dialog().GetSafeHwnd()) << "a closed dialog is not filled";
    dialog().Zeigen();
    ASSERT_TRUE(dialog().IstSichtbar());
    EXPECT_EQ(CString(L"Level, mic 2  run 7"), Field(CnKurvenInfoDialog::IdName));
    EXPECT_EQ(CString(L"0"), Field(CnKurvenInfoDialog::IdIndexMin));
    EXPECT_EQ(CString(L"99"), Field(CnKurvenInfoDialog::IdIndexMax));
    // The two text and number pairs are shared slots: scaling and step for a vector, position and
    // value for a point. For a polygon the second text is empty.
    EXPECT_EQ(CString(L"\u2206x="), Field(CnKurvenInfoDialog::IdText2));
    EXPECT_EQ(CString(L"0.25"), Field(CnKurvenInfoDialog::IdNumber2));
    EXPECT_EQ(CString(L"Scaling:"), Field(CnKurvenInfoDialog::IdText1));
    EXPECT_FLOAT_EQ(1.5f, dialog().m_number1);
    EXPECT_FLOAT_EQ(5.f, dialog().m_xMin);
    // The end lies a full step behind the last value: 5 + 100 x 0.25 = 30, not 29.75.
    EXPECT_FLOAT_EQ(30.f, dialog().m_xMax);
    EXPECT_FLOAT_EQ(-20.f, dialog().m_valueMin);
    EXPECT_FLOAT_EQ(79.f, dialog().m_valueMax);
    // No display mode was added, so nothing follows the label; the polygon below gets one and
    // shows "Bg".
    EXPECT_EQ(CString(L"Vector DispM: "), Field(CnKurvenInfoDialog::IdType));
    CComboBox* colours = static_cast<CComboBox*>(dialog().GetDlgItem(CnKurvenInfoDialog::IdColour));
    ASSERT_NE(nullptr, colours);
    EXPECT_EQ(29, colours->GetCount());
    EXPECT_EQ(4, colours->GetCurSel());

    // From a point: "x:" with the position and the value there.
    dialog().KurveUndPunktSetzen(id, &vector, L"", 12.5f, 3.25f);
    EXPECT_EQ(CString(L"x:"), Field(CnKurvenInfoDialog::IdText1));
    EXPECT_FLOAT_EQ(12.5f, dialog().m_number1);
    EXPECT_EQ(CString(L"3.25"), Field(CnKurvenInfoDialog::IdNumber2));

    // A polygon of five points: indices 1 and 5, no step.
    polygon.StartPolygon(5);
    for (int i = 0; i < 5; ++i)
        polygon.AddPoint(static_cast<float>(i * 10), static_cast<float>(i % 3));
    polygon.PolygonCompleted(1);
    polygon.SetName(L"Limit");
    polygon.AddDisplayMode(CVisDataItem::dmBackground);
    const int p = scope.NeueKurveAnmelden(&polygon, false, 6, 0, 0);
    dialog().KurveSetzen(p, &polygon, L"");
    EXPECT_EQ(CString(L"1"), Field(CnKurvenInfoDialog::IdIndexMin));
    EXPECT_EQ(CString(L"5"), Field(CnKurvenInfoDialog::IdIndexMax));
    EXPECT_EQ(CString(), Field(CnKurvenInfoDialog::IdText2));
    EXPECT_EQ(CString(L"Polygon DispM: Bg"), Field(CnKurvenInfoDialog::IdType));
    EXPECT_EQ(6, colours->GetCurSel());

    // A new colour goes to the scope.
    colours->SetCurSel(11);
    dialog().SendMessage(WM_COMMAND, MAKEWPARAM(CnKurvenInfoDialog::IdColour, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(colours->m_hWnd));
    // The colour goes to the curve shown last, the polygon, not to the vector registered first.
    EXPECT_EQ(11, scope.KurvenFarbe(static_cast<unsigned>(p)));

    // A second Zeigen keeps the one window; OK closes it.
    HWND const window = dialog().GetSafeHwnd();
    dialog().Zeigen();
    EXPECT_EQ(window, dialog().GetSafeHwnd());
    dialog().SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(dialog().IstSichtbar());
    EXPECT_EQ(nullptr, dialog().GetSafeHwnd());
}

TEST_F(InfoTest, ExportProposesACleanNameAndReportsAFileThatCannotBeCreated) {
    std::vector<float> values(10, 1.f);
    vector.CopyCurve(values.data(), 10, 0, 1);
    // Windows allows none of these four characters in a file name. The proposal has to drop or
    // replace them and still begin with "a".
    vector.SetName(L"a/b:c*d?");
    const int id = scope.NeueKurveAnmelden(&vector, false, 2, 0, 0);
    dialog().KurveSetzen(id, &vector, L"");
    dialog().Zeigen();

    std::vector<CString> proposals;
    platform::testing::TempFolder temp;
    // With its parent folder missing, the file cannot be created whatever rights the test runs
    // with.
    std::filesystem::path const target = temp / "no-such-folder-of-the-test" / "x.htm";
    // Stands in for the user: true means that the path was chosen, false that the dialog was
    // cancelled.
    platform::SetSaveFileHook([&](platform::SaveFileRequest const& request, CString& path) {
        proposals.push_back(request.fileName);
        path = CString(target.wstring().c_str());
        return true;
    });
    std::vector<std::pair<CString, UINT>> boxes;
    platform::SetMessageBoxHook([&](CString const& text, CString const&, UINT type) {
        boxes.emplace_back(text, type);
        return IDOK;
    });
    // SendMessage returns only when the export is over, so proposals and boxes can be checked at
    // once.
    dialog().SendMessage(WM_COMMAND, MAKEWPARAM(CnKurvenInfoDialog::IdExport, BN_CLICKED), 0);
    ASSERT_EQ(1u, proposals.size());
    for (wchar_t bad : {L'/', L':', L'*', L'?'})
        EXPECT_EQ(-1, proposals[0].Find(bad)) << proposals[0].GetString();
    EXPECT_EQ(0, proposals[0].Find(L"a")) << proposals[0].GetString();
    // Find gives the first match, so ".htm" must be the ending and occur just once.
    EXPECT_EQ(static_cast<int>(proposals[0].GetLength()) - 4, proposals[0].Find(L".htm"));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(CString(L"Error opening ") + target.wstring().c_str() + L"!", boxes[0].first);
    // The mask removes the button bits and leaves only the icon to compare.
    EXPECT_EQ(UINT(MB_ICONSTOP), boxes[0].second & MB_ICONMASK);
    EXPECT_FALSE(std::filesystem::exists(target));

    // A cancelled file dialog ends silently.
    platform::SetSaveFileHook([](platform::SaveFileRequest const&, CString&) { return false; });
    dialog().SendMessage(WM_COMMAND, MAKEWPARAM(CnKurvenInfoDialog::IdExport, BN_CLICKED), 0);
    // Still the one box of the failed export: neither a cancelled nor a successful one may add
    // another.
    EXPECT_EQ(1u, boxes.size());

    // A file that can be made holds a table row for each of the ten values.
    platform::testing::TempFolder folder;
    std::filesystem::path const good = folder / "curve-info-export.htm";
    platform::SetSaveFileHook([&](platform::SaveFileRequest const&, CString& path) {
        path = CString(good.wstring().c_str());
        return true;
    });
    dialog().SendMessage(WM_COMMAND, MAKEWPARAM(CnKurvenInfoDialog::IdExport, BN_CLICKED), 0);
    EXPECT_EQ(1u, boxes.size());
    CUnicodeFile file;
    ASSERT_TRUE(file.OpenForRead(good.wstring().c_str(), false));
    CString line;
    int rows = 0;
    // Counts lines that hold a row tag, not the tags themselves; rows other than those of values
    // count too, hence "at least 10" below.
    while (file.ReadNextLine(line))
        rows += line.Find(L"<tr") >= 0;
    EXPECT_GE(rows, 10);
}

namespace {

// Steps run one after the other from a timer while the dialog is modal.
std::vector<std::function<void()>> g_steps;
// Index of the next step; it has to be back at 0 before each modal run.
size_t g_step = 0;

// The index moves on before the step runs, so a tick arriving while a step is still busy takes the
// next step and does not repeat this one. Ticks after the last step do nothing.
void CALLBACK NextStep(HWND, UINT, UINT_PTR, DWORD) {
    if (g_step < g_steps.size())
        g_steps[g_step++]();
}

}  // namespace

TEST(PointDialog, AnXOutsideTheRangeIsClampedAndTheDialogStaysOpen) {
    ScopeHost host;
    CnPunktKoordinatenDialog dialog(host.parent);
    dialog.GrenzenSetzen(0, 10, 1);
    dialog.m_x = 4;
    dialog.m_y = 2;
    dialog.EinheitenSetzen(L"s", L"m/s");
    CString heading, x;
    bool openAfterClamp = false;
    g_step = 0;
    g_steps = {
        [&] {
            // Control texts are copied into local variables here because the window is gone once
            // DoModal returns.
            dialog.GetDlgItemText(CnPunktKoordinatenDialog::IdXTitle, heading);
            // 12 lies above the upper limit of 10, so this first OK must correct x instead of
            // closing.
            dialog.SetDlgItemText(CnPunktKoordinatenDialog::IdX, L"12");
            dialog.SetDlgItemText(CnPunktKoordinatenDialog::IdY, L"7.5");
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
        },
        [&] {
            // Read before the second OK, to see the corrected text while the dialog is still open.
            dialog.GetDlgItemText(CnPunktKoordinatenDialog::IdX, x);
            openAfterClamp = dialog.GetSafeHwnd() && dialog.IsWindowVisible();
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
        },
    };
    std::vector<UINT> beeps;
    platform::ui::SetBeepHook([&](UINT type) { beeps.push_back(type); });
    // The timer belongs to no window; the message loop inside DoModal dispatches its ticks. It
    // must be started first, as DoModal returns only after a step has closed the dialog.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, NextStep);
    const INT_PTR result = dialog.DoModal();
    ::KillTimer(nullptr, timer);
    platform::ui::SetBeepHook({});
    // The second OK finds x within the range and must be silent.
    EXPECT_EQ(std::vector<UINT>{MB_ICONQUESTION}, beeps) << "one beep for the clamped x";
    EXPECT_EQ(IDOK, result);
    // Had the first OK closed the dialog, the count would have stopped at 1.
    EXPECT_EQ(2u, g_step);
    EXPECT_EQ(CString(L"x [s]"), heading);
    EXPECT_EQ(CString(L"10"), x);
    EXPECT_TRUE(openAfterClamp);
    EXPECT_FLOAT_EQ(10.f, dialog.m_x);
    // The y typed along with the bad x survives the correction.
    EXPECT_FLOAT_EQ(7.5f, dialog.m_y);

    // Without a range any x is taken.
    CnPunktKoordinatenDialog free(host.parent);
    // The index is 2 after the first run. Without this reset the single step would never run, and
    // nothing would close the dialog.
    g_step = 0;
    g_steps = {[&] {
        free.SetDlgItemText(CnPunktKoordinatenDialog::IdX, L"-40");
        free.SendMessage(WM_COMMAND, IDOK, 0);
    }};
    const UINT_PTR second = ::SetTimer(nullptr, 0, 30, NextStep);
    EXPECT_EQ(IDOK, free.DoModal());
    ::KillTimer(nullptr, second);
    EXPECT_FLOAT_EQ(-40.f, free.m_x);
}
