// The drivers over a subtree: the scope of each box by type, subtype, key and data kinds, the
// progress weights and the nested containers from 500 references on, counted evaluation errors,
// the collections of boxes, and loading all data through the presentation.

#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBox.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "result-views/ProgressTree.h"

#include "PellionTestSupport.h"
#include "SeaTestSupport.h"

#include <gtest/gtest.h>

#include "platform/core/MessageBox.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string U(CString const& text) { return platform::ToUtf8(text); }

// Records its extractions and evaluations; an evaluation may fail or throw.
class ProbeBox : public CDatenBox {
public:
    int Extrahieren(CGtrExtraktor* extraktor, int flags) override {
        protokoll->push_back(U(name));
        flagsGesehen = flags;
        extraktorGesehen = extraktor;
        CDatenBox::Extrahieren(extraktor, flags);
        return ergebnis;
    }
    bool Auswerten(CAuswLinearkombiParametersatz* satz, int flags, CQuinterMFC const* filter) override {
        protokoll->push_back(U(name));
        farbeGesehen = auswerteFarbe;
        if (werfen)
            throw CDatenBoxException(1);
        return CDatenBox::Auswerten(satz, flags, filter) && auswertungGelingt;
    }

    std::vector<std::string>* protokoll = nullptr;
    int ergebnis = 1;
    int flagsGesehen = -1;
    CGtrExtraktor* extraktorGesehen = nullptr;
    bool werfen = false;
    bool auswertungGelingt = true;
    uint32_t farbeGesehen = 0;
};

// A root "Inhalt" with
//   group "Spektren" (2, 20): spectra "Pegel" (4, 7, Hochlauf), curve "Kurve" (4, 8, Hochlauf),
//   single value "Wert" (5, 1, Auslauf), spectrogram "Sgram" (4, 9, Auslauf), "Neu" (4, 0,
//   Hochlauf) and below "Kurve" the spectrum "Unter" (4, 7, Auslauf);
//   info "Info" (3, 1, Auslauf) and report texts "Text" (6, 31, Auslauf) directly under the root.
struct Baum {
    Baum() {
        wurzel.Initialisieren(&sammlung, 1, 0);
        wurzel.wurzel = &wurzel;
        wurzel.name = L"Inhalt";
        Machen(gruppe, L"Spektren", 2, 20, L"*", &wurzel);
        Machen(pegel, L"Pegel", 4, 7, L"Hochlauf", &gruppe);
        Machen(kurve, L"Kurve", 4, 8, L"Hochlauf", &gruppe);
        Machen(unter, L"Unter", 4, 7, L"Auslauf", &kurve);
        Machen(wert, L"Wert", 5, 1, L"Auslauf", &gruppe);
        Machen(sgram, L"Sgram", 4, 9, L"Auslauf", &gruppe);
        Machen(neu, L"Neu", 4, 0, L"Hochlauf", &gruppe);
        Machen(info, L"Info", 3, 1, L"Auslauf", &wurzel);
        Machen(text, L"Text", 6, 31, L"Auslauf", &wurzel);
    }
    void Machen(ProbeBox& box, wchar_t const* name, int typ, int untertyp, wchar_t const* mode, CDatenBox* eltern) {
        box.Initialisieren(&sammlung, typ, untertyp);
        box.name = name;
        box.datenQuinter = CQuinterMFC(mode, L"Mic", L"*", L"Pegel", L"*", L"*");
        box.quinter = box.datenQuinter;
        box.protokoll = &protokoll;
        eltern->UnterboxEinfuegen(&box, nullptr);
    }
    void Referenzen(CDatenBox& box, int anzahl) {
        for (int i = 0; i < anzahl; ++i)
            box.NeueReferenz(sammlung.NeueMessung(), 0);
    }

    std::vector<std::string> protokoll;
    CMessungReferenzSammlung sammlung;
    CDatenBoxWurzel wurzel;
    ProbeBox gruppe, pegel, kurve, unter, wert, sgram, neu, info, text;
};

CQuinterMFC const Hochlauf(L"Hochlauf", L"*", L"*", L"*", L"*", L"*");

