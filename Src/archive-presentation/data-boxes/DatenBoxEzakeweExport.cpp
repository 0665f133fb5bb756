// The single-value exports: one box as spreadsheet-HTML, CSV or its protocol lines, and all
// single-value boxes below a box as one spreadsheet-HTML table, measurements in rows or in
// columns. Every piece is written as soon as it is formatted.

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"
#include "archive-presentation/data-boxes/ExportZellen.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "file-services/UnicodeFile.h"

#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <unordered_set>
#include <vector>

namespace {

// Numbers of the texts that PellionLoadString fetches for titles and messages. EtTextSerie appears
// only in the CSV title line; the HTML tables head the serial number column with
// EtTextSeriennummer.
constexpr unsigned EtTextTyp = 1;
constexpr unsigned EtTextSerie = 2;
constexpr unsigned EtTextZeit = 3;
constexpr unsigned EtTextPruefstand = 27;
constexpr unsigned EtTextBewertung = 28;
constexpr unsigned EtTextSeriennummer = 29;
constexpr unsigned EtTextMittelwert = 65;
constexpr unsigned EtTextStandardAbw = 66;
constexpr unsigned EtTextZustand = 73;
constexpr unsigned EtTextKanal = 74;
constexpr unsigned EtTextOrt = 75;
constexpr unsigned EtTextInstrument = 76;
constexpr unsigned EtTextParameter = 77;
constexpr unsigned EtTextWert = 95;
constexpr unsigned EtTextGrenze = 96;
constexpr unsigned EtTextPosition = 97;
constexpr unsigned EtTextGruppe = 158;
constexpr unsigned EtTextExportiert = 301;
// More decimals than a float holds only make the cells long.
constexpr int EtHoechsteNachkommastellen = 15;
// The columns of an export without the limited columns.
constexpr int EtUnbegrenzteSpalten = 16000;

// Shared opening of the HTML tables. With table-layout:fixed a browser takes the column widths
// from the first row, so the first row each function writes has to carry the width attributes.
wchar_t const EtTabellenStart[] = L"<table x:str border=0 cellpadding=0 cellspacing=0 "
                                  L"style='border-collapse:collapse;table-layout:fixed;width:180pt'>\n";

CString EtHtml(CString const& text) { return HtmlZelltext(text); }
CString EtHtmlText(unsigned id) { return EtHtml(PellionLoadString(id)); }

// A CSV field, quoted when it holds a separator, a quote or a line end.
CString EtCsv(CString const& text) {
    // FindOneOf gives -1 when none of these characters occurs, and the text then goes out
    // unquoted.
    if (text.FindOneOf(L",\"\r\n") < 0)
        return text;
    CString feld = text;
    // Inner quotes are doubled before the outer pair is added; the other order would double the
    // outer pair as well. The text a"b,c becomes "a""b,c".
    feld.Replace(L"\"", L"\"\"");
    return L"\"" + feld + L"\"";
}

// Writes a finished text as it stands. A CString argument picks this overload, so percent signs in
// it are not read as format specifiers.
void EtSchreiben(CUnicodeFile* datei, CString const& text) { datei->WriteText(text.GetString()); }

// A plain wchar_t pointer or literal lands here even without further arguments and always runs
// through Format, so a literal percent sign in it has to be doubled. Strings are handed over as
// GetString() because Format takes C variadic arguments.
template <class... Args>
void EtSchreiben(CUnicodeFile* datei, wchar_t const* format, Args... args) {
    CString text;
    text.Format(format, args...);
    datei->WriteText(text.GetString());
}

// A number cell: `vorn` is the cell's start up to its attributes, N is "%1.<n>f" (or %g without
// decimals) for x:num and the shown text; a NaN or infinity shows "#NV" as text.
class EtZahlZelle {
public:
    // Builds the printf format once per column kind, so that a table with many values only has to
    // fill it in. `vorn` and `hinten` are kept as bare pointers and must outlive the object, as
    // string literals do. They also become part of a format, so they must not contain percent
    // signs.
    EtZahlZelle(wchar_t const* vorn, wchar_t const* hinten, int nachkommastellen) : m_vorn(vorn), m_hinten(hinten) {
        CString n = L"%g";
        // The doubled percent sign survives this first Format: 3 decimals give "%1.3f", and 20 are
        // capped to "%1.15f". Zero is a valid count and gives "%1.0f"; only negative numbers keep
        // %g.
        if (nachkommastellen >= 0)
            n.Format(L"%%1.%df", std::min(nachkommastellen, EtHoechsteNachkommastellen));
        // The number format goes in as an argument, so its percent sign is copied and not
        // interpreted. With " <td align=right" and %g the result is " <td align=right
        // x:num="%g">%g</td>" plus `hinten`.
        m_format.Format(L"%s x:num=\"%s\">%s</td>%s", vorn, n.GetString(), n.GetString(), hinten);
    }
    void Schreiben(CUnicodeFile* datei, double wert) const {
        // The x:num attribute is left out here, since it has to hold a number and printf would put
        // a word such as "nan" or "inf" into it.
        if (!std::isfinite(wert)) {
            CString text;
            text.Format(L"%s>#NV</td>%s", m_vorn, m_hinten);
            datei->WriteText(text.GetString());
            return;
        }
        // The value is passed twice, once for the attribute and once for the shown text, because
        // m_format holds the number format twice.
        EtSchreiben(datei, m_format.GetString(), wert, wert);
    }

private:
    wchar_t const* m_vorn;
    wchar_t const* m_hinten;
    CString m_format;
};

// Number for a CSV field. %g keeps six significant digits, so 1234567 is written as 1.23457e+06.
CString EtZahlText(double wert) {
    if (!std::isfinite(wert))
        return L"#NV";
    CString text;
    text.Format(L"%g", wert);
    return text;
}

// Gives a complete bgcolor attribute with its leading blank, or an empty text when the measurement
// has no colour. Callers can therefore put it directly behind "<td" in both cases.
CString EtMarkenAttribut(CMessungReferenz const* m) {
    wchar_t const* farbe = ZellenMessungsFarbe(*m);
    return farbe != nullptr ? L" bgcolor=\"" + CString(farbe) + L"\"" : CString();
}

// Falls back to light grey where ZellenBewertungsFarbe knows no colour, so the caller can use the
// pointer without a null test.
wchar_t const* EtBewertungsFarbe(int code) {
    wchar_t const* farbe = ZellenBewertungsFarbe(code);
    return farbe != nullptr ? farbe : L"#d8d8d8";
}

void EtBewertungsZelle(CUnicodeFile* datei, CMessungReferenz const* m) {
    EtSchreiben(datei, L"<td bgcolor=\"%s\">%s</td>", EtBewertungsFarbe(m->BewertungCode()),
                EtHtml(m->BewertungText()).GetString());
}

// Picks the single-value boxes out of a mixed list and keeps their order; other objects and null
// entries fail the cast and are dropped. The vector holds plain pointers that stay owned
// elsewhere.
std::vector<CDatenBoxEzakewe*> EtEzakeweBoxen(CObList const& liste) {
    std::vector<CDatenBoxEzakewe*> boxen;
    boxen.reserve(static_cast<size_t>(liste.GetCount()));
    for (POSITION position = liste.GetHeadPosition(); position != nullptr;)
        if (auto* box = dynamic_cast<CDatenBoxEzakewe*>(static_cast<CObject*>(liste.GetNext(position))))
            boxen.push_back(box);
    return boxen;
}

// The visible measurements of all boxes, each once, in the order they first appear.
std::vector<CMessungReferenz*> EtTabellenMessungen(std::vector<CDatenBoxEzakewe*> const& boxen, size_t hoechstens) {
    // Two boxes with the measurements A, B and B, C give A, B, C; with a limit of 2 the result is
    // A, B. Identity is the address of the CMessungReferenz, not its serial number.
    std::vector<CMessungReferenz*> messungen;
    std::unordered_set<CMessungReferenz const*> gesehen;
    for (CDatenBoxEzakewe const* box : boxen) {
        CDatenReferenzBox const* refs = box->datenReferenzBox;
        if (refs == nullptr)
            continue;
        // NaechsteSichtbareReferenz moves i on to the next visible reference, and a negative i
        // ends the loop. The loop head has no step of its own, so each pass must make this call
        // exactly once.
        for (int i = refs->ErsterSichtbarerIndex(); i >= 0 && messungen.size() < hoechstens;) {
            CMessungReferenz* m = refs->NaechsteSichtbareReferenz(i)->Messung();
            if (m != nullptr && gesehen.insert(m).second)
                messungen.push_back(m);
        }
    }
    return messungen;
}

// A box without a value for this measurement still gets an empty cell. Without it, the values
// further right in the row would slide under the wrong headings.
void EtWertZelle(CUnicodeFile* datei, EtZahlZelle const& zelle, CDatenBox const* box, CMessungReferenz const* m) {
    if (CDatenReferenz const* ref = box->DRefZurMessung(m))
        zelle.Schreiben(datei, ref->FWert());
    else
        datei->WriteText(L"<td></td>");
}

}  // namespace

