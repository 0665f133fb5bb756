// The scope's members and accessors: defaults, the rendering engine from the application
// setting, the cursor manager's value block and its settings entries.

#include "ScopeHost.h"
#include "plot/tests/ScopeTestItem.h"
#include "SeaTestSupport.h"
#include "plot/ui/Direct3DHelper.h"
#include "plot/ui/Scope.h"
#include "plot/ui/ScopePane.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "platform/core/MessageBox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MembersTestScope : public CnScope {
public:
    using CnScope::RenderEngineSetzen;
};

}  // namespace

TEST(ScopeMembers, DefaultsOfANewScope) {
    CnScope scope;
    EXPECT_EQ(10, scope.XTeilung);
    EXPECT_EQ(6, scope.YTeilung);
    EXPECT_EQ(20, scope.ZTeilung);
    EXPECT_TRUE(scope.GlobaleYAchse);
    EXPECT_TRUE(scope.YZoomZentriert);
    EXPECT_TRUE(scope.NulllinieZeichnen);
    EXPECT_TRUE(scope.CursorBereichSchattieren);
    EXPECT_EQ(1, scope.GrafikExportFormat());
    EXPECT_EQ(2, scope.Linienbreite);
    EXPECT_EQ(33, scope.SchriftGroesse);
    EXPECT_EQ(CString(L"Scope"), scope.Titel);
    EXPECT_TRUE(scope.LegendeSichtbar);
    EXPECT_FALSE(scope.LegendeInPane);
    EXPECT_EQ(1u, scope.AktivePanes);
    EXPECT_EQ(170u, scope.HintergrundKurvenAlpha);
    EXPECT_EQ(130u, scope.MarkenAlpha1);
    EXPECT_EQ(100u, scope.MarkenAlpha2);
    EXPECT_EQ(RGB(0, 30, 80), scope.Hintergrundfarbe);
    EXPECT_EQ(RGB(100, 100, 100), scope.Gitterfarbe);
    EXPECT_EQ(RGB(130, 0, 100), scope.ZusatzFarbe);
    EXPECT_EQ(40, scope.XSkalaHoehe);
    EXPECT_EQ(55, scope.YSkalaBreite);
    EXPECT_EQ(24, scope.ZSkalaBreite);
    EXPECT_EQ(55, scope.LegendenBreite);
    EXPECT_TRUE(scope.AbsXAchseMoeglich);
    EXPECT_TRUE(scope.FarbenFuerWeiss);
    EXPECT_TRUE(scope.ZweiSpalten);
    EXPECT_TRUE(scope.ZeitstempelAutomatisch);
    EXPECT_EQ(nullptr, scope.PanesWindow()->GetSafeHwnd());  // windows come with Create
    const CursorData_t* data = scope.GetCursorData();
    EXPECT_EQ(2, data->Cursors);
    EXPECT_EQ(120, data->EntryCount);
    EXPECT_EQ(0, data->IsAnySet);
    EXPECT_EQ(3, CnScope::UnzulaessigeOperationExceptionCode);
    EXPECT_EQ(-2, scope.MarksWithoutCurve().Id);  // the curve of the free markers
    EXPECT_EQ(nullptr, scope.MarksWithoutCurve().Daten);
}

TEST(ScopeMembers, AccessorsChangeOneMemberEach) {
    CnScope scope;
    scope.GitterfarbeSetzen(0x123456);
    EXPECT_EQ(0x123456u, scope.Gitterfarbe);
    scope.HintergrundfarbeSetzen(0x654321);
    EXPECT_EQ(0x654321u, scope.Hintergrundfarbe);
    scope.HatStatischeKurven(true);
    EXPECT_TRUE(scope.StatischeKurven());
    scope.SetEditMode(true);
    EXPECT_TRUE(scope.InEditMode());
    scope.SetEditGitter(0.5f, 2.f);
    EXPECT_EQ(0.5f, scope.EditGitterX);
    EXPECT_EQ(2.f, scope.EditGitterY);
    scope.MarkenAlphaSetzen(10, 20);
    EXPECT_EQ(10u, scope.MarkenAlpha1);
    EXPECT_EQ(20u, scope.MarkenAlpha2);
    scope.GrafikExportFormatSetzen(2);
    EXPECT_EQ(2, scope.GrafikExportFormat());
    scope.WelcheKurveFrageMelden(true);
    EXPECT_TRUE(scope.WelcheKurveMelden);
    scope.SetzeYZoomZentriert(false);
    EXPECT_FALSE(scope.YZoomZentriert);
    scope.SetzeYAutoscaleImmerMitNull(true);
    EXPECT_TRUE(scope.YAutoscaleImmerMitNull());
    scope.SetzeYAutoscaleImmerMitNull(false);
    EXPECT_FALSE(scope.YAutoscaleImmerMitNull());
    scope.WeisserHintergrund();
    EXPECT_EQ(RGB(255, 255, 255), scope.Hintergrundfarbe);
    EXPECT_EQ(RGB(200, 200, 200), scope.Gitterfarbe);
    EXPECT_FALSE(scope.FarbenFuerWeiss);
    EXPECT_EQ(CnScope::PaletteColour(3), CnScope::RgbFarbe(29));
    EXPECT_EQ(CnScope::PaletteColour(28), CnScope::RgbFarbe(28));
}

