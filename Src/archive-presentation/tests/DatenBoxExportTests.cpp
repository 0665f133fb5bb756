// The export of box contents: the settings, the save dialog (scripted), one file or a folder of
// files, file names from box names, head and foot as a separate reader (testdata/read_exports.py,
// html.parser and csv) sees them, and bad input.

#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "Bellcove/ResourceSea.h"
#include "file-services/UnicodeFile.h"
#include "result-views/Progress.h"
#include "result-views/ProgressTree.h"

#include "PellionTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/Environment.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/WriteFaults.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string U(CString const& text) { return platform::ToUtf8(text); }
CString W(std::string const& text) { return platform::FromUtf8(text); }

using platform::testing::ReadBytes;

// What read_exports.py reports of a file or of a folder's files.
std::vector<std::string> Lesen(fs::path const& pfad) {
    // The script's output becomes one entry per line, in its own order. Several tests index into
    // this vector: for one HTML file the lines file, coding, form, charset, name, title, h1 and ns
    // come first, so index 8 is the first table row. A new head line in the script moves these
    // positions.
    std::string ausgabe;
    int const code = platform::testing::RunCommand(
        "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("read_exports.py")) + " " +
            platform::testing::ShellQuoted(pfad.string()),
        ausgabe);
    EXPECT_EQ(code, 0) << ausgabe;
    std::vector<std::string> zeilen;
    std::istringstream strom(ausgabe);
    for (std::string zeile; std::getline(strom, zeile);)
        zeilen.push_back(zeile);
    return zeilen;
}

// A box kind that writes its values as a table between the base head and foot; it may fail
// after the head.
class WerteBox : public CDatenBox {
public:
    // Lets the base class write the head, adds one line per value and ends with ExportFuss. The
    // result is false as soon as the base refuses the format, before any value is written;
    // otherwise it is what the foot returns.
    bool Exportieren(CUnicodeFile* datei, int format, int anordnung) override {
        // Counted before anything can fail, so this is the number of calls and not of finished
        // exports. A test that expects 0 proves that the exporter did not reach the box.
        ++exporte;
        if (!CDatenBox::Exportieren(datei, format, anordnung))
            return false;
        spaltenGesehen = maxSpalten;
        // MFC exceptions are thrown as pointers, and the side that catches them has to delete
        // them. At this point the head is already written but no value is, which gives the test of
        // old files a half-written export.
        if (abbrechen)
            throw new CFileException(CFileException::diskFull);
        if (format == ExportHtml)
            datei->WriteText(L"<table>\n");
        // Finite values go out with %g: 1.5 stays 1.5 and -2.25e-7 becomes -2.25e-07. The decimal
        // sign of %g follows LC_NUMERIC, which is what the locale test relies on. NaN and infinity
        // become #NV.
        for (double wert : werte) {
            CString zeile;
            if (!std::isfinite(wert))
                zeile = format == ExportHtml ? L"<tr><td>#NV</td></tr>\n" : L"#NV\n";
            else if (format == ExportHtml)
                zeile.Format(L"<tr><td>%g</td></tr>\n", wert);
            else
                zeile.Format(L"%g\n", wert);
            datei->WriteText(zeile);
        }
        if (format == ExportHtml)
            datei->WriteText(L"</table>\n");
        // The last argument tells the foot that there were no values; in the text and CSV test
        // this is what brings the "no data found." line after the title.
        return ExportFuss(datei, format, anordnung, werte.empty());
    }
    CString BeschreibungText() override { return beschreibung.IsEmpty() ? name : beschreibung; }

    std::vector<double> werte;
    CString beschreibung;
    bool abbrechen = false;
    int exporte = 0;
    int spaltenGesehen = 0;
};

