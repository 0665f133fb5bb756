/*
 * Turns one report line into its kind, argument and placeholder flags, puts variable values into
 * its texts, and reads or writes it as a row of a resource list. Setzen and ZeileLesen fill the
 * texts as written and the working texts, then call Zerlegen, whose flags decide which working
 * texts a substitution visits. VariablenEinsetzen first tries one pass with a name directory and
 * falls back to replacing variable after variable where the order could matter. Substitution
 * changes the working texts alone, so the texts as written survive a run.
 */
#include "archive-presentation/reports/RapportBefehl.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/reports/RapportFenster.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"

#include <algorithm>
#include <cwchar>
#include <utility>

IMPLEMENT_DYNAMIC(CRapportBefehl, CObject)

namespace {

// Joins key texts 2 and 6 in one stored field. Given as a number, it does not depend on the
// encoding of the source file.
constexpr wchar_t MittelPunkt = 0x00B7;

// With `grossKlein` true the case must match. A text shorter than the word never matches.
bool BeginntMit(CString const& text, wchar_t const* wort, bool grossKlein) {
    int const n = static_cast<int>(std::wcslen(wort));
    if (text.GetLength() < n)
        return false;
    CString const anfang = text.Left(n);
    return grossKlein ? anfang == wort : anfang.CompareNoCase(wort) == 0;
}

// Looks for opening brackets only: a text without one cannot hold a placeholder.
bool HatKlammer(CString const& text) { return text.FindOneOf(L"[{") >= 0; }

// A missing row, a missing field and the fillers "," and " " all read as empty. ZeileSchreiben
// puts "," into empty fields so that the fields behind them keep their positions.
CString Feld(CResourceEntry* zeile, unsigned i) {
    if (zeile == nullptr || i >= zeile->NValues())
        return CString();
    CString wert = zeile->GetString(i);
    if (wert == L"," || wert == L" ")
        wert.Empty();
    return wert;
}

}  // namespace

// The array has no initialiser of its own. True matches the default of HatPlatzhalter: until
// Zerlegen has looked, a text counts as possibly holding a placeholder.
CRapportBefehl::CRapportBefehl() {
    for (bool& flag : PlatzhalterIn)
        flag = true;
}

CRapportBefehl::CRapportBefehl(CRapportBefehl const& anderer) : CObject() { *this = anderer; }

// The members are copied one by one, and the copy constructor goes through here too, so a new
// member has to be added to this list to be copied at all.
CRapportBefehl& CRapportBefehl::operator=(CRapportBefehl const& anderer) {
    if (this == &anderer)
        return *this;
    Art = anderer.Art;
    Text = anderer.Text;
    Argument = anderer.Argument;
    Texte = anderer.Texte;
    TexteWieGeschrieben = anderer.TexteWieGeschrieben;
    Quinter = anderer.Quinter;
    QuinterWieGeschrieben = anderer.QuinterWieGeschrieben;
    AufrufParameter = anderer.AufrufParameter;
    HatPlatzhalter = anderer.HatPlatzhalter;
    for (int i = 0; i < 12; ++i)
        PlatzhalterIn[i] = anderer.PlatzhalterIn[i];
    return *this;
}

// The flags and Art have to come along with the texts, because WirdEingesetzt reads both; the line
// can then be substituted without another Zerlegen.
void CRapportBefehl::ArbeitstexteUebernehmen(CRapportBefehl const& anderer) {
    Art = anderer.Art;
    Text = anderer.Text;
    Argument = anderer.Argument;
    Texte = anderer.Texte;
    Quinter = anderer.Quinter;
    HatPlatzhalter = anderer.HatPlatzhalter;
    for (int i = 0; i < 12; ++i)
        PlatzhalterIn[i] = anderer.PlatzhalterIn[i];
}

