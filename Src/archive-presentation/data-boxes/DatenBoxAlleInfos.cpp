// The all-infos box: the general information of the listed measurements as one fixed-width
// text table, laid out like the list page or with a column per info box.

#include "archive-presentation/data-boxes/DatenBoxAlleInfos.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBoxInfo.h"
#include "archive-presentation/data-boxes/Textzellen.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GTextBox.h"

#include <algorithm>
#include <vector>

// Turns the references of the sub-boxes into finished text lines in `zeilen`, which the text box
// and the keys text box then show. Extrahieren has to run first: it empties the lines and fills
// them anew with ZeilenWieListe or ZeilenNachInfos, as the display options ask. Both layouts take
// their rows from the first sub-box, sorted in place and filtered by the mark bits, and measure
// the column widths before they write head and rows. The lines keep plain pointers to references
// that the sub-boxes own, so they are usable only as long as those references live.
IMPLEMENT_DYNAMIC(CDatenBoxAlleInfos, CDatenBox)

namespace {

// Numbers of the texts PellionLoadString fetches for column titles that come from neither a
// measurement nor an info box.
constexpr unsigned AiTextZeit = 3;
constexpr unsigned AiTextGruppe = 158;
constexpr unsigned AiTextNummer = 257;
// Info columns run from 0 to 14, so each one has its own bit in the column mask.
constexpr int AiSpalten = 15;
// Limits a group name both when the column width is measured and when the cell is written; the two
// uses must stay equal, or the cells no longer fit the column.
constexpr int AiGruppenLaenge = 79;

CString AiNummer(int nummer, wchar_t const* format) {
    CString text;
    text.Format(format, nummer);
    return text;
}

// The visible references the mark bits leave, in their order.
std::vector<CDatenReferenz*> AiZeilen(CDatenReferenzBox const* refs, int flags) {
    std::vector<CDatenReferenz*> zeilen;
    // A null box gives no rows; ZeilenNachInfos counts on this when it measures an info box that
    // has no references.
    if (refs == nullptr)
        return zeilen;
    zeilen.reserve(refs->Anzahl());
    // The loop has no step of its own: NaechsteSichtbareReferenz moves `i` on to the next visible
    // index, and a negative index ends the loop.
    for (int i = refs->ErsterSichtbarerIndex(); i >= 0;) {
        CDatenReferenz* ref = refs->NaechsteSichtbareReferenz(i);
        if (!MarkenfilterLaesstAus(ref->IstMarkiert(), flags))
            zeilen.push_back(ref);
    }
    return zeilen;
}

}  // namespace

CDatenBoxAlleInfos::CDatenBoxAlleInfos() {
    typ = TypGruppe;
    datenquellenArten = QuelleTextBox | QuelleKeysTextBox;
}

CDatenBoxAlleInfos::~CDatenBoxAlleInfos() = default;

void CDatenBoxAlleInfos::Initialisieren(CMessungReferenzSammlung* sammlung, int typ, int) {
    CDatenBox::Initialisieren(sammlung, typ, 16);
    // Set again after the base call, so that these two kinds hold whatever the base has put there.
    datenquellenArten = QuelleTextBox | QuelleKeysTextBox;
}

int CDatenBoxAlleInfos::Extrahieren(CGtrExtraktor* extraktor, int flags) {
    CDatenBox::Extrahieren(extraktor, flags);
    // Both layouts append to the lines and may return early, so old lines must go first; otherwise
    // rows of the last extraction would be shown again.
    zeilen.clear();
    CDatenBoxUmgebung const* umgebung = wurzel != nullptr ? wurzel->umgebung : nullptr;
    CDarstellOptionen const* optionen = umgebung != nullptr ? umgebung->DarstellOptionen() : nullptr;
    // Without an environment or display options the value is 0, which leads to the list layout
    // without a number column.
    int const spalten = optionen != nullptr ? optionen->allgDatenSeite.tabellenSpalten : 0;
    bool const nummern = optionen != nullptr && optionen->allgDatenSeite.laufendeNummer != 0;
    // 1 gives a column per info box, 2 the same with the summary head; any other value falls back
    // to the list layout.
    if (spalten == 1 || spalten == 2)
        return ZeilenNachInfos(flags, spalten == 2, nummern);
    return ZeilenWieListe(flags, nummern);
}