// The chosen answers of the save dialog and the messages, recorded.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        sprache = platform::GetResourceLanguage();
        platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        // Records each message in place of a box that would block the run, and answers OK.
        // meldungen and arten grow together, so one index gives the text and the style of the same
        // message.
        alteMeldung = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT art) {
            meldungen.push_back(U(text));
            arten.push_back(art);
            return IDOK;
        });
        // Every request is recorded, cancelled ones included. An empty antwort plays Cancel: the
        // hook returns false and leaves pfad as it came.
        alterDialog = platform::SetSaveFileHook([this](platform::SaveFileRequest const& anfrage, CString& pfad) {
            anfragen.push_back(anfrage);
            if (antwort.empty())
                return false;
            pfad = W(antwort);
            return true;
        });
        fs::create_directories(ordner.Path() / "docs");
        dokumente = std::make_unique<platform::testing::ScopedEnv>("XDG_DOCUMENTS_DIR",
                                                                   (ordner.Path() / "docs").string().c_str());
        praesentation.AttachApplicationSea(&sea, CString());
        wurzel.Initialisieren(&sammlung, CDatenBox::TypWurzel, 0);
        wurzel.wurzel = &wurzel;
        wurzel.name = L"Root";
        wurzel.praesentation = &praesentation;
    }
    void TearDown() override {
        // Both hooks capture this fixture, so they have to be replaced before it is destroyed; a
        // message in a later test would otherwise call into a dead object.
        platform::SetSaveFileHook(alterDialog);
        platform::SetMessageBoxHook(alteMeldung);
        platform::SetResourceLanguage(sprache);
    }

    // A box with `werte` loaded for as many measurements.
    void Machen(WerteBox& box, CString const& name, int typ, int untertyp, CDatenBox* eltern,
                std::vector<double> werte) {
        box.Initialisieren(&sammlung, typ, untertyp);
        box.name = name;
        box.praesentation = &praesentation;
        box.datenQuinter = CQuinterMFC(L"Hochlauf", L"Mic", L"*", L"Pegel", L"*", L"*");
        box.werte = std::move(werte);
        // Each value gets a measurement of its own and a reference to it, so that the box counts
        // as one with data. The numbers written later come from box.werte; the parameter is
        // already moved from here.
        for (size_t i = 0; i < box.werte.size(); ++i)
            box.NeueReferenz(sammlung.NeueMessung(), 0);
        // Set after the loop, because each new reference clears the flag. With an empty list the
        // box stays unloaded, and the tests use such boxes as the ones without data.
        box.geladen = !box.werte.empty();
        eltern->UnterboxEinfuegen(&box, nullptr);
    }

    std::string SeeText(wchar_t const* eintrag, unsigned index) {
        CString wert;
        sea.LookupString(lookup::readonly, eintrag, wert, index);
        return U(wert);
    }

    platform::testing::TempFolder ordner;
    std::unique_ptr<platform::testing::ScopedEnv> dokumente;
    LANGID sprache = 0;
    platform::MessageBoxHook alteMeldung;
    platform::SaveFileHook alterDialog;
    std::vector<std::string> meldungen;
    std::vector<UINT> arten;
    std::vector<platform::SaveFileRequest> anfragen;
    std::string antwort;
    CResourceSea sea;
    CGtrArchivPresent praesentation;
    CMessungReferenzSammlung sammlung;
    CDatenBoxWurzel wurzel;
};

// The entry holds four values: format, direction, a switch and the subformat. "Rows", "rows" and
// "R" give layout 5; "cols", "xyz" and an empty text give 4. Of the switch values tried, 0, 1 and
// 2, just 1 lets the subformat through. So "Rows", 1, 3 gives 5 and 3, while "R", 2, 3 gives 5 and
// -1.
TEST_F(ExportTest, FormatSettingsGiveLayoutAndSubformat) {
    struct Fall {
        char const* richtung;
        int an;
        int unterformat;
        int anordnung;
        int erwartetesUnterformat;
    };
    Fall const faelle[] = {
        {"Rows", 1, 3, 5, 3}, {"rows", 0, 3, 5, -1}, {"cols", 1, 0, 4, 0},
        {"xyz", 0, 7, 4, -1}, {"R", 2, 3, 5, -1},    {"", 1, 2, 4, 2},
    };
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.richtung);
        CResourceSea eigene;
        CGtrArchivPresent p;
        p.AttachApplicationSea(&eigene, CString());
        CString art = L"htm", richtung = W(fall.richtung);
        int an = fall.an, unter = fall.unterformat;
        eigene.LookupString(lookup::write, L"StandardExportFormat", art, 0);
        eigene.LookupString(lookup::write, L"StandardExportFormat", richtung, 1);
        eigene.LookupInt(lookup::write, L"StandardExportFormat", an, 2);
        eigene.LookupInt(lookup::write, L"StandardExportFormat", unter, 3);
        CDatenBox box;
        box.praesentation = &p;
        int anordnung = 0;
        EXPECT_EQ(box.ExportFormatLesen(&anordnung), CDatenBox::ExportHtml);
        EXPECT_EQ(anordnung, fall.anordnung);
        EXPECT_EQ(box.exportUnterformat, fall.erwartetesUnterformat);
        // A caller that needs just the format may pass null for the layout. The literal 1 pins the
        // number of ExportHtml, which other tests pass as a plain 1.
        EXPECT_EQ(box.ExportFormatLesen(nullptr), 1);
    }
    // A sea without the entry gets it with the defaults.
    CDatenBox box;
    box.praesentation = &praesentation;
    box.exportUnterformat = 9;
    int anordnung = 0;
    box.ExportFormatLesen(&anordnung);
    EXPECT_EQ(anordnung, 4);
    EXPECT_EQ(box.exportUnterformat, -1);
    // The stored defaults explain the two results above: "cols" gives layout 4, and the switch "0"
    // turns the subformat off, so it is -1 although "2" is stored.
    EXPECT_EQ(SeeText(L"StandardExportFormat", 0), "htm");
    EXPECT_EQ(SeeText(L"StandardExportFormat", 1), "cols");
    EXPECT_EQ(SeeText(L"StandardExportFormat", 2), "0");
    EXPECT_EQ(SeeText(L"StandardExportFormat", 3), "2");
}

