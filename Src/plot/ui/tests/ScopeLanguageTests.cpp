// The scope's small dialogs, its button tooltips and its picture file dialog read their texts from
// the library's string table: in German the German texts, English where no German one exists.

#include "ScopeHost.h"
#include "plot/ui/CursorVerwalter.h"
#include "plot/ui/CursorVerwalterDialog.h"
#include "plot/ui/KurvenInfoDialog.h"
#include "plot/ui/PunktKoordinatenDialog.h"
#include "plot/ui/ScaleArea.h"
#include "plot/ui/ScaleButtonArea.h"
#include "plot/ui/Scope.h"
#include "plot/ui/ScopeGraphicsFileDialog.h"
#include "plot/ui/ScopeWnd9.h"
#include "plot/ui/TouchPaneDlg.h"
#include "plot/ui/TraceonLibrary.h"
#include "plot/tests/ScopeTestItem.h"

#include "file-services/ExcelFileHelper.h"
#include "file-services/UnicodeFile.h"

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataVector.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

constexpr LANGID kGerman = 0x0407;  // German (Germany)
// Works out to 0x0409: sublanguage 1 shifted left by ten bits, plus primary language 9.
constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT);

// Every test here runs once per language. The UI language belongs to the thread, so SetUp sets it
// before the test body creates a scope or a dialog. The bodies set no language themselves; they
// ask Pick or German which text to expect.
class ScopeLanguage : public ::testing::TestWithParam<LANGID> {
protected:
    void SetUp() override { SetThreadUILanguage(GetParam()); }
    // The thread keeps its language after a test, so without this the language of the last case
    // would reach whatever runs next on the same thread.
    void TearDown() override { SetThreadUILanguage(0x0400); }
    bool German() const { return GetParam() == kGerman; }
    // Takes the English text first, then the German one. Texts expected to be the same in both
    // runs are compared without it.
    const wchar_t* Pick(const wchar_t* english, const wchar_t* german) const { return German() ? german : english; }

    static CString Text(CWnd& dialog, int id) {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    }
    static CString Caption(CWnd& dialog) {
        CString text;
        dialog.GetWindowText(text);
        return text;
    }
};

// The text of the first child with the given control id, in child order.
CString FirstChildText(CWnd& dialog, UINT kindId) {
    // Ids are compared as UINT, so the caller passes the value as the window reports it: an id
    // reported as -1 would become 0xFFFFFFFF and not match 0xFFFF. The first match ends the walk,
    // so later children with the same id are not looked at.
    for (CWnd* child = dialog.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        if (static_cast<UINT>(child->GetDlgCtrlID()) == kindId) {
            CString text;
            child->GetWindowText(text);
            return text;
        }
    // No match gives an empty string, which then fails the comparison with the expected label.
    return CString();
}

}  // namespace

TEST_P(ScopeLanguage, CurveInfoAndPointDialogs) {
    // Declared before the scope and therefore destroyed after it, so the scope goes while its
    // parent window still exists.
    ScopeHost host;
    CnScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 300)));
    CnKurvenInfoDialog& info = *scope.CurveInfo();
    info.Zeigen();
    // The texts below can be read only from a dialog that has a window, so a missing one ends the
    // test here.
    ASSERT_TRUE(info.GetSafeHwnd());
    EXPECT_EQ(CString(Pick(L"Scope - Curve Info", L"Scope-Kurveninfo")), Caption(info));
    EXPECT_EQ(CString(Pick(L"Data Export", L"Daten-Export")), Text(info, CnKurvenInfoDialog::IdExport));
    // The group boxes and labels carry no id of their own: the first one is "Data interval".
    EXPECT_EQ(CString(Pick(L"Data interval", L"Datenbereich")), FirstChildText(info, 0xFFFF));
    // The same in both languages, hence no Pick.
    EXPECT_EQ(CString(L"OK"), Text(info, IDOK));
    info.DestroyWindow();

    CnPunktKoordinatenDialog point(host.parent);
    // Create makes the dialog modeless: the call returns at once and the test can read the texts
    // without anyone closing it.
    ASSERT_TRUE(point.Create(CnPunktKoordinatenDialog::IDD, host.parent));
    EXPECT_EQ(CString(Pick(L"Enter point position", L"Punkt-Koordinaten eingeben")), Caption(point));
    EXPECT_EQ(CString(Pick(L"Cancel", L"Abbruch")), Text(point, IDCANCEL));
    point.DestroyWindow();
}

