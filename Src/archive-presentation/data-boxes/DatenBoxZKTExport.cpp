// The limit-curve box's tables: spreadsheet-HTML and comma-separated text, one column or one
// row per curve, with the measurements' titles and the focus measurement's limit; and the copy
// of one curve to the clipboard in the user's number format.

#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/ExportZellen.h"
#include "archive-presentation/data-page/DatenKommandos.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "file-services/UnicodeFile.h"

#include "legacy/ResampleTool4SigCurve.h"

#include "Sibrant/SigCurveArray.h"

#include "platform/core/CLocale.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <type_traits>

namespace {

// The row layout of the spreadsheet tables writes at most this many points of a curve.
constexpr int kHtmlZeilenPunkte = 240;
// The fewest points of curves made from point lists for a table.
constexpr int kMindestPunkte = 120;
// Resampling of long curves for the row layouts: the mean over each new point's span.
constexpr CResampleTool::InterpOpts kZeilenResampling = 1;

// A number as "%g" writes it in the "C" locale (std::to_chars is that form, without a locale); a
// value that is not finite as "#NV", as a spreadsheet shows a missing value. Into `puffer` (32
// characters); the end of the text.
char* ZahlText(char* puffer, double wert) {
    // std::to_chars would spell such a value "inf" or "nan", so it is caught first. The marker is
    // copied without a terminating null, as to_chars also writes none; callers must use the
    // returned end and not treat `puffer` as a C string.
    if (!std::isfinite(wert)) {
        std::memcpy(puffer, "#NV", 3);
        return puffer + 3;
    }
    // Six significant digits hide the noise of a float widened to double: 0.1f gives "0.1", and
    // 1234567 gives "1.23457e+06". The longest result, such as "-1.23457e-308", has 13 characters,
    // so 32 are enough and the error code of to_chars needs no check.
    return std::to_chars(puffer, puffer + 32, wert, std::chars_format::general, 6).ptr;
}

// The range form of append widens each char to wchar_t. That is correct here because ZahlText
// writes plain ASCII.
void ZahlAnhaengen(std::wstring& ziel, double wert) {
    char puffer[32];
    ziel.append(puffer, ZahlText(puffer, wert));
}

CString Zahl(double wert) {
    std::wstring text;
    ZahlAnhaengen(text, wert);
    return text.c_str();
}

// A number cell: the opening up to the value, the value as x:num and as text, the end.
void ZahlZelleAnhaengen(std::wstring& ziel, wchar_t const* anfang, double wert) {
    // `anfang` must stop right after the opening quote of x:num, since the closing quote and
    // bracket are added here. The number is formatted once and written twice, so attribute and
    // visible text agree: 0.5 ends the cell as x:num="0.5">0.5</td>.
    char puffer[32];
    char* ende = ZahlText(puffer, wert);
    ziel += anfang;
    ziel.append(puffer, ende);
    ziel += L"\">";
    ziel.append(puffer, ende);
    ziel += L"</td>";
}

// The curve's value at the first curve's point i: its own sample when both share one grid.
float WertBei(CSigCurveExt const* kurve, CSigCurveExt const* erste, unsigned i, float x) {
    // The caller keeps i below the first curve's DLen, so the equal length tested here also keeps
    // the index inside this curve. The limits are compared exactly; the smallest difference in
    // range leads to the lookup by x instead.
    if (kurve->DLen() == erste->DLen() && kurve->XMin() == erste->XMin() && kurve->XMax() == erste->XMax())
        return (*kurve)[static_cast<int>(i)];
    return kurve->GetValue(x);
}

CString Html(CString const& text) { return HtmlZelltext(text); }

// A comma-separated field: always in double quotes, inner quotes doubled, so commas, quotes and
// line ends in archive texts stay in their cell.
CString Feld(CString const& text) {
    // Inner quotes are doubled before the outer pair is added, otherwise the enclosing quotes
    // would be doubled too. The text 3" Rohr becomes "3"" Rohr", and an empty text becomes a pair
    // of quotes, so a field is never zero characters long.
    CString feld = text;
    feld.Replace(L"\"", L"\"\"");
    return L"\"" + feld + L"\"";
}

// The cast is unchecked: whatever a curve carries as ExtData must be a CDatenReferenz. A null
// curve, a curve without reference and a reference without measurement all give null, which the
// title functions turn into empty text.
CMessungReferenz* MessungVon(CSignal const* kurve) {
    auto const* referenz = kurve != nullptr ? static_cast<CDatenReferenz const*>(kurve->ExtData()) : nullptr;
    return referenz != nullptr ? referenz->Messung() : nullptr;
}

// `vorlage` must contain exactly two %s, the first for the x:num attribute and the second for the
// visible text; both receive the same formatted number.
CString ZahlZelle(double wert, wchar_t const* vorlage) {
    CString const zahl = Zahl(wert);
    CString zelle;
    zelle.Format(vorlage, zahl.GetString(), zahl.GetString());
    return zelle;
}

// The attribute of a measurement's cells: focus before marked.
CString MessungsAttribut(CMessungReferenz const* messung) {
    // The result is empty both without a measurement and without a colour for it. Callers put it
    // straight into the td tag or test it with IsEmpty, so it carries the attribute name as well
    // as the value.
    wchar_t const* farbe = messung != nullptr ? ZellenMessungsFarbe(*messung) : nullptr;
    return farbe != nullptr ? L"bgcolor=\"" + CString(farbe) + L"\"" : CString();
}

CString Markierung(CMessungReferenz const* messung) {
    if (messung == nullptr)
        return CString();
    // A measurement that is marked and also has the focus gives "M"; the "O" appears only when it
    // is not marked.
    return messung->IstMarkiert() ? L"M" : messung->HatFokus() ? L"O" : L"";
}

// The curves the tables read: the first `max` of the list.
std::vector<CSigCurveExt*> ErsteKurven(CSigCurveList const* liste, int max) {
    // The vector borrows the list's pointers, so the list must outlive it. GetNext returns the
    // current curve and moves `p` on, which is why the loop has no step of its own. A `max` of
    // zero or less gives an empty vector.
    std::vector<CSigCurveExt*> kurven;
    for (POSITION p = liste->GetHeadPosition(); p != nullptr && static_cast<int>(kurven.size()) < max;)
        kurven.push_back(liste->GetNext(p));
    return kurven;
}

// The curve itself when it has at most `punkte` points; else its resampling onto `punkte` points
// over the first curve's x range, in `ersatz`.
CSigCurve const* Geschrieben(CSigCurveExt const* kurve, CSigCurveExt const* erste, int punkte, CSigCurveExt& ersatz) {
    // A short curve is returned untouched, with its own point count and range, and `ersatz` stays
    // unused. With a limit of 240, a curve of 240 points is written as it is and one of 241 is
    // resampled to 240. The result points either to `kurve` or into `ersatz`, so the caller must
    // keep both alive while reading it.
    if (static_cast<int>(kurve->DLen()) <= punkte)
        return kurve;
    // The target needs its size and x range before Resample1d runs, because these define the new
    // points that the means are taken for.
    ersatz.Malloc(static_cast<unsigned>(punkte));
    ersatz.SetXMinMax(erste->XMin(), erste->XMax());
    ersatz.ResetVMinMax();
    CResampleTool4SigCurve werkzeug;
    werkzeug.Resample1d(kurve, &ersatz, kZeilenResampling);
    return &ersatz;
}

// Which text of a measurement a title row shows.
enum class Titel {
    Zeit,
    Serie,
    Typ,
    Pruefstand,
    Bewertung,
    Gruppe,
    Zusatz1,
    Zusatz2
};

CString TitelText(CMessungReferenz const* messung, Titel titel) {
    if (messung == nullptr)
        return CString();
    // ZusatzInfo counts its texts from 1, unlike the zero-based title array of ZusatzTitel. The
    // return after the switch serves a value outside the enumerators.
    switch (titel) {
    case Titel::Zeit: return messung->ZeitText();
    case Titel::Serie: return messung->Seriennummer();
    case Titel::Typ: return messung->TypName();
    case Titel::Pruefstand: return messung->PrfstdName();
    case Titel::Bewertung: return messung->BewertungText();
    case Titel::Gruppe: return messung->GruppenName();
    case Titel::Zusatz1: return messung->ZusatzInfo(1);
    case Titel::Zusatz2: return messung->ZusatzInfo(2);
    }
    return CString();
}

// `ohneFarbe` is the complete cell template for a verdict without a colour and must hold one %s.
// With a null measurement there is no colour and the text is empty, so that template gives an
// empty cell.
CString VerdiktZelle(CMessungReferenz const* messung, wchar_t const* ohneFarbe) {
    wchar_t const* farbe = messung != nullptr ? ZellenBewertungsFarbe(messung->BewertungCode()) : nullptr;
    CString zelle;
    CString const text = Html(TitelText(messung, Titel::Bewertung));
    if (farbe != nullptr)
        zelle.Format(L"<td width=\"100\" bgcolor=\"%s\">%s</td>", farbe, text.GetString());
    else
        zelle.Format(ohneFarbe, text.GetString());
    return zelle;
}

// The focus measurement of the tables: that of the box's focus reference (its first reference
// when none has the focus).
CMessungReferenz const* FokusMessung(CDatenReferenzBox const* referenzen) {
    CDatenReferenz const* fokus = referenzen != nullptr ? referenzen->FindeFokusMessung() : nullptr;
    return fokus != nullptr ? fokus->Messung() : nullptr;
}

// The list page's titles of the two additional-information columns.
std::array<CString, 2> ZusatzTitel(CGtrArchivPresent const* praesentation) {
    // Without a presentation both titles are empty strings. The HTML tables take an empty title as
    // the sign to leave out that row or column.
    if (praesentation == nullptr)
        return {};
    return {praesentation->ListeZusatzInfoSpalte1(), praesentation->ListeZusatzInfoSpalte2()};
}

// x:str makes the spreadsheet take cells as text unless they carry x:num. A serial number such as
// 0012 thus keeps its zeros, while cells built by the number helpers arrive as numbers.
constexpr wchar_t kTabelle[] = L"<table x:str border=0 cellpadding=0 cellspacing=0 "
                               L"style='border-collapse:collapse;table-layout:fixed;width:180pt'>\n";

}  // namespace

