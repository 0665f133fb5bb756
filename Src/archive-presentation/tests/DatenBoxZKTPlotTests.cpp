// A limit-curve box fed to a signal-curve plot on a layout page: the order of its entries, its
// limits by the assignment flags, its source id, and its title.

#include "archive-presentation/data-boxes/DatenBoxZKT.h"
#include "archive-presentation/PellionWindows.h"

#include "PellionTestSupport.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "module-framework/Module.h"

#include "OrbelleTestSupport.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include "platform/core/MessageBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Five measurements: A ungrouped, B in group 2, C in group 0, D marked, E with the focus; each
// with a curve and a limit curve named after it, entered in the order C, E, A, D, B.
class PlotBeliefern : public orbelletest::PageTest {
protected:
    // Builds the page with its plot and fills the box. The entry order differs from the group,
    // mark and focus order, so that a test can tell a sorted feed from one in list order.
    PlotBeliefern() {
        seite = OpenPage(PathIn("L1.sea"), L"L1", wurzel.get());
        // The cast gives null if the module is not a signal-curve plot. A constructor cannot use
        // ASSERT, so the first tests check the pointer before they feed the plot.
        plot = dynamic_cast<CGSigCurvePlot*>(seite->CreateSubModule(L"CGSigCurvePlot", L"P1", L"P1", 12));
        box.Initialisieren(&sammlung, CDatenBox::TypZKT, 7);
        box.name = L"Pegel";
        box.layoutWurzel = wurzel.get();
        // The position in this text is the index in both curve lists: 2 is A and 4 is B, which the
        // selection test relies on.
        for (wchar_t name : std::wstring(L"CEADB")) {
            CMessungReferenz* messung = sammlung.NeueMessung();
            messung->EigenschaftenSetzen(1700000000, CString(name), L"Typ", L"", L"", L"");
            // The state carried in SigType: 0 normal, 1 marked, 2 focus. It has to agree with the
            // marks set on the measurement; for the limit curve ZustandGrenze is added on top.
            unsigned zustand = 0;
            if (name == L'B')
                messung->GruppeSetzen(2);
            if (name == L'C')
                messung->GruppeSetzen(0);
            if (name == L'D') {
                messung->Markieren(true);
                zustand = 1;
            }
            if (name == L'E') {
                messung->FokusSetzen(true);
                zustand = 2;
            }
            // Curve and limit share one reference, so both lead to the same measurement.
            CDatenReferenz* referenz = box.NeueReferenz(messung, 0);
            CSigCurveExt kurve(4);
            kurve.SetName(std::wstring(1, name).c_str());
            CSigCurveExt* eintrag = box.kurven.NeueKurve(&kurve);
            // Named explicitly, so the tests do not depend on what the entry takes over from the
            // template curve.
            eintrag->SetName(std::wstring(1, name).c_str());
            eintrag->SigType(zustand);
            eintrag->SetExtData(referenz);
            CSigCurveExt* grenze = box.grenzKurven.NeueKurve(&kurve);
            grenze->SetName((L"G" + std::wstring(1, name)).c_str());
            grenze->SigType(zustand | CDatenBoxZKT::ZustandGrenze);
            grenze->SetExtData(referenz);
        }
        // Limits are fed only while this is set, whatever the flags say; the tests clear it to
        // check that.
        box.zusatzMerker = true;
    }
    // The box gives up its assignments while the plot still exists, and only then is the page torn
    // down. The other order would leave the box releasing itself from a plot that is already gone.
    ~PlotBeliefern() override {
        box.GraphZuordnungenLoesen();
        if (seite != nullptr)
            seite->PreDestroy();
    }

    // Each name is followed by a space, also the last one, so the expected texts end in a space
    // too.
    std::string Namen(int id) const {
        std::string namen;
        for (CSignal const* eintrag : plot->SlotCurves(id))
            namen += platform::ToUtf8(eintrag->Name()) + " ";
        return namen;
    }

    // Declared first and therefore destroyed last, after the box that holds a pointer to it as
    // layoutWurzel.
    std::unique_ptr<CModule> wurzel = std::make_unique<CModule>();
    CLayoutViewContainer* seite = nullptr;
    CGSigCurvePlot* plot = nullptr;
    CMessungReferenzSammlung sammlung;
    CDatenBoxZKT box;
};

