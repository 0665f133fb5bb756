// The plug-in's windows on Qt's offscreen platform: each is opened the way its module opens it,
// driven by real clicks, checked control by control and pictured to a PNG.

#include "DecoderRig.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/decoders/VyrDecoderPlugin.h"
#include "command-centre/ui/VyrDecoderWnd.h"

#include "FacettaTestSupport.h"

#include "Bellcove/SeaBase.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using pluvettest::DecoderRig;
using W = CVyrDecoderWnd;

using facettatest::ControlEnabled;
using facettatest::ControlText;

void PluvetClick(CWnd& window, int id) { ASSERT_TRUE(facettatest::ClickControl(window, id)) << id; }

// A picture of the window; it must be a PNG of some size.
void PluvetPicture(CWnd& window, char const* name) {
    EXPECT_GT(facettatest::RenderPicture(window, name), 2000u) << name;
}

// A stored setting of the decoder; -1 when it is missing.
int StoredSetting(wchar_t const* key, unsigned int index) {
    int value = -1;
    CSeaBase::ApplicationSea()->LookupInt(lookup::readonly, key, value, index);
    return value;
}

int ShownTopLevels(QString const& title) {
    int count = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == title)
            ++count;
    return count;
}

class PluvetWindows : public ::testing::Test {
protected:
    void SetUp() override { facettatest::StartWindowsAndSeas(); }
};

TEST_F(PluvetWindows, HookIsFilledWhileTheLibraryIsLoaded) { EXPECT_NE(pluvet::GetPluvetWindows(), nullptr); }

