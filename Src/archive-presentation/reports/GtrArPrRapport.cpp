/*
 * Runs reports from a collection and keeps that collection in a resource sea on disk.
 * StarteRapport picks a report by name, RapportAbspielen brackets the run with its opening and
 * closing steps, and RapportEinmalAbspielen settles the variables of one pass before the
 * interpreter starts. Initialisieren comes first: it sets the presentation and opens the sea, from
 * which RapportListeLaden fills the report list and the global definitions. Edits live in those
 * two until RapportSeeSpeichern writes them back into the sea and then to its file.
 */
#include "archive-presentation/reports/GtrArPrRapport.h"

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/reports/RapportFenster.h"

#include "archive-presentation/reports/RapportSeeFelder.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "file-services/FileNames.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr unsigned TextDateiFehler = 10;
constexpr unsigned TextSchreibgeschuetzt = 252;
constexpr unsigned TextUnicodeNoetig = 317;

fs::path Pfad(CString const& text) { return fs::path(platform::NativePath(text)); }

// The sea's entries as text (each name with its line, list lines below it), in name order: two
// equal texts are the same file content.
CString SeeInhalt(CResourceSea const& sea) {
    std::vector<std::pair<CString, CString>> eintraege;
    CString name;
    for (POSITION pos = sea.GetEntriesStartPosition(); pos != nullptr;) {
        CResourceEntry* eintrag = sea.GetNextEntry(name, pos);
        if (eintrag == nullptr)
            continue;
        CString text;
        eintrag->GetLine(text);
        if (sea.IsListEntry(name)) {
            CResourceList liste(&sea, name);
            for (bool weiter = liste.GotoHead(); weiter; weiter = liste.GotoNext()) {
                CString zeile;
                liste.GetCurrentLine()->GetLine(zeile);
                text += L"\n\t" + zeile;
            }
        }
        eintraege.emplace_back(name, text);
    }
    // Sorting makes the text independent of the order in which the sea hands out its entries, so a
    // rewritten sea compares equal when just that order has changed.
    std::sort(eintraege.begin(), eintraege.end(),
              [](auto const& a, auto const& b) { return a.first.Compare(b.first) < 0; });
    CString alles;
    for (auto const& [n, text] : eintraege)
        alles += n + L"\n" + text + L"\n";
    return alles;
}

// False for a missing file, for a folder and when the state cannot be determined; the error code
// keeps the test from throwing.
bool Lesbar(CString const& pfad) {
    std::error_code fehler;
    return fs::is_regular_file(Pfad(pfad), fehler);
}