// Finds the limit belonging to the focus reference, or null when limits are switched off, no
// reference is found or no usable limit exists. The result points either into `grenzKurven` or to
// the caller's `ersatz`, so `ersatz` must live as long as the result is used.
CSigCurveExt const* CDatenBoxZKT::FokusGrenze(CSigCurveList const* liste, CSigCurveExt& ersatz) const {
    if (praesentation == nullptr || praesentation->DatenKommandos() == nullptr ||
        !praesentation->DatenKommandos()->grenzenZeigen || datenReferenzBox == nullptr)
        return nullptr;
    CDatenReferenz* fokus = datenReferenzBox->FindeFokusMessung();
    if (fokus == nullptr)
        return nullptr;
    // Once there are finished limit curves, they alone decide. If none of them belongs to the
    // focus reference the answer is null, and the point lists in `grenzPaare` are not tried.
    if (!grenzKurven.IstLeer())
        return grenzKurven.FindeKurveZuExtData(fokus);
    CSigPairs const* polygon = grenzPaare.FindeObjektZuExtData(fokus);
    if (polygon == nullptr || !polygon->Gueltig() || liste->IstLeer())
        return nullptr;
    // The smallest start and the largest end over all point lists.
    auto const [von, bis] = paare.XMinMaxBereich().second;
    // The negated comparison also rejects a range of zero width, which could not carry a sampled
    // axis.
    if (!std::isfinite(von) || !std::isfinite(bis) || !(von < bis))
        return nullptr;
    // The limit gets as many points as the first curve of the list. If that curve also has the
    // range von to bis, WertBei can read the limit by index; otherwise it looks the limit up by x.
    ersatz.Malloc(liste->GetAt(liste->GetHeadPosition())->DLen());
    ersatz.SetXMinMax(von, bis);
    ersatz.ResetVMinMax();
    // The samples are set to zero before the polygon is drawn in, so the curve starts from a
    // defined state and not from whatever Malloc left.
    ersatz.Nullsetzen();
    polygon->KurveBilden(&ersatz, false);
    // With the reference attached, the generated curve leads to its measurement in the same way as
    // a loaded one.
    ersatz.SetExtData(fokus);
    return &ersatz;
}