// The title is put together from the group and the box, without the root. The names hold &, <, >
// and quotes to show the escaping: the parser has to give back the plain names, while the raw text
// further down holds the entities.
TEST_F(ExportTest, HeadAndFootAsASpreadsheetReaderSeesThem) {
    WerteBox gruppe, box;
    Machen(gruppe, L"Kurven & <Werte>", CDatenBox::TypGruppe, 20, &wurzel, {});
    Machen(box, L"Pegel \"A\"", CDatenBox::TypZKT, 8, &gruppe, {1.5, -2.25e-7, std::nan("")});
    fs::path const pfad = ordner.Path() / "kopf.htm";
    {
        CUnicodeFile datei(CUnicodeFile::CodingUtf16);
        ASSERT_TRUE(datei.CreateForWrite(W(pfad.string()), false));
        ASSERT_TRUE(box.Exportieren(&datei, CDatenBox::ExportHtml, CDatenBox::AnordnungSpalten));
        datei.Close();
    }
    std::string const titel = "Kurven & <Werte> / Pegel \"A\"";
    EXPECT_EQ(Lesen(pfad), (std::vector<std::string>{
                               "file\tkopf.htm", "coding\tutf-16-le", "form\thtml", "charset\tutf-16", "name\t" + titel,
                               "title\t" + titel, "h1\t" + titel,
                               "ns\txmlns=http://www.w3.org/TR/REC-html40\txmlns:o=urn:schemas-microsoft-com:office:"
                               "office\txmlns:x=urn:schemas-microsoft-com:office:excel",
                               "row\t1.5", "row\t-2.25e-07", "row\t#NV", "tail\t", "closed\tbody,html", "after\t"}));
    // The head's four writes and the foot, byte for byte up to the table.
    std::string const bytes = ReadBytes(pfad);
    // Turns UTF-16 LE into narrow text: it starts at 2 to skip the byte order mark, then takes the
    // low byte of each pair, with ? for a character whose high byte is not 0. The bytes FF FE 3C
    // 00 give "<". The bound i + 1 keeps the loop from reading past an odd last byte.
    std::string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += bytes[i + 1] == 0 ? bytes[i] : '?';
    EXPECT_EQ(text.rfind("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
                         "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
                         "xmlns=\"http://www.w3.org/TR/REC-html40\">\n\n<head>\n",
                         0),
              0u);
    EXPECT_NE(text.find("</xml><![endif]-->\n<title>Kurven &amp; &lt;Werte&gt; / Pegel &quot;A&quot;</title>\n"
                        "</head>\n\n<body>\n\n<h1>"),
              std::string::npos);
    std::string const ende = "</table>\n\n</body>\n\n</html>\n";
    ASSERT_GE(text.size(), ende.size());
    EXPECT_EQ(text.substr(text.size() - ende.size()), ende);
}

// Under a German LC_NUMERIC plain formatting would write 1,5. The export has to write 1.5 and
// still leave the locale of the process as it was.
TEST_F(ExportTest, AnExportWritesPointsOnItsThreadAndLeavesTheProcesssLocale) {
    WerteBox box;
    Machen(box, L"Pegel", CDatenBox::TypZKT, 8, &wurzel, {1.5, -2.25e-7});
    std::string const vorher = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no locale de_DE.UTF-8";
    std::string const deutsch = std::setlocale(LC_NUMERIC, nullptr);
    antwort = (ordner.Path() / "punkte.htm").string();
    box.ExcelExport(true);
    // Read right after the export. The old locale is back before the first check, so a failing
    // ASSERT cannot leave the later tests with German numbers.
    std::string const danach = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, vorher.c_str());
    EXPECT_EQ(danach, deutsch);
    std::vector<std::string> const gelesen = Lesen(antwort);
    ASSERT_GE(gelesen.size(), 10u);
    EXPECT_EQ(gelesen[8], "row\t1.5");
    EXPECT_EQ(gelesen[9], "row\t-2.25e-07");
}