TEST_F(PluvetWindows, DecoderWindowShowsTheLastCommandAndAnswer) {
    DecoderRig rig;
    rig.centre.results[6] = 1;
    std::vector<std::wstring> const status = rig.Line(L"Status");
    ASSERT_EQ(status.size(), 1u);

    rig.decoder->OnPopupDialog();
    CVyrDecoderWnd* window = VyrDecoderWindow(*rig.decoder);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Command Decoder"));
    struct Control {
        int id;
        wchar_t const* text;
    };
    for (Control const& control :
         {Control{W::IdVerbose, L"write minutes"}, Control{W::IdQuarnMode, L"Qmr73 syntax"},
          Control{W::IdQuietStatus, L"without 'Status' commands"}, Control{W::IdActive, L"Decoder active"}})
        EXPECT_EQ(ControlText(*window, control.id), CString(control.text)) << control.id;
    for (int const id : {W::IdLastCommand, W::IdAnswer}) {
        ASSERT_NE(window->GetDlgItem(id), nullptr) << id;
        EXPECT_NE(window->GetDlgItem(id)->GetStyle() & ES_READONLY, 0u) << id;
    }
    EXPECT_EQ(ControlText(*window, W::IdLastCommand), CString(L"Status"));
    EXPECT_EQ(ControlText(*window, W::IdAnswer), CString(status[0].c_str()));
    // Settings as read: logging off, so the status-poll switch is disabled; the decoder is active.
    EXPECT_EQ(window->IsDlgButtonChecked(W::IdVerbose), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(window->IsDlgButtonChecked(W::IdQuarnMode), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(window->IsDlgButtonChecked(W::IdActive), static_cast<UINT>(BST_CHECKED));
    EXPECT_FALSE(ControlEnabled(*window, W::IdQuietStatus));
    EXPECT_TRUE(ControlEnabled(*window, W::IdVerbose));

    // Every handled line and reply shows at once, the unknown ones too.
    rig.Line(L"Ping:hello");
    EXPECT_EQ(ControlText(*window, W::IdLastCommand), CString(L"Ping:hello"));
    EXPECT_EQ(ControlText(*window, W::IdAnswer), CString(L"hello"));
    rig.Line(L"Bogus");
    EXPECT_EQ(ControlText(*window, W::IdLastCommand), CString(L"Bogus"));
    EXPECT_EQ(ControlText(*window, W::IdAnswer), CString(L"?"));
    PluvetPicture(*window, "command-decoder.png");

    // Closed and shown again: the same window object, refilled.
    window->SendMessage(WM_CLOSE, 0, 0);
    platform::ui::PumpPending();
    EXPECT_FALSE(window->IsWindow());
    rig.decoder->SetQuarnMode(true);
    rig.decoder->OnPopupDialog();
    EXPECT_EQ(VyrDecoderWindow(*rig.decoder), window);
    ASSERT_TRUE(window->IsWindow());
    EXPECT_EQ(window->IsDlgButtonChecked(W::IdQuarnMode), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(ControlText(*window, W::IdAnswer), CString(L"?"));
    // Opened while open: brought forward with the decoder's current values.
    rig.decoder->SetQuarnMode(false);
    rig.decoder->OnPopupDialog();
    EXPECT_TRUE(window->IsWindow());
    EXPECT_EQ(window->IsDlgButtonChecked(W::IdQuarnMode), static_cast<UINT>(BST_UNCHECKED));
}

TEST_F(PluvetWindows, DecoderSwitchesReachTheDecoderAndItsSettings) {
    DecoderRig rig;
    rig.decoder->OnPopupDialog();
    CVyrDecoderWnd* window = VyrDecoderWindow(*rig.decoder);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    EXPECT_EQ(StoredSetting(L"Decoder-Verbose", 0), 0);

    // Logging on: stored with both values and Quarn mode, the status-poll switch enabled.
    PluvetClick(*window, W::IdVerbose);
    EXPECT_EQ(rig.decoder->Verbose(0), 1);
    EXPECT_EQ(StoredSetting(L"Decoder-Verbose", 0), 1);
    EXPECT_EQ(StoredSetting(L"Decoder-Verbose", 1), 0);
    EXPECT_EQ(StoredSetting(L"Decoder-QuarnModus", 0), 0);
    EXPECT_TRUE(ControlEnabled(*window, W::IdQuietStatus));

    // The status-poll switch stores index 1 only.
    CSeaBase::ApplicationSea()->LookupSetInt(L"Decoder-QuarnModus", 7, 0);
    PluvetClick(*window, W::IdQuietStatus);
    EXPECT_EQ(rig.decoder->Verbose(1), 1);
    EXPECT_EQ(StoredSetting(L"Decoder-Verbose", 1), 1);
    EXPECT_EQ(StoredSetting(L"Decoder-QuarnModus", 0), 7);

    // Quarn mode: stored, and the decoder answers in the older syntax.
    PluvetClick(*window, W::IdQuarnMode);
    EXPECT_TRUE(rig.decoder->QuarnMode());
    EXPECT_EQ(StoredSetting(L"Decoder-QuarnModus", 0), 1);
    EXPECT_EQ(rig.Line(L"Bogus"), (std::vector<std::wstring>{L"Command?"}));
    PluvetPicture(*window, "command-decoder-logging.png");

    // Logging off again disables the status-poll switch and keeps its value.
    PluvetClick(*window, W::IdVerbose);
    EXPECT_EQ(rig.decoder->Verbose(0), 0);
    EXPECT_EQ(StoredSetting(L"Decoder-Verbose", 0), 0);
    EXPECT_EQ(StoredSetting(L"Decoder-Verbose", 1), 1);
    EXPECT_FALSE(ControlEnabled(*window, W::IdQuietStatus));

    // "Decoder active" off: lines are ignored, the image changes, nothing is stored.
    LRESULT const activeImage = window->SendDlgItemMessage(W::IdActive, BM_GETIMAGE, IMAGE_BITMAP, 0);
    EXPECT_NE(activeImage, 0);
    CSeaBase::ApplicationSea()->Delete(L"Decoder-Verbose");
    CSeaBase::ApplicationSea()->Delete(L"Decoder-QuarnModus");
    PluvetClick(*window, W::IdActive);
    EXPECT_FALSE(rig.decoder->Active());
    EXPECT_EQ(window->IsDlgButtonChecked(W::IdActive), static_cast<UINT>(BST_UNCHECKED));
    LRESULT const inactiveImage = window->SendDlgItemMessage(W::IdActive, BM_GETIMAGE, IMAGE_BITMAP, 0);
    EXPECT_NE(inactiveImage, 0);
    EXPECT_NE(inactiveImage, activeImage);
    EXPECT_EQ(StoredSetting(L"Decoder-Verbose", 0), -1);
    EXPECT_EQ(StoredSetting(L"Decoder-QuarnModus", 0), -1);
    EXPECT_TRUE(rig.Line(L"Ping").empty());
    EXPECT_TRUE(rig.centre.calls.empty());
    rig.Line(L"Status");
    EXPECT_TRUE(rig.centre.calls.empty());
    PluvetPicture(*window, "command-decoder-inactive.png");

    PluvetClick(*window, W::IdActive);
    EXPECT_TRUE(rig.decoder->Active());
    EXPECT_EQ(window->SendDlgItemMessage(W::IdActive, BM_GETIMAGE, IMAGE_BITMAP, 0), activeImage);
    EXPECT_EQ(rig.Line(L"Ping"), (std::vector<std::wstring>{L"OK"}));
}

TEST_F(PluvetWindows, DecoderWindowGoesWithItsDecoder) {
    {
        DecoderRig rig;
        rig.decoder->OnPopupDialog();
        ASSERT_NE(VyrDecoderWindow(*rig.decoder), nullptr);
        EXPECT_EQ(ShownTopLevels(QStringLiteral("Command Decoder")), 1);
        // The close box hides it; it is shown again.
        VyrDecoderWindow(*rig.decoder)->SendMessage(WM_CLOSE, 0, 0);
        platform::ui::PumpPending();
        EXPECT_EQ(ShownTopLevels(QStringLiteral("Command Decoder")), 0);
        rig.decoder->OnPopupDialog();
        EXPECT_EQ(ShownTopLevels(QStringLiteral("Command Decoder")), 1);
    }
    // The rig's end deletes the decoder, and its window goes with it.
    platform::ui::PumpPending();
    EXPECT_EQ(ShownTopLevels(QStringLiteral("Command Decoder")), 0);
}

}  // namespace

namespace {

// A dialect that offers "debug verbose" in its context menu.
class VerboseDialect : public CVyrDecoderPlugin {
public:
    VerboseDialect() { OfferDebugVerbose(true); }
    int DecodeCommand(CString const&, CString const&) override { return -1; }
};

class SilentDialect : public CVyrDecoderPlugin {
public:
    int DecodeCommand(CString const&, CString const&) override { return -1; }
};

std::vector<std::pair<std::wstring, UINT>> DialectMenu(CVyrDecoderPlugin& dialect, int& added) {
    CMenu menu;
    EXPECT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 400, L"Module Info");
    added = dialect.BuildContextMenu(&menu);
    std::vector<std::pair<std::wstring, UINT>> entries;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        entries.emplace_back(text.GetString(),
                             menu.GetMenuItemID(i) * 2 +
                                 ((menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) ? 1u : 0u));
    }
    menu.DestroyMenu();
    return entries;
}

TEST_F(PluvetWindows, DialectDebugVerboseEntry) {
    using Entries = std::vector<std::pair<std::wstring, UINT>>;
    VerboseDialect offering;
    int added = -1;
    // Identifier twice over, plus 1 when checked.
    EXPECT_EQ(DialectMenu(offering, added), (Entries{{L"debug verbose", 401u * 2}}));
    EXPECT_EQ(added, 1);
    offering.ProcessContextMenu(1);
    EXPECT_TRUE(offering.DebugVerbose());
    EXPECT_EQ(DialectMenu(offering, added), (Entries{{L"debug verbose", 401u * 2 + 1}}));
    offering.ProcessContextMenu(2);
    EXPECT_TRUE(offering.DebugVerbose());
    offering.ProcessContextMenu(1);
    EXPECT_FALSE(offering.DebugVerbose());
    SilentDialect silent;
    EXPECT_EQ(DialectMenu(silent, added), (Entries{{L"Module Info", 400u * 2}}));
    EXPECT_EQ(added, 0);
}

}  // namespace