TEST(DatenBoxTreiber, ExtractionScopeByKindsAndFilter) {
    struct Fall {
        int flags;
        CQuinterMFC const* filter;
        std::vector<std::string> extrahiert;
    };
    Fall const faelle[] = {
        {255,
         &CQuinterMFC::TheAsterisks(),
         {"Spektren", "Pegel", "Kurve", "Unter", "Wert", "Sgram", "Neu", "Info", "Text"}},
        // Single values only: the curve is left, its spectrum below it still decides for itself.
        {1, &CQuinterMFC::TheAsterisks(), {"Spektren", "Wert", "Neu", "Info", "Text"}},
        {4, &CQuinterMFC::TheAsterisks(), {"Spektren", "Pegel", "Unter", "Neu", "Info", "Text"}},
        {2, &CQuinterMFC::TheAsterisks(), {"Spektren", "Kurve", "Neu", "Info", "Text"}},
        {8, &CQuinterMFC::TheAsterisks(), {"Spektren", "Sgram", "Neu", "Info", "Text"}},
        // The info box whatever the filter, the report texts only by key.
        {255, &Hochlauf, {"Spektren", "Pegel", "Kurve", "Neu", "Info"}},
        {0, &Hochlauf, {"Spektren", "Neu", "Info"}},
    };
    for (Fall const& fall : faelle) {
        Baum baum;
        SCOPED_TRACE(fall.flags);
        auto* extraktor = reinterpret_cast<CGtrExtraktor*>(&baum);
        baum.pegel.ergebnis = 3;
        int const summe = baum.wurzel.AlleExtrahieren(extraktor, fall.flags, fall.filter, nullptr);
        EXPECT_EQ(baum.protokoll, fall.extrahiert);
        int erwartet = 0;
        for (std::string const& n : fall.extrahiert)
            erwartet += n == "Pegel" ? 3 : 1;
        EXPECT_EQ(summe, erwartet);
        EXPECT_EQ(baum.pegel.geladen, fall.flags & 4 ? true : false);
        if (baum.kurve.geladen) {
            EXPECT_EQ(baum.kurve.flagsGesehen, 0);
            EXPECT_EQ(baum.kurve.extraktorGesehen, extraktor);
        }
    }
}

// Weights and progress as the container sees them.
class Wurzelfortschritt : public CContainerProgress {
public:
    explicit Wurzelfortschritt(_ProgressContainer& eltern) : CContainerProgress(eltern, 1.0F) {}
};

class Aufnahme : public _ProgressContainer {
public:
    void Notify() override { fortschritte.push_back(ComputeProgress()); }
    void Info(CString const& text) override { texte.push_back(U(text)); }
    std::vector<float> fortschritte;
    std::vector<std::string> texte;
};

TEST(DatenBoxTreiber, ProgressIsWeightedBySubtreeAndNestedFrom500References) {
    for (int zweiter : {249, 250}) {
        SCOPED_TRACE(zweiter);
        Baum baum;
        // The group holds 250 + `zweiter` references: from 500 on it reports inside its part.
        baum.Referenzen(baum.pegel, 250);
        baum.Referenzen(baum.wert, zweiter);
        baum.Referenzen(baum.info, 100);
        baum.Referenzen(baum.wurzel, 10);
        Aufnahme oben;
        CContainerProgress fortschritt(oben, 1.0F);
        EXPECT_EQ(baum.wurzel.AlleExtrahieren(nullptr, 255, &CQuinterMFC::TheAsterisks(), &fortschritt), 9);
        EXPECT_FLOAT_EQ(fortschritt.GetProgress(), 1.0F);
        // The texts name the boxes in the order they are reached.
        EXPECT_EQ(oben.texte.front(), "Inhalt");
        EXPECT_EQ(oben.texte.at(1), "Spektren");
        float const gesamt = float(250 + zweiter + 100 + 10);
        auto gesehen = [&](float wert) {
            for (float f : oben.fortschritte)
                if (std::abs(f - wert) < 1e-5F)
                    return true;
            return false;
        };
        // The root's own part (10), then the group's whole part, then the info box's.
        EXPECT_TRUE(gesehen(10.0F / gesamt));
        EXPECT_TRUE(gesehen((10.0F + float(250 + zweiter)) / gesamt));
        // Nested, the spectrum's share of the group shows on its own.
        EXPECT_EQ(gesehen((10.0F + 250.0F) / gesamt), zweiter >= 250);
    }
}

