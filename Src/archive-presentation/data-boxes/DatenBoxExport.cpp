// The export of box contents: the settings it reads and writes, the save dialog, one file or a
// folder of files per subtree, file names from box names, and the head and foot of every export.

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "Bellcove/ResourceSea.h"
#include "file-services/ExcelFileHelper.h"
#include "file-services/FileNames.h"
#include "file-services/UnicodeFile.h"
#include "result-views/Progress.h"
#include "result-views/ProgressTree.h"

#include "platform/core/CodePage.h"
#include "platform/core/CLocale.h"
#include "platform/core/MessageBox.h"
#include "platform/core/UserFolders.h"
#include "platform/core/Utf8Fit.h"

#include <cwchar>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// One settings entry with several fields, read by index in ExportFormatLesen: 1 is the direction,
// 2 the switch for the subformat and 3 the subformat itself.
constexpr wchar_t kExportFormat[] = L"StandardExportFormat";
constexpr wchar_t kExportPfad[] = L"StandardExportPfad";
constexpr wchar_t kBegrenzteSpalten[] = L"ExcelExport-LimitedColumns";
// Bytes of a file name without its extension: room for the extension, a number and the atomic
// writer's temporary name beside it within the 255 of the file system.
constexpr size_t kExportNamenBytes = 200;

// Null when the box has no presentation, so callers test the result and go on with their defaults.
CResourceSea* ExportSee(CGtrArchivPresent const* praesentation) {
    return praesentation != nullptr ? praesentation->ApplicationSea() : nullptr;
}

// std::filesystem gets the path as UTF-8 bytes, so umlauts in folder names survive the step from
// wide text.
std::filesystem::path ExportNativ(CString const& pfad) {
    return std::filesystem::path(platform::WideToUtf8(pfad.GetString()));
}

// A file that cannot be opened: string 10 with its path.
void ExportOeffnenFehler(CString const& pfad) { AfxMessageBox(PellionFormatString(10, pfad), MB_OK | MB_ICONSTOP); }

// Creates `pfad` for writing in UTF-16; string 10 when that fails.
bool ExportDateiAnlegen(CUnicodeFile& datei, CString const& pfad) {
    // Stays false when CreateForWrite throws, so a false result and an exception end in the same
    // single message below.
    bool ok = false;
    try {
        ok = datei.CreateForWrite(pfad, false);
    } catch (CFileException* fehler) {
        // MFC throws its exceptions by pointer; the handler owns the object and has to delete it.
        fehler->Delete();
    }
    if (!ok)
        ExportOeffnenFehler(pfad);
    return ok;
}

// Runs the box's export into the open file and puts the file in place; on a false result or an
// error the file's earlier content stays (nothing half-written) and false is returned.
bool ExportSchreiben(CDatenBox* box, CUnicodeFile& datei, CString const& pfad, int format, int anordnung) {
    // Numbers with a point, on this thread only and for this export only.
    platform::ThreadLocaleScope const cLocale;
    bool ok = false;
    try {
        // Close stands inside the try, so a CFileException on closing counts as a failed export
        // just like one from the box's own writing.
        ok = box->Exportieren(&datei, format, anordnung);
        if (ok)
            datei.Close();
    } catch (CFileException* fehler) {
        fehler->Delete();
        ok = false;
    }
    if (!ok) {
        // Abort comes before the message, so the unfinished output is already dropped while the
        // user reads it.
        datei.Abort();
        ExportOeffnenFehler(pfad);
    }
    return ok;
}

}  // namespace

// The defaults are preset and stay when there is no settings store. Besides the returned format it
// sets exportUnterformat, which ExcelExport later hands to the single-values table.
int CDatenBox::ExportFormatLesen(int* anordnung) {
    CString art = L"htm";
    CString richtung = L"cols";
    int unterformatAn = 0;
    int unterformat = 2;
    if (CResourceSea* see = ExportSee(praesentation)) {
        see->LookupString(lookup::read, kExportFormat, art, 0);
        see->LookupString(lookup::read, kExportFormat, richtung, 1);
        see->LookupInt(lookup::read, kExportFormat, unterformatAn, 2);
        see->LookupInt(lookup::read, kExportFormat, unterformat, 3);
    }
    // The subformat counts only when its switch is exactly 1; otherwise -1 stands for none. With
    // the defaults 0 and 2 the result is -1, not 2.
    exportUnterformat = unterformatAn == 1 ? unterformat : -1;
    // Just the first letter decides: "rows" or "R" gives AnordnungZeilen, while "cols" and an
    // empty text give AnordnungSpalten.
    if (anordnung != nullptr)
        *anordnung =
            !richtung.IsEmpty() && (richtung[0] == L'r' || richtung[0] == L'R') ? AnordnungZeilen : AnordnungSpalten;
    return ExportHtml;
}