TEST_F(ExportTest, TextAndCsvHeadsAreTheTitleLineAndOtherFormatsNothing) {
    WerteBox box;
    // The comma and the quotes try out the separators: the line is split after Wert, and the
    // quotes survive because the second field begins with a blank. The report shows the fields
    // with a tab between them.
    Machen(box, L"Wert, \"eins\"", CDatenBox::TypEzakewe, 1, &wurzel, {});
    struct Fall {
        int format;
        bool ok;
        std::vector<std::string> erwartet;
    };
    Fall const faelle[] = {
        // No data: the foot's message follows the title, without a line end.
        {CDatenBox::ExportText, true, {"line\tWert\t \"eins\"", "line\tWert\t \"eins\": no data found."}},
        {CDatenBox::ExportCsv, true, {"line\tWert\t \"eins\"", "line\tWert\t \"eins\": no data found."}},
    };
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.format);
        fs::path const pfad = ordner.Path() / ("t" + std::to_string(fall.format));
        CUnicodeFile datei(CUnicodeFile::CodingUtf16);
        ASSERT_TRUE(datei.CreateForWrite(W(pfad.string()), false));
        EXPECT_EQ(box.Exportieren(&datei, fall.format, 4), fall.ok);
        datei.Close();
        std::vector<std::string> gelesen = Lesen(pfad);
        ASSERT_GE(gelesen.size(), 3u);
        EXPECT_EQ(gelesen[1], "coding\tutf-16-le");
        EXPECT_EQ(std::vector<std::string>(gelesen.begin() + 3, gelesen.end()), fall.erwartet);
    }
    // Numbers that are no known format: the call returns false and no head is written, so the file
    // holds just the UTF-16 byte order mark, FF FE.
    for (int format : {3, -1}) {
        fs::path const pfad = ordner.Path() / "anders";
        CUnicodeFile datei(CUnicodeFile::CodingUtf16);
        ASSERT_TRUE(datei.CreateForWrite(W(pfad.string()), false));
        EXPECT_FALSE(box.Exportieren(&datei, format, 4));
        datei.Close();
        EXPECT_EQ(ReadBytes(pfad), std::string("\xff\xfe", 2));
    }
}

TEST_F(ExportTest, LimitedColumnsSettingGivesMaxColumns) {
    WerteBox box;
    Machen(box, L"Pegel", CDatenBox::TypZKT, 8, &wurzel, {1.0});
    // The same box runs with the setting on, off and on again, which shows that the setting is
    // read at each export and not kept from the first one.
    for (bool begrenzt : {true, false, true}) {
        sea.LookupBool(lookup::write, L"ExcelExport-LimitedColumns", begrenzt, 0);
        CUnicodeFile datei(CUnicodeFile::CodingUtf16);
        ASSERT_TRUE(datei.CreateForWrite(W((ordner.Path() / "s.htm").string()), false));
        box.Exportieren(&datei, 1, 4);
        datei.Close();
        EXPECT_EQ(box.spaltenGesehen, begrenzt ? 240 : 16000);
    }
}

