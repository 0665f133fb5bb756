// The run of a report: its lines one after the other, Show and Call lines, conditions, result
// messages and the abort flag.
#include "archive-presentation/reports/Rapport.h"
#include "archive-presentation/reports/RapportFenster.h"

#include "Bellcove/PrWin.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <iterator>

namespace {

std::atomic<bool> g_abbruch{false};

void Ausgabe(CString const& text) { PrWin::Output(text, PrWin::CatInternal, PrWin::StyleLine); }

long long Ticks() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

wchar_t const* Wahr(bool b) { return b ? L"true" : L"false"; }

wchar_t const* AntwortWort(long code) {
    switch (code) {
    case 0: return L"verschieden";
    case 1: return L"gleich";
    case 8: return L"keine Daten";
    default: return L"";
    }
}

// Replaces the placeholders of every variable in the text; false when it would grow too long.
bool Einsetzen(CString& text, CRapportVariablenListe const& variablen) {
    for (CRapportVariable const& v : variablen.variablen) {
        CString neu = text;
        neu.Replace(v.WertPlatzhalter(), v.Wert());
        neu.Replace(v.TitelPlatzhalter(), v.Titel());
        neu.Replace(v.WertTextPlatzhalter(), v.WertText());
        if (neu.GetLength() > CRapportBefehl::MaxErsetzt)
            return false;
        text = neu;
    }
    return true;
}

// A long report's commands and their texts lie scattered over the heap, and a line does little
// with them: their memory is asked for some lines ahead, the records first, then the texts.
constexpr size_t VorausBefehle = 8;
constexpr size_t VorausTexte = 4;

// The five texts and six key texts by number, 0 to 4 and 0 to 5.
CString SFernbedienungTexte::*const Fuenf[5] = {&SFernbedienungTexte::text1, &SFernbedienungTexte::text2,
                                                &SFernbedienungTexte::text3, &SFernbedienungTexte::text4,
                                                &SFernbedienungTexte::text5};
CString SQuinterTexte::*const Sechs[6] = {&SQuinterTexte::mode,      &SQuinterTexte::channel,
                                          &SQuinterTexte::location,  &SQuinterTexte::instrument,
                                          &SQuinterTexte::parameter, &SQuinterTexte::sensor};

// GCC's dead-code pass drops the built-in here, so on x86 the instruction is written out.
inline void Vorausladen(void const* p) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<char const*>(p)));
#else
    __builtin_prefetch(p);
#endif
}

// Every cache line of an object's bytes.
template <class T>
void ObjektVorausladen(T const& objekt) {
    constexpr uintptr_t Zeile = 64;
    uintptr_t const anfang = reinterpret_cast<uintptr_t>(&objekt) & ~(Zeile - 1);
    uintptr_t const ende = reinterpret_cast<uintptr_t>(&objekt) + sizeof(T);
    for (uintptr_t a = anfang; a < ende; a += Zeile)
        Vorausladen(reinterpret_cast<void const*>(a));
}

void BefehlVorausladen(CRapportBefehl const* b) {
    Vorausladen(&b->Art);
    ObjektVorausladen(b->HatPlatzhalter);
    ObjektVorausladen(b->PlatzhalterIn);
    ObjektVorausladen(b->Texte);
    ObjektVorausladen(b->Quinter);
}

void TexteVorausladen(CRapportBefehl const* b) {
    for (CString SFernbedienungTexte::*t : Fuenf)
        Vorausladen((b->Texte.*t).GetString());
    for (CString SQuinterTexte::*q : Sechs)
        Vorausladen((b->Quinter.*q).GetString());
}

}  // namespace

void CRapport::Abbrechen() {
    g_abbruch = true;
    rapport::MalNachrichtenVerarbeiten();
}

bool CRapport::Abgebrochen() { return g_abbruch; }

long CRapport::Fernbedienen(CCommandDispatcher const* dispatcher, CString const& text, SFernbedienungTexte const& texte,
                            SQuinterTexte const& quinter) const {
    return CFernbedienung::Senden(dispatcher, text, texte, quinter);
}

void CRapport::ErgebnisMelden(CRapportBefehl const& befehl, long code) const {
    CString const meldung = ErgebnisText(befehl, code);
    if (!meldung.IsEmpty())
        Ausgabe(meldung);
}

bool CRapport::Ausfuehren(CCommandDispatcher const* dispatcher, CRapportVariablenListe& variablen, int anzeigeflags) {
    Tiefe = 0;
    return Lauf(dispatcher, variablen, anzeigeflags);
}