bool CDatenBoxZKT::Exportieren(CUnicodeFile* datei, int format, int anordnung) {
    // The base class goes first and can end the export. After that, a box without anything to
    // tabulate is no failure: it goes to ExportFuss with `true` as last argument, whereas a
    // written table passes `false`.
    if (!CDatenBox::Exportieren(datei, format, anordnung))
        return false;
    if (untertyp == 0 || !HatDaten(false) || !geladen || (kurven.IstLeer() && paare.IstLeer()))
        return ExportFuss(datei, format, anordnung, true);
    CSigCurveList* liste = &kurven;
    std::unique_ptr<CSigCurveList> aushilfe;
    if (kurven.IstLeer()) {
        // Two points per pair of the longest list, capped by `maxSpalten` and then raised to the
        // minimum. A longest list of 50 pairs gives 100 and so 120 points; one of 100 pairs gives
        // 200 if `maxSpalten` allows it. The minimum is applied last and therefore wins over a
        // smaller cap.
        int const n =
            std::max(std::min(2 * static_cast<int>(paare.MaxNPaare()), static_cast<int>(maxSpalten)), kMindestPunkte);
        // `aushilfe` owns the converted curves until the function ends; `liste` merely points at
        // them. The box's own lists are left as they are.
        aushilfe = std::make_unique<CSigCurveList>();
        CopyToCurveList(paare, aushilfe.get(), n, true);
        liste = aushilfe.get();
        // The table writers return false for an empty list. Testing here makes a conversion
        // without result end like an empty box instead of a failed export.
        if (liste->IstLeer())
            return ExportFuss(datei, format, anordnung, true);
    }
    bool ok;
    // Any format other than ExportHtml is written as comma-separated text, and any arrangement
    // other than AnordnungSpalten as rows.
    if (format == ExportHtml)
        ok = anordnung == AnordnungSpalten ? HtmlTabelleSpalten(datei, liste) : HtmlTabelleZeilen(datei, liste);
    else
        ok = anordnung == AnordnungSpalten ? CsvTabelleSpalten(datei, liste) : CsvTabelleZeilen(datei, liste);
    // The short-circuit keeps the footer from being written after a table that failed.
    return ok && ExportFuss(datei, format, anordnung, false);
}