TEST_F(ExportTest, ExportOfOneBoxAsksInTheDocumentsFolderThenInTheLastOne) {
    WerteBox box;
    Machen(box, L"Pegel", CDatenBox::TypZKT, 8, &wurzel, {1.0, 2.0});
    // A colon and a slash cannot stay in the proposed file name; both become "-", which gives
    // "Pegel- a-b.htm". The title in the file still comes from the box name.
    box.beschreibung = L"Pegel: a/b";
    fs::create_directories(ordner.Path() / "aus");
    antwort = (ordner.Path() / "aus" / "gewaehlt.htm").string();
    box.ExcelExport(true);
    ASSERT_EQ(anfragen.size(), 1u);
    EXPECT_EQ(U(anfragen[0].fileName), "Pegel- a-b.htm");
    EXPECT_EQ(U(anfragen[0].filter), "HTML files (*.htm)|*.htm|All files|*.*||");
    EXPECT_EQ(U(anfragen[0].title), "Export Filename");
    EXPECT_EQ(U(anfragen[0].initialFolder), (ordner.Path() / "docs").string());
    EXPECT_EQ(U(anfragen[0].defaultExtension), "htm");
    EXPECT_EQ(anfragen[0].flags, DWORD(0x800E));
    EXPECT_TRUE(meldungen.empty());
    std::vector<std::string> const gelesen = Lesen(antwort);
    ASSERT_GE(gelesen.size(), 10u);
    EXPECT_EQ(gelesen[5], "title\tPegel");
    EXPECT_EQ(gelesen[8], "row\t1");
    EXPECT_EQ(gelesen[9], "row\t2");
    EXPECT_EQ(SeeText(L"StandardExportPfad", 0), (ordner.Path() / "aus").string() + "/");
    // The next dialog opens in the chosen folder; a stored folder that is gone (a Windows one)
    // gives the documents folder again.
    antwort.clear();
    box.ExcelExport(true);
    ASSERT_EQ(anfragen.size(), 2u);
    EXPECT_EQ(U(anfragen[1].initialFolder), (ordner.Path() / "aus").string() + "/");
    CString windows = L"C:\\";
    sea.Lookup(lookup::write, L"StandardExportPfad", L"%s", &windows);
    box.ExcelExport(true);
    ASSERT_EQ(anfragen.size(), 3u);
    EXPECT_EQ(U(anfragen[2].initialFolder), (ordner.Path() / "docs").string());
    // Cancelled: nothing written, the stored folder kept.
    EXPECT_EQ(SeeText(L"StandardExportPfad", 0), "C:\\");
    EXPECT_EQ(box.exporte, 1);
    EXPECT_TRUE(meldungen.empty());
}

TEST_F(ExportTest, TheContextMenuCommandExportsAndWithoutDataSaysSo) {
    WerteBox box;
    Machen(box, L"Pegel", CDatenBox::TypZKT, 8, &wurzel, {});
    // No presentation services: loading finds nothing; no dialog, no file.
    EXPECT_TRUE(box.KontextMenueKommando(CDatenBox::MenueExport - CDatenBox::MenueBasis));
    // The check for data comes before the dialog: the user gets the message without being asked
    // for a file name first.
    EXPECT_TRUE(anfragen.empty());
    EXPECT_EQ(meldungen, std::vector<std::string>{"Pegel: no data found."});
    EXPECT_EQ(box.exporte, 0);
}

TEST_F(ExportTest, UnwritableTargetsGiveAMessageAndKeepTheOldFile) {
    WerteBox box;
    Machen(box, L"Pegel", CDatenBox::TypZKT, 8, &wurzel, {1.0});
    // A folder that is a file.
    { std::ofstream(ordner.Path() / "datei") << "x"; }
    antwort = (ordner.Path() / "datei" / "p.htm").string();
    box.ExcelExport(true);
    EXPECT_EQ(meldungen, std::vector<std::string>{"Error opening " + antwort});
    EXPECT_EQ(arten.at(0) & MB_ICONMASK, UINT(MB_ICONSTOP));
    EXPECT_EQ(box.exporte, 0);
    // A failed export does not move the stored folder: it is still the documents folder the dialog
    // began with, without the slash at the end that a finished export leaves there.
    EXPECT_EQ(SeeText(L"StandardExportPfad", 0), (ordner.Path() / "docs").string());
    // An export that fails after its head leaves the old file as it was.
    meldungen.clear();
    fs::path const alt = ordner.Path() / "alt.htm";
    { std::ofstream(alt) << "old"; }
    antwort = alt.string();
    // From here on the box throws after its head. For the old content to survive, the new one must
    // not reach the target before the export is complete.
    box.abbrechen = true;
    box.ExcelExport(true);
    EXPECT_EQ(ReadBytes(alt), "old");
    EXPECT_EQ(meldungen, std::vector<std::string>{"Error opening " + antwort});
    // The three entries are docs, datei and alt.htm; a fourth would be a temporary file left
    // behind by the failed export.
    EXPECT_EQ(std::distance(fs::directory_iterator(ordner.Path()), fs::directory_iterator()), 3);
    // A read-only folder (where the process may mount).
    fs::create_directories(ordner.Path() / "nur");
    platform::testing::ReadOnlyMount schutz((ordner.Path() / "nur").string());
    if (schutz.Active()) {
        meldungen.clear();
        box.abbrechen = false;
        antwort = (ordner.Path() / "nur" / "p.htm").string();
        box.ExcelExport(true);
        EXPECT_EQ(meldungen, std::vector<std::string>{"Error opening " + antwort});
        EXPECT_TRUE(fs::is_empty(ordner.Path() / "nur"));
    }
}