TEST_F(PlotBeliefern, OrderAndLimitsByFlags) {
    ASSERT_NE(plot, nullptr);
    struct Fall {
        int flags;
        std::string namen;
    };
    // Ungrouped normal (A), grouped normal (C, B in list order), marked (D), focus (E); limits
    // the same way, or only the last of the list and the focus one.
    Fall const faelle[] = {
        {0, "A C B D E "},        {4, "A C B D E GA GC GB GD GE "},
        {4 | 0x40, "A C B D E "}, {4 | 0x100, "A C B D E GB GE "},
        {0x100, "A C B D E "},
    };
    // All cases use the same key, so each feed must replace the entries of the one before;
    // leftovers would show up in the names.
    for (Fall const& fall : faelle) {
        EXPECT_EQ(box.SigCurvePlotBeliefern(plot, fall.flags, L"P"), 1);
        // Asked for after the feed, because the first feed under a key is what registers the
        // source.
        int const id = box.QuellenId(L"P");
        ASSERT_GT(id, 0);
        EXPECT_EQ(Namen(id), fall.namen) << fall.flags;
    }
    // Without zusatzMerker no limits at all.
    box.zusatzMerker = false;
    box.SigCurvePlotBeliefern(plot, 4, L"P");
    EXPECT_EQ(Namen(box.QuellenId(L"P")), "A C B D E ");
    EXPECT_TRUE(plot->AutoscaleRequested());
}

TEST_F(PlotBeliefern, SourceIdsResetAndRefresh) {
    ASSERT_NE(plot, nullptr);
    // Only refreshing without an id: nothing registered, nothing entered.
    EXPECT_EQ(box.SigCurvePlotBeliefern(plot, 0x20, L"P"), 1);
    // An id below 1 means that the key has no source in the plot. The call still returned 1, as
    // the box itself can feed plots.
    EXPECT_LT(box.QuellenId(L"P"), 1);
    EXPECT_EQ(plot->GetMergedCurveList().size(), 0u);
    EXPECT_EQ(box.SigCurvePlotBeliefern(plot, 0, L"P"), 1);
    int const id = box.QuellenId(L"P");
    ASSERT_GT(id, 0);
    EXPECT_TRUE(plot->SlotUsed(id));
    // Again: the same id, the earlier entries replaced; with 0x10 added to.
    EXPECT_EQ(box.SigCurvePlotBeliefern(plot, 0x20, L"P"), 1);
    EXPECT_EQ(box.QuellenId(L"P"), id);
    EXPECT_EQ(plot->SlotCurves(id).size(), 5u);
    // The five curves are entered a second time beside the existing five instead of replacing
    // them.
    EXPECT_EQ(box.SigCurvePlotBeliefern(plot, 0x10, L"P"), 1);
    EXPECT_EQ(plot->SlotCurves(id).size(), 10u);
    // Another key: a second source.
    EXPECT_EQ(box.SigCurvePlotBeliefern(plot, 0, L"Q"), 1);
    EXPECT_NE(box.QuellenId(L"Q"), id);
    EXPECT_EQ(plot->SlotCurves(box.QuellenId(L"Q")).size(), 5u);
    // Point lists after the curves, in the same passes.
    CSigPairs paare;
    paare.NeuesPaar(0, 1);
    paare.NeuesPaar(1, 2);
    CSigPairs* liste = box.paare.NeuesObjekt(&paare);
    liste->SetName(L"P-D");
    // The marked point list is entered first but expected last: state decides before list order,
    // as with the curves.
    liste->SigType(1);
    liste = box.paare.NeuesObjekt(&paare);
    liste->SetName(L"P-0");
    EXPECT_EQ(box.SigCurvePlotBeliefern(plot, 0, L"P"), 1);
    EXPECT_EQ(Namen(id), "A C B D E P-0 P-D ");
    // A grouping level feeds nothing.
    CDatenBoxZKT ebene;
    // Subtype 0 is the grouping level. It returns 0 and leaves no id behind.
    ebene.Initialisieren(&sammlung, CDatenBox::TypZKT, 0);
    EXPECT_EQ(ebene.SigCurvePlotBeliefern(plot, 0, L"P"), 0);
    EXPECT_LT(ebene.QuellenId(L"P"), 1);
}