TEST(DatenBoxTreiber, TwoThrowingEvaluationsCountTwoAndTheRunGoesOn) {
    Baum baum;
    baum.pegel.werfen = true;
    baum.unter.werfen = true;
    baum.wurzel.auswerteFarbe = 9;
    int fehler = 5;
    EXPECT_TRUE(baum.wurzel.AlleAuswerten(nullptr, 255, &CQuinterMFC::TheAsterisks(), &fehler, nullptr));
    EXPECT_EQ(fehler, 7);
    EXPECT_EQ(baum.protokoll, (std::vector<std::string>{"Spektren", "Pegel", "Kurve", "Unter", "Wert", "Sgram", "Neu",
                                                        "Info", "Text"}));
    // The evaluation colour goes down the tree.
    EXPECT_EQ(baum.unter.farbeGesehen, 9u);
    EXPECT_EQ(baum.text.farbeGesehen, 9u);

    // A false evaluation makes the run false; out of scope clears ausgewertet.
    Baum zweiter;
    zweiter.Referenzen(zweiter.pegel, 2);
    zweiter.Referenzen(zweiter.text, 3);
    zweiter.wert.auswertungGelingt = false;
    zweiter.pegel.ausgewertet = true;
    zweiter.kurve.ausgewertet = true;
    Aufnahme oben;
    CContainerProgress fortschritt(oben, 1.0F);
    EXPECT_FALSE(zweiter.wurzel.AlleAuswerten(nullptr, 2, &CQuinterMFC::TheAsterisks(), nullptr, &fortschritt));
    EXPECT_FALSE(zweiter.pegel.ausgewertet);
    EXPECT_TRUE(zweiter.kurve.ausgewertet);
    EXPECT_FLOAT_EQ(fortschritt.GetProgress(), 1.0F);
}

TEST(DatenBoxTreiber, CollectingBoxes) {
    Baum baum;
    baum.Referenzen(baum.unter, 1);
    baum.Referenzen(baum.pegel, 1);
    auto namen = [](CObList const& liste) {
        std::vector<std::string> n;
        for (POSITION p = liste.GetHeadPosition(); p != nullptr;)
            n.push_back(U(static_cast<CDatenBox*>(liste.GetNext(p))->name));
        return n;
    };
    CObList liste;
    baum.wurzel.BoxenSammeln(&liste, 4, 7, false, nullptr);
    EXPECT_EQ(namen(liste), (std::vector<std::string>{"Pegel", "Unter"}));
    liste.RemoveAll();
    baum.wurzel.BoxenSammeln(&liste, 4, 7, false, &Hochlauf);
    EXPECT_EQ(namen(liste), std::vector<std::string>{"Pegel"});
    // A group only with references of its own.
    liste.RemoveAll();
    baum.wurzel.BoxenSammeln(&liste, 2, 20, true, nullptr);
    EXPECT_TRUE(liste.IsEmpty());
    baum.Referenzen(baum.gruppe, 1);
    baum.wurzel.BoxenSammeln(&liste, 2, 20, true, nullptr);
    EXPECT_EQ(namen(liste), std::vector<std::string>{"Spektren"});

    liste.RemoveAll();
    baum.wurzel.AlleExtrahieren(nullptr, 4, &CQuinterMFC::TheAsterisks(), nullptr);
    baum.wurzel.BoxenMitDatenSammeln(&liste, true, nullptr);
    EXPECT_EQ(namen(liste), (std::vector<std::string>{"Spektren", "Pegel", "Unter"}));
    liste.RemoveAll();
    baum.wurzel.BoxenMitDatenSammeln(&liste, true, &Hochlauf);
    EXPECT_EQ(namen(liste), std::vector<std::string>{"Pegel"});
    liste.RemoveAll();
    baum.wurzel.BoxenMitDatenSammeln(&liste, false, &Hochlauf);
    EXPECT_EQ(namen(liste), (std::vector<std::string>{"Pegel", "Kurve", "Neu"}));
}

TEST(DatenBoxTreiber, LoadingAllDataTakesThePresentationsExtractor) {
    seatest::ReportRecorder meldungen;
    Baum baum;
    EXPECT_EQ(baum.gruppe.AlleLaden(), 0);
    EXPECT_TRUE(baum.protokoll.empty());
    EXPECT_EQ(meldungen.Containing(L"Spektren: nothing to load without a presentation").size(), 1u);

    pelliontest::TestPraesentation praesentation;
    praesentation.extraktor = reinterpret_cast<CGtrExtraktor*>(&praesentation);
    baum.wurzel.umgebung = &praesentation;
    EXPECT_EQ(baum.gruppe.AlleLaden(), 7);
    EXPECT_EQ(baum.sgram.extraktorGesehen, praesentation.extraktor);
    EXPECT_TRUE(baum.wert.geladen);
    EXPECT_FALSE(baum.info.geladen);
}

}  // namespace