void CRapportBefehl::Leeren() {
    Art = Fernbefehl;
    Text.Empty();
    Argument.Empty();
    Texte.Leeren();
    TexteWieGeschrieben.Leeren();
    rapport::QuinterLeeren(Quinter);
    rapport::QuinterLeeren(QuinterWieGeschrieben);
    AufrufParameter.Leeren();
}

// Sets the text and the five arguments but derives nothing. The callers run Zerlegen after the key
// texts are in place as well, since the flags cover those too.
void CRapportBefehl::TexteSetzen(CString const& text, CString const& t1, CString const& t2, CString const& t3,
                                 CString const& t4, CString const& t5) {
    Text = text;
    CString const* texte[5] = {&t1, &t2, &t3, &t4, &t5};
    for (int i = 1; i <= 5; ++i)
        TexteWieGeschrieben.Text(i) = *texte[i - 1];
    Texte = TexteWieGeschrieben;
}

void CRapportBefehl::Setzen(CString const& text, CString const& objekt) {
    Setzen(text, objekt, CString(), CString(), CString(), CString());
}

void CRapportBefehl::Setzen(CString const& text, CString const& objekt, CString const& arg2, CString const& arg3) {
    Setzen(text, objekt, arg2, arg3, CString(), CString());
}

void CRapportBefehl::Setzen(CString const& text, CString const& t1, CString const& t2, CString const& t3,
                            CString const& t4, CString const& t5) {
    TexteSetzen(text, t1, t2, t3, t4, t5);
    // Emptied before Zerlegen, so that key texts of an earlier use leave no placeholder flags
    // behind.
    rapport::QuinterLeeren(Quinter);
    rapport::QuinterLeeren(QuinterWieGeschrieben);
    Zerlegen();
}

// The key texts given here become working texts; their as-written counterpart is left empty,
// unlike in the overload that takes six single keys.
void CRapportBefehl::Setzen(CString const& text, CString const& t1, CString const& t2, CString const& t3,
                            CString const& t4, CString const& t5, SQuinterTexte const& quinter) {
    TexteSetzen(text, t1, t2, t3, t4, t5);
    Quinter = quinter;
    rapport::QuinterLeeren(QuinterWieGeschrieben);
    Zerlegen();
}

void CRapportBefehl::Setzen(CString const& text, CString const& t1, CString const& t2, CString const& t3,
                            CString const& t4, CString const& t5, CString const& q1, CString const& q2,
                            CString const& q3, CString const& q4, CString const& q5, CString const& q6) {
    TexteSetzen(text, t1, t2, t3, t4, t5);
    CString const* q[6] = {&q1, &q2, &q3, &q4, &q5, &q6};
    for (int i = 1; i <= 6; ++i)
        rapport::Quinter(QuinterWieGeschrieben, i) = *q[i - 1];
    Quinter = QuinterWieGeschrieben;
    Zerlegen();
}