TEST_P(ScopeLanguage, CursorDialogAndTouchPanel) {
    ScopeHost host;
    CnScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 300)));
    // Has to come before the texts are read, since they are taken from the dialog's controls and
    // not from the string table.
    scope.ShowCursorData();
    CnCursorVerwalterDialog& cursors = scope.Cursor().Dialog();
    ASSERT_TRUE(cursors.GetSafeHwnd());
    EXPECT_EQ(CString(Pick(L"Cursor Management", L"Cursor-Verwaltung")), Caption(cursors));
    EXPECT_EQ(CString(Pick(L"You can set two cursors to read curve data values.",
                           L"Sie haben zwei Cursor zum Ablesen der Kurvenwerte zur Verf\u00FCgung.")),
              Text(cursors, CnCursorVerwalterDialog::IdText));
    EXPECT_EQ(CString(Pick(L"Cursor 1 at:", L"Cursor 1 bei:")), Text(cursors, CnCursorVerwalterDialog::IdAn1));
    EXPECT_EQ(CString(Pick(L"Cursor 2 at:", L"Cursor 2 bei:")), Text(cursors, CnCursorVerwalterDialog::IdAn2));
    EXPECT_EQ(CString(Pick(L"Apply", L"Anwenden")), Text(cursors, CnCursorVerwalterDialog::IdApply));
    auto* values = static_cast<CListCtrl*>(cursors.GetDlgItem(CnCursorVerwalterDialog::IdList1));
    ASSERT_NE(values, nullptr);
    wchar_t heading[32] = {};
    // GetColumn writes into the caller's buffer: mask asks for the text alone, pszText says where
    // it goes and cchTextMax how many characters fit, here 32 with the closing null. Columns count
    // from 0, so column 1 is the second.
    LVCOLUMN column{};
    column.mask = LVCF_TEXT;
    column.pszText = heading;
    column.cchTextMax = 32;
    ASSERT_TRUE(values->GetColumn(1, &column));
    // This heading is expected in the English run as well.
    EXPECT_EQ(CString(L"Wert"), CString(heading));
    // Ends the scope's windows, but the scope and its pane objects stay in use: the curve below is
    // still registered and PaneWindow(0) still gives the panel its parent object.
    scope.DestroyWindows();

    CTestItem curve(0, 100, 0, 12);
    scope.NeueKurveAnmelden(&curve, false, 2, 0, 0);
    CnTouchPaneDlg panel(scope.PaneWindow(0));
    ASSERT_TRUE(panel.Create(CnTouchPaneDlg::IDD, scope.PaneWindow(0)));
    struct Case {
        UINT id;
        const wchar_t* english;
        const wchar_t* german;
    } const buttons[] = {
        {CnTouchPaneDlg::IdAutoscale, L"Perform autoscale", L"Autoskalierung ausf\u00FChren"},
        {CnTouchPaneDlg::IdDoubleTap, L"Autoscale on double tap", L"Autoskal. bei Doppel-Tippen"},
        {CnTouchPaneDlg::IdAbsX, L"absolute x axis", L"absolute x-Achse"},
        {CnTouchPaneDlg::IdSpectrogram, L"running spectrogram", L"Laufendes Spektrogramm"},
        {CnTouchPaneDlg::IdGlobalY, L"global y axis", L"y-Achsen gekoppelt"},
        {CnTouchPaneDlg::IdSteps, L"plot as stairs", L"Treppen zeichnen"},
        {CnTouchPaneDlg::IdRememberScale, L"Save current scaling", L"Aktuelle Skalierung merken"},
        {CnTouchPaneDlg::IdRestore, L"Restore saved scaling", L"Skalierung wiederherstellen"},
        {CnTouchPaneDlg::IdFreeze, L"freeze curves", L"Standbild"},
        {IDOK, L"OK", L"OK"},
    };
    // EXPECT lets the loop go on after a wrong text, and the streamed id tells which control it
    // was.
    for (const Case& c : buttons)
        EXPECT_EQ(CString(Pick(c.english, c.german)), Text(panel, static_cast<int>(c.id))) << c.id;
    panel.DestroyWindow();
}