// The chosen file name gives the folder: Curves.htm becomes Curves. Each file is named by the path
// below the exported group, joined with a backtick, so Unter below Alpha becomes Alpha`Unter.htm.
TEST_F(ExportTest, AGroupWritesASubFolderOfFilesNamedByExportPath) {
    WerteBox gruppe, a, b, c, unter, leer, gleich, boese1, boese2, boese3, lang;
    Machen(gruppe, L"Gruppe", CDatenBox::TypGruppe, 20, &wurzel, {});
    Machen(a, L"Alpha", CDatenBox::TypZKT, 8, &gruppe, {1.0});
    Machen(unter, L"Unter", CDatenBox::TypZKT, 8, &a, {2.0});
    Machen(leer, L"Leer", CDatenBox::TypZKT, 8, &gruppe, {});
    Machen(b, L"Beta", CDatenBox::TypZKT, 8, &gruppe, {3.0});
    // The same name as b. Its file gets "(2)" before the extension, so that neither of the two
    // replaces the other.
    Machen(gleich, L"Beta", CDatenBox::TypZKT, 8, &gruppe, {4.0});
    // Names that look like paths must not lead out of the folder. Slashes turn into "-", so this
    // one becomes "..-..-aus.htm" and the next "-etc-x.htm".
    Machen(boese1, L"../../aus", CDatenBox::TypZKT, 8, &gruppe, {5.0});
    Machen(boese2, L"/etc/x", CDatenBox::TypZKT, 8, &gruppe, {6.0});
    CString mitNull(L"vor");
    mitNull += L'\0';
    mitNull += L"nach";
    Machen(boese3, mitNull, CDatenBox::TypZKT, 8, &gruppe, {7.0});
    // 300 two-byte characters would make 600 bytes, more than the 255 a file name may have on
    // common Linux file systems. The file name is cut to 100 characters, 200 bytes plus ".htm";
    // the title keeps all 300.
    Machen(lang, CString(std::wstring(300, L'\u00e4').c_str()), CDatenBox::TypZKT, 8, &gruppe, {8.0});
    Machen(c, L"Gamma", CDatenBox::TypZKT, 8, &gruppe, {9.0});

    fs::path const gewaehlt = ordner.Path() / "Curves.htm";
    { std::ofstream(gewaehlt) << "old"; }
    antwort = gewaehlt.string();
    gruppe.ExcelExport(true);
    EXPECT_FALSE(fs::exists(gewaehlt));
    ASSERT_TRUE(fs::is_directory(ordner.Path() / "Curves"));
    // Everything stays in the folder: no file above it, none elsewhere.
    EXPECT_EQ(std::distance(fs::directory_iterator(ordner.Path()), fs::directory_iterator()), 2);
    std::vector<std::string> namen;
    for (auto const& eintrag : fs::directory_iterator(ordner.Path() / "Curves"))
        namen.push_back(eintrag.path().filename().string());
    // directory_iterator promises no order. Sorted by bytes, "-" comes before "." and the
    // capitals, "Alpha.htm" before "Alpha`Unter.htm", and the name that begins with an umlaut
    // last.
    std::sort(namen.begin(), namen.end());
    std::string const langName = [] {
        std::string s;
        for (int i = 0; i < 100; ++i)
            s += "\u00e4";
        return s + ".htm";
    }();
    EXPECT_EQ(namen, (std::vector<std::string>{"-etc-x.htm", "..-..-aus.htm", "Alpha.htm", "Alpha`Unter.htm",
                                               "Beta (2).htm", "Beta.htm", "Gamma.htm", "vor.htm", langName}));
    // Of the eleven boxes the group itself and leer write no file, which leaves nine.
    EXPECT_EQ(meldungen, std::vector<std::string>{"Export finished for 9 items."});
    // Each file is its box's export, the later of two equal names included.
    std::vector<std::string> const gelesen = Lesen(ordner.Path() / "Curves");
    std::vector<std::string> titel, zeilen;
    for (std::string const& z : gelesen) {
        if (z.rfind("title\t", 0) == 0)
            titel.push_back(z.substr(6));
        if (z.rfind("row\t", 0) == 0)
            zeilen.push_back(z.substr(4));
    }
    EXPECT_EQ(titel, (std::vector<std::string>{"Gruppe / /etc/x", "Gruppe / ../../aus", "Gruppe / Alpha",
                                               "Gruppe / Alpha / Unter", "Gruppe / Beta", "Gruppe / Beta",
                                               "Gruppe / Gamma", "Gruppe / vor",
                                               "Gruppe / " + U(CString(std::wstring(300, L'\u00e4').c_str()))}));
    // The rows follow the file names, not the tree. 4 stands before 3 because "Beta (2).htm" sorts
    // before "Beta.htm": the later box has the number, and the earlier one kept its values.
    EXPECT_EQ(zeilen, (std::vector<std::string>{"6", "5", "1", "2", "4", "3", "9", "7", "8"}));
    EXPECT_EQ(leer.exporte, 0);
    EXPECT_EQ(gruppe.exporte, 0);
}