bool CDatenBoxZKT::HtmlTabelleSpalten(CUnicodeFile* datei, CSigCurveList* liste) {
    if (datei == nullptr || liste == nullptr || liste->IstLeer())
        return false;
    // The first curve supplies the heading, the units and the x values of the table; the other
    // curves are read at its points.
    CSigCurveExt const* erste = liste->GetAt(liste->GetHeadPosition());
    // In the array case the curves share the focus measurement and are told apart by their Date
    // value. The title rows then show that one measurement, and an extra row with the Date values
    // stands above the samples.
    bool const arrayFall = untertyp == 9 && datenArray != nullptr;
    CSigCurveExt ersatz;
    CSigCurveExt const* grenze = FokusGrenze(liste, ersatz);
    CMessungReferenz const* fokus = FokusMessung(datenReferenzBox);
    // `maxSpalten` limits the curves alone; the limit's column comes in addition to them.
    std::vector<CSigCurveExt*> const spalten = ErsteKurven(liste, maxSpalten);
    CString text;
    auto schreiben = [&](CString const& s) { datei->WriteText(s.GetString()); };

    text.Format(L"<h2>%s</h2>\n", Html(CString(erste->Name())).GetString());
    schreiben(text + kTabelle);

    struct Zeile {
        unsigned id;
        Titel titel;
    };
    Zeile const zeilen[] = {
        {3, Titel::Zeit}, {29, Titel::Serie}, {1, Titel::Typ}, {27, Titel::Pruefstand}, {28, Titel::Bewertung}};
    for (Zeile const& zeile : zeilen) {
        text.Format(zeile.titel == Titel::Zeit
                        ? L"<tr bgcolor=\"#d8d8d8\"> <td bgcolor=\"#c0c0c0\" width=\"100\">%s</td>\n"
                        : L"<tr bgcolor=\"#d8d8d8\">\n <td bgcolor=\"#c0c0c0\" width=\"100\">%s</td>\n",
                    Html(PellionLoadString(zeile.id)).GetString());
        schreiben(text);
        // For the verdict row the cell colour comes from the verdict and `attribut` is ignored,
        // unless `farbig` is false. The limit's column passes false, so its verdict stays an
        // ordinary cell.
        auto wertZelle = [&](CMessungReferenz const* messung, CString const& attribut, bool farbig = true) {
            if (zeile.titel == Titel::Bewertung && farbig)
                return VerdiktZelle(messung, L"<td width=\"100\">%s</td>");
            CString zelle;
            if (attribut.IsEmpty())
                zelle.Format(L"<td width=\"100\">%s</td>", Html(TitelText(messung, zeile.titel)).GetString());
            else
                zelle.Format(L"<td width=\"100\" %s>%s</td>", attribut.GetString(),
                             Html(TitelText(messung, zeile.titel)).GetString());
            return zelle;
        };
        // One measurement stands for all columns here, so its text is written once; the time row
        // also fills the remaining columns with blank cells.
        if (arrayFall) {
            schreiben(wertZelle(fokus, CString()));
            if (zeile.titel == Titel::Zeit)
                for (size_t i = 1; i < spalten.size(); ++i)
                    schreiben(L"<td width=\"100\">&nbsp;</td>");
        } else {
            // A curve without measurement keeps its column with an empty cell, so titles and
            // values stay in line.
            for (CSigCurveExt const* kurve : spalten) {
                CMessungReferenz const* messung = MessungVon(kurve);
                schreiben(messung == nullptr ? CString(L"<td width=\"100\"></td>")
                                             : wertZelle(messung, MessungsAttribut(messung)));
            }
            // The limit's column: the focus measurement's texts, uncoloured.
            if (grenze != nullptr)
                schreiben(wertZelle(fokus, CString(), false));
        }
        schreiben(L"</tr>\n");
    }
    if (!arrayFall) {
        std::array<CString, 2> const zusatzTitel = ZusatzTitel(praesentation);
        for (int z = 0; z < 2; ++z) {
            // An additional-information column without a title on the list page gets no row at
            // all.
            if (zusatzTitel[z].IsEmpty())
                continue;
            text.Format(L"<tr bgcolor=\"#d8d8d8\">\n <td bgcolor=\"#c0c0c0\" width=\"100\">%s</td>\n",
                        Html(zusatzTitel[z]).GetString());
            schreiben(text);
            for (CSigCurveExt const* kurve : spalten) {
                text.Format(L"<td width=\"100\">%s</td>",
                            Html(TitelText(MessungVon(kurve), z == 0 ? Titel::Zusatz1 : Titel::Zusatz2)).GetString());
                schreiben(text);
            }
            schreiben(z == 1 ? L"</tr>\n\n" : L"</tr>\n");
        }
        text.Format(L"<tr bgcolor=\"#d8d8d8\">\n <td bgcolor=\"#c0c0c0\" width=\"100\">%s</td>\n",
                    Html(PellionLoadString(158)).GetString());
        schreiben(text);
        for (CSigCurveExt const* kurve : spalten) {
            CMessungReferenz const* messung = MessungVon(kurve);
            text.Format(L"<td %s width=\"100\" align=\"center\">%s</td>", MessungsAttribut(messung).GetString(),
                        Html(TitelText(messung, Titel::Gruppe)).GetString());
            schreiben(text);
        }
        if (grenze != nullptr)
            schreiben(L"<td width=\"100\" bgcolor=\"#ff0000\" align=\"center\">lim</td>");
        schreiben(L"</tr>\n");
    }
    text.Format(L"<tr bgcolor=\"#c0c0FF\"><td align=right>%s</td><td align=right>%s</td></tr>\n",
                Html(erste->XUnit().prefixunit(false)).GetString(), Html(erste->YUnit().prefixunit(false)).GetString());
    schreiben(text);
    if (arrayFall) {
        text.Format(L"<tr bgcolor=\"#c0c0FF\"><td align=\"right\">%s</td>", Html(datenArray->TEinheit()).GetString());
        schreiben(text);
        for (CSigCurveExt const* kurve : spalten)
            schreiben(ZahlZelle(kurve->Date(), L"<td width=\"100\" align=\"right\" x:num=\"%s\">%s</td>"));
        schreiben(L"</tr>\n");
    }
    // The factor changes the displayed x alone. WertBei must receive the unscaled x, because the
    // curves are looked up in their own unit.
    float const xFaktor = XFaktor();
    // The row buffer is reused: clear() normally keeps its memory, so a long table does not
    // allocate for each row, and the file receives one WriteText per row.
    std::wstring zeile;
    constexpr wchar_t kWert[] = L"<td width=\"100\" align=\"right\" x:num=\"";
    for (unsigned i = 0; i < erste->DLen(); ++i) {
        float const x = erste->GetPoint(static_cast<int>(i));
        zeile.clear();
        ZahlZelleAnhaengen(zeile, L"<tr><td bgcolor=\"#d8d8d8\" width=\"100\" align=\"right\" x:num=\"",
                           double(x * xFaktor));
        for (CSigCurveExt const* kurve : spalten)
            ZahlZelleAnhaengen(zeile, kWert, WertBei(kurve, erste, i, x));
        if (grenze != nullptr)
            ZahlZelleAnhaengen(zeile, kWert, WertBei(grenze, erste, i, x));
        zeile += L"</tr>\n";
        datei->WriteText(zeile.c_str());
    }
    schreiben(L"</table>\n");
    return true;
}