TEST_P(ScopeLanguage, ButtonTooltipsAndPictureFileDialog) {
    ScopeHost host;
    CnScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    // The tooltip control holds one text per button, so each lookup below passes the button's own
    // window.
    CnScaleButtonArea& area = *scope.ButtonArea();
    using B = CnScaleButtonArea;
    struct Case {
        B::Knopf button;
        const wchar_t* english;
        const wchar_t* german;
    } const tips[] = {
        {B::Settings, L"Curve settings", L"Kurven-Einstellungen"},
        {B::Options, L"Scope options", L"Scope-Optionen"},
        {B::Legend, L"Show/Hide caption", L"Legende ein/ausblenden"},
        {B::CurveData, L"Cursors", L"Daten-Cursor"},
        {B::FreezeFrame, L"Still picture", L"Standbild"},
        {B::SkalaMerken, L"Remember scaling", L"Skalierung merken"},
        {B::SetScale, L"Recall scaling", L"Skalierung wiederherstellen"},
        {B::Autoscale, L"Autoscale (both axis)", L"Autoscale (beide Achsen)"},
    };
    for (const Case& c : tips) {
        CString text;
        area.Tooltip().GetText(text, &area.Button(c.button));
        EXPECT_EQ(CString(Pick(c.english, c.german)), text) << c.button;
    }

    // Stays empty until the hook runs, so it also shows whether a file name was asked for at all.
    std::optional<platform::SaveFileRequest> asked;
    // The hook answers in place of the file dialog, so nothing waits for a user. It returns false,
    // as if the dialog had been cancelled, and GrafikDateinameAbfragen is expected to pass that
    // on. SetSaveFileHook hands back the hook it replaces, which is kept to be put back.
    const platform::SaveFileHook previous =
        platform::SetSaveFileHook([&](const platform::SaveFileRequest& request, CString&) {
            // Copied, because the request is only lent to the hook for the length of the call and
            // its title is checked later.
            asked = request;
            return false;
        });
    scope.GrafikExportFormatSetzen(1);
    CString path;
    EXPECT_FALSE(GrafikDateinameAbfragen(&scope, path, false));
    // Put back before the ASSERT below, which can leave the test: the lambda refers to the local
    // variable asked and must not be called after that is gone.
    platform::SetSaveFileHook(previous);
    ASSERT_TRUE(asked);
    EXPECT_EQ(CString(Pick(L"Save PNG picture as", L"PNG-Bild speichern als")), asked->title);

    // Both dialogs get the same arguments and differ only in the scope's export format at the time
    // they are built: 1 gives the PNG filter, 0 the SVG one. The first is checked after the format
    // has changed, so it has to keep the filter it was built with.
    CnScopeGraphicsFileDialog drawing(&scope, 1, nullptr);
    scope.GrafikExportFormatSetzen(0);
    CnScopeGraphicsFileDialog svg(&scope, 1, nullptr);
    // A filter string holds several parts separated by null characters. The comparison stops at
    // the first null, so only the description of the first filter is checked.
    EXPECT_STREQ(Pick(L"PNG pictures (*.png)", L"PNG-Bilder (*.png)"), drawing.m_ofn.lpstrFilter);
    EXPECT_STREQ(Pick(L"SVG drawings (*.svg)", L"SVG-Zeichnungen (*.svg)"), svg.m_ofn.lpstrFilter);
}

