// The spreadsheet export read back by Python's html.parser: Windows-1252 bytes, CR LF line ends,
// escaped texts, numbers in the "C" locale, 251 characteristic columns at most.

#include "archive-presentation/statistics/StatistikExport.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/CLocale.h"
#include "platform/core/MessageBox.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::testing::ShellQuoted;

// One run of the reader script in parsed form. The first two lines of its output are kept whole,
// and each later line becomes one vector of cells, so indexes into zeilen are table rows counted
// from 0.
struct Gelesen {
    std::string zeilenenden, titel;
    std::vector<std::vector<std::string>> zeilen;
};

// A reader that exits with an error is a non-fatal failure here: parsing goes on with whatever was
// printed, and the caller's own row checks then fail as well.
Gelesen Lesen(const std::string& pfad) {
    std::string output;
    EXPECT_EQ(platform::testing::RunCommand(
                  "/usr/bin/python3 " + ShellQuoted(platform::testing::TreePath(PELLION_STATISTICS_EXPORT_READER)) +
                      " " + ShellQuoted(pfad),
                  output),
              0)
        << output;
    Gelesen g;
    std::istringstream in(output);
    std::getline(in, g.zeilenenden);
    std::getline(in, g.titel);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream fields(line);
        // The leading marker is read and dropped, so that cells[0] is the first table column.
        std::getline(fields, cell, '\t');  // "R"
        while (std::getline(fields, cell, '\t'))
            cells.push_back(cell);
        // getline gives no field after a trailing tab, so a row with an empty last cell would come
        // out one short. A marker followed by "1", "x" and a closing tab gives 1 and x from the
        // loop and the empty third cell from here.
        if (!line.empty() && line.back() == '\t')
            cells.emplace_back();
        g.zeilen.push_back(cells);
    }
    return g;
}

class StatistikExport : public ::testing::Test {
protected:
    // 5 March 2024 14:07 local time and two points a minute apart each.
    const CTime t0{2024, 3, 5, 14, 7, 0};
    // The seconds may exceed 59, since the span is added to t0 as a whole: Bei(62) is 14:08:02.
    CTime Bei(int sekunden) const { return t0 + CTimeSpan(0, 0, 0, sekunden); }

    // The key's sixth part, the sensor, stays empty. The reference returned points at the element
    // in m_daten and not at the local object, so later changes by the caller reach the export.
    CStatistikKennwert& Neu(const wchar_t* name, const wchar_t* kanal, std::vector<std::pair<int, float>> werte) {
        CStatistikKennwert c(CQuinterMFC(L"Drive", kanal, L"Gear", L"Spektrum", L"RMS", L""));
        c.name = name;
        c.KurvenAnlegen();
        // KurvenAnlegen has to come first, because werteZeit is used through a pointer here. The
        // span given is t0 to t0 + 120 s, yet a caller may pass a pair beyond it, such as second
        // 121.
        c.werteZeit->Neustart(t0, Bei(120));
        for (auto [s, v] : werte)
            c.werteZeit->NeuesPaar(Bei(s), v);
        m_daten.kennwerte.push_back(c);
        return m_daten.kennwerte.back();
    }
    // Writes m_daten to one fixed file in the test's folder; a second call truncates it. The file
    // is closed before the path is returned, so the reader process finds the complete bytes.
    std::string Schreiben(unsigned* weggelassen = nullptr) {
        const std::string pfad = (m_ordner.Path() / "Statistik.htm").string();
        CFile datei;
        EXPECT_TRUE(datei.Open(CString(platform::Utf8ToWide(pfad).c_str()), CFile::modeCreate | CFile::modeWrite));
        const unsigned n = statistik_export::Schreiben(m_daten, datei);
        datei.Close();
        if (weggelassen)
            *weggelassen = n;
        return pfad;
    }

    platform::testing::TempFolder m_ordner{"statistik-export"};
    CStatistikWizardDaten m_daten;
};