// Derives Art, Argument, the flags and, for a call, its parameters from the current texts, so it
// has to run after those are set. The prefixes exclude one another, so at most one test changes
// Art and a text matching none stays a Fernbefehl.
void CRapportBefehl::Zerlegen() {
    Art = Fernbefehl;
    // The length is tested first because an empty or one-character text has no second character to
    // read.
    if (Text.GetLength() >= 2 && Text[0] == L'/' && Text[1] == L'/')
        Art = Kommentar;
    if (BeginntMit(Text, L"Stdout:", true))
        Art = Stdout;
    if (BeginntMit(Text, L"Show:", true))
        Art = Show;
    if (BeginntMit(Text, L"Call:", true))
        Art = Call;
    // Conditions are accepted in German and English and in any case: "IF:" is a Wenn, whereas
    // "show:" is no Show.
    if (BeginntMit(Text, L"Wenn:", false) || BeginntMit(Text, L"If:", false))
        Art = Wenn;
    if (BeginntMit(Text, L"Sonst:", false) || BeginntMit(Text, L"Else:", false))
        Art = Sonst;
    if (BeginntMit(Text, L"Def:", true))
        Art = Def;
    // Matched without a colon, since a return needs no argument.
    if (BeginntMit(Text, L"Return", true))
        Art = Return;

    Argument.Empty();
    // The first colon splits, whatever the kind: "If:a:b" gives "a:b", and "Show: x" gives " x"
    // with its blank. Without a colon, or with one in first place, Argument stays empty.
    int const doppelpunkt = Text.Find(L':');
    if (doppelpunkt >= 1)
        Argument = Text.Mid(doppelpunkt + 1);

    // Flag 0 is taken from the whole Text although it governs Argument, which is the part behind
    // the colon. A bracket before the colon therefore sets it too, which costs no more than a
    // needless look at Argument.
    PlatzhalterIn[0] = HatKlammer(Text);
    for (int i = 1; i <= 5; ++i)
        PlatzhalterIn[i] = HatKlammer(Texte.Text(i));
    for (int i = 1; i <= 6; ++i)
        PlatzhalterIn[5 + i] = HatKlammer(rapport::Quinter(Quinter, i));
    // The sum of the twelve flags lets VariablenEinsetzen leave at once for a line without
    // brackets.
    HatPlatzhalter = false;
    for (bool flag : PlatzhalterIn)
        HatPlatzhalter = HatPlatzhalter || flag;

    // The first argument of a call holds assignments such as "[name]=value". WirdEingesetzt leaves
    // that text out for Call and Def, so the names in it are not replaced by values. The old
    // parameters are dropped first.
    if (Art == Call)
        ParameterDefinitionLesen(Texte.Text(1), AufrufParameter, false);
}

// Maps 0 to 11 onto the working texts in the order of PlatzhalterIn; 8, for example, is key text
// 3. The index is not checked, and the pointer leads into this object, so writing through it
// changes the line.
CString* CRapportBefehl::Arbeitstext(int i) {
    if (i == 0)
        return &Argument;
    if (i <= 5)
        return &Texte.Text(i);
    return &rapport::Quinter(Quinter, i - 5);
}

// Replaces in each flagged text in turn. On false the text that would grow too long is untouched,
// but those before it are already changed.
bool CRapportBefehl::PlatzhalterErsetzen(CString const& platzhalter, CString const& ersatz) {
    if (platzhalter.IsEmpty())
        return true;
    for (int i = 0; i < 12; ++i) {
        if (!WirdEingesetzt(i))
            continue;
        CString* text = Arbeitstext(i);
        int treffer = 0;
        // Continues behind each hit, so hits do not overlap and the count agrees with what Replace
        // will do.
        for (int p = text->Find(platzhalter); p >= 0; p = text->Find(platzhalter, p + platzhalter.GetLength()))
            ++treffer;
        if (treffer == 0)
            continue;
        // The length it would grow to, before anything is replaced.
        long long const laenge =
            text->GetLength() + static_cast<long long>(treffer) * (ersatz.GetLength() - platzhalter.GetLength());
        // A text of 100 characters with three hits of "[ab]" and a value of 10 comes to 100 + 3 *
        // (10 - 4) = 118. Exactly MaxErsetzt is still allowed.
        if (laenge > MaxErsetzt)
            return false;
        text->Replace(platzhalter, ersatz);
    }
    return true;
}

