// A report run through the window library's hook: messages posted and timers due while the run
// works are handled between its lines, and a cancel they ask for stops it before the next line.
#include "archive-presentation/reports/RapportFenster.h"
#include "archive-presentation/reports/tests/FakePraesentation.h"

#include "FacettaTestSupport.h"

#include "platform/core/Wnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr UINT kAbbrechen = WM_APP + 31;
constexpr UINT_PTR kUhr = 7;

// A message-only window: its message cancels the running report; its timer counts and cancels
// at the third tick.
class Empfangsfenster : public CWnd {
public:
    BOOL Anlegen() { return CreateEx(0, L"RapportLaufProbe", L"probe", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr); }
    int nachrichten = 0;
    int ticks = 0;

protected:
    LRESULT OnAbbrechen(WPARAM, LPARAM) {
        ++nachrichten;
        CRapport::Abbrechen();
        return 0;
    }
    void OnTimer(UINT_PTR id) {
        if (id == kUhr && ++ticks == 3)
            CRapport::Abbrechen();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Empfangsfenster, CWnd)
ON_MESSAGE(kAbbrechen, OnAbbrechen)
ON_WM_TIMER()
END_MESSAGE_MAP()

struct RapportLaufFenster : ::testing::Test {
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_TRUE(fenster.Anlegen());
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    void TearDown() override {
        fenster.KillTimer(kUhr);
        fenster.DestroyWindow();
    }
    void Zeilen(int anzahl) {
        for (int i = 0; i < anzahl; ++i)
            r->NeuerBefehl()->Setzen(L"Daten:DatenVorhanden", L"Box");
    }
    Empfangsfenster fenster;
    CCommandDispatcher dispatcher;
    rapporttest::FakePraesentation fake{dispatcher};
    CRapportListe liste;
    CRapport* r = liste.NeuerRapport(L"Lang");
    CRapportVariablenListe variablen;
    rapporttest::Ausgabe ausgabe;
};

TEST_F(RapportLaufFenster, TheWindowLibraryFillsTheHook) { EXPECT_NE(rapport::GetRapportFenster(), nullptr); }

TEST_F(RapportLaufFenster, AMessagePostedDuringALineIsHandledBeforeTheNextAndItsCancelEndsTheRun) {
    Zeilen(1000);
    fake.beiBefehl = [this](rapporttest::Gesendet const&) {
        if (fake.gesendet.size() == 3)
            fenster.PostMessage(kAbbrechen, 0, 0);
    };
    EXPECT_FALSE(r->Ausfuehren(&dispatcher, variablen, 0));
    EXPECT_EQ(fenster.nachrichten, 1);
    EXPECT_EQ(fake.gesendet.size(), 3u) << "the message waits for no later line";
    std::vector<std::wstring> const z = ausgabe.Zeilen();
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].rfind(L"Daten:DatenVorhanden: user interruption", 0), 0u) << z[0];
}

TEST_F(RapportLaufFenster, ATimerTicksWhileALongRunWorksAndCancelsIt) {
    Zeilen(20000);
    fake.beiBefehl = [](rapporttest::Gesendet const&) { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
    ASSERT_NE(fenster.SetTimer(kUhr, 1, nullptr), 0u);
    EXPECT_FALSE(r->Ausfuehren(&dispatcher, variablen, 0));
    EXPECT_EQ(fenster.ticks, 3);
    // Each line outlasts the timer's period: every line but the first finds a tick due, so the
    // run stops at its third tick, long before its end (the queue's timers are coarser than 2 ms).
    EXPECT_GE(fake.gesendet.size(), 3u);
    EXPECT_LT(fake.gesendet.size(), 1000u);
    std::vector<std::wstring> const z = ausgabe.Zeilen();
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].rfind(L"Daten:DatenVorhanden: user interruption", 0), 0u) << z[0];
    // The next run starts uncancelled.
    fenster.KillTimer(kUhr);
    r->AlleBefehleEntfernen();
    Zeilen(5);
    fake.gesendet.clear();
    ausgabe.Leeren();
    EXPECT_TRUE(r->Ausfuehren(&dispatcher, variablen, 0));
    EXPECT_EQ(fake.gesendet.size(), 5u);
    EXPECT_EQ(fenster.ticks, 3);
    EXPECT_TRUE(ausgabe.Zeilen().empty());
}

}  // namespace