// Runs the base class export first, then writes the box's own content, then the footer; a false
// from the base class ends the export at once. A box without loaded data skips the content, and
// ExportFuss is told so by its last argument.
bool CDatenBoxEzakewe::Exportieren(CUnicodeFile* datei, int format, int anordnung) {
    // A sub-box hands the export to its main box. The comparison with `this` keeps a box that is
    // its own main box from calling itself without end.
    if (untertyp != 0 && Haupt() != this)
        return Haupt()->Exportieren(datei, format, anordnung);
    if (!CDatenBox::Exportieren(datei, format, anordnung))
        return false;
    if (!HatDaten(false) || !geladen)
        return ExportFuss(datei, format, anordnung, true);
    CDatenReferenzBox const* refs = datenReferenzBox;
    if (format == ExportHtml) {
        EtSchreiben(datei, EtTabellenStart);
        EtSchreiben(datei, L"<tr bgcolor=\"#c0c0c0\">\n <td width=150>%s</td>\n", EtHtmlText(EtTextZeit).GetString());
        EtSchreiben(datei, L" <td width=120>%s</td>\n", EtHtmlText(EtTextSeriennummer).GetString());
        for (unsigned id : {EtTextTyp, EtTextPruefstand, EtTextBewertung})
            EtSchreiben(datei, L" <td width=80>%s</td>\n", EtHtmlText(id).GetString());
        // Both titles stay empty without a presentation, but their cells are written all the same.
        // Title row and data rows each have eleven cells in the same order, so a column added to
        // one must be added to the other.
        CString spalte1, spalte2;
        if (praesentation != nullptr) {
            spalte1 = praesentation->ListeZusatzInfoSpalte1();
            spalte2 = praesentation->ListeZusatzInfoSpalte2();
        }
        EtSchreiben(datei, L" <td width=100>%s</td>\n <td width=100>%s</td>\n", EtHtml(spalte1).GetString(),
                    EtHtml(spalte2).GetString());
        for (unsigned id : {EtTextGruppe, EtTextWert, EtTextGrenze, EtTextPosition})
            EtSchreiben(datei, L" <td width=100>%s</td>\n", EtHtmlText(id).GetString());
        EtSchreiben(datei, L"</tr>\n\n");
        EtZahlZelle const zahl(L" <td align=right", L"\n", -1);
        // i has already moved on when a reference without a measurement is skipped, so the
        // continue cannot repeat the same entry.
        for (int i = refs->ErsterSichtbarerIndex(); i >= 0;) {
            CDatenReferenz const* ref = refs->NaechsteSichtbareReferenz(i);
            CMessungReferenz const* m = ref->Messung();
            if (m == nullptr)
                continue;
            // The focus colour wins over the mark colour when a measurement has both. Each literal
            // is a format whose %s takes the time text.
            wchar_t const* start = m->HatFokus()      ? L"<tr bgcolor=\"#8080ff\">\n <td>%s</td>\n"
                                   : m->IstMarkiert() ? L"<tr bgcolor=\"#c0ffc0\">\n <td>%s</td>\n"
                                                      : L"<tr>\n <td>%s</td>\n";
            EtSchreiben(datei, start, EtHtml(m->ZeitText()).GetString());
            // The list holds addresses because an initializer list of CString would copy each
            // text. This relies on the getters returning references.
            for (CString const* text : {&m->Seriennummer(), &m->TypName(), &m->PrfstdName(), &m->BewertungText(),
                                        &m->ZusatzInfo(1), &m->ZusatzInfo(2), &m->GruppenName()})
                EtSchreiben(datei, L" <td>%s</td>\n", EtHtml(*text).GetString());
            zahl.Schreiben(datei, ref->FWert());
            zahl.Schreiben(datei, ref->FGrenze());
            zahl.Schreiben(datei, ref->FPosition());
            EtSchreiben(datei, L"</tr>\n");
        }
        EtSchreiben(datei, L"</table>\n");
    } else if (format == ExportCsv) {
        // The path name stands alone above the table, followed by a blank line. The CSV has five
        // columns, without the type, test and group columns of the HTML table.
        EtSchreiben(datei, L"%s\n\n", EtCsv(PfadName()).GetString());
        EtSchreiben(datei, L"%s,%s,%s,%s,%s\n", EtCsv(PellionLoadString(EtTextZeit)).GetString(),
                    EtCsv(PellionLoadString(EtTextSerie)).GetString(), EtCsv(PellionLoadString(EtTextWert)).GetString(),
                    EtCsv(PellionLoadString(EtTextGrenze)).GetString(),
                    EtCsv(PellionLoadString(EtTextPosition)).GetString());
        for (int i = refs->ErsterSichtbarerIndex(); i >= 0;) {
            CDatenReferenz const* ref = refs->NaechsteSichtbareReferenz(i);
            CMessungReferenz const* m = ref->Messung();
            if (m == nullptr)
                continue;
            EtSchreiben(datei, L"%s,%s,%s,%s,%s\n", EtCsv(m->ZeitText()).GetString(),
                        EtCsv(m->Seriennummer()).GetString(), EtZahlText(ref->FWert()).GetString(),
                        EtZahlText(ref->FGrenze()).GetString(), EtZahlText(ref->FPosition()).GetString());
        }
    } else {
        // Each format other than HTML and CSV ends up here and gets the protocol lines as text;
        // the reference stored with each line is not needed for that.
        for (auto const& zeile : zeilen)
            EtSchreiben(datei, zeile.second + L"\n");
    }
    return ExportFuss(datei, format, anordnung, false);
}

