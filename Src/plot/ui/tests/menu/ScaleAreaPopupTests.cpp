// A right click on a scale area opens its context menu; the chosen entry acts on the scope.
// The menu runs Qt's own loop: a Qt timer chooses the entry meanwhile.

#include "../ScopeHost.h"
#include "plot/ui/ScaleArea.h"
#include "plot/ui/Scope.h"

#include "platform/ui/Menu.h"

#include <gtest/gtest.h>

TEST(ScaleAreaPopup, RightClickOpensTheMenuAndRunsTheChoice) {
    struct Case {
        UINT Entry;
        bool Chosen;
    } const cases[] = {{CnScaleArea::CmdSteps, true}, {CnScaleArea::CmdAbsX, false}};
    for (const Case& c : cases) {
        ScopeHost host;
        CnScope scope;
        ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
        scope.BesitzerAbsXAchseMoeglich(false);  // greyed: cannot be chosen
        bool opened = false, chosen = false;
        platform::ui::WhenPopupMenuOpens([&] {
            opened = platform::ui::PopupMenuOpen();
            chosen = platform::ui::ChooseFromOpenPopupMenu(c.Entry);
            if (!chosen)
                platform::ui::ChooseFromOpenPopupMenu(CnScaleArea::CmdMouse);
        });
        ::SendMessage(scope.ScaleArea(1)->GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 40));
        platform::ui::PumpPending();  // the chosen command comes as a posted message
        EXPECT_TRUE(opened) << c.Entry;
        EXPECT_EQ(c.Chosen, chosen) << c.Entry;
        EXPECT_EQ(c.Chosen ? 1 : 0, scope.Treppen);
        EXPECT_FALSE(scope.AbsoluteXAchse);
        EXPECT_EQ(!c.Chosen, scope.MausPositionZeigen);
    }
}