// The zoom buttons' tooltips and the context menu of the scale areas.
TEST_P(ScopeLanguage, ScaleAreaTooltipsAndContextMenu) {
    ScopeHost host;
    CnScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    // Axis is the index for ScaleArea: 0 is x, 1 is y, 2 is z. The same button index can carry
    // another text on another axis: button 3 is "Scale starts at 0" for x and "to top of scale"
    // for z.
    struct Tip {
        int axis;
        int button;
        const wchar_t* english;
    } const tips[] = {{0, 0, L"Zoom in"},           {0, 1, L"Zoom out"},    {0, 2, L"Autoscale x"},
                      {0, 3, L"Scale starts at 0"}, {1, 2, L"Autoscale y"}, {2, 3, L"to top of scale"}};
    for (const Tip& t : tips) {
        CnScaleArea* area = scope.ScaleArea(t.axis);
        ASSERT_NE(nullptr, area);
        CString text;
        area->Tooltip().GetText(text, &area->Knopf(t.button));
        EXPECT_EQ(CString(t.english), text) << t.axis << " " << t.button << ": no German text exists";
    }
    using A = CnScaleArea;
    struct Item {
        UINT id;
        const wchar_t* english;
        const wchar_t* german;
    } const items[] = {
        {A::CmdCurves, L"Curve plot settings...", L"Kurven-Einstellungen..."},
        {A::CmdOptions, L"Scope options...", L"Scope-Optionen..."},
        {A::CmdSteps, L"Plot as stairs", L"Treppen-Darstellung"},
        {A::CmdAbsX, L"Absolute x axis", L"Absolute x-Achse"},
        {A::CmdMouse, L"Display mouse position", L"Mausposition anzeigen"},
        {A::CmdDurationY, L"Continuous y scaling", L"Dauerskalierung y-Achse"},
        {A::CmdPrint, L"Paper (print)", L"Papier (Drucken)"},
        {A::CmdGraphicFile, L"Graphics (save in file)", L"Grafik in Datei"},
        {A::CmdGraphicClipboard, L"Graphics (to clipboard)", L"Grafik in die Zwischenablage"},
        {A::CmdExcel, L"Excel table", L"Excel-Tabelle"},
    };
    // Switched on before the menu is built, so that the entry for stairs has a check mark to test
    // further down.
    scope.TreppenDarstellung(true);
    CMenu menu;
    ASSERT_TRUE(scope.ScaleArea(1)->BuildContextMenu(menu));
    // The menu that was filled is only a holder; the entries are in its first submenu. The popup
    // belongs to it, so menu has to live as long as popup is used.
    CMenu& popup = *menu.GetSubMenu(0);
    // Entries are looked up by command id, so their order in the menu is not tested here.
    for (const Item& item : items) {
        CString text;
        popup.GetMenuString(item.id, text, MF_BYCOMMAND);
        EXPECT_EQ(CString(Pick(item.english, item.german)), text) << item.id;
    }
    EXPECT_NE(0u, popup.GetMenuState(A::CmdSteps, MF_BYCOMMAND) & MF_CHECKED) << "the checks stay";
    CString submenu;
    // The export entry opens a submenu and is found by position instead of by command: it is
    // expected last, at count - 1.
    popup.GetMenuString(static_cast<UINT>(popup.GetMenuItemCount() - 1), submenu, MF_BYPOSITION);
    EXPECT_EQ(CString(Pick(L"Export as", L"Exportieren als")), submenu);
    ASSERT_NE(nullptr, popup.GetSubMenu(popup.GetMenuItemCount() - 1)) << "still the submenu";
}