bool CDatenBoxZKT::HtmlTabelleZeilen(CUnicodeFile* datei, CSigCurveList* liste) {
    if (datei == nullptr || liste == nullptr || liste->IstLeer())
        return false;
    CSigCurveExt const* erste = liste->GetAt(liste->GetHeadPosition());
    bool const arrayFall = untertyp == 9 && datenArray != nullptr;
    CSigCurveExt ersatz;
    CSigCurveExt const* grenze = FokusGrenze(liste, ersatz);
    CMessungReferenz const* fokus = FokusMessung(datenReferenzBox);
    std::array<CString, 2> const zusatzTitel = ZusatzTitel(praesentation);
    CString text;
    auto schreiben = [&](CString const& s) { datei->WriteText(s.GetString()); };

    text.Format(L"<h2>%s</h2>\n", Html(CString(erste->Name())).GetString());
    schreiben(text + kTabelle);
    text.Format(L"<tr bgcolor=\"#c0c0FF\">\n  <td bgcolor=\"#c0c0c0\" width=\"150\">%s</td>\n"
                L"  <td bgcolor=\"#c0c0c0\" width=\"150\">%s</td>\n",
                Html(PellionLoadString(3)).GetString(), Html(PellionLoadString(29)).GetString());
    schreiben(text);
    // The order of these title cells is the order in which the rows below write their texts: Typ,
    // Pruefstand, Bewertung, then the group.
    for (unsigned id : {1u, 27u, 28u}) {
        text.Format(L"  <td bgcolor=\"#c0c0c0\" width=\"100\">%s</td>\n", Html(PellionLoadString(id)).GetString());
        schreiben(text);
    }
    text.Format(L"  <td bgcolor=\"#c0c0c0\" width=\"80\">%s</td>\n", Html(PellionLoadString(158)).GetString());
    schreiben(text);
    for (CString const& titel : zusatzTitel)
        if (!titel.IsEmpty()) {
            text.Format(L"  <td bgcolor=\"#c0c0c0\" width=\"80\">%s</td>\n", Html(titel).GetString());
            schreiben(text);
        }
    // This head cell belongs to the Date value that each row inserts before its samples in the
    // array case; the two must appear under the same condition.
    if (arrayFall) {
        text.Format(L"  <td width=\"100\" align=\"right\">%s / %s</td>\n", Html(datenArray->TEinheit()).GetString(),
                    Html(datenArray->XUnit().prefixunit(false)).GetString());
        schreiben(text);
    }
    // Long curves are resampled onto as many points as the row holds, over the first curve's range.
    CSigCurveExt ersteErsatz;
    // The head row shows the x values of the first curve after the same reduction that its samples
    // go through, so a first curve of 1000 points has 240 x values above 240 samples.
    CSigCurve const* ersteGeschrieben = Geschrieben(erste, erste, kHtmlZeilenPunkte, ersteErsatz);
    for (unsigned i = 0; i < ersteGeschrieben->DLen(); ++i)
        schreiben(ZahlZelle(ersteGeschrieben->GetPoint(static_cast<int>(i)),
                            L"<td width=\"100\" align=\"right\" x:num=\"%s\">%s</td>"));
    schreiben(L"\n</tr>\n");

    // The resampled curve lives inside the lambda, which is enough because finished cell text is
    // returned and no pointer into the curve leaves it.
    auto werte = [&](CSigCurveExt const* kurve) {
        CSigCurveExt kurvenErsatz;
        CSigCurve const* geschrieben = Geschrieben(kurve, erste, kHtmlZeilenPunkte, kurvenErsatz);
        CString zeile;
        for (unsigned i = 0; i < geschrieben->DLen(); ++i)
            zeile += ZahlZelle((*geschrieben)[static_cast<int>(i)], L"  <td align=right x:num=\"%s\">%s</td>");
        return zeile;
    };
    bool ersteKurve = true;
    // All curves of the list get a row, without the `maxSpalten` limit of the column layout. `p`
    // advances through GetNext in the body; the loop's step just clears `ersteKurve`.
    for (POSITION p = liste->GetHeadPosition(); p != nullptr; ersteKurve = false) {
        CSigCurveExt const* kurve = liste->GetNext(p);
        // In the array case the first row alone carries the focus measurement's texts, and the
        // following rows take the branch with empty cells.
        CMessungReferenz const* messung = arrayFall ? (ersteKurve ? fokus : nullptr) : MessungVon(kurve);
        CString zeile;
        if (messung != nullptr) {
            // Marked is tested before focus, so a measurement that is both gets the marked colour.
            CString const attribut = messung->IstMarkiert() ? L"bgcolor=\"#c0ffc0\""
                                     : messung->HatFokus()  ? L"bgcolor=\"#8080ff\""
                                                            : L"bgcolor=\"#d8d8d8\"";
            zeile = L"<tr>\n";
            for (Titel titel : {Titel::Zeit, Titel::Serie}) {
                text.Format(L"<td %s width=\"150\">%s</td>", attribut.GetString(),
                            Html(TitelText(messung, titel)).GetString());
                zeile += text;
            }
            for (Titel titel : {Titel::Typ, Titel::Pruefstand}) {
                text.Format(L"<td %s width=\"100\">%s</td>", attribut.GetString(),
                            Html(TitelText(messung, titel)).GetString());
                zeile += text;
            }
            // The verdict cell has its own colour and falls back to the plain grey when the code
            // has none.
            wchar_t const* farbe = ZellenBewertungsFarbe(messung->BewertungCode());
            text.Format(L"<td bgcolor=\"%s\">%s</td>", farbe != nullptr ? farbe : L"#d8d8d8",
                        Html(messung->BewertungText()).GetString());
            zeile += text;
            text.Format(L"<td %s width=\"100\" align=\"center\">%s</td>", attribut.GetString(),
                        Html(messung->GruppenName()).GetString());
            zeile += text;
            for (int z = 0; z < 2; ++z)
                if (!zusatzTitel[z].IsEmpty()) {
                    text.Format(L"<td width=\"100\">%s</td>", Html(messung->ZusatzInfo(unsigned(z + 1))).GetString());
                    zeile += text;
                }
        } else {
            // Six empty cells replace time, serial number, type, Pruefstand, verdict and group,
            // plus one for each titled additional column. The number must match the head row, or
            // the samples would slide under wrong x values.
            zeile = L"<tr> <td></td> <td></td> <td></td> <td></td> <td></td> <td></td>";
            for (CString const& titel : zusatzTitel)
                if (!titel.IsEmpty())
                    zeile += L"<td></td>";
        }
        if (arrayFall)
            zeile += ZahlZelle(kurve->Date(), L"  <td align=right x:num=\"%s\">%s</td>");
        schreiben(zeile + werte(kurve) + L"</tr>\n");
    }
    // The limit can exist while the focus reference has no measurement, hence the second test
    // before `fokus` is read. The samples go through the same lambda as the curves and are reduced
    // in the same way.
    if (grenze != nullptr && fokus != nullptr) {
        CString zeile = L"<tr>\n";
        text.Format(L"  <td width=\"100\">%s</td>", Html(fokus->ZeitText()).GetString());
        zeile += text;
        for (Titel titel : {Titel::Serie, Titel::Typ, Titel::Pruefstand, Titel::Gruppe}) {
            text.Format(L"<td width=\"100\">%s</td>", Html(TitelText(fokus, titel)).GetString());
            zeile += text;
        }
        zeile += L"<td width=\"100\" bgcolor=\"#ff0000\" align=center>lim</td>\n";
        for (CString const& titel : zusatzTitel)
            if (!titel.IsEmpty())
                zeile += L"<td width=\"100\"></td>";
        schreiben(zeile + werte(grenze) + L"</tr>\n");
    }
    schreiben(L"</table>\n");
    return true;
}