namespace {

// The row box: the first sub-box, its references sorted by the presentation's key.
CDatenReferenzBox* AiZeilenBox(CDatenBox const* box, int flags) {
    // Null stands for no sub-box, no reference box or no visible reference; both layouts then
    // return 0 and leave the lines empty.
    if (box->unterboxen.IsEmpty())
        return nullptr;
    auto const* erste = static_cast<CDatenBox const*>(box->unterboxen.GetHead());
    CDatenReferenzBox* refs = erste->datenReferenzBox;
    if (refs == nullptr || refs->AnzahlSichtbare() == 0)
        return nullptr;
    CDatenBoxUmgebung const* umgebung = box->wurzel != nullptr ? box->wurzel->umgebung : nullptr;
    // Sorts the sub-box's own reference box, so the new order stays there after the call. Without
    // an environment the key is -1; flag 8 turns the direction argument from 1 to 0.
    refs->Sortieren(umgebung != nullptr ? umgebung->Sortierung() : -1, (flags & 8) != 0 ? 0 : 1);
    return refs;
}

}  // namespace

int CDatenBoxAlleInfos::ZeilenWieListe(int flags, bool nummern) {
    CDatenBoxUmgebung const* umgebung = wurzel != nullptr ? wurzel->umgebung : nullptr;
    // The default 0x7FFE sets bits 1 to 14; together with column 0, which needs no bit, that shows
    // all 15 columns.
    unsigned const maske = umgebung != nullptr ? umgebung->ListenSpalten() : 0x7FFEu;
    CDatenReferenzBox* refs = AiZeilenBox(this, flags);
    if (refs == nullptr)
        return 0;
    zeilen.reserve(refs->Anzahl() + 1);
    int breite[AiSpalten] = {};
    // Reference 0 exists because AiZeilenBox has ruled out a box without visible ones. It need not
    // be a listed row; its titles are just the starting widths.
    if (CMessungReferenz const* erste = refs->DReferenz(0)->Messung())
        for (int i = 0; i < AiSpalten; ++i)
            breite[i] = erste->InfoTitel(i).GetLength();
    std::vector<CDatenReferenz*> const reihen = AiZeilen(refs, flags);
    CMessungReferenz const* letzte = nullptr;
    // The first pass measures the listed rows, hidden columns included, and remembers the last
    // measurement, whose titles head the table. If no listed reference has a measurement, the
    // result is -1, unlike the 0 for a missing row box.
    for (CDatenReferenz const* ref : reihen) {
        if (CMessungReferenz const* m = ref->Messung()) {
            for (int i = 0; i < AiSpalten; ++i)
                breite[i] = std::max(breite[i], m->InfoWert(i).GetLength());
            letzte = m;
        }
    }
    if (letzte == nullptr)
        return -1;
    // Column 0 is shown whatever the mask says. The test against 32 keeps the shift within the
    // width of the mask should the column count grow.
    auto gezeigt = [maske](int i) { return i == 0 || (i < 32 && (maske & (1u << i)) != 0); };
    CString kopf;
    if (nummern)
        TextzelleAnfuegen(kopf, PellionLoadString(AiTextNummer), 6);
    for (int i = 0; i < AiSpalten; ++i) {
        if (!gezeigt(i))
            continue;
        CString const titel = i == 0 ? PellionLoadString(AiTextZeit) : letzte->InfoTitel(i);
        // Column 0 has a title of its own that was not measured above, so the width may still grow
        // here. The head must therefore be built before the rows, which use the same widths. A
        // longest text of 16 characters gives a cell of 19.
        breite[i] = std::max(breite[i], titel.GetLength());
        TextzelleAnfuegen(kopf, titel, breite[i] + 3);
    }
    zeilen.emplace_back(nullptr, kopf);
    int nummer = 0;
    for (CDatenReferenz* ref : reihen) {
        CMessungReferenz const* m = ref->Messung();
        if (m == nullptr)
            continue;
        CString zeile;
        // Four digits and two blanks fill the 6 characters of the head's number cell: 7 becomes
        // three blanks, the digit and two blanks. Rows without a measurement are skipped before
        // this, so they use up no number.
        if (nummern)
            zeile = AiNummer(++nummer, L"%4d  ");
        for (int i = 0; i < AiSpalten; ++i)
            if (gezeigt(i))
                TextzelleAnfuegen(zeile, m->InfoWert(i), breite[i] + 3);
        zeilen.emplace_back(ref, zeile);
    }
    // Counts the rows without the head line; this needs `zeilen` to be empty on entry, as
    // Extrahieren leaves it.
    return static_cast<int>(zeilen.size()) - 1;
}

