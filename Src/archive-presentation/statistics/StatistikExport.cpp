#include "archive-presentation/statistics/StatistikExport.h"

#include "archive-presentation/PellionStrings.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "file-services/FileNames.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/CLocale.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "platform/core/UserFolders.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr unsigned TextOeffnenFehler = 10;
constexpr unsigned TextFilter = 219;
constexpr unsigned TextDialogTitel = 44;
constexpr unsigned TextWeggelassen = 2621;
constexpr wchar_t kExportPfad[] = L"StandardExportPfad";
constexpr unsigned TextZeitpunkt = 3;
constexpr unsigned TextTitel = 246;
constexpr unsigned TextName = 247;
constexpr unsigned TextTyp = 1;
constexpr unsigned TextPruefstand = 27;
constexpr unsigned TextMittelwert = 65;
constexpr unsigned TextStandardAbw = 66;
constexpr unsigned TextZustand = 73;
constexpr unsigned TextKanal = 74;
constexpr unsigned TextLocation = 75;
constexpr unsigned TextInstrument = 76;
constexpr unsigned TextParameter = 77;

// Control characters stay as they are.
std::wstring Text(const CString& text) { return PellionHtmlText(text, false); }

std::wstring Format(const wchar_t* format, const std::wstring& a) {
    CString s;
    s.Format(format, a.c_str());
    return s.GetString();
}

std::wstring Zahl(float wert) {
    if (!std::isfinite(wert))
        return L"  <td></td>\n";
    CString s;
    s.Format(L"  <td align=right x:num=\"%g\">%g</td>\n", double(wert), double(wert));
    return s.GetString();
}

std::wstring Titel() { return Text(PellionLoadString(TextTitel)); }

}  // namespace

namespace statistik_export {

std::string Dokument(const CStatistikWizardDaten& daten) {
    // Numbers with a decimal point, for this thread only.
    platform::ThreadLocaleScope cLocale;
    std::vector<const CStatistikKennwert*> spalten;
    for (const CStatistikKennwert& c : daten.kennwerte)
        if (spalten.size() < kMaxSpalten)
            spalten.push_back(&c);
    const std::wstring titel = Titel();
    std::wstring d;
    d += L"<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n";
    d += L"xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n";
    d += L"xmlns=\"http://www.w3.org/TR/REC-html40\">\n\n";
    d += L"<head>\n<meta http-equiv=Content-Type content=\"text/html; charset=windows-1252\">\n";
    d += L"<meta name=ProgId content=Excel.Sheet>\n<meta name=Generator content=\"Microsoft Excel 9\">\n";
    d += L"<!--[if gte mso 9]><xml>\n <x:ExcelWorkbook>\n  <x:ExcelWorksheets>\n   <x:ExcelWorksheet>\n";
    d += Format(L"    <x:Name>%s</x:Name>\n", titel);
    d += L"    <x:WorksheetOptions>\n     <x:DefaultColWidth>10</x:DefaultColWidth>\n    </x:WorksheetOptions>\n";
    d += L"   </x:ExcelWorksheet>\n  </x:ExcelWorksheets>\n </x:ExcelWorkbook>\n</xml><![endif]-->\n";
    d += Format(L"<title>%s</title>\n</head>\n\n", titel);
    d += Format(L"<body>\n\n<h1>%s</h1>\n\n", titel);
    d += L"<table x:str border=0 cellpadding=0 cellspacing=0 "
         L"style='border-collapse:collapse;table-layout:fixed;width:180pt'>\n";

    const wchar_t* normal = L"<tr><td bgcolor=\"#d8d8d8\">%s</td><td></td>\n";
    struct Zeile {
        unsigned text;
        const wchar_t* anfang;
        int art;  // 0 text, 1 wide text, 2 number
        std::function<CString(const CStatistikKennwert&)> textVon;
        std::function<float(const CStatistikKennwert&)> zahlVon;
    };
    const Zeile zeilen[] = {
        {TextZustand, normal, 0, [](const CStatistikKennwert& c) { return c.schluessel.Mode(); }, nullptr},
        {TextKanal, normal, 0, [](const CStatistikKennwert& c) { return c.schluessel.Channel(); }, nullptr},
        {TextLocation, normal, 0, [](const CStatistikKennwert& c) { return c.schluessel.Location(); }, nullptr},
        {TextInstrument, normal, 0, [](const CStatistikKennwert& c) { return c.schluessel.Instrument(); }, nullptr},
        {TextParameter, normal, 1, [](const CStatistikKennwert& c) { return c.schluessel.Parameter(); }, nullptr},
        {TextTyp, normal, 0, [](const CStatistikKennwert& c) { return c.typFilter; }, nullptr},
        {TextPruefstand, normal, 0, [](const CStatistikKennwert& c) { return c.pruefstandFilter; }, nullptr},
        {TextName, L"<tr bgcolor=\"#d8d8d8\"><td>%s</td><td></td>\n", 0,
         [](const CStatistikKennwert& c) { return c.name; }, nullptr},
        {TextMittelwert, L"<tr><td>%s</td><td></td>\n", 2, nullptr,
         [](const CStatistikKennwert& c) { return c.mittelwert; }},
        {TextStandardAbw, L"<tr><td>%s</td><td></td>\n", 2, nullptr,
         [](const CStatistikKennwert& c) { return c.standardAbw; }},
    };
    CString einheit;
    for (const Zeile& z : zeilen) {
        d += Format(z.anfang, Text(PellionLoadString(z.text)));
        for (const CStatistikKennwert* c : spalten) {
            if (&z == &zeilen[0] && einheit.IsEmpty())
                einheit = c->einheit;
            if (z.art == 2)
                d += Zahl(z.zahlVon(*c));
            else if (z.art == 1)
                d += L"  <td width=100>" + Text(z.textVon(*c)) + L"</td>\n";
            else
                d += L"  <td>" + Text(z.textVon(*c)) + L"</td>\n";
        }
        d += L"</tr>\n";
    }
    d += Format(L"<tr bgcolor=\"#d8d8d8\"><td></td><td align=center>%s</td>\n", Text(PellionLoadString(TextZeitpunkt)));
    for (size_t i = 0; i < spalten.size(); ++i)
        d += L" <td align=right>" + Text(einheit) + L"</td>";
    d += L"</tr>\n";
    const CTimeSpan toleranz(0, 0, 0, 3);
    for (unsigned p = 0; p < daten.zeitachse.NPaare(); ++p) {
        const CTime zeit = daten.zeitachse.Zeitpunkt(p);
        CString kopf;
        kopf.Format(L"<tr><td align=right>%d</td><td align=center width=100>%s</td>\n", int(p + 1),
                    zeit.Format(L"%y-%m-%d\n%H:%M").GetString());
        d += kopf.GetString();
        for (const CStatistikKennwert* c : spalten) {
            const CSigPairsTm* werte = c->werteZeit.get();
            if (werte && werte->Gueltig() && werte->HatWertBei(zeit, toleranz)) {
                const int i = werte->IndexZu(zeit, 2);
                d += Zahl(i >= 0 && unsigned(i) < werte->NPaare() ? werte->Wert(unsigned(i)) : NAN);
            } else {
                d += L"  <td></td>\n";
            }
        }
        d += L"</tr>\n";
    }
    d += L"</table>\n\n</body>\n\n</html>\n";

    // Every character one byte of the declared code page (the escaping left none outside it),
    // every line end CR LF.
    std::string bytes;
    bytes.reserve(d.size() + d.size() / 16);
    size_t von = 0;
    while (von < d.size()) {
        const size_t bis = d.find(L'\n', von);
        const size_t ende = bis == std::wstring::npos ? d.size() : bis;
        bytes += platform::WideToCp1252(std::wstring_view(d).substr(von, ende - von));
        if (bis == std::wstring::npos)
            break;
        bytes += "\r\n";
        von = bis + 1;
    }
    return bytes;
}

unsigned Schreiben(const CStatistikWizardDaten& daten, CFile& datei) {
    const std::string bytes = Dokument(daten);
    datei.Write(bytes.data(), UINT(bytes.size()));
    const unsigned anzahl = unsigned(daten.kennwerte.size());
    const unsigned weggelassen = anzahl > kMaxSpalten ? anzahl - kMaxSpalten : 0u;
    if (weggelassen > 0)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"StatisticsWizard: %u characteristics beyond the first %u were not exported.\n", weggelassen,
                      kMaxSpalten);
    return weggelassen;
}