bool CRapport::Lauf(CCommandDispatcher const* dispatcher, CRapportVariablenListe& variablen, int anzeigeflags) {
    CString zeile;
    if (Ablaufbericht > 0) {
        zeile.Format(L">>> '%s' ...\n", Name.GetString());
        Ausgabe(zeile);
    }
    long long const start = Ticks();
    bool ergebnis = true;
    g_abbruch = false;
    m_letzteBedingungFalsch = false;
    CRapportBefehl temp;
    CRapportBefehl fern;
    // The run's variables change only by its definitions and calls: found by name anew after each.
    rapport::PlatzhalterVerzeichnis verzeichnis(variablen);
    // The commands may change under a sub-report that edits them; walk by index on a copy.
    std::vector<CRapportBefehl*> const befehle = Befehle;
    size_t const anzahl = befehle.size();
    for (size_t i = 0; i < anzahl; ++i) {
        if (g_abbruch) {
            ErgebnisMelden(*befehle[i], Benutzerabbruch);
            ergebnis = false;
            break;
        }
        if (i + VorausBefehle < anzahl)
            BefehlVorausladen(befehle[i + VorausBefehle]);
        if (i + VorausTexte < anzahl)
            TexteVorausladen(befehle[i + VorausTexte]);
        CRapportBefehl const* b = befehle[i];
        // A presentation command sends its text unchanged, so only its records that hold a
        // placeholder are copied, each text substituted straight into the copy; a line the one
        // pass cannot take, or one traced line by line, goes the long way below.
        if (b->Art == Fernbefehl && b->HatPlatzhalter && !b->PlatzhalterIn[0] && Ablaufbericht <= 1 &&
            verzeichnis.EinGang()) {
            bool inTexten = false;
            bool inQuinter = false;
            for (int k = 1; k <= 11; ++k)
                (k <= 5 ? inTexten : inQuinter) |= b->PlatzhalterIn[k];
            // One record's texts into the copy: those with a flag substituted, the others copied.
            auto const fuellen = [&](auto const& quelle, auto& ziel, auto const& felder, int ersterFlag) {
                for (size_t k = 0; k < std::size(felder); ++k) {
                    CString const& text = quelle.*felder[k];
                    if (!b->PlatzhalterIn[ersterFlag + static_cast<int>(k)])
                        ziel.*felder[k] = text;
                    else if (!rapport::TextEinsetzen(text, verzeichnis, ziel.*felder[k]))
                        return false;
                }
                return true;
            };
            bool const gut = (!inTexten || fuellen(b->Texte, fern.Texte, Fuenf, 1)) &&
                             (!inQuinter || fuellen(b->Quinter, fern.Quinter, Sechs, 6));
            if (gut) {
                SFernbedienungTexte const& texte = inTexten ? fern.Texte : b->Texte;
                SQuinterTexte const& quinter = inQuinter ? fern.Quinter : b->Quinter;
                long const res = Fernbedienen(dispatcher, b->Text, texte, quinter);
                rapport::FensterNachrichtenVerarbeiten();
                if (res != Ok) {
                    // The message names the texts as sent.
                    fern.Text = b->Text;
                    if (!inTexten)
                        fern.Texte = b->Texte;
                    if (!inQuinter)
                        fern.Quinter = b->Quinter;
                    ErgebnisMelden(fern, res);
                    ergebnis = false;
                }
                continue;
            }
        }
        // Only lines with placeholders and calls (whose sub-report may edit this one) are copied;
        // of a presentation command only what its run reads.
        CRapportBefehl* kopie = nullptr;
        if (b->Art == Fernbefehl && b->HatPlatzhalter) {
            fern.ArbeitstexteUebernehmen(*b);
            kopie = &fern;
        } else if (b->HatPlatzhalter || b->Art == Call) {
            temp = *b;
            kopie = &temp;
        }
        if (kopie != nullptr)
            b = kopie;
        if (Ablaufbericht > 1)
            b->Ausgeben();
        long res = Ok;
        if (b->Art == Kommentar)
            continue;
        if (b->Art == Return)
            break;
        if (kopie != nullptr && !kopie->VariablenEinsetzen(variablen, verzeichnis)) {
            zeile.Format(L"%s: longer than %d characters after substitution\n", kopie->Text.GetString(),
                         CRapportBefehl::MaxErsetzt);
            Ausgabe(zeile);
            res = Ausfuehrungsfehler;
        } else {
            if (Ablaufbericht > 1 && b->HatPlatzhalter)
                b->Ausgeben();
            switch (b->Art) {
            case Stdout: b->Ausgeben(); break;
            case Call:
                res = Aufrufen(dispatcher, *b, variablen, anzeigeflags);
                verzeichnis.Aufbauen(variablen);
                break;
            case Wenn: {
                bool const wahr = Bedingung(dispatcher, *b, variablen);
                m_letzteBedingungFalsch = !wahr;
                if (!wahr && i + 1 < anzahl)
                    ++i;
                break;
            }
            case Sonst:
                if (!m_letzteBedingungFalsch && i + 1 < anzahl)
                    ++i;
                m_letzteBedingungFalsch = false;
                break;
            case Def:
                res = Definieren(*b, variablen);
                verzeichnis.Aufbauen(variablen);
                break;
            case Show:
                res = Zeigen(dispatcher, *b, anzeigeflags);
                rapport::FensterNachrichtenVerarbeiten();
                break;
            default:
                res = Fernbedienen(dispatcher, b->Text, b->Texte, b->Quinter);
                rapport::FensterNachrichtenVerarbeiten();
                break;
            }
        }
        ErgebnisMelden(*b, res);
        if (res != Ok)
            ergebnis = false;
    }
    long long const dauer = Ticks() - start;
    if (Ablaufbericht > 0) {
        if (ergebnis)
            zeile.Format(L"Rapport '%s' processed without errors in %d ticks.\n", Name.GetString(),
                         static_cast<int>(dauer));
        else
            zeile.Format(L"Rapport '%s' produced errors -- see above. Processing time: %5.1f s.\n", Name.GetString(),
                         static_cast<double>(dauer) / 1000.0);
        Ausgabe(zeile);
    }
    return ergebnis;
}