// The window library's side, recorded: scope feeds and spectrogram deliveries.
class Module : public pellion::PellionWindows {
public:
    // Takes the place of the registered window library for its own lifetime and puts the former
    // one back at the end, so a test just declares it as a local variable.
    Module() : m_vorher(pellion::GetPellionWindows()) { pellion::RegisterPellionWindows(this); }
    ~Module() override { pellion::RegisterPellionWindows(m_vorher); }
    int MenuCount(CMenu*) override { return 0; }
    void InsertMenuEntry(CMenu*, int, unsigned, CString const&) override {}
    void DisableMenuEntry(CMenu*, unsigned) override {}
    int DarstellOptionenZeigen(CDarstellOptionen&, CWnd*) override { return IDCANCEL; }
    // Runs the work at once, with no progress display to report to.
    int MitFortschrittsbalken(std::function<int(CContainerProgress*)> const& arbeit) override {
        return arbeit(nullptr);
    }
    // Records the call and answers as a scope would: an id below 1 is a new registration and gets
    // 7, any other id is confirmed unchanged.
    int ScopeBeliefern(CGnScope*, int id, std::vector<CSignal*> const& eintraege) override {
        ids.push_back(id);
        std::string namen;
        for (CSignal const* eintrag : eintraege)
            namen += platform::ToUtf8(eintrag->Name()) + " ";
        scopeEintraege.push_back(namen);
        return id < 1 ? 7 : id;
    }
    // The record is copied, but the array pointers in it still point to the box's own arrays,
    // which lets a test compare them for identity.
    void SpektrogrammBeliefern(CGArrayVisualizer*, pellion::SpektrogrammLieferung const& lieferung) override {
        lieferungen.push_back(lieferung);
    }
    std::vector<int> ids;
    std::vector<std::string> scopeEintraege;
    std::vector<pellion::SpektrogrammLieferung> lieferungen;

private:
    // The library that was registered before, restored by the destructor.
    pellion::PellionWindows* m_vorher;
};

TEST_F(PlotBeliefern, ScopeGetsCurvesThenPointListsInListOrder) {
    Module module;
    auto* scope = reinterpret_cast<CGnScope*>(plot);  // never dereferenced by the engine
    CSigPairs paare;
    paare.NeuesPaar(0, 1);
    box.paare.NeuesObjekt(&paare)->SetName(L"P");
    // Refresh only, with no id for this key yet: the call succeeds without reaching the window
    // library.
    EXPECT_EQ(box.ScopeBeliefern(scope, 0x20, L"S"), 1);
    EXPECT_TRUE(module.ids.empty());
    EXPECT_EQ(box.ScopeBeliefern(scope, 4, L"S"), 1);
    EXPECT_EQ(box.ScopeBeliefern(scope, 0x20, L"S"), 1);
    // Registered first, then emptied and filled under its id; no limits.
    EXPECT_EQ(module.ids, (std::vector<int>{-1, 7}));
    // A scope gets the plain list order with the point list last, neither sorted by state nor with
    // limits, although flag 4 was passed.
    EXPECT_EQ(module.scopeEintraege, (std::vector<std::string>{"C E A D B P ", "C E A D B P "}));
    EXPECT_EQ(box.QuellenId(L"S"), 7);
    CDatenBoxZKT ebene;
    ebene.Initialisieren(&sammlung, CDatenBox::TypZKT, 0);
    EXPECT_EQ(ebene.ScopeBeliefern(scope, 0, L"S"), 0);
    EXPECT_EQ(box.WeiteresModulBeliefern(plot, 0, L"S"), 0);
}