bool Befehl(const CStatistikWizardDaten& daten, CResourceSea* see) {
    // The stored folder (a missing entry made with "C:\\"), unless it is no folder here: then the
    // user's documents.
    CString ordner = platform::UserDocumentsFolder();
    if (see != nullptr) {
        CString gespeichert = L"C:\\";
        see->Lookup(lookup::read, kExportPfad, L"%s", &gespeichert);
        std::error_code fehler;
        if (!gespeichert.IsEmpty() &&
            std::filesystem::is_directory(std::filesystem::path(platform::WideToUtf8(gespeichert.GetString())), fehler))
            ordner = gespeichert;
    }
    platform::SaveFileRequest anfrage;
    anfrage.fileName = PellionLoadString(TextTitel) + L".htm";
    anfrage.filter = PellionLoadString(TextFilter);
    anfrage.title = PellionLoadString(TextDialogTitel);
    anfrage.initialFolder = ordner;
    anfrage.defaultExtension = L"htm";
    anfrage.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN;
    CString pfad;
    if (!platform::AskSaveFileName(anfrage, pfad))
        return false;
    if (!platform::WriteFileAtomically(pfad.GetString(), Dokument(daten))) {
        AfxMessageBox(PellionFormatString(TextOeffnenFehler, pfad), MB_OK | MB_ICONSTOP);
        return false;
    }
    if (see != nullptr) {
        CString gewaehlt = FileIO::stripFileName(pfad, FileIO::PartDrive | FileIO::PartDirectory);
        see->Lookup(lookup::write, kExportPfad, L"%s", &gewaehlt);
    }
    const size_t anzahl = daten.kennwerte.size();
    if (anzahl > kMaxSpalten)
        AfxMessageBox(PellionFormatString(TextWeggelassen, CString(std::to_wstring(anzahl - kMaxSpalten).c_str())),
                      MB_OK | MB_ICONINFORMATION);
    return true;
}

}  // namespace statistik_export