TEST(ScopeMembers, RenderingEngineFromTheApplicationSetting) {
    seatest::ScopedSeas seas;
    std::vector<std::wstring> boxes;
    auto previous = platform::SetMessageBoxHook([&](const CString& text, const CString&, UINT) {
        boxes.emplace_back(text.GetString());
        return IDOK;
    });
    struct Case {
        int Stored;
        bool Direct3D;
    } const cases[] = {{0, false}, {1, true}, {2, true}};
    for (const Case& c : cases) {
        CSeaBase::ApplicationSea()->LookupSetInt(L"ScopeRenderingEngine", c.Stored);
        CnScope scope;
        EXPECT_EQ(c.Stored, scope.RenderEngine);
        EXPECT_EQ(c.Direct3D, scope.PaneWindow(0)->IsDirect3DWanted()) << c.Stored;
        EXPECT_EQ(c.Direct3D, scope.PaneWindow(11)->IsDirect3DWanted()) << c.Stored;
    }

    // Asked for Direct3D, the panes find no device and draw with GDI; it is said once.
    std::vector<std::wstring> lines;
    auto previousOutput = PrWin::InstallOutputHandler(
        [&](PrWin::Category, PrWin::Style, const wchar_t* text) { lines.emplace_back(text); });
    SetDirect3DFactory({});
    {
        ScopeHost host;
        CnScope scope;
        ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
        CTestItem a(0, 1, 0, 1), b(0, 1, 0, 1);
        scope.NeueKurveAnmelden(&a, false, 2, 0, 0);
        scope.NeueKurveAnmelden(&b, false, 2, 1, 0);
        EXPECT_FALSE(scope.PaneWindow(0)->IsDrawingWithDirect3D());
        EXPECT_FALSE(scope.PaneWindow(1)->IsDrawingWithDirect3D());
        EXPECT_TRUE(CDirect3DHelper::Direct3DNotAvailable());
    }
    EXPECT_EQ(1u, lines.size());
    EXPECT_TRUE(boxes.empty());
    SetDirect3DFactory({});
    PrWin::InstallOutputHandler(previousOutput);

    MembersTestScope scope;
    scope.RenderEngineSetzen(2);  // unchanged: nothing
    EXPECT_TRUE(boxes.empty());
    scope.RenderEngineSetzen(0);
    EXPECT_EQ(0, CSeaBase::ApplicationSea()->LookupGetInt(L"ScopeRenderingEngine", 0, -1));
    EXPECT_EQ(2, scope.RenderEngine);  // until the next construction
    EXPECT_EQ(std::vector<std::wstring>{L"Please close and re-open the scope\nto make the changed settings work."},
              boxes);
    platform::SetMessageBoxHook(previous);
}

TEST(ScopeMembers, CursorValuesAtBothCursors) {
    CnScope scope;
    CTestItem a(0, 10, 0, 1), b(20, 30, 0, 1), hidden(0, 10, 0, 1);
    const int ia = scope.NeueKurveAnmelden(&a, false, 2, 0, 0);
    const int ib = scope.NeueKurveAnmelden(&b, false, 2, 0, 0);
    const int ih = scope.NeueKurveAnmelden(&hidden, false, 2, 0, 0);
    scope.KurveAusblenden(static_cast<unsigned>(ih), true);
    scope.SetCursorPos(0, 4.f, true);
    const CursorData_t& data = *scope.GetCursorData();
    EXPECT_EQ(1, data.IsAnySet);
    EXPECT_EQ(2, data.States[0][0]);
    EXPECT_EQ(4.f, data.Values[0][0]);
    EXPECT_EQ(2, data.States[0][ia]);
    EXPECT_EQ(a.GetValue(4.f), data.Values[0][ia]);
    EXPECT_EQ(1, data.States[0][ib]);  // outside its x range
    EXPECT_EQ(0, data.States[0][ih]);
    EXPECT_EQ(0, data.States[2][ia]);  // one cursor: no differences
    scope.SetCursorPos(1, 6.f, true);
    EXPECT_EQ(2, data.States[2][ia]);
    EXPECT_EQ(a.GetValue(6.f) - a.GetValue(4.f), data.Values[2][ia]);
    EXPECT_EQ(1, data.States[2][ib]);
    float x = 0;
    EXPECT_TRUE(scope.GetCursorPos(1, x));
    EXPECT_EQ(6.f, x);
    scope.SetCursorPos(0, 0, false);
    scope.SetCursorPos(1, 0, false);
    EXPECT_EQ(0, data.IsAnySet);
}