TEST_F(StatistikExport, TheDocumentReadsBackAsTheRowsOfTheCharacteristics) {
    // The times are deliberately not all on the axis points 0, 60 and 120. The expected rows put
    // the value of second 62 at 14:08 and that of 121 at 14:09, while second 64 is too far from 60
    // and leaves its cell empty.
    CStatistikKennwert& a = Neu(L"Lager <innen> & außen", L"Kanal Ω", {{0, 1.5f}, {62, 2.25f}, {120, -3.0f}});
    a.mittelwert = 0.5f;
    a.standardAbw = 0.25f;
    a.einheit = L"mm";
    a.typFilter = L"G-100";
    CStatistikKennwert& b = Neu(L"Zwei", L"Mic", {{64, 7.0f}, {121, 8.0f}});
    // More than six significant digits, so the cell must show the rounded 1.23457e+06.
    b.mittelwert = 1234567.0f;
    // A deviation that is no number must give an empty cell; the search for "nan" in the bytes
    // further down checks the same for the whole file.
    b.standardAbw = NAN;
    m_daten.zeitachse.Neustart(t0, Bei(120));
    for (int s : {0, 60, 120})
        m_daten.zeitachse.NeuesPaar(Bei(s), 0.0f);
    // A German decimal comma for this thread: the numbers keep their point.
    locale_t deutsch = newlocale(LC_ALL_MASK, "de_DE.utf8", nullptr);
    std::string pfad;
    {
        // newlocale gives null where the German locale is not installed; the export then runs in
        // the thread's own locale and the remaining checks still hold.
        std::unique_ptr<platform::ThreadLocaleScope> scope;
        if (deutsch)
            scope = std::make_unique<platform::ThreadLocaleScope>(deutsch);
        pfad = Schreiben();
    }
    // Freed only after the block above has ended the scope, since a locale must not be freed while
    // a thread still uses it.
    if (deutsch)
        freelocale(deutsch);
    const Gelesen g = Lesen(pfad);
    EXPECT_EQ(g.zeilenenden, "crlf");
    EXPECT_EQ(g.titel, "Statistics");
    using Z = std::vector<std::string>;
    // Column 0 holds labels or the row number, column 1 the time, and the characteristics start at
    // column 2. A number comes back with the same value on both sides of an equals sign. The line
    // break inside a time cell arrives as a backslash and an n, because a real one would split the
    // row in Lesen.
    const std::vector<Z> erwartet{
        {"State", "", "Drive", "Drive"},
        {"Channel", "", "Kanal Ω", "Mic"},
        {"Location", "", "Gear", "Gear"},
        {"Instrument", "", "Spektrum", "Spektrum"},
        {"Parameter", "", "RMS", "RMS"},
        {"Type", "", "G-100", "*"},
        {"Test bench", "", "*", "*"},
        {"Name", "", "Lager <innen> & außen", "Zwei"},
        {"Mean value", "", "0.5=0.5", "1.23457e+06=1.23457e+06"},
        {"Std. deviation", "", "0.25=0.25", ""},
        {"", "Time", "mm", "mm"},
        {"1", "24-03-05\\n14:07", "1.5=1.5", ""},
        {"2", "24-03-05\\n14:08", "2.25=2.25", ""},
        {"3", "24-03-05\\n14:09", "-3=-3", "8=8"},
    };
    EXPECT_EQ(g.zeilen, erwartet);
    // The bytes: Windows-1252 for "ß", a reference for "Ω", the markup escaped.
    std::ifstream in(pfad, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The literal is split because "e" is a hexadecimal digit and would otherwise be taken into
    // the \xDF escape.
    EXPECT_NE(bytes.find("au\xDF"
                         "en"),
              std::string::npos);
    // Ω is U+03A9, decimal 937, and has no place in Windows-1252.
    EXPECT_NE(bytes.find("Kanal &#937;"), std::string::npos);
    EXPECT_NE(bytes.find("Lager &lt;innen&gt; &amp; au"), std::string::npos);
    EXPECT_EQ(bytes.find("nan"), std::string::npos);
    // rfind with position 0 is a "starts with" check that does not search the rest of the file.
    // The CR LF belongs to the text compared.
    EXPECT_EQ(bytes.rfind("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"\r\n", 0), 0u);
}

TEST_F(StatistikExport, ThreeHundredCharacteristicsGiveTwoHundredFiftyOneColumnsAndTheCountLeftOut) {
    // Each value equals its characteristic's number, so the last cells show both where the columns
    // were cut and that name and value stayed in the same column.
    for (int i = 1; i <= 300; ++i)
        Neu(CString(("K" + std::to_string(i)).c_str()), L"Mic", {{0, float(i)}});
    m_daten.zeitachse.Neustart(t0, Bei(120));
    m_daten.zeitachse.NeuesPaar(t0, 0.0f);
    unsigned weggelassen = 0;
    const Gelesen g = Lesen(Schreiben(&weggelassen));
    EXPECT_EQ(weggelassen, 49u);
    // Eleven heading rows and one row for the single axis point.
    ASSERT_EQ(g.zeilen.size(), 12u);
    // The row number or label, the time and 251 characteristics make 253 cells, in the heading
    // rows as well.
    for (const auto& zeile : g.zeilen)
        EXPECT_EQ(zeile.size(), 253u);
    // Row 7 is the "Name" row and row 11 the first time row.
    EXPECT_EQ(g.zeilen[7][2], "K1");
    EXPECT_EQ(g.zeilen[7].back(), "K251");
    EXPECT_EQ(g.zeilen[11].back(), "251=251");
}

TEST_F(StatistikExport, BeforeAnyRunThereAreNoTimeRowsAndEmptyUnitsGiveEmptyHeadings) {
    // The time axis is left unstarted here, so the export ends after its eleven heading rows.
    Neu(L"A", L"Mic", {});
    const Gelesen g = Lesen(Schreiben());
    ASSERT_EQ(g.zeilen.size(), 11u);
    EXPECT_EQ(g.zeilen[10], (std::vector<std::string>{"", "Time", ""}));
    // A mean that was not set is exported as the number 0, unlike a NaN, which gives an empty
    // cell.
    EXPECT_EQ(g.zeilen[8], (std::vector<std::string>{"Mean value", "", "0=0"}));
}

// The command: the dialog asked as the export wants, the file written, the folder kept; a
// Windows folder stored gives the documents folder; a file that cannot be written is reported.
class StatistikExportBefehl : public StatistikExport {
protected:
    // The value of the variable is copied at once, since the pointer from getenv may not outlive
    // the setenv below. The flag tells an unset variable from an empty one, so that the destructor
    // can restore either.
    StatistikExportBefehl() {
        const char* vorher = getenv("XDG_DOCUMENTS_DIR");
        if (vorher)
            m_vorherDokumente = vorher;
        m_hatteDokumente = vorher != nullptr;
        setenv("XDG_DOCUMENTS_DIR", m_dokumente.Path().c_str(), 1);
        // Both hooks replace a dialog that would wait for a user. They capture this, so they must
        // be taken out again before the members they write to are destroyed.
        m_alterDialog = platform::SetSaveFileHook([this](platform::SaveFileRequest const& anfrage, CString& pfad) {
            anfragen.push_back(anfrage);
            if (antwort.empty())
                return false;
            pfad = CString(platform::Utf8ToWide(antwort).c_str());
            return true;
        });
        m_alteMeldung = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            meldungen.push_back({platform::WideToUtf8(text.GetString()), typ});
            return platform::DefaultMessageBoxAnswer(typ);
        });
    }
    // The body runs before the members are destroyed, so no hook is left that points into a dead
    // fixture.
    ~StatistikExportBefehl() override {
        platform::SetSaveFileHook(m_alterDialog);
        platform::SetMessageBoxHook(m_alteMeldung);
        if (m_hatteDokumente)
            setenv("XDG_DOCUMENTS_DIR", m_vorherDokumente.c_str(), 1);
        else
            unsetenv("XDG_DOCUMENTS_DIR");
    }
    // Reads the stored folder from the sea itself, which can differ from the folder the dialog was
    // given.
    std::string Gespeichert() {
        CString text;
        m_sea.LookupString(3, L"StandardExportPfad", text, 0);
        return platform::WideToUtf8(text.GetString());
    }

    platform::testing::TempFolder m_dokumente{"statistik-dokumente"};
    CResourceSea m_sea;
    std::vector<platform::SaveFileRequest> anfragen;
    // The path the dialog hook returns; while it is empty the dialog counts as cancelled.
    std::string antwort;
    std::vector<std::pair<std::string, UINT>> meldungen;

private:
    platform::SaveFileHook m_alterDialog;
    platform::MessageBoxHook m_alteMeldung;
    std::string m_vorherDokumente;
    bool m_hatteDokumente = false;
};

TEST_F(StatistikExportBefehl, TheDialogTheFileAndTheFolderKept) {
    Neu(L"A", L"Mic", {{0, 1.0f}});
    // Cancelled: nothing written; the stored folder made with the Windows default.
    EXPECT_FALSE(statistik_export::Befehl(m_daten, &m_sea));
    ASSERT_EQ(anfragen.size(), 1u);
    const platform::SaveFileRequest& a = anfragen[0];
    EXPECT_EQ(a.fileName, CString(L"Statistics.htm"));
    EXPECT_EQ(a.filter, CString(L"HTML files (*.htm)|*.htm|All files|*.*||"));
    EXPECT_EQ(a.title, CString(L"Export Filename"));
    EXPECT_EQ(a.defaultExtension, CString(L"htm"));
    EXPECT_EQ(a.flags, DWORD(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN));
    EXPECT_EQ(platform::WideToUtf8(a.initialFolder.GetString()), m_dokumente.Path().string());
    // The stored default stays as it is even though the dialog was opened in the documents folder:
    // the replacement is made for the request and not written back.
    EXPECT_EQ(Gespeichert(), "C:\\");

    std::filesystem::create_directories(m_ordner.Path() / "aus");
    antwort = (m_ordner.Path() / "aus" / "Statistik.htm").string();
    EXPECT_TRUE(statistik_export::Befehl(m_daten, &m_sea));
    EXPECT_TRUE(meldungen.empty());
    const Gelesen g = Lesen(antwort);
    EXPECT_EQ(g.zeilenenden, "crlf");
    // The characteristic has a value, but without an axis there is no row to show it in.
    ASSERT_EQ(g.zeilen.size(), 11u);
    EXPECT_EQ(Gespeichert(), (m_ordner.Path() / "aus").string() + "/");
    // The next dialog opens there.
    antwort.clear();
    statistik_export::Befehl(m_daten, &m_sea);
    // The requests add up over the calls: the cancelled one, the successful one and this one.
    ASSERT_EQ(anfragen.size(), 3u);
    EXPECT_EQ(platform::WideToUtf8(anfragen[2].initialFolder.GetString()), (m_ordner.Path() / "aus").string() + "/");

    // A folder that does not exist: string 10 with the path, a stop icon, the folder kept.
    antwort = (m_ordner.Path() / "fehlt" / "Statistik.htm").string();
    EXPECT_FALSE(statistik_export::Befehl(m_daten, &m_sea));
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].first, "Error opening " + antwort);
    EXPECT_EQ(meldungen[0].second & MB_ICONMASK, UINT(MB_ICONSTOP));
    EXPECT_EQ(Gespeichert(), (m_ordner.Path() / "aus").string() + "/");
    // The failed attempt must not create the folder or the file.
    EXPECT_FALSE(std::filesystem::exists(antwort));
}

TEST_F(StatistikExportBefehl, CharacteristicsLeftOutAreReportedWithTheirCount) {
    for (int i = 1; i <= 260; ++i)
        Neu(CString(("K" + std::to_string(i)).c_str()), L"Mic", {});
    antwort = (m_ordner.Path() / "viele.htm").string();
    // Leaving out 260 - 251 = 9 characteristics is reported but still counts as success.
    EXPECT_TRUE(statistik_export::Befehl(m_daten, &m_sea));
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].first, "Only the first 251 characteristics were exported; 9 were left out.");
    EXPECT_EQ(Lesen(antwort).zeilen[7].size(), 253u);
}

}  // namespace