TEST_F(PlotBeliefern, SpectrogramGetsArraysColoursAndTheSectionRow) {
    Module module;
    pelliontest::TestPraesentation praesentation;
    CDatenBoxWurzel baumWurzel;
    baumWurzel.umgebung = &praesentation;
    box.wurzel = &baumWurzel;
    box.UntertypSetzen(9);
    auto* modul = reinterpret_cast<CGArrayVisualizer*>(plot);  // never dereferenced by the engine
    EXPECT_EQ(box.ArrayVisualizerBeliefern(modul, 4, L"A"), 0) << "no data array";
    box.datenArray = new CSigCurveArray(8);
    box.grenzArray = new CSigCurveArray(8);
    // Each row's Date is ten times its index, and the section position is read from it: row 5
    // gives 50. It is set again on the stored row, so the test does not depend on what the array
    // takes over.
    for (unsigned r = 0; r < 8; ++r) {
        CSigCurveExt zeile(4);
        zeile.Date(10.0f * float(r));
        r == 0 ? box.datenArray->ErsteKurve(&zeile) : box.datenArray->WeitereKurve(&zeile, 0);
        box.datenArray->Kurve(r)->Date(10.0f * float(r));
    }
    box.datenArray->KurvenKomplett(0);
    struct Fall {
        int markiert, fokus;  // rows, -1 none
        int flags;
        bool mitSchnitt;
        float schnitt;
        bool grenzen;
    };
    // The focus row wins over the marked one (rows 3 and 5 give 50, not 30), a marked row alone is
    // used, and with neither there is no section. The limit array goes along only with flag 4.
    Fall const faelle[] = {
        {3, 5, 4, true, 50.0f, true},
        {3, -1, 0, true, 30.0f, false},
        {-1, 6, 4, true, 60.0f, true},
        {-1, -1, 4, false, 0.0f, true},
    };
    for (Fall const& fall : faelle) {
        // Every row's state is written anew, so nothing of the previous case remains.
        for (unsigned r = 0; r < 8; ++r)
            box.datenArray->Kurve(r)->SigType(int(r) == fall.fokus ? 2u : (int(r) == fall.markiert ? 1u : 0u));
        // Emptied before each feed, so that a size of 1 proves exactly one delivery.
        module.lieferungen.clear();
        EXPECT_EQ(box.ArrayVisualizerBeliefern(modul, fall.flags, L"A"), 1);
        ASSERT_EQ(module.lieferungen.size(), 1u);
        pellion::SpektrogrammLieferung const& l = module.lieferungen[0];
        EXPECT_EQ(l.daten, box.datenArray);
        EXPECT_EQ(l.grenzen, fall.grenzen ? box.grenzArray : nullptr) << fall.flags;
        EXPECT_EQ(l.mitSchnitt, fall.mitSchnitt);
        if (fall.mitSchnitt) {
            EXPECT_FLOAT_EQ(l.schnitt, fall.schnitt);
        }
        // Without other measurements: default curve 15, default limit 11, default curve 15.
        EXPECT_EQ(std::vector<int>(l.schnittFarben, l.schnittFarben + 3), (std::vector<int>{15, 11, 15}));
        EXPECT_TRUE(l.weitere.empty());
    }
    EXPECT_EQ(box.datenArray->Name(), box.PlotTitel());
    // Other measurements in use: focus 13, highlighted limit 12, default curve 15, and the pool
    // arrays in pool order.
    box.ArrayVorratAnlegen(3);
    // Three arrays are in the pool but two count as used, and only those two may be delivered.
    box.arrayVorratBenutzt = 2;
    module.lieferungen.clear();
    EXPECT_EQ(box.ArrayVisualizerBeliefern(modul, 0, L"A"), 1);
    ASSERT_EQ(module.lieferungen.size(), 1u);
    pellion::SpektrogrammLieferung const& l = module.lieferungen[0];
    EXPECT_EQ(std::vector<int>(l.schnittFarben, l.schnittFarben + 3), (std::vector<int>{13, 12, 15}));
    EXPECT_EQ(l.weitere, (std::vector<CSigCurveArray*>{box.arrayVorrat[0], box.arrayVorrat[1]}));
    // No limits without zusatzMerker.
    box.zusatzMerker = false;
    module.lieferungen.clear();
    box.ArrayVisualizerBeliefern(modul, 4, L"A");
    // at() throws if nothing was delivered, so an absent delivery cannot pass for one without
    // limits.
    EXPECT_EQ(module.lieferungen.at(0).grenzen, nullptr);
    // baumWurzel is local to the test and ends before the box, so the box must not keep its
    // address.
    box.wurzel = nullptr;
}