// The section headings and range labels of an exported data item.
TEST_P(ScopeLanguage, TableExportOfADataItem) {
    platform::testing::TempFolder temp;
    // Writes the item to a file in the temporary folder and returns the file's bytes. The file is
    // closed before it is opened for reading, so that everything written is on disk. Binary mode
    // keeps the bytes as they are.
    const auto exported = [&temp](CVisDataItem const& item, const char* name) {
        const std::filesystem::path path = temp / name;
        CUnicodeFile file;
        CExcelFileHelper writer(file);
        EXPECT_TRUE(file.CreateForWrite(CString(path.wstring().c_str()), false));
        CnScope::VisDataExcelExport(&item, &writer, 6);
        file.Close();
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    CVisDataVector line;
    line.Prepare(4);
    line.SetXMinMax(0, 3);
    // The factor appears in the export straight after its label, hence "Scaling factor2.5" in the
    // list below, with nothing between the two.
    line.SetScaleFactor(2.5f);
    const std::string vector = exported(line, "v.htm");
    const bool german = German();
    // Each text only has to occur somewhere in the export; their order is not checked.
    for (const char* text :
         {german ? "<h3>Wertebereiche</h3><br/>" : "<h3>Value ranges</h3><br/>", german ? "x-Bereich" : "x range",
          german ? "y-Bereich" : "y range", german ? "Skalierungsfaktor2.5" : "Scaling factor2.5",
          german ? "<h3>Kurvendaten</h3>" : "<h3>Curve data</h3>"})
        EXPECT_NE(vector.find(text), std::string::npos) << text;
    // A map of two rows with two values each: the z range is looked for in its export, not in that
    // of the vector above.
    CVisDataArray map;
    ASSERT_TRUE(map.Prepare(2, 2));
    const float row[] = {1, 2};
    map.SetVector(0, row, 2, 1);
    map.SetVector(1, row, 2, 2);
    // Called once both rows are set and before the export reads the map.
    map.ArrayCompleted();
    EXPECT_NE(exported(map, "m.htm").find(german ? "z-Bereich" : "z range"), std::string::npos);
}

// A picture too large for its frame is refused with the text in the language.
TEST_P(ScopeLanguage, PictureExportRefusal) {
    // No host and no windows here: the refusal has to work for a scope that was never created.
    CnScope scope;
    CString error;
    EXPECT_FALSE(scope.GrafikExport(CString(), error, 2147483647));
    EXPECT_EQ(CString(Pick(L"Graphic creation failed.", L"Grafikerstellung fehlgeschlagen.")), error);
}

// The pane's menus, the curve info dialog and the cursor tasks' syntax help take these texts.
TEST_P(ScopeLanguage, PaneCurveInfoAndCursorTaskTexts) {
    // Expected in both languages. The line ends count too: "\r\n" after the first line, a bare
    // "\n" after the others.
    const wchar_t* const syntax = L"Syntax:\r\none single position (float value)\nor interval specification as 'M: "
                                  L"x1; x2'\nwhere method M can be X = max, S = sum,\nR = RMS or A = average.";
    // These texts are read straight from the string table by id, without a window. The %1 in text
    // 34 is therefore compared as it stands, not yet replaced.
    struct Case {
        unsigned id;
        const wchar_t* english;
        const wchar_t* german;
    } const cases[] = {
        {30, L"Scaling:", L"Skalierung:"},
        {34, L"Error opening %1!", L"Fehler beim \u00D6ffnen von %1!"},
        {48, L"Set point to here", L"Punkt hierher setzen"},
        {72, L"Remove Cursor 1", L"Cursor 1 entfernen"},
        {73, L"Remove Cursor 2", L"Cursor 2 entfernen"},
        {59, syntax, syntax},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(Pick(c.english, c.german)), platform::LoadLibraryOwnString(TraceonInstance(), c.id)) << c.id;
}

// The last argument names the cases, giving test names that end in /English and /German. Every
// value other than kGerman is called English, so a third language needs a name of its own here:
// the test library refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(Languages, ScopeLanguage, ::testing::Values(kEnglish, kGerman),
                         [](const ::testing::TestParamInfo<LANGID>& info) {
                             return info.param == kGerman ? std::string("German") : std::string("English");
                         });