// Writes only the head: a title line for text and CSV, or the page up to its heading for HTML. The
// page stays open until ExportFuss writes the closing tags. A null file or an unknown format gives
// false with nothing written.
bool CDatenBox::Exportieren(CUnicodeFile* datei, int format, int) {
    if (datei == nullptr)
        return false;
    bool begrenzt = false;
    if (CResourceSea* see = ExportSee(praesentation))
        see->LookupBool(lookup::read, kBegrenzteSpalten, begrenzt, 0);
    // Set before any output, so code that writes columns after this call finds the limit of the
    // current setting: 240 when limited, else 16000.
    maxSpalten = begrenzt ? 240 : 16000;
    CString const titel = PfadName();
    if (format == ExportText || format == ExportCsv) {
        datei->WriteText(titel + L"\n");
        return true;
    }
    if (format != ExportHtml)
        return false;
    // The title goes through HtmlText once and is then used for the sheet name, the page title and
    // the heading; a raw "<" or "&" in a box name would break the markup.
    CString const html = CExcelFileHelper::HtmlText(titel);
    datei->WriteText(L"<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
                     L"xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
                     L"xmlns=\"http://www.w3.org/TR/REC-html40\">\n\n");
    CString kopf;
    // The declared charset has to agree with the CodingUtf16 that the export functions below give
    // their files. The conditional block is read by Office and names the worksheet; browsers take
    // it as a comment.
    kopf.Format(L"<head>\n<meta http-equiv=Content-Type content=\"text/html; charset=utf-16\">\n"
                L"<meta name=ProgId content=Excel.Sheet>\n<meta name=Generator content=\"Microsoft Excel 9\">\n"
                L"<!--[if gte mso 9]><xml>\n <x:ExcelWorkbook>\n  <x:ExcelWorksheets>\n   <x:ExcelWorksheet>\n"
                L"    <x:Name>%s</x:Name>\n    <x:WorksheetOptions>\n     <x:DefaultColWidth>10</x:DefaultColWidth>\n"
                L"    </x:WorksheetOptions>\n   </x:ExcelWorksheet>\n  </x:ExcelWorksheets>\n </x:ExcelWorkbook>\n"
                L"</xml><![endif]-->\n",
                html.GetString());
    datei->WriteText(kopf);
    datei->WriteText(L"<title>" + html + L"</title>\n</head>\n\n");
    datei->WriteText(L"<body>\n\n<h1>" + html + L"</h1>\n\n");
    return true;
}

// Counterpart of the head. The no-data text is written before the closing tags so that it stays
// inside the body, and it is escaped for HTML only. A null file counts as success.
bool CDatenBox::ExportFuss(CUnicodeFile* datei, int format, int, bool keineDaten) {
    if (datei == nullptr)
        return true;
    if (keineDaten) {
        CString const text = PellionFormatString(pellion_text::KeineDaten, PfadName());
        datei->WriteText(format == ExportHtml ? CExcelFileHelper::HtmlText(text) : text);
    }
    if (format == ExportHtml)
        datei->WriteText(L"\n</body>\n\n</html>\n");
    return true;
}

// Joins the names from below `bis` down to this box with an apostrophe. For C in B in A with `bis`
// = A the result is "B'C". The climb ends at a box without a parent, below a group or below `bis`,
// and those upper names are left out.
CString CDatenBox::ExportPfadName(CDatenBox const* bis) const {
    if (eltern == nullptr || eltern->typ == TypGruppe || eltern == bis)
        return name;
    CString pfad;
    pfad.Format(L"%s'%s", eltern->ExportPfadName(bis).GetString(), name.GetString());
    return pfad;
}

// `ziel` must have room for MAX_PATH characters. It is emptied first, so a null box leaves an
// empty name and not old content.
void CDatenBox::ExportDateiName(CDatenBox const* box, CDatenBox const* bezug, wchar_t* ziel) {
    if (ziel == nullptr)
        return;
    ziel[0] = L'\0';
    if (box == nullptr)
        return;
    CString const pfad = box->ExportPfadName(bezug);
    // Two limits apply: at most MAX_PATH - 1 characters are looked at, then as many are kept as
    // fit into 200 bytes of UTF-8. A name of 150 "ä" needs 300 bytes and is cut to 100 characters.
    std::wstring_view const name(pfad.GetString(), wcsnlen(pfad.GetString(), MAX_PATH - 1));
    size_t const laenge = platform::Utf8FitLength(name, kExportNamenBytes);
    std::wmemcpy(ziel, name.data(), laenge);
    ziel[laenge] = L'\0';
    // A leading separator or drive would make the name a path.
    for (size_t i = 0; i < laenge && i < 3; ++i)
        if (ziel[i] == L'/' || ziel[i] == L'\\' || ziel[i] == L':')
            ziel[i] = L'-';
    FileIO::sanitizeFileName(ziel);
}

