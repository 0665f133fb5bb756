// The signals and channels dialog: its German texts, the two group boxes over the halves of the
// dialog and the buttons below them, every control's anchoring when the dialog grows, a picture.
#include "limit-editor/ui/SignalsAndChannelsManager.h"

#include "FacettaTestSupport.h"
#include "KestrimTestSupport.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Signals = CSignalsAndChannelsManager;

class SignalsAndChannelsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::StartForTests(); }
    void TearDown() override {
        if (m_dialog.IsWindow())
            m_dialog.DestroyWindow();
    }
    CRect Place(UINT id) {
        CRect rect;
        m_dialog.GetDlgItem(id)->GetWindowRect(&rect);
        m_dialog.ScreenToClient(&rect);
        return rect;
    }
    void Show() {
        ASSERT_TRUE(m_dialog.DisplayDialog());
        m_dialog.ShowWindow(SW_SHOW);
        platform::ui::PumpPending();
    }

    CKestrimDoc m_document;
    CSignalsAndChannelsManager m_dialog{&m_document};
};

TEST_F(SignalsAndChannelsTest, TwoGroupBoxesSideBySideOverTheButtons) {
    EXPECT_TRUE(m_dialog.IsKindOf(RUNTIME_CLASS(CDialog3d)));
    Show();
    CString caption;
    m_dialog.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Signale und Kan\u00e4le"));
    const std::map<UINT, CString> texts = {{Signals::IdSignals, L"Signale"},
                                           {Signals::IdChannels, L"Kan\u00e4le"},
                                           {IDOK, L"OK"},
                                           {IDCANCEL, L"Abbrechen"}};
    for (const auto& [id, text] : texts)
        EXPECT_EQ(facettatest::ControlText(m_dialog, static_cast<int>(id)), text) << id;
    CRect client;
    m_dialog.GetClientRect(&client);
    const CRect left = Place(Signals::IdSignals), right = Place(Signals::IdChannels);
    const CRect ok = Place(IDOK), cancel = Place(IDCANCEL);
    // Left half and right half, the same height, the buttons below both.
    EXPECT_LT(left.right, client.Width() / 2 + 2);
    EXPECT_GT(right.left, client.Width() / 2 - 2);
    EXPECT_EQ(left.top, right.top);
    EXPECT_EQ(left.bottom, right.bottom);
    EXPECT_GT(ok.top, left.bottom);
    EXPECT_EQ(ok.top, cancel.top);
    EXPECT_LT(cancel.right, client.Width() / 2);
    EXPECT_GT(ok.left, client.Width() / 2);
    EXPECT_TRUE(platform::ui::RenderToPng(m_dialog, kestrimtest::Picture(L"kestrim-signals.png").c_str()));
}

// Grown by 200 x 80 pixels: each group box takes its half of the width and the full height, the
// buttons keep their corners.
TEST_F(SignalsAndChannelsTest, ControlsFollowTheirAnchorsWhenTheDialogGrows) {
    Show();
    const UINT ids[] = {Signals::IdSignals, Signals::IdChannels, IDOK, IDCANCEL};
    std::map<UINT, CRect> before;
    for (UINT id : ids)
        before[id] = Place(id);
    CRect window;
    m_dialog.GetWindowRect(&window);
    m_dialog.SetWindowPos(nullptr, 0, 0, window.Width() + 200, window.Height() + 80, SWP_NOMOVE | SWP_NOZORDER);
    platform::ui::PumpPending();
    // left, top, right, bottom moves per control
    const std::map<UINT, CRect> moves = {{Signals::IdSignals, CRect(0, 0, 100, 80)},
                                         {Signals::IdChannels, CRect(100, 0, 200, 80)},
                                         {IDOK, CRect(200, 80, 200, 80)},
                                         {IDCANCEL, CRect(0, 80, 0, 80)}};
    for (UINT id : ids) {
        const CRect now = Place(id);
        const CRect& was = before[id];
        const CRect& move = moves.at(id);
        EXPECT_NEAR(now.left - was.left, move.left, 1) << id;
        EXPECT_NEAR(now.top - was.top, move.top, 1) << id;
        EXPECT_NEAR(now.right - was.right, move.right, 1) << id;
        EXPECT_NEAR(now.bottom - was.bottom, move.bottom, 1) << id;
    }
}

// Modal: OK only closes it, as "Abbrechen" does; the document stays as it was.
TEST_F(SignalsAndChannelsTest, OkAndCancelOnlyCloseTheDialog) {
    for (UINT button : {UINT(IDOK), UINT(IDCANCEL)}) {
        INT_PTR answer = 0;
        const size_t steps =
            facettatest::DuringModal([&] { answer = m_dialog.DoModal(); },
                                     {[&] { facettatest::ClickControl(m_dialog, static_cast<int>(button)); }});
        EXPECT_EQ(steps, 1u);
        EXPECT_EQ(answer, static_cast<INT_PTR>(button));
        EXPECT_FALSE(m_dialog.IsWindow());
        EXPECT_FALSE(m_document.IsModified());
    }
}

}  // namespace