long CRapport::Zeigen(CCommandDispatcher const* dispatcher, CRapportBefehl const& befehl, int anzeigeflags) {
    CString flags;
    if (anzeigeflags != 0)
        flags.Format(L"%d", anzeigeflags);
    SFernbedienungTexte schritte[4];
    schritte[0].Text(1) = befehl.Argument;
    schritte[0].Text(4) = befehl.Texte.Text(4);
    schritte[0].Text(5) = befehl.Texte.Text(5);
    schritte[1].Text(1) = befehl.Texte.Text(1);
    schritte[1].Text(2) = befehl.Texte.Text(2);
    schritte[2].Text(4) = befehl.Texte.Text(3);
    schritte[3].Text(1) = befehl.Argument;
    schritte[3].Text(2) = flags;
    schritte[3].Text(4) = befehl.Texte.Text(4);
    schritte[3].Text(5) = befehl.Texte.Text(5);
    wchar_t const* const namen[4] = {L"Daten:OnGraphAuswahl", L"GraphMod:OnHinzunehmen", L"GraphMod:OnApply",
                                     L"Daten:OnDatenAnzeigen"};
    for (int i = 0; i < 4; ++i) {
        long const antwort = Fernbedienen(dispatcher, namen[i], schritte[i], befehl.Quinter);
        if (antwort != Ok)
            return antwort;
    }
    return Ok;
}

long CRapport::Aufrufen(CCommandDispatcher const* dispatcher, CRapportBefehl const& befehl,
                        CRapportVariablenListe& variablen, int anzeigeflags) {
    if (Liste == nullptr)
        return NichtAusfuehrbar;
    CRapport* ziel = Liste->RapportSuchen(befehl.Argument);
    if (ziel == nullptr)
        return ZielFehlt;
    if (Tiefe >= MaxTiefe)
        return ZuTiefVerschachtelt;
    CRapportVariablenListe aufruf = befehl.AufrufParameter;
    if (!variablen.IsEmpty() && !aufruf.IsEmpty())
        for (CRapportVariable& p : aufruf.variablen)
            if (!Einsetzen(p.aktuell.wert, variablen) || !Einsetzen(p.aktuell.text, variablen))
                return Ausfuehrungsfehler;
    aufruf.AlleEinfuegen(variablen, false);
    // The depth belongs to this run: a report that calls itself gets its own back afterwards.
    int const alteTiefe = ziel->Tiefe;
    ziel->Ablaufbericht = Ablaufbericht;
    ziel->Tiefe = Tiefe + 1;
    if (Ablaufbericht > 0)
        aufruf.Ausgeben(L"Call with: ", L"\n");
    bool const gut = ziel->Lauf(dispatcher, aufruf, anzeigeflags);
    ziel->Tiefe = alteTiefe;
    variablen.WerteUebernehmen(aufruf);
    if (gut)
        return Ok;
    return g_abbruch ? Benutzerabbruch : Ausfuehrungsfehler;
}