// Searches the texts for bracket pairs and looks up their contents, rather than searching for each
// variable's placeholders. The texts change between calls, so the caller asks again after each
// variable.
int CRapportBefehl::NaechsteVariable(CRapportVariablenListe const& variablen, int ab) {
    auto const& liste = variablen.variablen;
    int const anzahl = static_cast<int>(liste.size());
    int naechste = anzahl;
    // Stays -1 only when no variable is left from `ab` on; a list of empty names gives 0.
    int laengster = -1;
    for (int k = ab; k < anzahl; ++k)
        laengster = std::max(laengster, liste[static_cast<size_t>(k)].Name().GetLength());
    if (laengster < 0)
        return -1;
    // Looks only below the best index so far, so `naechste` can only fall and ends at the earliest
    // variable. The name points into the text and has no terminator of its own, hence the
    // comparison by length.
    auto const pruefen = [&](wchar_t const* name, size_t laenge) {
        for (int k = ab; k < naechste; ++k) {
            CString const& n = liste[static_cast<size_t>(k)].Name();
            if (static_cast<size_t>(n.GetLength()) == laenge && std::wmemcmp(n.GetString(), name, laenge) == 0) {
                naechste = k;
                return;
            }
        }
    };
    for (int i = 0; i < 12; ++i) {
        if (!WirdEingesetzt(i))
            continue;
        CString const& text = *Arbeitstext(i);
        wchar_t const* anfang = text.GetString();
        int const laenge = text.GetLength();
        for (int p = 0; p < laenge; ++p) {
            wchar_t const auf = anfang[p];
            if (auf != L'[' && auf != L'{')
                continue;
            wchar_t const zu = auf == L'[' ? L']' : L'}';
            // Every closing bracket behind the opening one may end a name (names may hold one).
            int const bis = std::min(laenge, p + laengster + 3);
            // The bound leaves room for the longest form, "{:name}". With a longest name of 4 and
            // the opening bracket at p, the closing one is at p + 6 at the latest, and `bis` is p
            // + 7.
            for (int q = p + 1; q < bis; ++q) {
                if (anfang[q] != zu)
                    continue;
                size_t const n = static_cast<size_t>(q - p - 1);
                pruefen(anfang + p + 1, n);
                // "{:N}" may mean the title of a variable called ":N" or the value text of "N", so
                // both names are tried.
                if (auf == L'{' && n > 0 && anfang[p + 1] == L':')
                    pruefen(anfang + p + 2, n - 1);
            }
        }
    }
    return naechste < anzahl ? naechste : -1;
}

namespace {

bool IstKlammer(wchar_t c) { return c == L'[' || c == L']' || c == L'{' || c == L'}'; }

// Closing brackets count here as well, unlike in HatKlammer: a value with a lone "]" could
// complete a pair in the text around it.
bool HatKlammerzeichen(CString const& text) {
    wchar_t const* t = text.GetString();
    for (int i = 0, n = text.GetLength(); i < n; ++i)
        if (IstKlammer(t[i]))
            return true;
    return false;
}

}  // namespace