bool CDatenBoxZKT::CsvTabelleSpalten(CUnicodeFile* datei, CSigCurveList* liste) {
    if (datei == nullptr || liste == nullptr || liste->IstLeer())
        return false;
    CSigCurveExt const* erste = liste->GetAt(liste->GetHeadPosition());
    std::vector<CSigCurveExt*> const spalten = ErsteKurven(liste, maxSpalten);
    auto schreiben = [&](CString const& s) { datei->WriteText(s.GetString()); };
    schreiben(Feld(CString(erste->Name())) + L"\n\n");

    std::array<CString, 2> const zusatzTitel = ZusatzTitel(praesentation);
    struct Zeile {
        CString titel;
        Titel art;
        bool markierung;
    };
    // Each entry is one title row. In the last one `markierung` selects the M or O text, so its
    // `art` is not read. The additional-information rows are written here even when their title is
    // empty.
    Zeile const zeilen[] = {
        {PellionLoadString(3), Titel::Zeit, false},     {PellionLoadString(29), Titel::Serie, false},
        {PellionLoadString(1), Titel::Typ, false},      {PellionLoadString(27), Titel::Pruefstand, false},
        {zusatzTitel[0], Titel::Zusatz1, false},        {zusatzTitel[1], Titel::Zusatz2, false},
        {PellionLoadString(158), Titel::Gruppe, false}, {PellionLoadString(241), Titel::Zeit, true}};
    for (Zeile const& zeile : zeilen) {
        CString text = Feld(zeile.titel);
        for (CSigCurveExt const* kurve : spalten) {
            CMessungReferenz const* messung = MessungVon(kurve);
            text += L",";
            // The comma is written before this test, so a curve without measurement still has its
            // empty field and later curves stay in their columns.
            if (messung != nullptr)
                text += Feld(zeile.markierung ? Markierung(messung) : TitelText(messung, zeile.art));
        }
        schreiben(text + L"\n");
    }
    schreiben(L"\n" + Feld(erste->XUnit().prefixunit(false)) + L"," + Feld(erste->YUnit().prefixunit(false)));
    for (unsigned i = 0; i < erste->DLen(); ++i) {
        // Each sample row begins with its line end, which closes the unit row or the previous
        // sample row; the last one is closed after the loop.
        CString zeile = L"\n" + Zahl(erste->GetPoint(static_cast<int>(i)));
        for (CSigCurveExt const* kurve : spalten) {
            zeile += L",";
            // A shorter curve has no value past its end: an empty cell.
            if (i < kurve->DLen())
                zeile += Zahl((*kurve)[static_cast<int>(i)]);
        }
        schreiben(zeile);
    }
    schreiben(L"\n");
    return true;
}

