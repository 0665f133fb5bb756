#pragma once
// Helpers of the library's tests: the test-data folder, a sea file as a separate reader
// (testdata/read_sea.py) sees it, and a presentation for the boxes.

#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"
#include "archive-presentation/data-page/DatenKommandos.h"

#include "archive/CurveStore.h"
#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "platform/core/CString.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace pelliontest {

// Entry name (a list's lines as "name[i]") to its values.
using Eintraege = std::map<std::string, std::vector<std::string>>;

std::string TestDaten(char const* datei);
// With `codepoints` the reader hands each value over as its code points, so that values holding
// tabs or line breaks come through whole.
Eintraege SeeLesen(CString const& pfad, bool codepoints = false);
// The entries whose names start with the prefix.
Eintraege MitPraefix(Eintraege const& alle, std::string const& praefix);

// A data page's window that records what is asked of it.
class DatenFensterProtokoll : public CDatenSeitenFenster {
public:
    void ZeigeDatenSeite() override { ++gezeigt; }
    bool FensterDa() const override { return true; }
    void BoxWaehlen(CDatenBox* box) override { gewaehlt.push_back(box); }
    bool SelektionAnzeigen(int) override { return true; }
    void DarstellenIn() override {}
    void Wegwischen() override {}
    void OptionenZeigen() override { ++optionenGezeigt; }
    void AbsoluteOrdnungSetzen(bool) override {}
    void ExtraktionBilden(CDatenBox*, int) override {}
    void ArchivVergleichZeigen() override { ++vergleiche; }
    int gezeigt = 0;
    int vergleiche = 0;
    int optionenGezeigt = 0;
    std::vector<CDatenBox*> gewaehlt;
};

// The presentation of testdata/colour_rules.py: group g has colour 20 + g and second colour
// 40 + g, table colour i is 60 + i; the layout colours are default limit 11, highlighted limit
// 12, focus 13, marking 14, default curve 15.
class TestPraesentation : public CDatenBoxUmgebung {
public:
    CGtrExtraktor* Extraktor() const override { return extraktor; }
    int Sortierung() const override { return sortierung; }
    CDarstellOptionen* DarstellOptionen() const override { return optionen; }
    int Faerbungsmodus() const override { return modus; }
    int GruppenFarbe(int gruppenId) const override { return 20 + gruppenId; }
    int GruppenZweitfarbe(int gruppenId) const override { return 40 + gruppenId; }
    int TabellenFarbe(int index) const override { return 60 + index; }
    int LayoutFarbe(Layoutfarbe welche) const override { return 11 + static_cast<int>(welche); }
    bool ArchivNamenNennen(CMessungReferenz const* messung, CString& pfad) const override {
        auto const eintrag = archive.find(messung);
        if (eintrag == archive.end())
            return false;
        pfad = eintrag->second;
        return true;
    }

    CString ZusatzInfoWert(CMessungReferenz const* messung, CString const& name) const override {
        auto const eintrag = zusatzInfos.find({messung, std::wstring(name.GetString())});
        return eintrag != zusatzInfos.end() ? eintrag->second : CString();
    }

    // The data page's information boxes, recorded as (box, measurement) when added; the channel
    // information with the store's channel ratio.
    bool HatKanalInfoBox(CDatenBox const* box, CMessungReferenz const* messung) const override {
        return kanalInfoPaare.count({box, messung}) != 0;
    }
    void KanalInfoBoxHinzufuegen(CDatenBox* box, CGtrMCCStore const* speicher,
                                 CMessungReferenz* messung) const override {
        kanalInfoPaare.insert({box, messung});
        kanalInfos.push_back({box, messung, speicher != nullptr ? speicher->ChanRatio() : -1.0f,
                              speicher != nullptr ? CString(speicher->Chan()) : CString()});
    }
    bool HatSpeicherInfoBox(CDatenBox const* box, CMessungReferenz const* messung) const override {
        return speicherInfoPaare.count({box, messung}) != 0;
    }
    void SpeicherInfoBoxHinzufuegen(CDatenBox* box, CCurveStore const* speicher,
                                    CMessungReferenz* messung) const override {
        speicherInfoPaare.insert({box, messung});
        speicherInfos.push_back({box, messung, -1.0f, speicher != nullptr ? CString(speicher->Chan()) : CString()});
    }

    // The list and result-list services, recorded as "name(argument)".
    void ListeAlleMarkenLoeschen() const override { aufrufe.push_back("ListeAlleMarkenLoeschen"); }
    void ErgebnisAuswahlLoeschen() const override { aufrufe.push_back("ErgebnisAuswahlLoeschen"); }
    void ErgebnisZeileWaehlen(int pkIdent) const override {
        aufrufe.push_back("ErgebnisZeileWaehlen(" + std::to_string(pkIdent) + ")");
    }
    bool ZeigeListenSeite() const override {
        aufrufe.push_back("ZeigeListenSeite");
        return listenSeiteGewechselt;
    }
    void ListeNeuDarstellen(bool nurMarken) const override {
        aufrufe.push_back(nurMarken ? "ListeNeuDarstellen(1)" : "ListeNeuDarstellen(0)");
    }
    void MarkenNeuDarstellen() const override { aufrufe.push_back("MarkenNeuDarstellen"); }
    void ListenFokusSetzen(CMessungReferenz* messung) const override {
        aufrufe.push_back(std::string("ListenFokusSetzen(") + (messung != nullptr ? "m" : "-") + ")");
        listenFokus = messung;
    }
    unsigned long FarbeZuIndex(int index) const override { return farbeZuIndex ? farbeZuIndex(index) : 0; }
    mutable std::vector<std::string> aufrufe;
    bool listenSeiteGewechselt = true;
    std::function<unsigned long(int)> farbeZuIndex;
    mutable CMessungReferenz* listenFokus = nullptr;

