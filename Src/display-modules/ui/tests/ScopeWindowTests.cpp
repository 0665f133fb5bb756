// The scope window on the offscreen platform: the module's frame with the plot view in a
// multiple-document main frame, a curve of trains sent from another thread checked by pixels at
// the positions of a numpy model's samples, and the frame's end by hand and at exit.

#include "ScopeTestSupport.h"

#include "display-modules/ui/ScopeWindow.h"

#include "FacettaTestSupport.h"

#include "dialog-toolkit/Farbtabellen.h"
#include "dialog-toolkit/FensterManager.h"
#include "dialog-toolkit/StandaloneFrame.h"
#include "plot/ScopeView.h"
#include "plot/ScopeWnd9.h"

#include "processing-modules/MultitrackWire.h"

#include "Bellcove/SeaBase.h"

#include "platform/ui/Frame.h"
#include "platform/ui/UiTesting.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace panorettest;

// The window library's hook as it was filled when the library loaded.
panoret::ScopeWindows* const g_libraryHook = panoret::GetScopeWindows();

std::vector<float> ModelSamples(platform::testing::TempFolder const& folder) {
    std::string const file = (folder.Path() / "model.f32").string();
    std::string const command = "/usr/bin/python3 " PANORET_TESTDATA "/scope_curve.py " + file;
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(file, std::ios::binary);
    std::string const bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

class ScopeWindow : public ScopeTree {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        SetExiting(false);
        ASSERT_TRUE(m_main.Open());
        ScopeTree::SetUp();
        // In place of the fixture's stand-in.
        panoret::RegisterScopeWindows(g_libraryHook);
    }
    void TearDown() override {
        SetExiting(false);
        ScopeTree::TearDown();
        m_main.Close();
    }
    static void SetExiting(bool exiting) { facettatest::MainFrame::SetExiting(exiting); }
    bool StoredOpen() const { return CSeaBase::PreferenceSea()->LookupGetBool(L"Scope-BeimStartOffen", 0, false); }

    facettatest::MainFrame m_main;
};

TEST_F(ScopeWindow, CurveOfTheTrainsIsDrawnAtTheModelsSamples) {
    ASSERT_NE(g_libraryHook, nullptr) << "the window library fills the hook when it loads";
    ASSERT_TRUE(scope->KabelAnschliessen(L"Tracks", false));
    scope->ViewZeigen();
    ASSERT_TRUE(scope->ViewReady());
    CnScopeView* view = panoretui::ScopeViewOf(*scope);
    ASSERT_NE(view, nullptr);
    CStandaloneFrameWnd* frame = panoretui::ScopeFrame(*scope);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetStyle() & 0x50CF0000u, 0x50CF0000u);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, CString(L"Scope"));

    platform::testing::TempFolder folder;
    std::vector<float> const samples = ModelSamples(folder);
    ASSERT_EQ(samples.size(), 64u);
    CSignalieee32 signal = KeyedSignal(CClavis(1, 1001, 2, 1, 150, 7), samples, 0.5f);
    CTrain const train = tessiltest::MakeTrain({&signal, nullptr, nullptr});
    std::thread sender([&] { tree.Source().Send(train); });
    sender.join();
    Deliver();
    ASSERT_EQ(scope->Kurven().size(), 1u);
    int const curve = scope->Kurven().begin()->second.curve;
    ASSERT_GE(curve, 0);
    CnScope* plot = view->DasScope();
    plot->SkalierungSetzen(1, 0.0, 32.0);
    plot->SkalierungSetzen(2, 0.0, 10.0);
    plot->PaneNeuMalen(0, false);
    platform::ui::PumpPending();

    CWnd* pane = plot->PaneWindow(0);
    ASSERT_NE(pane, nullptr);
    std::string const picture = (folder.Path() / "scope.png").string();
    ASSERT_TRUE(platform::ui::RenderToPng(*pane, CString(picture.c_str())));
    QImage const image = QImage(QString::fromStdString(picture)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    unsigned long const colour = Farbtabellen::ScopeFarbe(plot->KurvenFarbe(static_cast<unsigned>(curve)));
    auto near = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!image.valid(x + dx, y + dy))
                    continue;
                QRgb const pixel = image.pixel(x + dx, y + dy);
                if (std::abs(qRed(pixel) - static_cast<int>(GetRValue(colour))) < 40 &&
                    std::abs(qGreen(pixel) - static_cast<int>(GetGValue(colour))) < 40 &&
                    std::abs(qBlue(pixel) - static_cast<int>(GetBValue(colour))) < 40)
                    return true;
            }
        return false;
    };
    int hits = 0;
    for (size_t i = 2; i + 2 < samples.size(); i += 4) {
        int const x = plot->Pos2PixelX(0.5f * static_cast<float>(i));
        int const y = plot->Pos2PixelY(samples[i], 0);
        EXPECT_TRUE(near(x, y)) << "sample " << i << " at (" << x << ", " << y << ")";
        hits += near(x, y) ? 1 : 0;
        // Far from the curve the pane shows no curve colour.
        int const away = plot->Pos2PixelY(samples[i] > 5.0f ? 1.0f : 9.0f, 0);
        EXPECT_FALSE(near(x, away)) << "sample " << i;
    }
    EXPECT_GT(hits, 10);
}

TEST_F(ScopeWindow, OpenStateByHandAndAtExit) {
    scope->ViewZeigen();
    ASSERT_NE(panoretui::ScopeFrame(*scope), nullptr);
    scope->OnUserIfCommand(0);
    platform::ui::PumpPending();
    EXPECT_EQ(panoretui::ScopeFrame(*scope), nullptr);
    EXPECT_FALSE(scope->FrameOpen());
    EXPECT_FALSE(StoredOpen()) << "closed by hand";
    scope->OnPopupDialog();
    ASSERT_TRUE(scope->FrameOpen());
    SetExiting(true);
    panoretui::ScopeFrame(*scope)->DestroyWindow();
    EXPECT_FALSE(scope->FrameOpen());
    EXPECT_TRUE(StoredOpen()) << "open at exit";
}

TEST_F(ScopeWindow, ModuleThatGoesFirstTakesItsWindow) {
    scope->ViewZeigen();
    CStandaloneFrameWnd* frame = panoretui::ScopeFrame(*scope);
    ASSERT_NE(frame, nullptr);
    HWND const hwnd = frame->m_hWnd;
    tree.Destroy();
    scope = nullptr;
    platform::ui::PumpPending();
    EXPECT_FALSE(::IsWindow(hwnd));
}

}  // namespace