// Writes one row per measurement and one column per box, and returns the number of measurement
// rows. `geschriebeneBoxen` may be null; otherwise it receives the number of box columns left
// after the cut to `maxSpalten`. With a limit of 256, for example, at most 249 boxes are written.
int EzakeweTabelleMessungenInZeilen(CUnicodeFile* datei, CObList const& liste, int nachkommastellen,
                                    int* geschriebeneBoxen, int maxSpalten) {
    std::vector<CDatenBoxEzakewe*> boxen = EtEzakeweBoxen(liste);
    // Six fixed columns; the boxes from the seventh while the column number stays below the limit.
    if (boxen.size() > static_cast<size_t>(maxSpalten - 7))
        boxen.resize(static_cast<size_t>(maxSpalten - 7));
    if (geschriebeneBoxen != nullptr)
        *geschriebeneBoxen = static_cast<int>(boxen.size());
    // Collected after the cut, so a measurement that occurs only in a dropped box gets no row of
    // empty cells.
    std::vector<CMessungReferenz*> const messungen = EtTabellenMessungen(boxen, std::numeric_limits<size_t>::max());

    EtSchreiben(datei, EtTabellenStart);
    // One description row above the table: the number of its title text, the format of its box
    // cells and the function that takes the shown part from a box's quinter. Only the first entry
    // sets a width, since the first row fixes the box columns.
    struct Beschreibung {
        unsigned text;
        wchar_t const* zelle;
        CString (*teil)(CQuinterMFC const&);
    };
    Beschreibung const beschreibungen[] = {
        {EtTextZustand, L"<td bgcolor=\"#E0E0FF\" width=\"100\">%s</td>",
         [](CQuinterMFC const& q) { return q.Mode(); }},
        {EtTextInstrument, L"<td bgcolor=\"#E0E0FF\">%s</td>", [](CQuinterMFC const& q) { return q.Instrument(); }},
        {EtTextOrt, L"<td bgcolor=\"#E0E0FF\">%s</td>", [](CQuinterMFC const& q) { return q.Location(); }},
        {EtTextKanal, L"<td bgcolor=\"#E0E0FF\">%s</td>", [](CQuinterMFC const& q) { return q.GetChanPlusSensor(); }},
    };
    // Five empty cells and the title fill the six fixed columns, so the box cells start in the
    // seventh, directly above their values.
    for (Beschreibung const& b : beschreibungen) {
        EtSchreiben(datei, L"<tr>  <td width=\"150\"></td><td width=\"150\"></td><td width=\"100\"></td>"
                           L"<td width=\"80\"></td><td width=\"80\"></td>\n");
        EtSchreiben(datei, L"  <td bgcolor=\"#c0c0FF\" width=\"120\">%s</td>\n", EtHtmlText(b.text).GetString());
        for (CDatenBoxEzakewe const* box : boxen)
            EtSchreiben(datei, b.zelle, EtHtml(b.teil(box->datenQuinter)).GetString());
        EtSchreiben(datei, L"</tr>\n");
    }
    EtSchreiben(datei, L"<tr>\n  <td bgcolor=\"#c0c0c0\" width=\"150\">%s</td>\n", EtHtmlText(EtTextZeit).GetString());
    EtSchreiben(datei, L"  <td bgcolor=\"#c0c0c0\" width=\"150\">%s</td>\n",
                EtHtmlText(EtTextSeriennummer).GetString());
    EtSchreiben(datei, L"  <td bgcolor=\"#c0c0c0\" width=\"100\">%s</td>\n", EtHtmlText(EtTextTyp).GetString());
    EtSchreiben(datei, L"  <td bgcolor=\"#c0c0c0\" width=\"80\">%s</td>\n", EtHtmlText(EtTextPruefstand).GetString());
    EtSchreiben(datei, L"  <td bgcolor=\"#c0c0c0\" width=\"80\">%s</td>\n", EtHtmlText(EtTextBewertung).GetString());
    // This title belongs to the parameter names on its right. In the measurement rows below, the
    // same column holds the group name.
    EtSchreiben(datei, L"  <td bgcolor=\"#c0c0FF\" width=\"80\">%s</td>\n", EtHtmlText(EtTextParameter).GetString());
    for (CDatenBoxEzakewe const* box : boxen)
        EtSchreiben(datei, L"<td bgcolor=\"#E0E0FF\">%s</td>", EtHtml(box->datenQuinter.Parameter()).GetString());
    EtSchreiben(datei, L"</tr>\n");

    EtZahlZelle const zahl(L"<td align=\"right\"", L"\n", nachkommastellen);
    // Each row repeats the column order of the title row: four texts, rating, group name, then one
    // cell per box. The rating cell keeps its own colour, while the other text cells take the
    // measurement's mark.
    for (CMessungReferenz const* m : messungen) {
        CString const marke = EtMarkenAttribut(m);
        EtSchreiben(datei, L"<tr>\n");
        for (CString const* text : {&m->ZeitText(), &m->Seriennummer(), &m->TypName(), &m->PrfstdName()})
            EtSchreiben(datei, L"<td%s>%s</td>", marke.GetString(), EtHtml(*text).GetString());
        EtBewertungsZelle(datei, m);
        EtSchreiben(datei, L"<td%s>%s</td>", marke.GetString(), EtHtml(m->GruppenName()).GetString());
        for (CDatenBoxEzakewe const* box : boxen)
            EtWertZelle(datei, zahl, box, m);
        EtSchreiben(datei, L"</tr>\n");
    }
    EtSchreiben(datei, L"</table>\n");
    return static_cast<int>(messungen.size());
}