namespace rapport {

// Keeps addresses of the list's own strings and copies none of them.
void PlatzhalterVerzeichnis::Aufbauen(CRapportVariablenListe const& variablen) {
    auto const& liste = variablen.variablen;
    m_eintraege.clear();
    m_namen.clear();
    m_einGang = true;
    // At least twice as many places as variables: 8 variables fit into 16, 9 need 32. Suchen stops
    // at a free place, so a full table would make it loop forever on an unknown name. The power of
    // two lets the mask stand in for a modulo.
    size_t groesse = 16;
    while (groesse < 2 * liste.size())
        groesse *= 2;
    m_tafel.assign(groesse, 0);
    for (CRapportVariable const& v : liste) {
        // A name holding a bracket may span several pairs, or make one when another is replaced.
        if (HatKlammerzeichen(v.Name()))
            m_einGang = false;
        // Repeated names get an entry too, though no place in the table. Entry numbers thus stay
        // equal to list positions, which Ersatz compares to find the earlier variable.
        int const index = static_cast<int>(m_eintraege.size());
        m_eintraege.push_back(
            {{&v.Wert(), &v.Titel(), &v.WertText()},
             {HatKlammerzeichen(v.Wert()), HatKlammerzeichen(v.Titel()), HatKlammerzeichen(v.WertText())}});
        m_namen.push_back(&v.Name());
        // Only the first variable of a name is ever replaced; a later one of that name is not found.
        size_t stelle = PlatzhalterVerzeichnis::Streuwert(v.Name().GetString(), v.Name().GetLength()) & (groesse - 1);
        for (;; stelle = (stelle + 1) & (groesse - 1)) {
            int const belegt = m_tafel[stelle];
            if (belegt == 0) {
                m_tafel[stelle] = index + 1;
                break;
            }
            if (*m_namen[static_cast<size_t>(belegt - 1)] == v.Name())
                break;
        }
    }
}

// The first loop checks the whole text and makes all the refusals before `ziel` is touched. What
// follows can rely on properly closed pairs.
bool TextEinsetzen(CString const& text, PlatzhalterVerzeichnis const& verzeichnis, CString& ziel) {
    // Without brackets in names, a placeholder is a bracket pair with no bracket inside. When
    // every bracket of the text belongs to such a pair and no replacement holds a bracket,
    // replacing one pair neither makes nor breaks another, so the order of the variables does
    // not matter.
    if (!verzeichnis.EinGang())
        return false;
    wchar_t const* t = text.GetString();
    int const n = text.GetLength();
    // The pairs to replace, found first, then the text built at its final length; a text with
    // more pairs than fit here is built pair after pair.
    struct Treffer {
        // `von` is the opening bracket, `bis` the place behind the closing one.
        int von, bis;
        CString const* wert;
    };
    constexpr int Platz = 16;
    Treffer treffer[Platz];
    int anzahl = 0;
    bool stueckweise = false;
    // Replaced variable after variable the text may pass its final length on the way.
    long long hoechstens = n;
    // Ten characters in which "[a]" becomes 8 characters and "[b]" nothing end at 10 + 5 - 3 = 12,
    // but stand at 15 if a is replaced first. `laenge` is the former, `hoechstens` the latter.
    long long laenge = n;
    for (int p = 0; p < n; ++p) {
        wchar_t const auf = t[p];
        if (!IstKlammer(auf))
            continue;
        if (auf != L'[' && auf != L'{')
            return false;
        int q = p + 1;
        // Stops at any kind of bracket, so nested "[a[b]]" and mixed "[a}" are both refused below.
        while (q < n && !IstKlammer(t[q]))
            ++q;
        if (q == n || t[q] != (auf == L'[' ? L']' : L'}'))
            return false;
        bool klammer = false;
        // A pair that names no variable stays as it is: its text never changes.
        CString const* wert = verzeichnis.Ersatz(auf, t + p + 1, q - p - 1, klammer);
        if (wert != nullptr) {
            // A value such as "[b]" would be a placeholder for a later variable, which this single
            // pass would not see.
            if (klammer)
                return false;
            // The pair counts with its brackets: "[ab]" from p = 5 to q = 8 is 4 long, so a value
            // of 10 adds 6.
            int const mehr = wert->GetLength() - (q + 1 - p);
            hoechstens += std::max(mehr, 0);
            laenge += mehr;
            // Counts growth but no shrinking, so it may refuse a text that would have fitted; the
            // replacement variable after variable then decides.
            if (hoechstens > CRapportBefehl::MaxErsetzt)
                return false;
            if (anzahl < Platz)
                treffer[anzahl] = {p, q + 1, wert};
            else
                stueckweise = true;
            // Counts on beyond Platz. The loop that reads `treffer` up to `anzahl` is reached only
            // when all of them were stored.
            ++anzahl;
        }
        p = q;
    }
    if (anzahl == 0) {
        ziel = text;
        return true;
    }
    if (stueckweise) {
        // Again from the start, appending as the pairs come.
        ziel.Empty();
        int bis = 0;
        for (int p = 0; p < n; ++p) {
            wchar_t const auf = t[p];
            if (auf != L'[' && auf != L'{')
                continue;
            int q = p + 1;
            // Needs no bound: the first loop has shown that each pair is closed.
            while (!IstKlammer(t[q]))
                ++q;
            bool klammer = false;
            if (CString const* wert = verzeichnis.Ersatz(auf, t + p + 1, q - p - 1, klammer)) {
                // Takes over everything since the last replacement, including pairs that name no
                // variable.
                ziel.Append(t + bis, p - bis);
                ziel += *wert;
                bis = q + 1;
            }
            p = q;
        }
        ziel.Append(t + bis, n - bis);
        return true;
    }
    // `laenge` is at most `hoechstens`, which was checked against MaxErsetzt, so it fits an int.
    // The copies below fill exactly that many characters.
    wchar_t* aus = ziel.GetBufferSetLength(static_cast<int>(laenge));
    int bis = 0;
    for (int k = 0; k < anzahl; ++k) {
        aus = std::copy(t + bis, t + treffer[k].von, aus);
        CString const& wert = *treffer[k].wert;
        aus = std::copy(wert.GetString(), wert.GetString() + wert.GetLength(), aus);
        bis = treffer[k].bis;
    }
    std::copy(t + bis, t + n, aus);
    return true;
}

}  // namespace rapport