namespace {

// Records the sheet's start page.
class Blatt : public pellion::PellionWindows {
public:
    Blatt() : m_vorher(pellion::GetPellionWindows()) { pellion::RegisterPellionWindows(this); }
    ~Blatt() override { pellion::RegisterPellionWindows(m_vorher); }
    int MenuCount(CMenu*) override { return 0; }
    void InsertMenuEntry(CMenu*, int, unsigned, CString const&) override {}
    void DisableMenuEntry(CMenu*, unsigned) override {}
    int DarstellOptionenZeigen(CDarstellOptionen& optionen, CWnd*) override {
        seiten.push_back(optionen.startSeite);
        return IDOK;
    }
    int MitFortschrittsbalken(std::function<int(CContainerProgress*)> const& arbeit) override {
        ++balken;
        return arbeit(nullptr);
    }
    std::vector<int> seiten;
    int balken = 0;

private:
    pellion::PellionWindows* m_vorher;
};

TEST(DatenBoxKommandos, OptionsOpenAtTheGroupsPageAndLoadAllLoads) {
    seatest::ReportRecorder meldungen;
    CMessungReferenzSammlung sammlung;
    CDatenBoxWurzel wurzel;
    wurzel.Initialisieren(&sammlung, 1, 0);
    wurzel.wurzel = &wurzel;
    struct Fall {
        int gruppe;
        int seite;
    };
    Fall const faelle[] = {{19, 1}, {17, 2}, {18, 2}, {22, 3}, {20, 0}, {21, 0}, {23, 0}, {24, 0}};
    std::vector<std::unique_ptr<CDatenBox>> boxen;
    for (Fall const& fall : faelle) {
        boxen.push_back(std::make_unique<CDatenBox>());
        boxen.back()->Initialisieren(&sammlung, 2, fall.gruppe);
        wurzel.UnterboxEinfuegen(boxen.back().get(), nullptr);
        // A leaf below the group asks for the same page.
        boxen.push_back(std::make_unique<CDatenBox>());
        boxen.back()->Initialisieren(&sammlung, 4, 7);
        boxen[boxen.size() - 2]->UnterboxEinfuegen(boxen.back().get(), nullptr);
    }
    EXPECT_EQ(wurzel.OptionenSeite(), 0);

    // Without a presentation the commands say so.
    EXPECT_TRUE(boxen[0]->KontextMenueKommando(3));
    EXPECT_EQ(meldungen.Containing(L"the display options need the window library").size(), 1u);

    CDarstellOptionen optionen;
    pelliontest::TestPraesentation praesentation;
    praesentation.optionen = &optionen;
    wurzel.umgebung = &praesentation;
    Blatt blatt;
    std::vector<int> erwartet;
    for (size_t i = 0; i < boxen.size(); ++i) {
        EXPECT_TRUE(boxen[i]->KontextMenueKommando(3));
        erwartet.push_back(faelle[i / 2].seite);
    }
    EXPECT_EQ(blatt.seiten, erwartet);

    boxen[1]->NeueReferenz(sammlung.NeueMessung(), 0);
    EXPECT_TRUE(boxen[0]->KontextMenueKommando(4));
    EXPECT_EQ(blatt.balken, 1);
    EXPECT_TRUE(boxen[1]->geladen);
    // The export loads all data first, under the progress bar.
    EXPECT_TRUE(boxen[0]->KontextMenueKommando(2));
    EXPECT_EQ(blatt.balken, 2);
    // The export filter is the data page's window: without one the command says so.
    EXPECT_TRUE(boxen[0]->KontextMenueKommando(7));
    EXPECT_EQ(meldungen.Containing(L"no data page to show the export filter").size(), 1u);
    for (int code : {0, 1, 5, 6, 8, 99, -1})
        EXPECT_FALSE(boxen[0]->KontextMenueKommando(code)) << code;
}

}  // namespace