int CDatenBoxAlleInfos::ZeilenNachInfos(int flags, bool mitKopf, bool nummern) {
    CDatenReferenzBox* refs = AiZeilenBox(this, flags);
    if (refs == nullptr)
        return 0;
    zeilen.reserve(refs->Anzahl() + 16);
    std::vector<CDatenReferenz*> const reihen = AiZeilen(refs, flags);

    // The info boxes of the table, then those of the further information.
    std::vector<CDatenBoxInfo*> infoBoxen;
    CDatenBox const* weitere = nullptr;
    // Collects the info boxes of one group that belong in the table. Only on the top level does it
    // also remember the sub-box of subtype 17, so the search goes one level deeper and no further.
    auto sammeln = [&infoBoxen, &weitere](CDatenBox const* gruppe, bool obersteEbene) {
        for (POSITION pos = gruppe->unterboxen.GetHeadPosition(); pos != nullptr;) {
            auto* box = static_cast<CDatenBox*>(gruppe->unterboxen.GetNext(pos));
            if (auto* info = dynamic_cast<CDatenBoxInfo*>(box)) {
                if (info->inTabelle)
                    infoBoxen.push_back(info);
            } else if (obersteEbene && box->untertyp == 17) {
                weitere = box;
            }
        }
    };
    sammeln(this, true);
    if (weitere != nullptr)
        sammeln(weitere, false);

    // A box's text of a row's measurement; null without a reference.
    auto textZu = [](CDatenBox const* box, CDatenReferenz const* reihe) -> CString const* {
        CDatenReferenz const* ref = reihe->Messung() != nullptr ? box->DRefZurMessung(reihe->Messung()) : nullptr;
        return ref != nullptr ? &ref->TextWert() : nullptr;
    };
    std::vector<std::pair<CDatenBoxInfo*, CString>> kopfBoxen;
    std::vector<CDatenBoxInfo*> spaltenBoxen;
    for (CDatenBoxInfo* box : infoBoxen) {
        // Not evaluated yet: extracted without the table's mark filter, so that the box keeps
        // the texts of all its measurements.
        if (!box->ausgewertet)
            box->Extrahieren(nullptr, 0);
        // One text common to every listed row (not only the box's first five references); with no
        // row listed, the box's own common text.
        bool gemeinsam = mitKopf;
        CString const* erster = reihen.empty() ? &box->summenText : nullptr;
        // Row 0 sets the text to compare with, and the first difference or missing text ends the
        // loop. Texts A, A, B pass rows 0 and 1, fail at row 2, and the box becomes a column.
        for (size_t r = 0; gemeinsam && r < reihen.size(); ++r) {
            CString const* text = textZu(box, reihen[r]);
            gemeinsam = text != nullptr && (erster == nullptr || *text == *erster);
            erster = r == 0 ? text : erster;
        }
        // A common text that is empty or "***" is not moved to the head; such a box stays a
        // column.
        if (gemeinsam && erster != nullptr && !erster->IsEmpty() && *erster != L"***")
            kopfBoxen.emplace_back(box, *erster);
        else
            spaltenBoxen.push_back(box);
    }

    int anzahl = 0;
    int namensBreite = 0;
    for (auto const& [box, text] : kopfBoxen)
        namensBreite = std::max(namensBreite, box->name.GetLength());
    for (auto const& [box, text] : kopfBoxen) {
        CString zeile;
        // Names share one cell width so that the colons stand below each other: names of 4 and 9
        // characters both get a cell of 10.
        TextzelleAnfuegen(zeile, box->name, namensBreite + 1);
        zeile.Append(L": ");
        zeile.Append(text);
        zeilen.emplace_back(nullptr, zeile);
        ++anzahl;
    }
    // With every box in the summary head there is nothing left to tabulate, so neither a column
    // head nor rows follow.
    if (spaltenBoxen.empty())
        return anzahl;
    // The separating line holds a blank and counts in the result, as do the summary lines and the
    // column head; the list layout counts rows only.
    if (anzahl > 0) {
        zeilen.emplace_back(nullptr, CString(L" "));
        ++anzahl;
    }

    std::vector<int> breiten;
    for (CDatenBoxInfo const* box : spaltenBoxen) {
        int breite = box->name.GetLength();
        // Measures the box's own visible references that pass the mark filter, not the row list. A
        // name of 6 and a longest text of 10 characters give a width of 12.
        for (CDatenReferenz const* ref : AiZeilen(box->datenReferenzBox, flags))
            breite = std::max(breite, ref->TextWert().GetLength());
        breiten.push_back(breite + 2);
    }
    CString const gruppenTitel = PellionLoadString(AiTextGruppe);
    bool gruppen = false;
    int gruppenBreite = gruppenTitel.GetLength();
    // A group id of -1 means no group; if no listed row has another id, the group column is left
    // out. A name of 100 characters counts as 79 here, which makes the column at least 81 wide.
    for (CDatenReferenz const* ref : reihen)
        if (CMessungReferenz const* m = ref->Messung(); m != nullptr && m->GruppenId() != -1) {
            gruppen = true;
            gruppenBreite = std::max(gruppenBreite, std::min(m->GruppenName().GetLength(), AiGruppenLaenge));
        }
    gruppenBreite += 2;

    CString kopf;
    if (nummern)
        TextzelleAnfuegen(kopf, PellionLoadString(AiTextNummer), 6);
    for (size_t c = 0; c < spaltenBoxen.size(); ++c)
        TextzelleAnfuegen(kopf, spaltenBoxen[c]->name, breiten[c]);
    if (gruppen)
        TextzelleAnfuegen(kopf, gruppenTitel, gruppenBreite);
    zeilen.emplace_back(nullptr, kopf);
    ++anzahl;

    CString const leer(L" ");
    int nummer = 0;
    // A row without a measurement is kept here, unlike in the list layout: it gets a number,
    // blanks in the info columns and an empty group cell.
    for (CDatenReferenz* reihe : reihen) {
        CString zeile;
        if (nummern)
            TextzelleAnfuegen(zeile, AiNummer(++nummer, L"%4d"), 6);
        for (size_t c = 0; c < spaltenBoxen.size(); ++c) {
            CString const* text = textZu(spaltenBoxen[c], reihe);
            TextzelleAnfuegen(zeile, text != nullptr ? *text : leer, breiten[c]);
        }
        if (gruppen) {
            CMessungReferenz const* m = reihe->Messung();
            TextzelleAnfuegen(zeile,
                              m != nullptr && m->GruppenId() != -1 ? m->GruppenName().Left(AiGruppenLaenge) : CString(),
                              gruppenBreite);
        }
        zeilen.emplace_back(reihe, zeile);
        ++anzahl;
    }
    return anzahl;
}