bool CRapportBefehl::InEinemGangEinsetzen(CRapportVariablenListe const& variablen) {
    return InEinemGangEinsetzen(rapport::PlatzhalterVerzeichnis(variablen));
}

bool CRapportBefehl::InEinemGangEinsetzen(rapport::PlatzhalterVerzeichnis const& verzeichnis) {
    if (!verzeichnis.EinGang())
        return false;
    // Every text first, so that a refusal changes nothing.
    CString neu[12];
    for (int i = 0; i < 12; ++i)
        if (WirdEingesetzt(i) && !rapport::TextEinsetzen(*Arbeitstext(i), verzeichnis, neu[i]))
            return false;
    // Asks the same question as the loop above: the texts left out have an empty entry in `neu`,
    // which must not overwrite them.
    for (int i = 0; i < 12; ++i)
        if (WirdEingesetzt(i))
            *Arbeitstext(i) = std::move(neu[i]);
    return true;
}

bool CRapportBefehl::VariablenEinsetzen(CRapportVariablenListe const& variablen) {
    if (!HatPlatzhalter)
        return true;
    return VariablenEinsetzen(variablen, rapport::PlatzhalterVerzeichnis(variablen));
}

// The directory has to be built from this same list, since the slow way below reads the list
// itself.
bool CRapportBefehl::VariablenEinsetzen(CRapportVariablenListe const& variablen,
                                        rapport::PlatzhalterVerzeichnis const& verzeichnis) {
    if (!HatPlatzhalter)
        return true;
    if (InEinemGangEinsetzen(verzeichnis))
        return true;
    // The variables in list order, each replacing its three placeholders; only those whose
    // placeholder a text holds at their turn have anything to do.
    for (int k = NaechsteVariable(variablen, 0); k >= 0; k = NaechsteVariable(variablen, k + 1)) {
        CRapportVariable const& v = variablen.variablen[static_cast<size_t>(k)];
        if (!PlatzhalterErsetzen(v.WertPlatzhalter(), v.Wert()) ||
            !PlatzhalterErsetzen(v.TitelPlatzhalter(), v.Titel()) ||
            !PlatzhalterErsetzen(v.WertTextPlatzhalter(), v.WertText()))
            return false;
    }
    return true;
}

// A plain replacement in the twelve working texts, regardless of flags, kind and MaxErsetzt. Text
// and the texts as written stay as they are.
void CRapportBefehl::TextErsetzen(CString const& alt, CString const& neu) {
    if (alt.IsEmpty())
        return;
    for (int i = 0; i < 12; ++i)
        Arbeitstext(i)->Replace(alt, neu);
}