// Writes one row per box and one column per measurement, and returns the number of measurement
// columns. Boxes are rows here and are not cut. A `maxSpalten` of 16000 or more lifts the limit on
// the measurements.
int EzakeweTabelleMessungenInSpalten(CUnicodeFile* datei, CObList const& liste, int nachkommastellen, int maxSpalten) {
    std::vector<CDatenBoxEzakewe*> const boxen = EtEzakeweBoxen(liste);
    size_t const hoechstens =
        maxSpalten < EtUnbegrenzteSpalten ? static_cast<size_t>(maxSpalten) : std::numeric_limits<size_t>::max();
    std::vector<CMessungReferenz*> const messungen = EtTabellenMessungen(boxen, hoechstens);

    EtSchreiben(datei, EtTabellenStart);
    // Nine empty cells and the title make up the ten fixed columns in front of the measurements.
    // They line up with the five quinter parts, four statistics and the position in the box rows,
    // so all rows must keep this count.
    EtSchreiben(
        datei, L"<tr>\n  <td width=\"100\"></td><td width=\"150\"></td><td width=\"120\"></td><td width=\"120\"></td>");
    EtSchreiben(datei, L" <td width=\"80\"></td><td width=\"80\"></td><td width=\"80\"></td><td width=\"80\"></td>"
                       L"<td width=\"80\"></td>");
    EtSchreiben(datei, L"<td bgcolor=\"#c0c0c0\" width=\"120\">%s</td>\n", EtHtmlText(EtTextZeit).GetString());
    for (CMessungReferenz const* m : messungen)
        EtSchreiben(datei, L"<td bgcolor=\"#d8d8d8\" width=\"100\">%s</td>", EtHtml(m->ZeitText()).GetString());
    EtSchreiben(datei, L"</tr>\n");

    // One title row per measurement property: the number of its title text and the getter for its
    // cells. A null getter stands for the rating, which needs its own coloured cell.
    struct Zeile {
        unsigned text;
        CString const& (CMessungReferenz::*wert)() const;
    };
    Zeile const zeilen[] = {{EtTextSeriennummer, &CMessungReferenz::Seriennummer},
                            {EtTextTyp, &CMessungReferenz::TypName},
                            {EtTextPruefstand, &CMessungReferenz::PrfstdName},
                            {EtTextBewertung, nullptr}};
    for (Zeile const& z : zeilen) {
        EtSchreiben(datei,
                    L"<tr>\n <td></td><td></td><td></td><td></td> <td></td><td></td><td></td><td></td><td></td>");
        EtSchreiben(datei, L"<td bgcolor=\"#c0c0c0\" width=\"150\">%s</td>\n", EtHtmlText(z.text).GetString());
        for (CMessungReferenz const* m : messungen) {
            if (z.wert == nullptr)
                EtBewertungsZelle(datei, m);
            else
                EtSchreiben(datei, L"<td bgcolor=\"#d8d8d8\">%s</td>", EtHtml((m->*z.wert)()).GetString());
        }
        EtSchreiben(datei, L"</tr>\n");
    }

    EtSchreiben(datei, L"<tr>\n  <td bgcolor=\"#c0c0FF\" width=\"60\">%s</td>", EtHtmlText(EtTextZustand).GetString());
    EtSchreiben(datei, L"<td bgcolor=\"#c0c0FF\" width=\"200\">%s</td>", EtHtmlText(EtTextInstrument).GetString());
    for (unsigned id : {EtTextOrt, EtTextKanal, EtTextParameter})
        EtSchreiben(datei, L"<td bgcolor=\"#c0c0FF\" width=\"150\">%s</td>", EtHtmlText(id).GetString());
    for (unsigned id : {EtTextMittelwert, EtTextStandardAbw})
        EtSchreiben(datei, L"<td bgcolor=\"#FFC000\" width=\"80\" align=\"right\">%s</td>", EtHtmlText(id).GetString());
    EtSchreiben(datei, L"<td bgcolor=\"#FFC000\" width=\"80\" align=\"right\">Min</td>");
    EtSchreiben(datei, L"<td bgcolor=\"#FFC000\" width=\"80\" align=\"right\">Max</td>");
    EtSchreiben(datei, L"<td bgcolor=\"#10FF80\" width=\"80\" align=\"right\">%s</td>",
                EtHtmlText(EtTextPosition).GetString());
    for (CMessungReferenz const* m : messungen) {
        // In this layout the group name cell is the only one that shows focus or mark; the focus
        // again comes first.
        wchar_t const* farbe = m->HatFokus() ? L"#8080ff" : m->IstMarkiert() ? L"#c0ffc0" : L"#e0e0e0";
        EtSchreiben(datei, L"<td bgcolor=\"%s\">%s</td>", farbe, EtHtml(m->GruppenName()).GetString());
    }
    EtSchreiben(datei, L"</tr>\n");

    EtZahlZelle const statistik(L"<td bgcolor=\"#FFE080\" align=\"right\"", L"\n", nachkommastellen);
    // The deviation is written with %g whatever number of decimals was chosen, as it is often far
    // smaller than the values: 0.00042 would shrink to 0.00 with two decimals.
    EtZahlZelle const abweichung(L"<td bgcolor=\"#FFE080\" align=\"right\"", L" ", -1);
    EtZahlZelle const positionsZelle(L"<td bgcolor=\"#80FFC0\" align=\"right\"", L"\n", nachkommastellen);
    EtZahlZelle const zahl(L"<td align=\"right\"", L"\n", nachkommastellen);
    for (CDatenBoxEzakewe* box : boxen) {
        CQuinterMFC const& q = box->datenQuinter;
        EtSchreiben(datei, L"<tr>\n  ");
        // Same order as the titles for state, instrument, location, channel and parameter above.
        for (CString const& teil : {q.Mode(), q.Instrument(), q.Location(), q.GetChanPlusSensor(), q.Parameter()})
            EtSchreiben(datei, L"<td bgcolor=\"#E0E0FF\">%s</td>", EtHtml(teil).GetString());
        // Has to run before the statistics fields of this box are read below, including hatWerte
        // and the position range.
        box->StatistikBerechnen();
        statistik.Schreiben(datei, box->mittelwert);
        abweichung.Schreiben(datei, box->standardAbw);
        statistik.Schreiben(datei, box->minimum);
        statistik.Schreiben(datei, box->maximum);
        // Three cases: a dash for a box without values, a range if the positions differ, otherwise
        // one number cell. The range is text with two fixed decimals, so 1.5 and 20 show as " 1.50
        // ↔ 20.00" whatever `nachkommastellen` says.
        if (!box->hatWerte)
            EtSchreiben(datei, L"<td bgcolor=\"#80FFC0\" align=\"center\">\u2014</td>");
        else if (box->positionMin != box->positionMax)
            EtSchreiben(datei, L"<td bgcolor=\"#80FFC0\" align=\"center\">%5.2f \u2194 %5.2f</td>",
                        static_cast<double>(box->positionMin), static_cast<double>(box->positionMax));
        else
            positionsZelle.Schreiben(datei, box->positionMin);
        for (CMessungReferenz const* m : messungen)
            EtWertZelle(datei, zahl, box, m);
        EtSchreiben(datei, L"</tr>\n");
    }
    EtSchreiben(datei, L"</table>\n");
    return static_cast<int>(messungen.size());
}