CString CDatenBoxAlleInfos::TabellenText() {
    if (zeilen.empty())
        return PellionFormatString(pellion_text::KeineDaten, PfadName());
    CString text;
    for (auto const& [ref, zeile] : zeilen) {
        CMessungReferenz const* m = ref != nullptr ? ref->Messung() : nullptr;
        // Marked is tested before focus, so a measurement that is both shows ">". Head and summary
        // lines get a blank, which keeps their columns in line with the rows.
        text.AppendChar(m == nullptr ? L' ' : m->IstMarkiert() ? L'>' : m->HatFokus() ? L'*' : L' ');
        text.Append(zeile);
        text.Append(L"\r\n");
    }
    return text;
}

int CDatenBoxAlleInfos::TextBoxBeliefern(CGTextBox* modul, int) {
    if (modul == nullptr)
        return 0;
    modul->SetTextColorIndex(static_cast<int>(farbe));
    modul->SetTextStr(TabellenText());
    return 1;
}

int CDatenBoxAlleInfos::KeysTextBoxBeliefern(CGKeysTextBox* modul, int) {
    if (modul == nullptr)
        return 0;
    // The old keys are cleared before the new lines go in, and completion is reported once, after
    // the last line.
    modul->ClearKeys(nullptr);
    KeysZeilenAnfuegen(modul, zeilen, false);
    modul->AddKeysCompleted();
    return 1;
}

// The argument is ignored: the base is always asked with true, so HatDaten(false) in the context
// menu gets the same answer.
bool CDatenBoxAlleInfos::HatDaten(bool) { return CDatenBox::HatDaten(true); }

int CDatenBoxAlleInfos::KontextMenueErgaenzen(CMenu* menu) {
    if (menu == nullptr)
        return 0;
    pellion::PellionWindows* fenster = pellion::PellionWindowsOrReport(L"CDatenBoxAlleInfos::KontextMenueErgaenzen");
    if (fenster == nullptr)
        return 0;
    // With 5 items the entry goes to position 4, before the last one; an empty menu gives -1,
    // which is raised to 0.
    int const letzter = fenster->MenuCount(menu) - 1;
    fenster->InsertMenuEntry(menu, letzter < 0 ? 0 : letzter, MenueOptionen,
                             PellionLoadString(pellion_text::Darstellungsoptionen));
    int anzahl = 1;
    if (HatDaten(false)) {
        fenster->InsertMenuEntry(menu, -1, MenueExport, PellionLoadString(pellion_text::ExcelExport));
        ++anzahl;
    }
    return anzahl;
}

bool CDatenBoxAlleInfos::KontextMenueKommando(int code) { return CDatenBox::KontextMenueKommando(code); }