TEST_F(ExportTest, AFolderThatCannotBeMadeOrNoDataWritesNothing) {
    WerteBox gruppe, a;
    Machen(gruppe, L"Gruppe", CDatenBox::TypGruppe, 20, &wurzel, {});
    Machen(a, L"Alpha", CDatenBox::TypZKT, 8, &gruppe, {1.0});
    { std::ofstream(ordner.Path() / "Curves") << "x"; }
    // The first argument is a path as the dialog would return it; the extension is dropped to get
    // the folder. 1 is the HTML format and 4 the layout for columns. The result is the number of
    // files written.
    EXPECT_EQ(gruppe.ExportInVerzeichnis(W((ordner.Path() / "Curves.htm").string()), 1, 4), 0);
    EXPECT_EQ(meldungen, std::vector<std::string>{"Could not create export directory '" +
                                                  (ordner.Path() / "Curves").string() + "'"});
    EXPECT_EQ(a.exporte, 0);
    EXPECT_EQ(ReadBytes(ordner.Path() / "Curves"), "x");
    meldungen.clear();
    a.geladen = false;
    EXPECT_EQ(gruppe.ExportInVerzeichnis(W((ordner.Path() / "Neu.htm").string()), 1, 4), 0);
    EXPECT_EQ(meldungen, std::vector<std::string>{"Gruppe: no data found."});
    EXPECT_FALSE(fs::exists(ordner.Path() / "Neu"));
}

// Progress through the window library: its container, which may cancel.
class Fortschritt : public pellion::PellionWindows, public _ProgressContainer {
public:
    // Registers itself as the window library of the process and keeps the former one, which the
    // destructor puts back. Two instances alive together have to end in reverse order of their
    // creation.
    Fortschritt() : m_vorher(pellion::GetPellionWindows()) { pellion::RegisterPellionWindows(this); }
    ~Fortschritt() override { pellion::RegisterPellionWindows(m_vorher); }
    int MenuCount(CMenu*) override { return 0; }
    void InsertMenuEntry(CMenu*, int, unsigned, CString const&) override {}
    void DisableMenuEntry(CMenu*, unsigned) override {}
    int DarstellOptionenZeigen(CDarstellOptionen&, CWnd*) override { return 0; }
    int MitFortschrittsbalken(std::function<int(CContainerProgress*)> const& arbeit) override {
        CContainerProgress balken(*this, 1.0F);
        return arbeit(&balken);
    }
    // Notes the total progress and, once it reaches abbrechenBei, throws CUserInterruption through
    // the code that reported it. 0 switches the cancelling off. The value is stored first, so
    // stand also holds the one that caused the stop.
    void Notify() override {
        stand.push_back(ComputeProgress());
        if (abbrechenBei > 0 && ComputeProgress() >= abbrechenBei)
            throw CUserInterruption();
    }
    void Info(CString const& text) override { texte.push_back(U(text)); }
    std::vector<float> stand;
    std::vector<std::string> texte;
    float abbrechenBei = 0;

private:
    pellion::PellionWindows* m_vorher;
};

TEST_F(ExportTest, FolderExportShowsProgressAndStopsWhenCancelled) {
    WerteBox gruppe, a, b, c, d;
    Machen(gruppe, L"Gruppe", CDatenBox::TypGruppe, 20, &wurzel, {});
    Machen(a, L"A", CDatenBox::TypZKT, 8, &gruppe, {1.0});
    Machen(b, L"B", CDatenBox::TypZKT, 8, &gruppe, {1.0});
    Machen(c, L"C", CDatenBox::TypZKT, 8, &gruppe, {1.0});
    Machen(d, L"D", CDatenBox::TypZKT, 8, &gruppe, {1.0});
    {
        Fortschritt fortschritt;
        EXPECT_EQ(gruppe.ExportInVerzeichnis(W((ordner.Path() / "Alle.htm").string()), 1, 4), 4);
        EXPECT_EQ(fortschritt.texte, std::vector<std::string>{"Excel export..."});
        ASSERT_FALSE(fortschritt.stand.empty());
        EXPECT_FLOAT_EQ(fortschritt.stand.back(), 1.0F);
    }
    meldungen.clear();
    {
        Fortschritt fortschritt;
        // Four files share the progress, so 0.5 is reached after the second: A and B are written
        // and there is no C.htm. The interruption does not reach the caller; the finished files
        // stay and are counted in the message.
        fortschritt.abbrechenBei = 0.5F;
        EXPECT_EQ(gruppe.ExportInVerzeichnis(W((ordner.Path() / "Halb.htm").string()), 1, 4), 2);
        EXPECT_EQ(meldungen, std::vector<std::string>{"Export finished for 2 items."});
        EXPECT_TRUE(fs::exists(ordner.Path() / "Halb" / "B.htm"));
        EXPECT_FALSE(fs::exists(ordner.Path() / "Halb" / "C.htm"));
    }
}