// Field 0 is the text, 1 to 5 are the arguments, 6 and 8 to 10 are key texts 1 and 3 to 5, and 7
// holds key texts 2 and 6 together. ZeileSchreiben uses the same layout, so the two must change
// together.
void CRapportBefehl::ZeileLesen(CResourceList& liste) {
    CResourceEntry* zeile = liste.GetCurrentLine();
    CString felder[11];
    for (unsigned i = 0; i < 11; ++i)
        felder[i] = Feld(zeile, i);
    // Arguments 4 and 5 are stored as "0" when empty, so a "0" there reads as empty.
    for (int i : {4, 5})
        if (felder[i] == L"0")
            felder[i].Empty();
    Text = felder[0];
    for (int i = 1; i <= 5; ++i)
        TexteWieGeschrieben.Text(i) = felder[i];
    Texte = TexteWieGeschrieben;
    CString kanal = felder[7];
    CString sensor;
    int const punkt = kanal.Find(MittelPunkt);
    // A field of "K1", middle dot, "S2" gives "K1" and "S2". The sensor is taken first, because
    // the next step cuts it off.
    if (punkt >= 1) {
        sensor = kanal.Mid(punkt + 1);
        kanal = kanal.Left(punkt);
    }
    rapport::Quinter(QuinterWieGeschrieben, 1) = felder[6];
    rapport::Quinter(QuinterWieGeschrieben, 2) = kanal;
    rapport::Quinter(QuinterWieGeschrieben, 3) = felder[8];
    rapport::Quinter(QuinterWieGeschrieben, 4) = felder[9];
    rapport::Quinter(QuinterWieGeschrieben, 5) = felder[10];
    rapport::Quinter(QuinterWieGeschrieben, 6) = sensor;
    Quinter = QuinterWieGeschrieben;
    Zerlegen();
}

// Stores the working texts, so a line written after a substitution holds the values and not the
// placeholders.
void CRapportBefehl::ZeileSchreiben(CResourceList& liste) const {
    CResourceEntry* zeile = liste.AddLineTail();
    if (zeile == nullptr)
        return;
    CString felder[11];
    felder[0] = Text;
    for (int i = 1; i <= 5; ++i)
        felder[i] = Texte.Text(i);
    felder[6] = rapport::Quinter(Quinter, 1);
    felder[7] = rapport::Quinter(Quinter, 2);
    if (!rapport::Quinter(Quinter, 6).IsEmpty())
        felder[7].Format(L"%s%c%s", rapport::Quinter(Quinter, 2).GetString(), MittelPunkt,
                         rapport::Quinter(Quinter, 6).GetString());
    felder[8] = rapport::Quinter(Quinter, 3);
    felder[9] = rapport::Quinter(Quinter, 4);
    felder[10] = rapport::Quinter(Quinter, 5);
    // Finds the last filled field, behind which nothing is written. With only arguments 1 and 3
    // filled, the row gets four fields: text, argument 1, "," and argument 3.
    int letztes = 0;
    for (int i = 1; i <= 10; ++i) {
        if (felder[i].IsEmpty())
            felder[i] = L",";
        else
            letztes = i;
    }
    // Comes after the search for the last field, so these zeros do not lengthen the row. It asks
    // Texte because the empty fields already hold "," by now.
    for (int i : {4, 5})
        if ((i == 4 ? Texte.Text(4) : Texte.Text(5)).IsEmpty())
            felder[i] = L"0";
    for (int i = 0; i <= letztes; ++i)
        zeile->SetString(felder[i], static_cast<unsigned>(i));
}

// Prints the working texts, so after a substitution the output shows the values that were put in.
void CRapportBefehl::Ausgeben() const {
    CString erste;
    erste.Format(L"%s \t%s \t%s \t%s \t%s \t%s \t", Text.GetString(), Texte.Text(1).GetString(),
                 Texte.Text(2).GetString(), Texte.Text(3).GetString(), Texte.Text(4).GetString(),
                 Texte.Text(5).GetString());
    PrWin::Output(erste, PrWin::CatInternal, PrWin::StyleLine);
    CString zweite;
    zweite.Format(L"%s \t%s \t%s \t%s \t%s\n", rapport::Quinter(Quinter, 1).GetString(),
                  rapport::Quinter(Quinter, 2).GetString(), rapport::Quinter(Quinter, 3).GetString(),
                  rapport::Quinter(Quinter, 4).GetString(), rapport::Quinter(Quinter, 5).GetString());
    PrWin::Output(zweite, PrWin::CatInternal, PrWin::StyleLine);
}

