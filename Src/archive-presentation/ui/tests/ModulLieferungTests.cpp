// The window library's side of feeding modules: a scope on a page gets the box's entries under
// one source, a spectrogram its arrays, its limit array and its section.

#include "archive-presentation/PellionWindows.h"

#include "graphic-modules/LayoutViewContainer.h"
#include "module-framework/ModuleMaker.h"
#include "spectrogram-3d/ui/GArrayVisualizer.h"
#include "spectrogram-3d/ui/GnScope.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The visualiser is a base: the spectrogram kinds derive from it.
class PellionTestSpektrogramm : public CGArrayVisualizer {
    DECLARE_DYNCREATE(PellionTestSpektrogramm)
};
IMPLEMENT_DYNCREATE(PellionTestSpektrogramm, CGArrayVisualizer)

namespace {

// Registers the class during static initialisation, before any test runs, under the name later
// passed to CreateSubModule. The dynamic-creation macros supply the runtime class that this needs.
CModuleRegister g_spektrogramm(RUNTIME_CLASS(PellionTestSpektrogramm), L"PellionTestSpektrogramm");

class Seite : public CLayoutViewContainer {
public:
    // Gives the page the fixture's host window. It is null until SetUp assigns it and again after
    // TearDown has cleared it.
    CWnd* PageWindow() override { return fenster; }
    CWnd* fenster = nullptr;
};

// Builds a page over a real host window so that modules can be created on it by name and then
// supplied through the registered PellionWindows. The tests look at what the module itself holds
// after each delivery.
class ModulLieferung : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
        sea.Create();
        // One sea serves as both application and project sea. Both are set, and the window
        // assigned, before the page is created.
        seite.TheSea(&sea);
        seite.TheProjectSea(&sea);
        seite.fenster = &host;
        seite.Create(L"L1", nullptr);
        fenster = pellion::GetPellionWindows();
        ASSERT_NE(fenster, nullptr) << "PellionUi fills the hook";
    }
    void TearDown() override {
        // The page shuts down while its host window still exists. Only then is the pointer cleared
        // and the window destroyed, and messages still queued are handled last.
        seite.PreDestroy();
        seite.fenster = nullptr;
        host.DestroyWindow();
        platform::ui::PumpPending();
    }

    CWnd host;
    CResourceSea sea;
    Seite seite;
    pellion::PellionWindows* fenster = nullptr;
};

TEST_F(ModulLieferung, ScopeTakesTheEntriesUnderOneSource) {
    auto* scope = dynamic_cast<CGnScope*>(seite.CreateSubModule(L"CGnScope", L"N", L"N", 12));
    ASSERT_NE(scope, nullptr);
    CSigCurveExt kurve(16);
    kurve.SetXMinMax(0, 15);
    kurve.SetVIMinMax(0, 15);
    CSigPairs paare;
    paare.NeuesPaar(0, 1);
    paare.NeuesPaar(5, 2);
    // The vector holds plain pointers to the two locals; the scope receives them through their
    // common base CSignal.
    std::vector<CSignal*> eintraege = {&kurve, &paare};
    // With -1 there is no source yet, so one is set up and its id returned. Later calls pass that
    // id and must get the same one back.
    int const id = fenster->ScopeBeliefern(scope, -1, eintraege);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(scope->SlotTaken(id));
    EXPECT_EQ(scope->Entries().size(), 2u);
    // Again under the id: emptied first, so the entries do not double.
    EXPECT_EQ(fenster->ScopeBeliefern(scope, id, eintraege), id);
    EXPECT_EQ(scope->Entries().size(), 2u);
    // Only the pointer is removed, paare itself lives on. The delivery of one entry must leave
    // one, so an update replaces the source's contents and does not merge into them.
    eintraege.pop_back();
    EXPECT_EQ(fenster->ScopeBeliefern(scope, id, eintraege), id);
    EXPECT_EQ(scope->Entries().size(), 1u);
}

TEST_F(ModulLieferung, SpectrogramTakesArraysLimitsAndSection) {
    auto* modul = dynamic_cast<CGArrayVisualizer*>(seite.CreateSubModule(L"PellionTestSpektrogramm", L"V", L"V", 12));
    ASSERT_NE(modul, nullptr);
    CSigCurveArray daten(6);
    CSigCurveArray grenzen(6);
    for (unsigned r = 0; r < 6; ++r) {
        CSigCurveExt zeile(32);
        zeile.SetXMinMax(0, 31);
        zeile.SetVIMinMax(0, 31);
        for (unsigned i = 0; i < 32; ++i)
            zeile.SetAt(i, float(r + i));
        // The first row opens the array through ErsteKurve, the others are added by WeitereKurve,
        // and KurvenKomplett follows once all six are in.
        r == 0 ? daten.ErsteKurve(&zeile) : daten.WeitereKurve(&zeile, 0);
        r == 0 ? grenzen.ErsteKurve(&zeile) : grenzen.WeitereKurve(&zeile, 0);
        daten.TPos(r, float(r));
        grenzen.TPos(r, float(r));
    }
    daten.KurvenKomplett(0);
    grenzen.KurvenKomplett(0);
    pellion::SpektrogrammLieferung lieferung;
    lieferung.daten = &daten;
    lieferung.grenzen = &grenzen;
    lieferung.mitSchnitt = true;
    lieferung.schnitt = 4.0f;
    fenster->SpektrogrammBeliefern(modul, lieferung);
    // The same address is expected back, so the module works on the caller's arrays and not on
    // copies. They have to stay alive for as long as the module refers to them.
    EXPECT_EQ(modul->DieDaten(), &daten);
    EXPECT_EQ(modul->DieGrenzen(), &grenzen);
    EXPECT_FLOAT_EQ(modul->ZSectionPosition(), 4.0f);
    // Without limits and section: the limits go, the section stays where it was.
    lieferung.grenzen = nullptr;
    lieferung.mitSchnitt = false;
    fenster->SpektrogrammBeliefern(modul, lieferung);
    EXPECT_EQ(modul->DieDaten(), &daten);
    EXPECT_EQ(modul->DieGrenzen(), nullptr);
    EXPECT_FLOAT_EQ(modul->ZSectionPosition(), 4.0f);
    // A default delivery has no data and takes the last array away from the module. This matters
    // here because daten is a local and is destroyed before TearDown shuts the page down.
    fenster->SpektrogrammBeliefern(modul, pellion::SpektrogrammLieferung{});
    EXPECT_EQ(modul->DieDaten(), nullptr);
}

}  // namespace