bool CRapport::Bedingung(CCommandDispatcher const* dispatcher, CRapportBefehl const& befehl,
                         CRapportVariablenListe const& variablen) {
    CString wort = befehl.Argument;
    bool nicht = false;
    if (!wort.IsEmpty() && wort[0] == L'!') {
        nicht = true;
        wort = wort.Mid(1);
    }
    auto const ist = [&](wchar_t const* de, wchar_t const* en) {
        return wort.CompareNoCase(de) == 0 || wort.CompareNoCase(en) == 0;
    };
    SFernbedienungTexte const& t = befehl.Texte;
    SFernbedienungTexte const& tg = befehl.TexteWieGeschrieben;
    SQuinterTexte const& q = befehl.Quinter;
    SQuinterTexte const& qg = befehl.QuinterWieGeschrieben;
    bool const trace = Ablaufbericht > 0;
    CString zeile;

    if (ist(L"Definiert", L"Def")) {
        bool ergebnis = variablen.VariableSuchen(t.Text(1)) != nullptr;
        if (trace) {
            zeile.Format(L"Bedingung Parameter \"%s\" definiert: %s\n", t.Text(1).GetString(), Wahr(ergebnis));
            Ausgabe(zeile);
            variablen.Ausgeben(L"gesucht in: ", L"\n");
        }
        for (int paar : {2, 4}) {
            CString const& op = t.Text(paar);
            bool const und = op == L"&&";
            if (!und && op != L"||")
                continue;
            bool const definiert = variablen.VariableSuchen(t.Text(paar + 1)) != nullptr;
            ergebnis = und ? (ergebnis && definiert) : (ergebnis || definiert);
            if (trace) {
                zeile.Format(L"       %s Parameter \"%s\" definiert: %s\n", op.GetString(),
                             t.Text(paar + 1).GetString(), Wahr(ergebnis));
                Ausgabe(zeile);
            }
        }
        return nicht ? !ergebnis : ergebnis;
    }

    if (ist(L"IstGleich", L"IsEqual")) {
        bool ergebnis = t.Text(1) == t.Text(2);
        if (trace) {
            zeile.Format(L"Bedingung %s = %s: %s\n", tg.Text(1).GetString(), tg.Text(2).GetString(), Wahr(ergebnis));
            Ausgabe(zeile);
        }
        auto const verbinden = [&](CString const& op, CString const& a, CString const& b, CString const& ag,
                                   CString const& bg) {
            bool const und = op == L"&&";
            if (!und && op != L"||")
                return;
            ergebnis = und ? (ergebnis && a == b) : (ergebnis || a == b);
            if (trace) {
                zeile.Format(L"       %s %s = %s: %s\n", op.GetString(), ag.GetString(), bg.GetString(),
                             Wahr(ergebnis));
                Ausgabe(zeile);
            }
        };
        verbinden(t.Text(3), t.Text(4), t.Text(5), tg.Text(4), tg.Text(5));
        verbinden(rapport::Quinter(q, 1), rapport::Quinter(q, 2), rapport::Quinter(q, 3), rapport::Quinter(qg, 2),
                  rapport::Quinter(qg, 3));
        return nicht ? !ergebnis : ergebnis;
    }

    struct Frage {
        wchar_t const* de;
        wchar_t const* en;
        wchar_t const* befehl;
    };
    static Frage const fragen[] = {{L"Daten", L"Data", L"Daten:DatenVorhanden"},
                                   {L"IstVyrMessung", L"IsVyrMeasurement", L"Daten:IstVyrMessung"},
                                   {L"DatenTextGleich", L"DataTextEquals", L"Daten:DatenTextGleich"},
                                   {L"DatenWertGleich", L"DataValueEquals", L"Daten:DatenWertGleich"},
                                   {L"BewertungIO", L"TestResultOK", nullptr},
                                   {L"DatenGrenzeNio", L"DataLimitNok", L"Daten:DatenGrenzeNio"}};
    for (Frage const& f : fragen) {
        if (!ist(f.de, f.en))
            continue;
        if (f.befehl == nullptr) {
            int code = 0;
            if (Praesentation == nullptr || !Praesentation->FokusBewertung(code))
                return false;
            bool const ergebnis = code == 1;
            if (trace) {
                zeile.Format(L"Bedingung %s: %d\n", wort.GetString(), ergebnis ? 1 : 0);
                Ausgabe(zeile);
            }
            return nicht ? !ergebnis : ergebnis;
        }
        long const antwort = Fernbedienen(dispatcher, f.befehl, t, q);
        bool const ja = antwort == Ok;
        if (trace) {
            CString const name = f.befehl;
            if (name == L"Daten:IstVyrMessung")
                zeile.Format(L"Bedingung 'ist Vyr-Messung': %s\n", Wahr(ja));
            else if (name == L"Daten:DatenTextGleich" || name == L"Daten:DatenWertGleich")
                zeile.Format(L"Bedingung %s %s = %s: %s\n", f.befehl, t.Text(1).GetString(), t.Text(2).GetString(),
                             AntwortWort(antwort));
            else
                zeile.Format(L"Bedingung %s %s: %d\n", f.befehl, t.Text(1).GetString(), static_cast<int>(antwort));
            Ausgabe(zeile);
        }
        return nicht ? !ja : ja;
    }

    // An unknown word holds, negated or not.
    zeile.Format(L"Unknown conditional expression: %s\n", befehl.Text.GetString());
    Ausgabe(zeile);
    return true;
}
