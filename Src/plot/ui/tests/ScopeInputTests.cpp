// Keys and wheel turns give the asserted scales and the messages a recording parent receives.

#include "ScopeHost.h"
#include "plot/tests/ScopeTestItem.h"
#include "plot/ui/Scope.h"
#include "plot/ui/KurvenInfoDialog.h"
#include "plot/ui/ScopePropertySheet.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using Message = ScopeMessage;

// Opens the protected notifications the panes call.
class InputTestScope : public CnScope {
public:
    using CnScope::CursorbewegungMelden;
    using CnScope::DruckenAuslosesn;
    using CnScope::KurvenInfoZeigen;
};

}  // namespace

TEST(ScopeInput, KeysDriveTheScales) {
    ScopeHost host;
    InputTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 300)));
    CTestItem a(0, 100, 0, 12);
    scope.NeueKurveAnmelden(&a, false, 2, 0, 0);
    struct Step {
        unsigned Key;
        double XMin, XMax, YMin, YMax;
        uintptr_t Axes;
    } const steps[] = {
        {36, 0, 100, 0, 12, 7},   // Home: autoscale; y 6 divisions of step 2
        {33, 0, 100, -12, 0, 2},  // Page Up: one scale height down
        {34, 0, 100, 0, 12, 2},   // Page Down
        {39, 10, 110, 0, 12, 1},  // Right
        {38, 10, 110, 2, 14, 2},  // Up
        {73, 8, 88, 2, 14, 1},    // I: zoom in x to step 8 from 10: trunc(10 / 8 + 0.5) x 8
        {35, 0, 80, 0, 12, 2},    // End: x at 0, y from 0 up (last message: y)
        {189, 0, 80, -3, 15, 2},  // minus: y step 3 centred on 6: 6 - 9 = -3 rounds to 0, one lower
        {106, 0, 80, 0, 12, 2},   // numeric *: autoscale y
    };
    host.Messages();
    for (const Step& s : steps) {
        EXPECT_TRUE(scope.Tastatursteuerung(s.Key)) << s.Key;
        EXPECT_EQ(s.XMin, scope.XSkalaMin) << s.Key;
        EXPECT_EQ(s.XMax, scope.XSkalaMax) << s.Key;
        EXPECT_EQ(s.YMin, scope.YSkalaMin) << s.Key;
        EXPECT_EQ(s.YMax, scope.YSkalaMax) << s.Key;
        const std::vector<Message> messages = host.Messages();
        ASSERT_FALSE(messages.empty()) << s.Key;
        EXPECT_EQ(Message(33269, s.Axes, 0), messages.back()) << s.Key;
    }
    EXPECT_FALSE(scope.Tastatursteuerung(27));  // Escape outside edit mode
    EXPECT_FALSE(scope.Tastatursteuerung(66));
    EXPECT_TRUE(host.Messages().empty());
    // Escape in edit mode: every pane in use ends its editing without taking the points over.
    scope.NeueKurveAnmelden(&a, false, 2, 1, 0);
    host.Messages();
    scope.EditModus = true;
    EXPECT_TRUE(scope.Tastatursteuerung(27));
    const std::vector<Message> ended = host.Messages();
    ASSERT_EQ(2u, ended.size());
    for (const Message& m : ended) {
        EXPECT_EQ(33273u, std::get<0>(m));
        EXPECT_EQ(0, std::get<2>(m));
    }
}

TEST(ScopeInput, WheelStepsAndZooms) {
    ScopeHost host;
    InputTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 300)));
    CTestItem a(0, 100, 0, 12);
    CTestGrid map(0, 100, 0, 12);
    scope.NeueKurveAnmelden(&a, false, 2, 0, 0);
    scope.AutoscaleAusfuehren(7, -1);
    EXPECT_TRUE(scope.MausradSteuerung(0, 0));  // away from the user: y one step up
    EXPECT_EQ(2.0, scope.YSkalaMin);
    scope.MausradSteuerung(4, 1);  // Shift, towards the user: x one step back
    EXPECT_EQ(-10.0, scope.XSkalaMin);
    scope.MausradSteuerung(8 | 4, 1);  // Ctrl+Shift towards: zoom out x
    EXPECT_EQ(1.5, scope.XMantisse);
    scope.NeueKurveAnmelden(&map, false, 2, 1, 0);
    ASSERT_TRUE(scope.ZAchseSichtbar);
    const double zStart = scope.ZSkalaMin;
    host.Messages();
    scope.MausradSteuerung(0, 0);  // with the z scale shown the wheel moves z
    EXPECT_EQ(zStart + scope.ZStep(), scope.ZSkalaMin);
    EXPECT_EQ(std::vector<Message>{Message(33269, 4, 0)}, host.Messages());
}

TEST(ScopeInput, ScopeInAPlainWindowPostsNothing) {
    ScopeHost host(false);
    InputTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 300)));
    EXPECT_EQ(nullptr, scope.ParentView());
    CTestItem a(0, 1, 0, 1);
    scope.NeueKurveAnmelden(&a, false, 2, 0, 0);
    scope.CursorbewegungMelden(true);
    scope.CursorbewegungMelden(0, 1.f, true);
    scope.DruckenAuslosesn();
    EXPECT_TRUE(scope.Tastatursteuerung(36));
    scope.SkalaPositionAusfuehrenScroll(1, 3);
    EXPECT_TRUE(host.Messages().empty());
}

TEST(ScopeInput, CursorsAndNotifications) {
    ScopeHost host;
    InputTestScope scope;
    float x = 42;
    EXPECT_FALSE(scope.GetCursorPos(2, x));
    EXPECT_EQ(42.f, x);
    scope.SetCursorPos(1, 3.5f, true);
    EXPECT_TRUE(scope.GetCursorPos(1, x));
    EXPECT_EQ(3.5f, x);
    // Without windows nothing is posted.
    scope.CursorbewegungMeldenAn = true;
    scope.CursorbewegungMelden(0, 1.f, true);
    scope.DruckenAuslosesn();
    EXPECT_TRUE(host.Messages().empty());

    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 300)));
    EXPECT_EQ(host.parent, scope.ParentView());
    scope.CursorbewegungMelden(0, 2.f, false);
    scope.CursorbewegungMeldenAn = false;
    scope.CursorbewegungMelden(1, 2.f, true);
    scope.DruckenAuslosesn();
    CTestItem a(0, 1, 0, 1);
    const int id = scope.NeueKurveAnmelden(&a, false, 2, 0, 0);
    scope.WelcheKurveMelden = true;
    scope.KurvenInfoZeigen(scope.FindeKurve(id), 7.9f);
    const std::vector<Message> expected = {{33274, 0, 0}, {33268, 0, 0}, {33277, uintptr_t(id), 7}};
    EXPECT_EQ(expected, host.Messages());

    // Not asked to post: the curve information dialog shows the curve's value at x.
    scope.WelcheKurveMelden = false;
    scope.DieKurvenListe().KurveSuchen(id)->ZusatzName = L"left";
    scope.KurvenInfoZeigen(scope.FindeKurve(id), 0.5f);
    EXPECT_TRUE(host.Messages().empty());
    const CnKurvenInfoDialog& info = *scope.CurveInfo();
    EXPECT_TRUE(info.IstSichtbar());
    EXPECT_EQ(id, info.Curve());
    EXPECT_EQ(&a, info.Daten());
    EXPECT_EQ(CString(L"left"), info.ZusatzName());
    EXPECT_EQ(0.5f, info.X());
    EXPECT_EQ(a.GetValue(0.5f), info.Wert());
}