    struct InfoBox {
        CDatenBox const* box;
        CMessungReferenz const* messung;
        float verhaeltnis;
        CString kanal;
    };
    // In the order added; read only.
    mutable std::vector<InfoBox> kanalInfos;
    mutable std::vector<InfoBox> speicherInfos;
    // The same as (box, measurement), looked up as the data page's tree does, without a walk over
    // every box's entries.
    mutable std::set<std::pair<CDatenBox const*, CMessungReferenz const*>> kanalInfoPaare;
    mutable std::set<std::pair<CDatenBox const*, CMessungReferenz const*>> speicherInfoPaare;

    CGtrExtraktor* extraktor = nullptr;
    // The additional information of each measurement by name.
    std::map<std::pair<CMessungReferenz const*, std::wstring>, CString> zusatzInfos;
    // The archive file of each measurement.
    std::map<CMessungReferenz const*, CString> archive;
    int sortierung = 0;
    int modus = 0;
    CDarstellOptionen* optionen = nullptr;
};

// Stands in for the window library: records what the sheet was opened with and confirms a
// changed field.
class BlattProtokoll : public pellion::PellionWindows {
public:
    BlattProtokoll() : m_vorher(pellion::GetPellionWindows()) { pellion::RegisterPellionWindows(this); }
    ~BlattProtokoll() override { pellion::RegisterPellionWindows(m_vorher); }

    int MenuCount(CMenu*) override { return 0; }
    void InsertMenuEntry(CMenu*, int, unsigned, CString const&) override {}
    void DisableMenuEntry(CMenu*, unsigned) override {}
    int DarstellOptionenZeigen(CDarstellOptionen& optionen, CWnd* eltern) override {
        seiten.push_back(optionen.startSeite);
        this->eltern = eltern;
        optionen.kurvenSeite.pruefstand = 1;
        return antwort;
    }
    int MitFortschrittsbalken(std::function<int(CContainerProgress*)> const& arbeit) override {
        return arbeit(nullptr);
    }

    std::vector<int32_t> seiten;
    CWnd* eltern = nullptr;
    int antwort = IDOK;

private:
    pellion::PellionWindows* m_vorher;
};

// The resource language for one scope.
class SpracheFuerTest {
public:
    explicit SpracheFuerTest(LANGID sprache) : m_vorher(platform::GetResourceLanguage()) {
        platform::SetResourceLanguage(sprache);
    }
    ~SpracheFuerTest() { platform::SetResourceLanguage(m_vorher); }
    SpracheFuerTest(SpracheFuerTest const&) = delete;
    SpracheFuerTest& operator=(SpracheFuerTest const&) = delete;

private:
    LANGID m_vorher;
};

// A root and the single-values group; the root's list owns what the getter makes. No
// presentation unless a test sets the root's `umgebung`.
struct EzBaum {
    EzBaum() {
        wurzel.Initialisieren(&sammlung, 1, 0);
        wurzel.wurzel = &wurzel;
        wurzel.name = L"Inhalt";
        wurzel.boxListe = &liste;
        gruppe.Initialisieren(&sammlung, 2, 19);
        gruppe.name = L"Einzahlkennwerte";
        wurzel.UnterboxEinfuegen(&gruppe, nullptr);
    }
    ~EzBaum() {
        for (POSITION pos = liste.GetHeadPosition(); pos != nullptr;)
            delete static_cast<CDatenBox*>(liste.GetNext(pos));
    }
    EzBaum(EzBaum const&) = delete;
    EzBaum& operator=(EzBaum const&) = delete;
    // The box of the key "M", "K", "Ort", "Pegel", `parameter`, "S".
    CDatenBoxEzakewe* Box(wchar_t const* parameter, int weitere = 0) {
        CQuinterMFC q;
        q.Mode(L"M");
        q.Channel(L"K");
        q.Location(L"Ort");
        q.Instrument(L"Pegel");
        q.Parameter(parameter);
        q.Sensor(L"S");
        return dynamic_cast<CDatenBoxEzakewe*>(gruppe.EzakeweBoxHolen(q, weitere));
    }
    // A new measurement with the box's result of it, unit "dB".
    CDatenReferenz* Messung(CDatenBoxEzakewe* box, float wert, float grenze, float position, float lernMw,
                            bool verborgen = false, bool markiert = false, bool fokus = false) {
        CMessungReferenz* m = sammlung.NeueMessung();
        m->Verbergen(verborgen);
        m->Markieren(markiert);
        m->FokusSetzen(fokus);
        CDatenReferenz* ref = box->NeueReferenz(m, 0);
        box->WerteSetzen(ref, wert, grenze, position, lernMw, L"dB", nullptr);
        return ref;
    }

    CMessungReferenzSammlung sammlung;
    CObList liste;
    CDatenBoxWurzel wurzel;
    CDatenBox gruppe;
};

// A text as a JSON string, every character outside printable ASCII (and quote and backslash)
// as \uXXXX, one beyond U+FFFF as a surrogate pair.
std::string JsonText(CString const& text);
// The lines a test-data script prints for its arguments (each quoted for the shell); the script
// must end with code 0.
std::vector<std::string> PythonZeilen(char const* skript, std::vector<std::string> const& argumente);

}  // namespace pelliontest