// A missing file, or one whose state cannot be read, counts as not protected, so the caller goes
// on to write without a question.
bool Schreibgeschuetzt(fs::path const& datei) {
    std::error_code fehler;
    fs::file_status const status = fs::status(datei, fehler);
    return !fehler && fs::exists(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

// Changes the owner's write permission alone. An error is dropped here, so a failure shows only
// when the file is written.
void Schreibschutz(fs::path const& datei, bool an) {
    std::error_code fehler;
    fs::permissions(datei, fs::perms::owner_write, an ? fs::perm_options::remove : fs::perm_options::add, fehler);
}

// A run given up before the interpreter starts (a parameter without values, a query that is not
// answered): the repetition ends, the closing commands still follow.
struct RapportLaufAbbruch {};

void RapportSeiteSenden(CCommandDispatcher* dispatcher, wchar_t const* befehl, SFernbedienungTexte const& texte) {
    long ergebnis = 0;
    CFernbedienung::Fernbedienen(dispatcher, befehl, texte, SQuinterTexte(), &ergebnis);
}

// The first variable without any value that does not take any value stops the run.
void SeitenLaufParameterPruefen(CRapportVariablenListe const& liste, CString const& rapport, unsigned text) {
    // The throw unwinds to RapportAbspielen, which ends the repetition and still sends the closing
    // commands; the message here is the only one the user gets.
    if (CRapportVariable const* v = liste.ErsteOhneWert()) {
        AfxMessageBox(PellionFormatString2(text, rapport, v->Name()), MB_OK);
        throw RapportLaufAbbruch{};
    }
}

}  // namespace

CGtrArPrRapport::CGtrArPrRapport() = default;

// Guards against a second start from within a running report. True means refused, with a line on
// the output window, and the caller must return at once.
bool CGtrArPrRapport::WaehrendLauf(wchar_t const* was) const {
    if (!RapportLaeuftFlag)
        return false;
    CString zeile;
    zeile.Format(L"%s: refused while a report runs\n", was);
    PrWin::Output(zeile, PrWin::CatInternal, PrWin::StyleWarning);
    return true;
}

void CGtrArPrRapport::Senden(wchar_t const* befehl, SFernbedienungTexte const& texte) {
    RapportSeiteSenden(Dispatcher, befehl, texte);
}

void CGtrArPrRapport::RapportWaehlen(CString const& name) {
    AktuellerRapport = name.IsEmpty() ? nullptr : RapportListe.RapportSuchen(name);
}

bool CGtrArPrRapport::StarteRapport(CString const& text, bool zusatzErsetzungen, bool wiederZeigen, int anzeigeflags) {
    if (SeiteAktiv == 0 || WaehrendLauf(L"StarteRapport"))
        return false;
    // The text up to the first blank is the name and the rest the replacements: "Bericht a b"
    // gives the name "Bericht" and the replacements "a b". Without a blank, or with one in first
    // place, the whole text is the name and the replacements are empty.
    int const blank = text.Find(L' ');
    CString const name = blank > 0 ? text.Left(blank) : text;
    // Called before Ersetzungen is set, so that the text passed in stands even if the hook writes
    // that member.
    if (WerteHolen)
        WerteHolen();
    Ersetzungen = blank > 0 ? text.Mid(blank + 1) : CString();
    RapportWaehlen(name);
    if (RapportZeigen)
        RapportZeigen(name);
    return RapportAbspielen(zusatzErsetzungen, wiederZeigen, anzeigeflags);
}

// Needs a chosen report with at least one command and a presentation with at least one
// measurement. These checks come before anything is hidden or announced, so a refusal leaves
// nothing to undo.
bool CGtrArPrRapport::RapportAbspielen(bool zusatzErsetzungen, bool wiederZeigen, int anzeigeflags) {
    if (AktuellerRapport == nullptr || WaehrendLauf(L"Run"))
        return false;
    if (AktuellerRapport->Befehle.empty()) {
        AfxMessageBox(PellionLoadString(250), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (Praesentation == nullptr || Praesentation->AnzahlMessungen() == 0) {
        AfxMessageBox(PellionLoadString(17), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (EditorLoslassen)
        EditorLoslassen();
    if (DialogeUnsichtbar)
        Praesentation->FensterVerbergen(true);
    // From here on each way out goes through abschliessen, which pairs this call with
    // RapportBeendet.
    Praesentation->RapportGestartet();
    // Captures by reference, so DialogeUnsichtbar is read when the run ends, not when it starts.
    // The two commands go out before the presentation learns that the report is over.
    auto abschliessen = [&] {
        Senden(L"Daten:OnAlleZuordnungen\u00dcbertragen", SFernbedienungTexte());
        Senden(L"Layouts:DruckenIgnorieren", SFernbedienungTexte());
        Praesentation->RapportBeendet();
        Praesentation->RapportSeiteZeigen();
        if (wiederZeigen && DialogeUnsichtbar)
            Praesentation->FensterVerbergen(false);
    };
    // A run counts when it reached the interpreter; giving up later (a cancelled query ends the
    // repetition) leaves the result of the runs before.
    bool gelaufen = false;
    bool alleGelungen = true;
    try {
        bool weiter = false;
        do {
            m_laufGelungen = false;
            m_interpreterErreicht = false;
            try {
                // The answer tells whether a query was shown, not whether the report succeeded. A
                // pass without a query ends the loop even with Wiederholen set; otherwise it would
                // repeat with nothing new to ask and never stop.
                weiter = RapportEinmalAbspielen(zusatzErsetzungen, anzeigeflags);
            } catch (...) {
                if (m_interpreterErreicht)
                    gelaufen = true, alleGelungen = false;
                throw;
            }
            gelaufen = true;
            alleGelungen = alleGelungen && m_laufGelungen;
        } while (Wiederholen != 0 && weiter);
    } catch (RapportLaufAbbruch const&) {
    } catch (...) {
        // Foreign exceptions are passed on to the caller, but only after the closing steps, so
        // that hidden windows and the started report are not left behind.
        abschliessen();
        throw;
    }
    abschliessen();
    // A query cancelled in the first pass gives false, as nothing ran. Cancelled in the second
    // pass after a successful first, it gives true. One failed pass makes the whole result false,
    // whatever the others did.
    return gelaufen && alleGelungen;
}

namespace {

// The flag is set while the interpreter runs and cleared however it is left.
class LaufMarke {
public:
    // Holds a reference to the caller's flag, so the flag's owner must outlive the mark.
    explicit LaufMarke(bool& flag) : m_flag(flag) { m_flag = true; }
    ~LaufMarke() { m_flag = false; }
    // A copy would clear the flag at its own end while the interpreter is still running.
    LaufMarke(LaufMarke const&) = delete;
    LaufMarke& operator=(LaufMarke const&) = delete;

private:
    bool& m_flag;
};

constexpr unsigned TextUnterrapportOhneWerte = 32843;
constexpr unsigned TextRapportOhneWerte = 32842;
constexpr unsigned TextKeinPassenderWert = 32813;
constexpr unsigned TextZuVieleKombinationen = 32950;

}  // namespace

// One pass: collects the variables whose values are known, asks for the others, then runs the
// interpreter. Returns whether a query was shown; success goes to m_laufGelungen. Giving up before
// the interpreter starts is signalled by RapportLaufAbbruch, so the caller must catch it.
bool CGtrArPrRapport::RapportEinmalAbspielen(bool zusatzErsetzungen, int anzeigeflags) {
    CRapport& rapport = *AktuellerRapport;
    m_laufGelungen = false;
    // The lowest bit of the report's options exempts it from this reset.
    if (ZuordnungenAufAnfang && (rapport.Optionen & 1) == 0)
        Senden(L"Daten:OnAlleZuordnungenAufAnfang", SFernbedienungTexte());
    SFernbedienungTexte drucken;
    // The current setting travels as text in the fourth field. The closing steps send the same
    // command with empty fields.
    drucken.text4.Format(L"%d", DruckenIgnorieren);
    Senden(L"Layouts:DruckenIgnorieren", drucken);

    // A copy, because the additions below belong to this pass; put into GlobaleDefinitionen itself
    // they would be saved with the collection.
    CRapportVariablenListe fest = GlobaleDefinitionen;
    CString anzahl;
    anzahl.Format(L"%d", Praesentation != nullptr ? Praesentation->AnzahlMessungen() : 0);
    CRapportVariable messungen(L"#M", PellionLoadString(261));
    messungen.AuswahlHinzufuegen({anzahl, anzahl});
    fest.VariableEinfuegen(messungen, true);
    CRapportVariable name(L"$RapportName", L"Rapport-Name");
    name.AuswahlHinzufuegen({rapport.Name, rapport.Name});
    fest.VariableEinfuegen(name, true);
    // The typed replacements are read before the two additional ones, and each of those needs its
    // switch on and a text that is not empty.
    ParameterDefinitionLesen(Ersetzungen, fest, true);
    if (zusatzErsetzungen) {
        if (ZusatzErsetzung1An && !ZusatzErsetzung1.IsEmpty())
            ParameterDefinitionLesen(ZusatzErsetzung1, fest, true);
        if (ZusatzErsetzung2An && !ZusatzErsetzung2.IsEmpty())
            ParameterDefinitionLesen(ZusatzErsetzung2, fest, true);
    }

    CRapportVariablenListe automatisch;
    rapport.AutoParameterSammeln(automatisch);
    CRapportVariablenListe unter;
    rapport.AufrufParameterSammeln(unter);
    // What is known already or found automatically is taken out first, so the check below
    // complains only about subreport parameters that nothing else supplies.
    unter.AlleEntfernen(fest);
    unter.AlleEntfernen(automatisch);
    SeitenLaufParameterPruefen(unter, rapport.Name, TextUnterrapportOhneWerte);

    // Works on a copy, so narrowing the values for this pass leaves the report's own parameters
    // alone until WerteUebernehmen. The check comes before the other lists are merged in, so that
    // each message speaks either of the report or of its subreports.
    CRapportVariablenListe gefragt = rapport.Parameter;
    gefragt.AlleEntfernen(fest);
    gefragt.AlleEntfernen(automatisch);
    SeitenLaufParameterPruefen(gefragt, rapport.Name, TextRapportOhneWerte);
    gefragt.AlleEinfuegen(unter, true);
    gefragt.AlleEinfuegen(automatisch, true);

    bool abfrageGezeigt = false;
    if (!gefragt.IsEmpty()) {
        if (!ParameterWerteEinschraenken(gefragt, fest, rapport))
            throw RapportLaufAbbruch{};
        CRapportVariablenListe offen;
        // The number of remaining values decides. One value is fixed without asking, several go
        // into the query, and none ends the run unless the variable's kind is 1, which is asked as
        // well. With three values for one variable and one for another, the query shows just the
        // first.
        for (CRapportVariable const& v : gefragt.variablen) {
            if (v.auswahl.empty() && v.art != 1) {
                AfxMessageBox(PellionFormatString(TextKeinPassenderWert, v.Name()), MB_OK);
                throw RapportLaufAbbruch{};
            }
            if (v.auswahl.size() == 1)
                fest.VariableEinfuegen(v, true);
            else
                offen.variablen.push_back(v);
        }
        // When each variable was settled by a single value, this list is empty, no query appears
        // and the pass reports false, which also ends a repetition.
        gefragt = offen;
        if (!gefragt.IsEmpty()) {
            rapport::FensterNachrichtenVerarbeiten();
            rapport::ParameterAbfrage abfrage;
            abfrage.rapportName = rapport.Name;
            abfrage.parameter = &gefragt;
            abfrage.positionsSchluessel = L"RapportParamDialog";
            abfrage.meldungen = Praesentation != nullptr ? Praesentation->MessagesSea() : nullptr;
            abfrage.praeferenzen = Praesentation != nullptr ? Praesentation->PreferenceSea() : nullptr;
            abfrage.wiederholen = Wiederholen;
            bool const ok = rapport::ParameterAbfragen(abfrage);
            // Copied back before the answer is looked at, so the repeat setting made in the query
            // is kept even when the user cancels.
            Wiederholen = abfrage.wiederholen;
            if (!ok)
                throw RapportLaufAbbruch{};
            abfrageGezeigt = true;
            // The query was given a pointer to this same list, so whatever it left there now joins
            // the fixed variables.
            fest.AlleEinfuegen(gefragt, true);
        }
    }
    // Done after the query, when fest is complete; the interpreter gets the same list separately.
    rapport.Parameter.WerteUebernehmen(fest);
    rapport.Ablaufbericht = Verbose;
    fest.Ausgeben(CString(L"Start ") + rapport.Name + L" with: ", L"\n");

    bool gelungen = false;
    // Marks the point after which an exception counts as a failed run rather than one given up.
    m_interpreterErreicht = true;
    {
        // The block ends the mark before the failure message below, so the flag is already cleared
        // while that message box is open.
        LaufMarke const marke(RapportLaeuftFlag);
        gelungen = rapport.Ausfuehren(Dispatcher, fest, anzeigeflags);
    }
    m_laufGelungen = gelungen;
    if (!gelungen && KeineFehlermeldungen == 0) {
        CString const meldung = PellionFormatString(99, rapport.Name);
        // Hidden windows are brought back before the message, not left to the closing steps.
        if (DialogeUnsichtbar && Praesentation != nullptr)
            Praesentation->FensterVerbergen(false);
        AfxMessageBox(meldung, MB_OK);
    }
    return abfrageGezeigt;
}

// Limits the open variables to values that fit the fixed ones and the modes and channels of the
// loaded measurements. Without a presentation both lists stay empty. False means the limit of
// combinations was hit; the user has been told by then, so the caller only has to stop.
bool CGtrArPrRapport::ParameterWerteEinschraenken(CRapportVariablenListe& gefragt, CRapportVariablenListe const& fest,
                                                  CRapport const& rapport) {
    std::vector<CString> modes;
    std::vector<CString> kanaele;
    if (Praesentation != nullptr)
        Praesentation->ModesUndKanaeleSammeln(modes, kanaele);
    if (rapport::ParameterWerteEinschraenken(gefragt, fest, rapport, modes, kanaele, KombinationsGrenze))
        return true;
    CString grenze;
    grenze.Format(L"%lld", KombinationsGrenze);
    AfxMessageBox(PellionFormatString2(TextZuVieleKombinationen, rapport.Name, grenze), MB_OK | MB_ICONWARNING);
    return false;
}

CGtrArPrRapport::~CGtrArPrRapport() {
    // Passing true keeps a file that was deleted in the meantime from being created again at
    // shutdown.
    if (SpeichernErlaubt() && RapportSee != nullptr)
        Schreiben(true);
}

// The global write protection outranks SaveRapports. A missing messages sea protects nothing and a
// missing application sea permits saving, but without a presentation saving is refused.
bool CGtrArPrRapport::SpeichernErlaubt() const {
    if (Praesentation == nullptr)
        return false;
    if (CResourceSea* meldungen = Praesentation->MessagesSea())
        if (meldungen->LookupGetBool(L"GlobalerSchreibschutz", 0, false))
            return false;
    CResourceSea* app = Praesentation->ApplicationSea();
    return app == nullptr || app->LookupGetBool(L"SaveRapports", 0, true);
}

void CGtrArPrRapport::Initialisieren(rapport::RapportPraesentation* praesentation) {
    Praesentation = praesentation;
    m_neueDatei.Empty();
    RapportSeePfad = L"Rapports.sea";
    if (CResourceSea* app = Praesentation != nullptr ? Praesentation->ApplicationSea() : nullptr)
        app->LookupString(lookup::read, L"GtrRapportSeePfad", RapportSeePfad);
    // An entry that exists but is empty would name no file, so the default name applies again.
    if (RapportSeePfad.IsEmpty())
        RapportSeePfad = L"Rapports.sea";
    // Only this copy is made absolute. RapportSeePfad keeps the form in which the application sea
    // stores it.
    CString absolut = RapportSeePfad;
    if (!FileIO::isAbsolutePath(absolut) && Praesentation != nullptr)
        FileIO::makePathAbsolute(absolut, FileIO::withSeparator(Praesentation->ProjektOrdner()));
    auto sea = std::make_unique<CResourceSea>(SeeTabelle);
    std::error_code fehler;
    // Three cases: a file that is surely missing gives a new collection, a readable one is opened,
    // and anything else leaves no sea. A failed existence test is not taken for a missing file,
    // since that would put an empty collection in place of one that may exist.
    if (FileIO::isAbsolutePath(absolut) && !fs::exists(Pfad(absolut), fehler) && !fehler) {
        // A project without reports yet: an empty collection, its file written in the project's
        // folder with the first report saved.
        sea->Create();
        RapportSee = std::move(sea);
        // Remembers where the first save has to put the file, as the empty sea has no file name of
        // its own.
        m_neueDatei = absolut;
    } else if (Lesbar(absolut) && sea->Create(absolut)) {
        RapportSee = std::move(sea);
    } else {
        RapportSee.reset();
        PrWin::Output(L"GtrRapportSeePfad im Applikationssee ungültig oder defekt!\n", PrWin::CatInternal,
                      PrWin::StyleWarning);
    }
    RapportListeLaden();
}

// Replaces the report list and the global definitions by what the sea holds. Without a sea it only
// updates the editing permission and releases the editor, and both lists stay as they were.
void CGtrArPrRapport::RapportListeLaden() {
    BearbeitenErlaubt = SpeichernErlaubt();
    // The editor lets go of its report before the list is emptied.
    if (EditorOhneRapport)
        EditorOhneRapport();
    if (RapportSee == nullptr)
        return;
    CResourceSea* sea = RapportSee.get();
    RapportListe.AlleEntfernen();
    if (sea->IsListEntry(L"Rapports")) {
        CResourceList liste(static_cast<CResourceSea const*>(sea), L"Rapports");
        for (bool weiter = liste.GotoHead(); weiter; weiter = liste.GotoNext()) {
            CString const name = rapport::SeeWert(liste.GetCurrentLine(), 0);
            CRapport* r = RapportListe.NeuerRapport();
            r->Praesentation = Praesentation;
            r->Laden(sea, name);
            // A clash is only reported; the report stays in the list.
            CString const konflikt = RapportListe.NamensKonflikt(name, r);
            if (!konflikt.IsEmpty()) {
                CString zeile;
                zeile.Format(L"Rapport '%s': its sea key '%s' clashes with '%s'\n", name.GetString(),
                             r->Schluessel.GetString(), konflikt.GetString());
                PrWin::Output(zeile, PrWin::CatInternal, PrWin::StyleWarning);
            }
        }
    }
    GlobaleDefinitionen.Leeren();
    if (sea->IsListEntry(L"GlobalDefs")) {
        CResourceList liste(static_cast<CResourceSea const*>(sea), L"GlobalDefs");
        for (bool weiter = liste.GotoHead(); weiter; weiter = liste.GotoNext()) {
            CResourceEntry* zeile = liste.GetCurrentLine();
            CString const name = rapport::SeeWert(zeile, 0);
            // A definition without a name could not be referred to, so the line is skipped.
            if (name.IsEmpty())
                continue;
            CString const wert = rapport::SeeWert(zeile, 1);
            // Column 0 is the name, 1 the value and 2 the title, the same order in which
            // RapportSeeSpeichern writes them.
            CRapportVariable variable(name, rapport::SeeWert(zeile, 2));
            variable.AuswahlHinzufuegen({wert, wert});
            GlobaleDefinitionen.VariableEinfuegen(variable, true);
        }
    }
}

// Writes the lists back into the sea in full and then decides whether the file has to be touched.
// Does nothing when saving is not permitted or no sea is open.
void CGtrArPrRapport::RapportSeeSpeichern() {
    if (!SpeichernErlaubt() || RapportSee == nullptr)
        return;
    CResourceSea* sea = RapportSee.get();
    // Both are taken before the rewrite, because emptying and refilling the lists marks the sea as
    // changed even when the same content results. A change still pending from before leads to a
    // write although the two texts agree.
    bool const geaendert = sea->Modified();
    CString const vorher = SeeInhalt(*sea);
    {
        CResourceList liste(sea, L"Rapports");
        liste.RemoveAll();
    }
    for (CRapport* r : RapportListe.Rapporte) {
        r->Speichern(sea);
        // The list is opened anew for each report, after that report has written its own entries
        // into the same sea.
        CResourceList liste(sea, L"Rapports");
        if (CResourceEntry* zeile = liste.AddLineTail()) {
            zeile->SetString(rapport::SeeLeer(r->Name), 0);
            zeile->SetString(rapport::SeeLeer(r->Schluessel), 1);
        }
    }
    if (!GlobaleDefinitionen.IsEmpty()) {
        CResourceList liste(sea, L"GlobalDefs");
        liste.RemoveAll();
        for (CRapportVariable const& v : GlobaleDefinitionen.variablen)
            if (CResourceEntry* zeile = liste.AddLineTail()) {
                zeile->SetString(rapport::SeeLeer(v.Name()), 0);
                zeile->SetString(rapport::SeeLeer(v.Wert()), 1);
                zeile->SetString(rapport::SeeLeer(v.Titel()), 2);
            }
    }
    // The same content again is no edit: the file stays as it is.
    if (!geaendert && SeeInhalt(*sea) == vorher) {
        sea->ResetModified();
        return;
    }
    if (!sea->IsFilebased()) {
        // A new collection with neither reports nor definitions creates no file, so opening and
        // leaving a project adds nothing to its folder.
        if (RapportListe.Rapporte.empty() && GlobaleDefinitionen.IsEmpty()) {
            sea->ResetModified();
            return;
        }
        KodierungSetzen();
        // The remembered path is cleared only on success; after a failure the next save tries the
        // same place again.
        if (sea->SaveAs(m_neueDatei))
            m_neueDatei.Empty();
        return;
    }
    fs::path const datei = Pfad(RapportSee->Filename());
    bool const geschuetzt = Schreibgeschuetzt(datei);
    // Answering no leaves the changes in the sea and the file as it was.
    if (geschuetzt && !rapport::JaNeinFragen(PellionFormatString(TextSchreibgeschuetzt, RapportSee->Filename())))
        return;
    // The protection is lifted just for the write and put back afterwards, so the file keeps the
    // state the user gave it.
    if (geschuetzt)
        Schreibschutz(datei, false);
    KodierungSetzen();
    RapportSee->UpdateIfPossible();
    if (geschuetzt)
        Schreibschutz(datei, true);
}

// Must run right before each write, since the outcome depends on the present content. Without a
// presentation the sea keeps its settings.
void CGtrArPrRapport::KodierungSetzen() {
    if (Praesentation == nullptr)
        return;
    bool unicode = Praesentation->SeesAlsUtf16();
    if (!unicode) {
        // Code page 1252 would put '?' for what it lacks: such a file is written as Unicode.
        bool fehlt = false;
        (void)platform::WideToCp1252(SeeInhalt(*RapportSee).GetString(), &fehlt);
        if (fehlt) {
            unicode = true;
            // A new collection has no file name yet, so the message names the place where it will
            // be written.
            CString const datei(Pfad(RapportSee->IsFilebased() ? RapportSee->Filename() : m_neueDatei).c_str());
            PrWin::Output(PellionFormatString(TextUnicodeNoetig, datei) + L"\n", PrWin::CatInternal,
                          PrWin::StyleWarning);
        }
    }
    RapportSee->SaveAsUnicode(unicode);
    RapportSee->MitSedimentfilter(Praesentation->MitSedimentfilter());
}

// Writes the sea as it stands, without collecting the report list first as RapportSeeSpeichern
// does. The caller makes sure that a sea is open.
void CGtrArPrRapport::Schreiben(bool dateiMussBestehen) {
    // Nothing changed since the last write, or the file of a new collection is made only when a
    // report is saved.
    if (!RapportSee->Modified() || !RapportSee->IsFilebased())
        return;
    fs::path const datei = Pfad(RapportSee->Filename());
    std::error_code fehler;
    if (dateiMussBestehen && !fs::exists(datei, fehler))
        return;
    bool const geschuetzt = Schreibgeschuetzt(datei);
    if (geschuetzt && !rapport::JaNeinFragen(PellionFormatString(TextSchreibgeschuetzt, RapportSee->Filename())))
        return;
    if (geschuetzt)
        Schreibschutz(datei, false);
    KodierungSetzen();
    RapportSee->UpdateIfPossible();
    if (geschuetzt)
        Schreibschutz(datei, true);
}

// Borrowed report keys, when the presentation supplies them, take the place of the own list and
// carry no report pointer.
void CGtrArPrRapport::RapportAuswahlFuellen(CComboBox* combo, CString const& text, unsigned maske) {
    if (combo == nullptr)
        return;
    std::vector<pellion::KombiEintrag> eintraege;
    std::vector<CString> geliehen;
    if (Praesentation != nullptr && Praesentation->GelieheneRapportSchluessel(geliehen)) {
        for (CString const& schluessel : geliehen)
            eintraege.push_back({schluessel, nullptr});
    } else {
        auto sammeln = [&](bool mitMaske) {
            for (CRapport* rapport : RapportListe.Rapporte) {
                unsigned const merkmale = static_cast<unsigned>(rapport->Merkmale);
                // A report with the lowest bit set is left out in both passes. Otherwise all bits
                // of the mask must be present: with mask 6, a value of 14 passes and a value of 2
                // does not.
                if ((merkmale & 1u) != 0 || (mitMaske && (merkmale & maske) != maske))
                    continue;
                eintraege.push_back({rapport->Name, rapport});
            }
        };
        sammeln(true);
        // When no report fits the mask, the box offers the reports without regard to it rather
        // than staying empty.
        if (eintraege.empty())
            sammeln(false);
    }
    pellion::KombiFuellen(combo, eintraege, text, L"Report combo box");
}

bool CGtrArPrRapport::RapportSeeLaden(CString const& pfad) {
    std::error_code fehler;
    if (!fs::exists(Pfad(pfad), fehler)) {
        rapport::MeldungZeigen(PellionFormatString(TextDateiFehler, pfad), rapport::RapportFenster::Warnung);
        return false;
    }
    if (EditorOhneRapport)
        EditorOhneRapport();
    // The new sea is read before the old one is given up, so that a file that cannot be read
    // leaves the old sea open and its later changes saved.
    CString gespeichert = pfad;
    // Inside the project the path is stored relative to the project folder; the file itself is
    // still opened by the path passed in.
    if (Praesentation != nullptr)
        FileIO::makePathRelative(gespeichert, FileIO::withSeparator(Praesentation->ProjektOrdner()));
    auto neu = std::make_unique<CResourceSea>(SeeTabelle);
    // A path longer than the stored one can be is refused rather than cut.
    if (gespeichert.GetLength() > MaxPfad || !Lesbar(pfad) || !neu->Create(pfad)) {
        rapport::MeldungZeigen(PellionFormatString(TextDateiFehler, pfad), rapport::RapportFenster::Fehler);
        return false;
    }
    // Has to come before the exchange: the list still holds the old reports, and they belong in
    // the old sea.
    RapportSeeSpeichern();
    RapportSee = std::move(neu);
    // The new sea has its own file, so a place remembered for an unsaved collection no longer
    // applies.
    m_neueDatei.Empty();
    RapportSeePfad = gespeichert;
    if (CResourceSea* app = Praesentation != nullptr ? Praesentation->ApplicationSea() : nullptr)
        app->LookupString(lookup::write, L"GtrRapportSeePfad", RapportSeePfad);
    RapportListeLaden();
    // Comes after loading, because the entries of the report box point to reports in the list that
    // was just replaced.
    if (AuswahlNeuFuellen)
        AuswahlNeuFuellen();
    return true;
}