// Matches single codes although the values are powers of two: a combination such as 12 (ZielFehlt
// and KeineDaten) gets the default message. The command text is passed as an argument and never as
// the format, so a percent sign in it is harmless.
CString ErgebnisText(CRapportBefehl const& b, long code) {
    auto const t = [&](int i) { return b.Texte.Text(i).GetString(); };
    auto const q = [&](int i) { return rapport::Quinter(b.Quinter, i).GetString(); };
    wchar_t const* text = b.Text.GetString();
    CString meldung;
    switch (code) {
    case Ok: break;
    case Unbekannt: meldung.Format(L"%s: unknown command!\n", text); break;
    case NichtAusfuehrbar: meldung.Format(L"%s: unable to execute.\n", text); break;
    case ZielFehlt:
        meldung.Format(L"%s: target not found (%s >> %s %s %s %s %s)\n", text, t(1), q(1), q(2), q(3), q(4), q(5));
        break;
    case KeineDaten:
        meldung.Format(L"%s: no data (%s >> %s %s %s %s %s).\n", text, t(1), q(1), q(2), q(3), q(4), q(5));
        break;
    case Ausfuehrungsfehler:
        meldung.Format(L"%s: execution error (%s %s %s >> %s %s %s %s %s)\n", text, t(1), t(2), t(3), q(1), q(2), q(3),
                       q(4), q(5));
        break;
    case Benutzerabbruch:
        meldung.Format(L"%s: user interruption (%s %s %s >> %s %s %s %s %s)\n", text, t(1), t(2), t(3), q(1), q(2),
                       q(3), q(4), q(5));
        break;
    case LayoutSeiteFehlt: meldung.Format(L"%s: layout page not found (%s %s ...)\n", text, t(1), t(2)); break;
    case GrafikObjektFehlt: meldung.Format(L"%s: graphic object not found (%s %s %s)\n", text, t(1), t(2), t(3)); break;
    case ZuTiefVerschachtelt: meldung.Format(L"%s: macro too deeply nested\n", text); break;
    default: meldung.Format(L"Impossible return code! Command '%s' processed twice?\n", text); break;
    }
    return meldung;
}

// In "[a]=1, {b}=2" the first round finds the bracket at 0, "=" at 3 and the comma at 5, and
// defines "[a]" as "1". The second starts at 6, skips the blank and defines "{b}" as "2". Names
// are passed on with their brackets, and a value ends at the next comma, so it cannot contain one.
int ParameterDefinitionLesen(CString const& text, CRapportVariablenListe& liste, bool behalten) {
    if (!behalten)
        liste.Leeren();
    int position = 0;
    int const laenge = text.GetLength();
    while (position < laenge) {
        int const klammer = text.Mid(position).FindOneOf(L"[{");
        if (klammer < 0)
            break;
        // The search ran on the rest of the text, so its result is counted from `position`.
        int const anfang = position + klammer;
        int const gleich = text.Find(L'=', anfang);
        // An "=" at the very end is an error too, whereas "[a]=,[b]=1" gives the first parameter
        // an empty value.
        if (gleich < 0 || gleich + 1 >= laenge) {
            rapport::MeldungZeigen(PellionLoadString(pellion_text::ParameterSyntaxFehler) + text,
                                   rapport::RapportFenster::Warnung);
            break;
        }
        int komma = text.Find(L',', gleich + 1);
        int const ende = komma < 0 ? laenge : komma;
        liste.Definieren(text.Mid(anfang, gleich - anfang), text.Mid(gleich + 1, ende - gleich - 1));
        position = komma < 0 ? laenge : komma + 1;
    }
    return liste.GetCount();
}