// Exports all single-value boxes below `box` as one table and reports the result in a message box.
// The format parameter is unnamed because the output is HTML in each case. The qualified call runs
// the base class export even for a derived box, which would otherwise write its own content here.
bool EzakeweTabelleExportieren(CDatenBox* box, CUnicodeFile* datei, int, int anordnung, int nachkommastellen) {
    if (box == nullptr || !box->CDatenBox::Exportieren(datei, CDatenBox::ExportHtml, anordnung))
        return false;
    CObList boxen;
    CGtrArPrDatenBaum const* baum = box->praesentation != nullptr ? box->praesentation->DatenBaum() : nullptr;
    // The tree's filter is passed only if there is a tree and its filter is not empty; otherwise
    // the argument is null. The list only collects pointers, and its destructor does not delete
    // the boxes.
    box->BoxenSammeln(&boxen, CDatenBox::TypEzakewe, 0, true,
                      baum != nullptr && !baum->filterQuinter.IsEmpty() ? &baum->filterQuinter : nullptr);
    if (boxen.IsEmpty()) {
        AfxMessageBox(PellionFormatString(pellion_text::KeineDaten, box->PfadName()), MB_OK);
        return false;
    }
    // Starts with the full count, which holds for the layout with boxes as rows. The other layout
    // overwrites it through the pointer: 300 boxes at a limit of 256 are reported as 249.
    int boxSpalten = static_cast<int>(boxen.GetCount());
    int const messungen =
        anordnung == CDatenBox::AnordnungSpalten
            ? EzakeweTabelleMessungenInSpalten(datei, boxen, nachkommastellen, box->maxSpalten)
            : EzakeweTabelleMessungenInZeilen(datei, boxen, nachkommastellen, &boxSpalten, box->maxSpalten);
    box->ExportFuss(datei, CDatenBox::ExportHtml, anordnung, false);
    CString meldung;
    // The loaded text serves as the format and has to take two integers, first the boxes, then the
    // measurements.
    meldung.Format(PellionLoadString(EtTextExportiert).GetString(), boxSpalten, messungen);
    AfxMessageBox(meldung, MB_OK | MB_ICONINFORMATION);
    return true;
}