// Writes one file per box with data in this subtree and returns how many were completed. The
// chosen path gives both folder and extension: "/x/Bericht.htm" leads to files ending in ".htm" in
// the folder "/x/Bericht".
int CDatenBox::ExportInVerzeichnis(CString const& pfad, int format, int anordnung) {
    CObList boxen;
    CGtrArPrDatenBaum const* baum = praesentation != nullptr ? praesentation->DatenBaum() : nullptr;
    // The tree's filter is passed on only when it is not empty; a null pointer means no filtering.
    BoxenMitDatenSammeln(&boxen, true,
                         baum != nullptr && !baum->filterQuinter.IsEmpty() ? &baum->filterQuinter : nullptr);
    if (boxen.IsEmpty()) {
        AfxMessageBox(PellionFormatString(pellion_text::KeineDaten, PfadName()), MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    CString endung = FileIO::stripFileName(pfad, FileIO::PartExtension);
    CString ordner = pfad.Left(pfad.GetLength() - endung.GetLength());
    if (endung.IsEmpty())
        endung = format == ExportText ? L".txt" : format == ExportCsv ? L".csv" : L".htm";
    // Files are joined to the folder with "/", so trailing separators go. The length test keeps a
    // lone "/" from becoming an empty path.
    while (ordner.GetLength() > 1 && (ordner.Right(1) == L"/" || ordner.Right(1) == L"\\"))
        ordner = ordner.Left(ordner.GetLength() - 1);
    std::error_code fehler;
    std::filesystem::path const nativ = ExportNativ(ordner);
    std::filesystem::create_directories(nativ, fehler);
    // The error of create_directories is not looked at; this test decides. It accepts a folder
    // that was there before and refuses a path held by a plain file.
    if (!std::filesystem::is_directory(nativ, fehler)) {
        AfxMessageBox(PellionFormatString(pellion_text::ExportOrdnerFehler, ordner), MB_OK | MB_ICONSTOP);
        return 0;
    }

    int const anzahl = static_cast<int>(boxen.GetCount());
    int geschrieben = 0;
    bool abgebrochen = false;
    // Captures the locals by reference, and abgebrochen and geschrieben are read right after the
    // call, so the work has to be finished when MitFortschrittsbalken returns.
    auto arbeit = [&](CContainerProgress* fortschritt) {
        std::unique_ptr<CNumberProgress> zahl;
        if (fortschritt != nullptr) {
            fortschritt->Info(PellionLoadString(275));
            zahl = std::make_unique<CNumberProgress>(*fortschritt, float(anzahl));
        }
        // Holds the full paths given out in this run. Two boxes named "A'B" get "A'B.htm" and "A'B
        // (2).htm"; without it the second would replace the first.
        std::set<std::wstring> vergeben;
        wchar_t dateiName[MAX_PATH];
        try {
            int i = 0;
            for (POSITION position = boxen.GetHeadPosition(); position != nullptr; ++i) {
                auto* box = static_cast<CDatenBox*>(boxen.GetNext(position));
                ExportDateiName(box, this, dateiName);
                CString datei;
                datei.Format(L"%s/%s%s", ordner.GetString(), dateiName, endung.GetString());
                // Two boxes of one name (or one once made safe) get numbered files.
                for (int n = 2; !vergeben.insert(std::wstring(datei.GetString())).second; ++n)
                    datei.Format(L"%s/%s (%d)%s", ordner.GetString(), dateiName, n, endung.GetString());
                CUnicodeFile ausgabe(CUnicodeFile::CodingUtf16);
                // The first file that fails ends the whole run. Both functions have already shown
                // the message, so abgebrochen suppresses the closing one.
                if (!ExportDateiAnlegen(ausgabe, datei) || !ExportSchreiben(box, ausgabe, datei, format, anordnung)) {
                    abgebrochen = true;
                    return geschrieben;
                }
                ++geschrieben;
                if (zahl)
                    zahl->SetProgress(float(i + 1) / float(anzahl));
            }
        } catch (CUserInterruption const&) {
        }
        // A user interruption arrives here with abgebrochen still false, so the closing message
        // reports the files finished until then.
        return geschrieben;
    };
    if (pellion::PellionWindows* fenster = pellion::GetPellionWindows())
        fenster->MitFortschrittsbalken(arbeit);
    else
        arbeit(nullptr);
    // A file that could not be written had its own message; the files before it stay.
    if (abgebrochen)
        return geschrieben;
    CString meldung;
    meldung.Format(PellionLoadString(302), geschrieben);
    AfxMessageBox(meldung, MB_OK | MB_ICONINFORMATION);
    return geschrieben;
}

// Order of work: load the data, ask for a path, open the file, remember the folder, then write by
// one of three ways: folder of files, single box, or table of single values. The list group,
// subtype 16, goes to the presentation instead.
void CDatenBox::ExcelExport(bool datenGeladen) {
    if (IstTyp(TypGruppe, 16)) {
        if (praesentation != nullptr)
            praesentation->ListenExport();
        return;
    }
    int anordnung = AnordnungSpalten;
    int const format = ExportFormatLesen(&anordnung);
    // Loading comes before the dialog, so nobody picks a file for a box that turns out to have no
    // data.
    if (!datenGeladen && AlleLaden() < 1) {
        AfxMessageBox(PellionFormatString(pellion_text::KeineDaten, PfadName()), MB_OK);
        return;
    }
    wchar_t const* endung = L".htm";
    unsigned filter = 219;
    if (format == ExportText) {
        endung = L".txt";
        filter = 53;
    } else if (format == ExportCsv) {
        endung = L".csv";
        filter = 288;
    }
    CString vorschlag = BeschreibungText() + endung;
    FileIO::sanitizeFileName(vorschlag);

    // The stored folder, unless it is a Windows one or gone: then the documents folder.
    CString ordner = platform::UserDocumentsFolder();
    CResourceSea* see = ExportSee(praesentation);
    if (see != nullptr) {
        // Preset with the documents folder, so the lookup starts from a usable value when nothing
        // is stored.
        CString gespeichert = ordner;
        see->Lookup(lookup::read, kExportPfad, L"%s", &gespeichert);
        std::error_code fehler;
        if (!gespeichert.IsEmpty() && std::filesystem::is_directory(ExportNativ(gespeichert), fehler))
            ordner = gespeichert;
    }

    platform::SaveFileRequest anfrage;
    anfrage.fileName = vorschlag;
    anfrage.filter = PellionLoadString(filter);
    anfrage.title = PellionLoadString(44);
    anfrage.initialFolder = ordner;
    // Skips the dot: ".htm" is handed over as "htm".
    anfrage.defaultExtension = endung + 1;
    anfrage.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_NOREADONLYRETURN;
    CString pfad;
    bool const gewaehlt = platform::AskSaveFileName(anfrage, pfad);
    if (!gewaehlt)
        return;

    // Opened before the folder is stored, so a path that cannot be written does not become the
    // next suggestion.
    CUnicodeFile datei(CUnicodeFile::CodingUtf16);
    if (!ExportDateiAnlegen(datei, pfad))
        return;
    if (see != nullptr) {
        CString gewaehlterOrdner = FileIO::stripFileName(pfad, FileIO::PartDrive | FileIO::PartDirectory);
        see->Lookup(lookup::write, kExportPfad, L"%s", &gewaehlterOrdner);
    }
    if (typ == TypEzakewe || GruppenUntertyp() != 19) {
        if (typ == TypGruppe) {
            // For a group the path only names folder and extension, so the file just opened is
            // dropped and removed. With a name without extension it would lie exactly where the
            // folder has to be made.
            datei.Abort();
            std::error_code fehler;
            std::filesystem::remove(ExportNativ(pfad), fehler);
            ExportInVerzeichnis(pfad, format, anordnung);
        } else {
            ExportSchreiben(this, datei, pfad, format, anordnung);
        }
        return;
    }
    // A box of the single-values group that is no single-value box: all single values below it
    // as one table. Without any, the message was shown and the file stays as it was.
    bool ok = false;
    // Separates the two failures: a false result had its message already, and only a thrown write
    // error gets string 10.
    bool schreibFehler = false;
    // This way does not pass through ExportSchreiben, which sets its own scope, so the decimal
    // point has to be secured here too.
    platform::ThreadLocaleScope const cLocale;
    try {
        ok = EzakeweTabelleExportieren(this, &datei, format, anordnung, exportUnterformat);
        if (ok)
            datei.Close();
    } catch (CFileException* fehler) {
        fehler->Delete();
        ok = false;
        schreibFehler = true;
    }
    if (!ok)
        datei.Abort();
    if (schreibFehler)
        ExportOeffnenFehler(pfad);
}