TEST_F(PlotBeliefern, SelectionsInThePlotMarkMeasurements) {
    pelliontest::TestPraesentation praesentation;
    CDatenBoxWurzel baumWurzel;
    baumWurzel.umgebung = &praesentation;
    box.wurzel = &baumWurzel;
    box.zusatzFarbe = 14;
    // Here the key is the plot's own position code instead of a free name. The messages below
    // bring only the module itself, from which the box has to find its source id.
    CString const code = wurzel->SubModules().ModulePositionCode(plot);
    ASSERT_EQ(box.SigCurvePlotBeliefern(plot, 4, code), 1);
    int const id = box.QuellenId(code);
    ASSERT_GT(id, 0);
    CSigCurveExt* a = box.kurven.GetAt(box.kurven.FindIndex(2));  // A, ungrouped, not marked
    CMessungReferenz* messungA = static_cast<CDatenReferenz*>(a->ExtData())->Messung();
    // Gives the measurement a number that can be recognised again in the call that chooses the
    // result row.
    messungA->HerkunftSetzen(4711, 0, 0);
    ASSERT_EQ(CString(a->Name()), L"A");

    // The start of a selection clears the old marks and the chosen results before any curve is
    // reported.
    EXPECT_EQ(box.OnMessageFromGraphMod(0, nullptr, L"BeginnKurvenPlotSelektion", plot), 0);
    EXPECT_EQ(praesentation.aufrufe, (std::vector<std::string>{"ListeAlleMarkenLoeschen", "ErgebnisAuswahlLoeschen"}));
    praesentation.aufrufe.clear();
    // Another number, a limit, an entry without reference: nothing changes.
    CSigCurveExt* grenze = box.grenzKurven.GetAt(box.grenzKurven.FindIndex(2));
    CSigCurveExt ohne(4);
    struct Fall {
        unsigned long nummer;
        CSignal* eintrag;
    };
    // One case per reason to ignore a selection: an id that is not the box's, a limit curve, and a
    // curve without a reference to a measurement.
    for (Fall fall : {Fall{static_cast<unsigned long>(id) + 1, a}, Fall{static_cast<unsigned long>(id), grenze},
                      Fall{static_cast<unsigned long>(id), &ohne}})
        EXPECT_EQ(box.OnMessageFromGraphMod(fall.nummer, fall.eintrag, L"KurvenPlotSelektion", plot), 0);
    EXPECT_EQ(a->SigType(), 0u);
    EXPECT_FALSE(messungA->IstMarkiert());
    // 0x80 is ZustandGrenze on its own: the limit of A keeps its state and gains no mark.
    EXPECT_EQ(grenze->SigType(), 0x80u);
    EXPECT_EQ(ohne.SigType(), 0u);
    // The selected curve: marked in the box's marking colour, its measurement marked and its
    // result row chosen.
    EXPECT_EQ(box.OnMessageFromGraphMod(static_cast<unsigned long>(id), a, L"KurvenPlotSelektion", plot), 0);
    EXPECT_EQ(a->SigType(), 1u);
    EXPECT_EQ(a->Color(), 14);
    EXPECT_TRUE(messungA->IstMarkiert());
    EXPECT_EQ(praesentation.aufrufe, (std::vector<std::string>{"ErgebnisZeileWaehlen(4711)"}));
    praesentation.aufrufe.clear();
    // A module that does not know the box: nothing.
    CSigCurveExt* b = box.kurven.GetAt(box.kurven.FindIndex(4));
    // The id and the curve are valid, but the sender is the page and not the plot.
    EXPECT_EQ(box.OnMessageFromGraphMod(static_cast<unsigned long>(id), b, L"KurvenPlotSelektion", seite), 0);
    EXPECT_EQ(b->SigType(), 0u);

    EXPECT_EQ(box.OnMessageFromGraphMod(0, nullptr, L"EndeKurvenPlotSelektion", plot), 0);
    // With this cleared, the end of a selection redraws only the marks; the end before it had the
    // list itself redrawn.
    praesentation.listenSeiteGewechselt = false;
    EXPECT_EQ(box.OnMessageFromGraphMod(0, nullptr, L"EndeKurvenPlotSelektion", plot), 0);
    EXPECT_EQ(praesentation.aufrufe, (std::vector<std::string>{"ZeigeListenSeite", "ListeNeuDarstellen(1)",
                                                               "ZeigeListenSeite", "MarkenNeuDarstellen"}));
    praesentation.aufrufe.clear();
    // The cut curve of a spectra box names the list's focus.
    EXPECT_EQ(box.OnMessageFromGraphMod(0, a, L"NeueArraySchnittKurve", plot), 0);
    EXPECT_EQ(praesentation.listenFokus, messungA);
    EXPECT_EQ(box.OnMessageFromGraphMod(0, nullptr, L"NeueArraySchnittKurve", plot), 0);
    EXPECT_EQ(praesentation.aufrufe, (std::vector<std::string>{"ListenFokusSetzen(m)", "ListenFokusSetzen(-)"}));
    // Subtype 8 ignores the message that the box has just acted on under subtype 7.
    box.UntertypSetzen(8);
    praesentation.aufrufe.clear();
    box.OnMessageFromGraphMod(0, a, L"NeueArraySchnittKurve", plot);
    EXPECT_TRUE(praesentation.aufrufe.empty());
    // The tree root is a local of this test, so its address is removed before the fixture takes
    // the box down.
    box.wurzel = nullptr;
}

}  // namespace