bool CDatenBoxZKT::CsvTabelleZeilen(CUnicodeFile* datei, CSigCurveList* liste) {
    if (datei == nullptr || liste == nullptr || liste->IstLeer())
        return false;
    CSigCurveExt const* erste = liste->GetAt(liste->GetHeadPosition());
    auto schreiben = [&](CString const& s) { datei->WriteText(s.GetString()); };
    schreiben(Feld(PlotTitel()) + L"\n" + Feld(CString(erste->Name())) + L"\n\n");
    CString kopf;
    // A comma goes before each field but the first. Testing `kopf` for emptiness works because
    // Feld returns at least two quotes. The order of the ids must match the field order of the
    // rows below.
    for (unsigned id : {3u, 29u, 1u, 27u, 158u, 241u})
        kopf += (kopf.IsEmpty() ? L"" : L",") + Feld(PellionLoadString(id));
    CSigCurveExt ersteErsatz;
    // The rows of this layout hold up to `maxSpalten` points, not the 240 of the HTML rows. Head
    // and curves use the same limit.
    CSigCurve const* ersteGeschrieben = Geschrieben(erste, erste, maxSpalten, ersteErsatz);
    for (unsigned i = 0; i < ersteGeschrieben->DLen(); ++i)
        kopf += L"," + Zahl(ersteGeschrieben->GetPoint(static_cast<int>(i)));
    schreiben(kopf + L"\n");
    for (POSITION p = liste->GetHeadPosition(); p != nullptr;) {
        CSigCurveExt const* kurve = liste->GetNext(p);
        CMessungReferenz const* messung = MessungVon(kurve);
        // A curve without measurement is left out entirely, unlike in the HTML rows, where it gets
        // empty title cells.
        if (messung == nullptr)
            continue;
        CString zeile = Feld(messung->ZeitText()) + L"," + Feld(messung->Seriennummer()) + L"," +
                        Feld(messung->TypName()) + L"," + Feld(messung->PrfstdName()) + L"," +
                        Feld(messung->GruppenName()) + L"," + Feld(Markierung(messung));
        CSigCurveExt ersatz;
        CSigCurve const* geschrieben = Geschrieben(kurve, erste, maxSpalten, ersatz);
        for (unsigned i = 0; i < geschrieben->DLen(); ++i)
            zeile += L"," + Zahl((*geschrieben)[static_cast<int>(i)]);
        schreiben(zeile + L"\n");
    }
    return true;
}

