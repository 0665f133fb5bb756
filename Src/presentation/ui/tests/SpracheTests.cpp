// Command 3026 through the frame: the language dialog opens modally with the project's
// language; a new language is kept for the project and told to the presentation, the same one
// or Cancel changes nothing.
#include "presentation/engine/RevoraraduzoCommands.h"

#include "FrameTestSupport.h"

#include "dialog-toolkit/ui/SprachauswahlDlg.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/UiLanguage.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Window.h"

#include <QTimer>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace revoraraduzotest;

class SpracheFrameTest : public FrameEngineTest {
protected:
    void TearDown() override {
        Schliessen();
        SetThreadUILanguage(0x0400);
    }
    // Runs the command while a timer chooses `language` in the open dialog and presses `button`;
    // the language the dialog showed first, -1 when no dialog was open.
    long Waehlen(WORD language, int button) {
        long shown = -1;
        QTimer::singleShot(50, [&] {
            CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
            auto* list = dialog != nullptr
                             ? static_cast<CComboBox*>(dialog->GetDlgItem(CSprachauswahlDlg::kLanguageList))
                             : nullptr;
            if (list == nullptr)
                return;
            shown = list->GetCurSel() >= 0 ? static_cast<long>(list->GetItemData(list->GetCurSel())) : 0;
            for (int i = 0; i < list->GetCount(); ++i)
                if (list->GetItemData(i) == language)
                    list->SetCurSel(i);
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        });
        m_frame->SendMessage(WM_COMMAND, revoraraduzo::kSprache);
        return shown;
    }
};

TEST_F(SpracheFrameTest, ANewLanguageIsKeptForTheProjectAndToldToThePresentation) {
    CString const base = Project("p", {"UserInterfaceLanguageId: 407"});
    Machen({base});
    CResourceSea* application = CSeaBase::ApplicationSea();
    auto stored = [&] {
        uint64_t value = 0;
        application->LookupHex(3, L"UserInterfaceLanguageId", value);
        return value;
    };
    struct Case {
        char const* name;
        WORD choose;
        int button;
        long shown;
        unsigned short after;
        std::vector<std::string> calls;
    } const cases[] = {
        {"the same language", 0x407, IDOK, 0x407, 0x407, {}},
        {"cancelled", 0x409, IDCANCEL, 0x407, 0x407, {}},
        {"English", 0x409, IDOK, 0x407, 0x409, {"code 8  1033"}},
        {"Hungarian", 0x40E, IDOK, 0x409, 0x40E, {"code 8  1038"}},
        {"Romanian", 0x418, IDOK, 0x40E, 0x418, {"code 8  1048"}},
        {"back to the system's", 0x400, IDOK, 0x418, 0x400, {"code 8  1024"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_recording.calls.clear();
        EXPECT_EQ(Waehlen(c.choose, c.button), c.shown);
        EXPECT_EQ(m_engine->Sprache(), c.after);
        EXPECT_EQ(stored(), c.after);
        EXPECT_EQ(m_recording.calls, c.calls);
    }
    Schliessen();
    EXPECT_EQ(ReadSea("p/Application.sea").at("UserInterfaceLanguageId"), "400");
}

}  // namespace