TEST_F(ExportTest, AFullDiscLosesNoEarlierFile) {
    WerteBox gruppe, a, b;
    Machen(gruppe, L"Gruppe", CDatenBox::TypGruppe, 20, &wurzel, {});
    Machen(a, L"A", CDatenBox::TypZKT, 8, &gruppe, {1.0});
    // A row has 23 characters, "<tr><td>1.25</td></tr>" and the line end, so 20000 rows make at
    // least 460000 bytes, far more than the 16 KB of the disc, while the single row of A is small.
    std::vector<double> viele(20000, 1.25);
    Machen(b, L"B", CDatenBox::TypZKT, 8, &gruppe, viele);
    // Where the small disc cannot be mounted, the export is expected to fail at A already, with 0
    // files written.
    platform::testing::SmallDisc disc(16 * 1024);
    fs::path const ziel = fs::path(disc.Folder()) / "Voll";
    fs::create_directories(ziel);
    { std::ofstream(ziel / "B.htm") << "old"; }
    EXPECT_EQ(gruppe.ExportInVerzeichnis(W((fs::path(disc.Folder()) / "Voll.htm").string()), 1, 4),
              disc.Mounted() ? 1 : 0);
    EXPECT_EQ(ReadBytes(ziel / "B.htm"), "old");
    ASSERT_FALSE(meldungen.empty());
    EXPECT_EQ(meldungen.front(),
              "Error opening " + (disc.Mounted() ? (ziel / "B.htm").string() : (ziel / "A.htm").string()));
}

TEST_F(ExportTest, AFileThatCannotBeOpenedEndsTheFolderExportWithItsMessageOnly) {
    WerteBox gruppe, a, b, c;
    Machen(gruppe, L"Gruppe", CDatenBox::TypGruppe, 20, &wurzel, {});
    Machen(a, L"A", CDatenBox::TypZKT, 8, &gruppe, {1.0});
    Machen(b, L"B", CDatenBox::TypZKT, 8, &gruppe, {1.0});
    Machen(c, L"C", CDatenBox::TypZKT, 8, &gruppe, {1.0});
    fs::path const ziel = ordner.Path() / "Teil";
    // A folder where the second file goes.
    fs::create_directories(ziel / "B.htm");
    // The result counts the files written before the failure, here A; C is not tried any more.
    // Unlike a cancelled export, a failed one ends without the "Export finished" message.
    EXPECT_EQ(gruppe.ExportInVerzeichnis(W((ordner.Path() / "Teil.htm").string()), 1, 4), 1);
    EXPECT_EQ(meldungen, std::vector<std::string>{"Error opening " + (ziel / "B.htm").string()});
    EXPECT_EQ(arten.at(0) & MB_ICONMASK, UINT(MB_ICONSTOP));
    EXPECT_TRUE(fs::exists(ziel / "A.htm"));
    EXPECT_EQ(c.exporte, 0);
    EXPECT_FALSE(fs::exists(ziel / "C.htm"));
}

}  // namespace

namespace {

TEST_F(ExportTest, TheGeneralInformationGroupRunsTheListExport) {
    WerteBox allgemein, info;
    Machen(allgemein, L"Allgemein", CDatenBox::TypGruppe, 16, &wurzel, {});
    Machen(info, L"Info", CDatenBox::TypInfo, 1, &allgemein, {1.0});
    allgemein.ExcelExport(false);
    ASSERT_EQ(anfragen.size(), 1u);
    // The box export has "HTML files" in its filter, so this text shows that the group of subtype
    // 16 took the other route. antwort is empty, so the dialog is cancelled and nothing is
    // written.
    EXPECT_EQ(U(anfragen[0].filter), "Html files (*.htm)|*.htm|All files (*.*)|*.*||");
    EXPECT_EQ(info.exporte, 0);
    EXPECT_TRUE(meldungen.empty());
}

}  // namespace
