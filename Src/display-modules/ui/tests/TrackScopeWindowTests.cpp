// The track scope's window on the offscreen platform: a scalar track with its limit and learned
// mean (testdata inspector.lake of the evaluation library, its first test step's trigger made a
// measured dimension), drawn after a change of test step and a track point, each curve found by
// its colour at the points the plot holds, and nothing of their colours away from them.

#include "display-modules/track/TrackScopeModule.h"
#include "display-modules/ui/ScopeWindow.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "dialog-toolkit/Farbtabellen.h"
#include "plot/ScopeView.h"
#include "plot/ScopeWnd9.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "platform/testing/TempFolder.h"
#include "platform/ui/UiTesting.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

const QClavis kTrack(1, 2001, 1, 1, 152, 7);
const CClavis kEntry(0, 2001, 1, 1, 152, 7);

class TrackScopeWindow : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(m_main.Open());
        ASSERT_NE(panoret::GetScopeWindows(), nullptr) << "the window library fills the hook when it loads";
        std::ifstream in(VERDAN_TESTDATA "/inspector.lake", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string const free = "\t1 1 1 20 1 1000 5000 100";
        size_t const at = text.find(free);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, free.size(), "\t1 1 1 20 2 1000 5000 100");
        std::filesystem::path const lake = m_folder.Path() / "tracks.lake";
        std::ofstream(lake, std::ios::binary) << text;
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString(lake.wstring().c_str())));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
        m_values = std::make_unique<CQEvValueStore>();
        m_learn = std::make_unique<CQEvLearnStore>(*m_values, 0);
        CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, m_values.get());
        CEvStoreServer<CQEvLearnStore>::Object().RegisterDefault(nullptr, m_learn.get());
        for (int i = 0; i < 10; ++i) {
            QEvStoreTrackPoint& point =
                m_values->TrackScalarStore().InsertValue(kTrack, 4 * i, 30.0f + 2.0f * static_cast<float>(i),
                                                         CMeasuringUnit(), 1, SignalBase::measuring_expire_t(1), 1);
            point.LimitState = 3;
            point.UpperLimit = 85.0f;
            point.LowerLimit = 10.0f;
        }
        // The track's number exists once its first value is in.
        auto& learned = m_learn->LearnedScalarTrack().Map()[m_values->TrackScalarStore().KeyOfQuinter(kTrack)];
        for (int i = 0; i < 10; ++i)
            learned[4 * i] = QEvLearnSValue(0, 5, 0, 60.0f, 3600.0f);
        m_track = std::make_unique<CTrackScopeModule>();
        m_track->SetUserIfName(L"Track");
        m_track->Create(L"Track", nullptr);
    }
    void TearDown() override {
        m_track.reset();
        platform::ui::PumpPending();
        CEvStoreServer<CQEvLearnStore>::Object().Release(-1);
        CEvStoreServer<CQEvValueStore>::Object().Release(-1);
        m_learn.reset();
        m_values.reset();
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
        m_main.Close();
    }

    seatest::ScopedSeas m_seas;
    facettatest::MainFrame m_main;
    platform::testing::TempFolder m_folder;
    CQtParamInstance m_instance;
    std::unique_ptr<CQEvValueStore> m_values;
    std::unique_ptr<CQEvLearnStore> m_learn;
    std::unique_ptr<CTrackScopeModule> m_track;
};

TEST_F(TrackScopeWindow, TrackLimitAndMeanAreDrawnInTheirColours) {
    m_track->AddTrack(kEntry, false);
    m_track->AddTrack(CTrackScopeModule::EntryKey(kEntry, CTrackScopeModule::typeLimit), false);
    m_track->AddTrack(CTrackScopeModule::EntryKey(kEntry, CTrackScopeModule::typeMean), false);
    m_track->ViewZeigen();
    ASSERT_TRUE(m_track->Ready());
    CnScopeView* view = panoretui::ScopeViewOf(*m_track);
    ASSERT_NE(view, nullptr);
    panoret::TrackPacket step;
    step.key = CClavis(1, 0, 0, 0, 0, 0);
    m_track->HandleTrackPacket(step);
    panoret::TrackPacket point;
    point.key = CClavis(1, 2001, 1, 1, 152, 7);
    point.hasIndex = true;
    m_track->HandleTrackPacket(point);

    CnScope* plot = view->DasScope();
    plot->SkalierungSetzen(2, 0.0, 100.0);
    plot->PaneNeuMalen(0, false);
    platform::ui::PumpPending();
    std::string const picture = (m_folder.Path() / "track.png").string();
    ASSERT_TRUE(platform::ui::RenderToPng(*plot->PaneWindow(0), CString(picture.c_str())));
    QImage const image = QImage(QString::fromStdString(picture)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());

    auto near = [&](int x, int y, unsigned long colour) {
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
    // Measured values 30 to 48, the upper limit 85 and the mean 60.
    struct Expected {
        int type;
        float low, high;
    };
    for (Expected const& e :
         {Expected{CTrackScopeModule::typeMeasured, 30.0f, 48.0f}, Expected{CTrackScopeModule::typeLimit, 85.0f, 85.0f},
          Expected{CTrackScopeModule::typeMean, 60.0f, 60.0f}}) {
        SCOPED_TRACE(e.type);
        STrackKurve entry;
        ASSERT_TRUE(m_track->FindTrack(CTrackScopeModule::EntryKey(kEntry, e.type), &entry));
        ASSERT_GE(entry.curve, 0);
        EXPECT_EQ(plot->KurvenFarbe(static_cast<unsigned>(entry.curve)), CTrackScopeModule::DefaultColour(e.type));
        auto const* line = dynamic_cast<CVisDataPolygon const*>(plot->FindeKurvenDaten(entry.curve));
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->NPoints(), 10u);
        unsigned long const colour = Farbtabellen::ScopeFarbe(CTrackScopeModule::DefaultColour(e.type));
        int hits = 0;
        for (unsigned i = 0; i < line->NPoints(); ++i) {
            EXPECT_GE(line->Value(i), e.low);
            EXPECT_LE(line->Value(i), e.high);
            int const x = plot->Pos2PixelX(line->Point(i));
            int const y = plot->Pos2PixelY(line->Value(i), 0);
            hits += near(x, y, colour) ? 1 : 0;
            EXPECT_FALSE(near(x, plot->Pos2PixelY(line->Value(i) > 50.0f ? 5.0f : 95.0f, 0), colour));
        }
        EXPECT_GE(hits, 8) << "the curve's colour at its points";
    }
}

}  // namespace