// Builds tab-separated x and y lines for one curve, or an empty text when the box holds neither
// point lists nor curves. The locale decides the decimal sign: with a decimal comma, 0.5 and 2
// give "0,5", a tab and "2".
CString CDatenBoxZKT::ZwischenablageText(char const* gebietsschema) const {
    // That locale's number format for this thread only; the process locale stays.
    locale_t const eigenes = newlocale(LC_NUMERIC_MASK, gebietsschema, static_cast<locale_t>(nullptr));
    // Declared before `format` and therefore destroyed after it: the locale is freed only when the
    // scope using it has ended. Swapping the two would free a locale still in use by the thread.
    std::unique_ptr<std::remove_pointer_t<locale_t>, void (*)(locale_t)> freigabe(eigenes, [](locale_t l) {
        if (l != nullptr)
            freelocale(l);
    });
    // newlocale returns null for a name it does not know; the numbers are then written in the C
    // locale with a decimal point.
    platform::ThreadLocaleScope const format(eigenes != nullptr ? eigenes : platform::CLocale());
    CString text;
    // Two "%g" numbers take at most about 13 characters each, plus tab and line end, so 128 are
    // ample.
    wchar_t zeile[128];
    auto anhaengen = [&](double x, double y) {
        std::swprintf(zeile, 128, L"%g\t%g\r\n", x, y);
        text += zeile;
    };
    // Point lists take precedence when both kinds exist, and their original points are copied
    // without conversion to a curve. Only the first list, or else the first curve, is used.
    if (paare.IstLeer()) {
        if (kurven.IstLeer())
            return text;
        CSigCurveExt const* kurve = kurven.GetAt(kurven.GetHeadPosition());
        float const schritt = kurve->XDelta();
        // The curve's x is not stored per sample but counted up: XMin 0 and XDelta 0.5 give 0,
        // 0.5, 1 and so on.
        float x = kurve->XMin();
        for (unsigned i = 0; i < kurve->DLen(); ++i, x += schritt)
            anhaengen(x, (*kurve)[static_cast<int>(i)]);
        return text;
    }
    CSigPairs const* erste = paare.GetAt(paare.GetHeadPosition());
    for (unsigned i = 0; i < erste->NPaare(); ++i)
        anhaengen(erste->Punkt(i), erste->Wert(i));
    return text;
}

bool CDatenBoxZKT::InDieZwischenablage() {
    // Loading must come first, since ZwischenablageText reads just what is already in the lists.
    // If nothing could be loaded the user gets a message.
    if (AlleLaden() < 1) {
        AfxMessageBox(PellionFormatString(pellion_text::KeineDaten, PfadName()), MB_OK);
        return false;
    }
    // Something was loaded but neither list has content: the copy ends without a message and the
    // clipboard is not touched.
    if (paare.IstLeer() && kurven.IstLeer())
        return false;
    pellion::PellionWindows* fenster = pellion::PellionWindowsOrReport(L"Clipboard Export");
    // The result is true only if the window object exists and reports that it took the text.
    return fenster != nullptr && fenster->TextInDieZwischenablage(ZwischenablageText(""));
}