TEST(ScopeMembers, CursorSettingsEntriesAreRead) {
    CResourceSea sea;
    ASSERT_TRUE(sea.Create());
    const wchar_t* lines[] = {L"\"Max=X[1.5;3]\" FF0000 \"ref\"",
                              L"\"P=P[2;9]\"",
                              L"\"=X[1;2]\"",
                              L"\"A=Q[1;2]\"",
                              L"\"A=X[1;]\"",
                              L"\"A=X[1]\"",
                              L"\"Sum=S[0;10]\" 00FF00"};
    for (const wchar_t* line : lines)
        ASSERT_TRUE(sea.AddListLine(L"Rig-CursorAufgaben", line));
    CnScope scope;
    scope.EinstellungenLaden(&sea, L"Rig");
    CnCursorVerwalter& cursors = scope.Cursor();
    ASSERT_EQ(3u, cursors.TaskCount());
    struct Task {
        const wchar_t* Name;
        int Kind;
        float X1, X2;
        COLORREF Colour;
        const wchar_t* Exclusion;
    } const expected[] = {{L"Max", 1, 1.5f, 3.f, 0xFF0000, L"ref"},
                          {L"P", 0, 2.f, 2.f, 0xFF00FF, L""},
                          {L"Sum", 2, 0.f, 10.f, 0x00FF00, L""}};
    for (unsigned n = 0; n < 3; ++n) {
        const CnCursorAufgabe& t = cursors.Task(n);
        EXPECT_EQ(CString(expected[n].Name), t.Name) << n;
        EXPECT_EQ(expected[n].Kind, t.Art) << n;
        EXPECT_EQ(expected[n].X1, t.X1) << n;
        EXPECT_EQ(expected[n].X2, t.X2) << n;
        EXPECT_EQ(expected[n].Colour, t.Farbe) << n;
        EXPECT_EQ(CString(expected[n].Exclusion), t.Exclusion) << n;
    }
    // No standard cursors stored: both unset with their default colours.
    EXPECT_FALSE(cursors.IsSet(0));
    EXPECT_EQ(0x0064C8FFu, cursors.Farbe(0));
    EXPECT_EQ(3, cursors.EinstellungenLaden(&sea, L"Rig"));

    CResourceEntry* standard = sea.CreateEntry(L"Rig-StandardCursor", 0);
    standard->SetBool(true, 0);
    standard->SetDouble(2.5, 1);
    standard->SetBool(false, 2);
    standard->SetDouble(7, 3);
    standard->SetHex(0x112233, 4);
    EXPECT_EQ(4, cursors.EinstellungenLaden(&sea, L"Rig"));
    EXPECT_EQ(3u, cursors.TaskCount());  // read anew, not appended
    EXPECT_TRUE(cursors.IsSet(0));
    EXPECT_EQ(2.5f, cursors.Position(0));
    EXPECT_FALSE(cursors.IsSet(1));
    EXPECT_EQ(7.f, cursors.Position(1));
    EXPECT_EQ(0x112233u, cursors.Farbe(0));
    EXPECT_EQ(0x0064FFC8u, cursors.Farbe(1));
    EXPECT_EQ(1, scope.GetCursorData()->IsAnySet);

    // Written back: the tasks and cursors read the same from the written sea.
    CResourceSea written;
    ASSERT_TRUE(written.Create());
    scope.EinstellungenSpeichern(&written, L"Rig");
    ASSERT_NE(nullptr, written.FindEntry(L"Rig-StandardCursor"));
    EXPECT_EQ(4, cursors.EinstellungenLaden(&written, L"Rig"));
    EXPECT_EQ(CString(L"ref"), cursors.Task(0).Exclusion);
    EXPECT_EQ(0x112233u, cursors.Farbe(0));
}
