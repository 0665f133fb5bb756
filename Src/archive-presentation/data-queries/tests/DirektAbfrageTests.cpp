// The direct queries on SQLite and PostgreSQL over the 50 measurements of direct_fixture.py,
// against the fixture's own filter and tokenizer: conditions in both modes, serial and defect-code
// lists, the statement log holding no entry, the guarded condition (one condition only, read-only,
// timed), one transaction per fill, and the settings with euro signs.

#include "archive-presentation/data-queries/DirektAbfrage.h"

#include "production-database/MainDataQueries.h"
#include "production-database/TemporaryTable.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include "DirektTestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using holletest::Backend;
using platform::testing::ShellQuoted;

// Reads two hex digits per byte and decodes the collected bytes as UTF-8 in one go, since a letter
// may span several bytes: "c3a4" gives one character. An odd last digit is dropped. In hex form a
// '|' or line feed inside a condition cannot split the fixture's line.
std::wstring AusHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return platform::Utf8ToWide(bytes);
}

// std::getline reports no empty field after a trailing '|', so it is added by hand: "a|b|" gives
// "a", "b" and "". Without it a case whose last ident list is empty would have three fields and
// fail the check for four. An empty line gives no field.
std::vector<std::string> Felder(const std::string& zeile) {
    std::vector<std::string> felder;
    std::string feld;
    std::istringstream in(zeile);
    while (std::getline(in, feld, '|'))
        felder.push_back(feld);
    if (!zeile.empty() && zeile.back() == '|')
        felder.emplace_back();
    return felder;
}

class DirektAbfrageTest : public pelliontest::DirektAbfrageBasis {
protected:
    void SetUp() override {
        Fuellen();
        // A fatal assertion inside Fuellen returns only from Fuellen, so SetUp has to ask for it;
        // otherwise the tables would be opened on a database that was not filled.
        if (HasFatalFailure())
            return;
        m_haupt = std::make_unique<CMainDataTable>(m_settings);
        m_ziel = std::make_unique<CTemporaryTable>(m_settings, L"DSQD");
    }
    // Also runs when SetUp stopped early; resetting an empty pointer does nothing. Both sets are
    // released before the main table.
    void TearDown() override {
        m_ziel.reset();
        m_aktuell.reset();
        m_haupt.reset();
    }

    static std::vector<std::string> Python(const char* befehl) {
        return platform::testing::CommandOutputLines(
            "/usr/bin/python3 " + ShellQuoted(platform::testing::TreePath(PELLION_DIRECT_FIXTURE)) + " " + befehl);
    }
    // The current result: the fixture's "#current" idents.
    CTemporaryTable& Aktuell(const std::string& idents) {
        // Replaces the set of an earlier call, so a reference returned by that call is dangling
        // afterwards. An empty string gives an empty set.
        m_aktuell = std::make_unique<CTemporaryTable>(m_settings, L"Aktuell");
        std::istringstream in(idents);
        for (std::string ident; std::getline(in, ident, ',');)
            m_aktuell->AddNewRow(std::stol(ident));
        return *m_aktuell;
    }
    // The target's idents as the server's client reads them.
    std::string Ziel() { return platform::WideToUtf8(ClientIdents(*m_ziel)); }
    std::vector<std::wstring> Protokoll() const {
        // Returns a copy, so a list already taken does not change when further statements are
        // logged.
        const auto& entries = holletest::StatementLogOf(*m_haupt).Entries();
        return {entries.begin(), entries.end()};
    }
    // An entry stands in a statement as a value: after a blank, parenthesis, comma, '=' or quote.
    static bool AlsWert(const std::vector<std::wstring>& protokoll, const std::wstring& eintrag) {
        // Looks at the character before each occurrence, so that a short entry is not found inside
        // a longer word: "5" counts in "= 5" or "(5" but not in "D0005". An occurrence at the very
        // start of a statement does not count.
        for (const std::wstring& text : protokoll)
            for (size_t at = text.find(eintrag); at != std::wstring::npos; at = text.find(eintrag, at + 1))
                if (at > 0 && std::wstring(L" (,='\"").find(text[at - 1]) != std::wstring::npos)
                    return true;
        return false;
    }

    std::unique_ptr<CMainDataTable> m_haupt;
    std::unique_ptr<CTemporaryTable> m_ziel;
    std::unique_ptr<CTemporaryTable> m_aktuell;
};

}  // namespace

TEST_P(DirektAbfrageTest, ConditionsSelectWhatThePythonFilterSelectsOverAllAndWithinTheCurrentResult) {
    const std::vector<std::string> zeilen = Python("conditions");
    // Guards against a fixture that answers little or nothing, with which the loop below would
    // pass without testing.
    ASSERT_GT(zeilen.size(), 5u);
    const std::vector<std::string> kopf = Felder(zeilen[0]);
    ASSERT_EQ(kopf[0], "#current");
    CTemporaryTable& aktuell = Aktuell(kopf[1]);
    for (size_t i = 1; i < zeilen.size(); ++i) {
        // The four fields are the case's name, the condition in hex, the idents expected over all
        // measurements and those expected within the current result.
        const std::vector<std::string> f = Felder(zeilen[i]);
        ASSERT_EQ(f.size(), 4u) << zeilen[i];
        const CString bedingung = AusHex(f[1]).c_str();
        std::string gelesen;
        for (long ident : direkt_abfrage::BedingungLesen(*m_haupt, bedingung))
            gelesen += (gelesen.empty() ? "" : ",") + std::to_string(ident);
        EXPECT_EQ(gelesen, f[2]) << f[0];
        // 999 is not among the 50 measurements; it must have gone after the fill, which shows that
        // the target is emptied and not just added to.
        m_ziel->AddNewRow(999);
        direkt_abfrage::BedingungEinfuegen(*m_haupt, *m_ziel, bedingung, nullptr);
        EXPECT_EQ(Ziel(), f[2]) << f[0] << " over all";
        // The target still holds the rows of the unrestricted fill, so this call must also remove
        // those outside the current result.
        const long eingefuegt = direkt_abfrage::BedingungEinfuegen(*m_haupt, *m_ziel, bedingung, &aktuell);
        EXPECT_EQ(Ziel(), f[3]) << f[0] << " within the current result";
        EXPECT_EQ(eingefuegt, m_ziel->Rows()) << f[0];
    }
}

TEST_P(DirektAbfrageTest, SerialAndDefectCodeListsGiveThePythonIdsAndReachTheServerOnlyAsBoundValues) {
    CTemporaryTable& aktuell = Aktuell(Felder(Python("conditions").at(0)).at(1));
    const std::vector<std::string> listen = Python("lists");
    ASSERT_GE(listen.size(), 15u);
    for (const std::string& zeile : listen) {
        // The fields are the case's name, the kind of list, the list in hex and the expectation:
        // idents, "OVERFLOW", or "BAD:" with the first wrong entry in hex.
        const std::vector<std::string> f = Felder(zeile);
        ASSERT_EQ(f.size(), 4u) << zeile;
        const bool codes = f[1] == "codes";
        const std::wstring liste = AusHex(f[2]);
        const direkt_abfrage::Liste art =
            codes ? direkt_abfrage::Liste::Fehlercodes : direkt_abfrage::Liste::Seriennummern;
        const auto eintraege = direkt_abfrage::Eintraege(liste, art);
        // A case that ends early with an overflow or a bad code makes no fill and leaves 999 in
        // place, so it is added only when it is missing.
        if (!m_ziel->Contains(999))
            m_ziel->AddNewRow(999);
        const size_t vorher = Protokoll().size();
        // Both directions are checked: if a list expected to overflow passes here, the comparison
        // of the target with "OVERFLOW" fails further down.
        if (!direkt_abfrage::PasstInSchranke(eintraege, art)) {
            EXPECT_EQ(f[3], "OVERFLOW") << f[0];
            continue;
        }
        try {
            if (codes) {
                std::vector<long> zahlen;
                std::wstring falsch;
                if (!direkt_abfrage::Fehlercodes(eintraege, zahlen, falsch)) {
                    ASSERT_EQ(f[3].substr(0, 4), "BAD:") << f[0];
                    EXPECT_EQ(AusHex(f[3].substr(4)), falsch) << f[0];
                    // One bad entry voids the whole list; codes read before it must not be handed
                    // out either.
                    EXPECT_TRUE(zahlen.empty());
                    continue;
                }
                direkt_abfrage::FehlercodesEinfuegen(*m_haupt, *m_ziel, zahlen, aktuell);
            } else {
                direkt_abfrage::SeriennummernEinfuegen(*m_haupt, *m_ziel, eintraege, aktuell);
            }
        } catch (const CDatabaseAccessorException& fehler) {
            ADD_FAILURE() << f[0] << ": " << platform::WideToUtf8(fehler.ErrorMessage().GetString());
            continue;
        }
        EXPECT_EQ(Ziel(), f[3]) << f[0];
        const std::vector<std::wstring> alle = Protokoll();
        // Only the statements logged since `vorher` are examined. The minimum keeps the start
        // iterator within the list should the log have become shorter.
        const std::vector<std::wstring> neu(alle.begin() + static_cast<std::ptrdiff_t>(std::min(vorher, alle.size())),
                                            alle.end());
        // Without new statements the search below would find nothing and pass without having
        // looked at any text.
        EXPECT_FALSE(neu.empty()) << f[0];
        for (const std::wstring& eintrag : eintraege)
            EXPECT_FALSE(AlsWert(neu, eintrag)) << f[0] << ": " << platform::WideToUtf8(eintrag);
    }
    // The fixture's two serials with a quote and with non-ASCII letters were found as written.
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"MainData\""), std::vector<std::wstring>{L"50"});
}

TEST_P(DirektAbfrageTest, AConditionThatLeavesItsParenthesesOrWritesIsRefusedAndNothingChanges) {
    m_ziel->AddNewRow(3);
    m_ziel->AddNewRow(4);
    // Counting parentheses is not enough for "1=1) OR (1=1": it has one of each, but the depth
    // falls from 0 to -1 at the first ')', and inside the frame it would read as a valid "(1=1) OR
    // (1=1)". The last case breaks none of the rules of form, so the server has to refuse it.
    struct {
        const char* fall;
        const wchar_t* bedingung;
    } const faelle[] = {
        {"a closing bracket and a drop", L"1=1); DROP TABLE MainData; --"},
        {"a second statement", L"1=1; DELETE FROM [MainData]"},
        {"out of its parentheses", L"1=1) OR (1=1"},
        {"a comment", L"[PkIdent] = 1 /* ) */"},
        {"an open quote", L"[Serial] = 'D0001"},
        {"empty", L"  \n "},
        {"not SQL", L"[Serial] ==== 3"},
    };
    for (const auto& f : faelle) {
        EXPECT_THROW(direkt_abfrage::BedingungEinfuegen(*m_haupt, *m_ziel, f.bedingung, nullptr),
                     CDatabaseAccessorException)
            << f.fall;
        // The two rows entered at the start must survive each case, since all cases share one
        // target.
        EXPECT_EQ(Ziel(), "3,4") << f.fall;
    }
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"MainData\""), std::vector<std::wstring>{L"50"});
    // The connection is usable and writable again afterwards.
    direkt_abfrage::BedingungEinfuegen(*m_haupt, *m_ziel, L"[PkIdent] < 3", nullptr);
    EXPECT_EQ(Ziel(), "1,2");
}

TEST_P(DirektAbfrageTest, TheConditionRunsReadOnlyAndWithinItsTimeLimit) {
    if (GetParam() == Backend::Postgres) {
        // A function of the database that writes: refused in the read-only transaction.
        ASSERT_EQ(Rows(L"CREATE FUNCTION wipe() RETURNS integer LANGUAGE sql AS "
                       L"'DELETE FROM \"ErrorData\"; SELECT 1'"),
                  std::vector<std::wstring>{});
        try {
            direkt_abfrage::BedingungLesen(*m_haupt, L"wipe() = 1");
            ADD_FAILURE() << "the function ran";
        } catch (const CDatabaseAccessorException& fehler) {
            // 25006 is PostgreSQL's state for a write in a read-only transaction. Checking it
            // rules out that the call failed for another reason, such as an unknown function.
            EXPECT_EQ(fehler.SqlState(), L"25006") << platform::WideToUtf8(fehler.ErrorMessage().GetString());
        }
        EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"ErrorData\""), std::vector<std::wstring>{L"31"});
        // What the condition changes anyway (a large object) is rolled back with the run.
        EXPECT_EQ(direkt_abfrage::BedingungLesen(*m_haupt, L"lo_create(0) > 0 AND [PkIdent] = 4"),
                  std::vector<long>{4});
        EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM pg_largeobject_metadata"), std::vector<std::wstring>{L"0"});
        const auto beginn = std::chrono::steady_clock::now();
        try {
            direkt_abfrage::BedingungLesen(*m_haupt, L"pg_sleep(20) IS NOT NULL", 1);
            ADD_FAILURE() << "the sleep was not cut off";
        } catch (const CDatabaseAccessorException& fehler) {
            // 57014 is PostgreSQL's state for a cancelled query. A single call would sleep 20 s,
            // so the bound of 10 s below tells a stop at the 1 s limit from a sleep that ran to
            // its end.
            EXPECT_EQ(fehler.SqlState(), L"57014");
        }
        EXPECT_LT(std::chrono::steady_clock::now() - beginn, std::chrono::seconds(10));
    } else {
        // A query that would run for many seconds is stopped at its limit.
        const auto beginn = std::chrono::steady_clock::now();
        try {
            // The recursion counts to 200 million and the outer filter keeps only 100000000 and
            // 200000000, so the work is long while the result stays tiny. The text is one balanced
            // condition and therefore passes the check of its form.
            direkt_abfrage::BedingungLesen(*m_haupt,
                                           L"[PkIdent] IN (SELECT [x] FROM (WITH RECURSIVE [c]([x]) AS (SELECT 1 UNION "
                                           L"ALL SELECT [x] + 1 FROM [c] WHERE [x] < 200000000) SELECT [x] FROM [c]) "
                                           L"WHERE [x] % 100000000 = 0)",
                                           1);
            ADD_FAILURE() << "the query was not cut off";
        } catch (const CDatabaseAccessorException& fehler) {
            // The time limit shows up here as HYT00, the ODBC state for an expired timeout, and
            // not as the 57014 of the PostgreSQL branch; code that evaluates the state has to know
            // both.
            EXPECT_EQ(fehler.SqlState(), L"HYT00");
        }
        EXPECT_LT(std::chrono::steady_clock::now() - beginn, std::chrono::seconds(10));
    }
    // The INSERT ... SELECT form of the dropping condition, run as it was: PostgreSQL's
    // driver runs both statements (the table goes), SQLite's refuses the second.
    {
        CTemporaryTable probe(m_settings, L"Probe");
        // The condition inside the frame is "1=1); DROP TABLE [ErrorCodes]; --". Its ')' closes
        // the frame's parenthesis and its "--" turns the frame's own ')' into a comment, which
        // leaves two complete statements.
        const CString teil = L"INSERT INTO [" + probe.TableName() +
                             L"] ([Ident]) SELECT [PkIdent] FROM [MainData] WHERE (1=1); DROP TABLE [ErrorCodes]; --)";
        bool lief = true;
        try {
            probe.ExecuteSqlCommand(teil);
        } catch (const CDatabaseAccessorException&) {
            // Either outcome is accepted here; `lief` only goes into the message of the check
            // below, which looks at the table itself.
            lief = false;
        }
        bool gibtEs = true;
        COpenConnection token = m_haupt->GetOpenConnection();
        ASSERT_TRUE(token.Connection().TableExists(L"ErrorCodes", gibtEs));
        // On PostgreSQL ErrorCodes is gone from here on, so a step added after this block cannot
        // use defect codes there.
        EXPECT_EQ(gibtEs, GetParam() == Backend::Sqlite) << "ran: " << lief;
    }
    // After a refused or failed run, writes work again.
    direkt_abfrage::BedingungEinfuegen(*m_haupt, *m_ziel, L"[PkIdent] = 5", nullptr);
    EXPECT_EQ(Ziel(), "5");
}

// A condition whose last row comes while the time-limit watcher fires keeps its rows: the
// watcher's stop reaches a statement already read to its end.
TEST_P(DirektAbfrageTest, AQueryThatEndsAtItsTimeLimitKeepsItsRows) {
    // The hook is a plain function pointer, so the lambda cannot capture and the counter has to be
    // static. It is set to zero again because the test runs once per backend in the same process.
    static std::atomic<int> calls{0};
    calls = 0;
    direkt_abfrage::NachDerLetztenZeile([] {
        ++calls;
        // Past the limit of 1 s (and past the watcher's 2 s on a server with its own time-out).
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    });
    std::vector<long> idents;
    try {
        idents = direkt_abfrage::BedingungLesen(*m_haupt, L"[PkIdent] <= 3", 1);
    } catch (const CDatabaseAccessorException& fehler) {
        ADD_FAILURE() << platform::WideToUtf8(fehler.ErrorMessage().GetString());
    }
    // Must be reached also after a failure, which is why the exception is caught above: a hook
    // left in place would delay each later reading by 2.5 s.
    direkt_abfrage::NachDerLetztenZeile(nullptr);
    // Shows that the delay really took place; without it the idents would say nothing about the
    // time limit.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(idents, (std::vector<long>{1, 2, 3}));
    // The connection runs the next statement as usual.
    direkt_abfrage::BedingungEinfuegen(*m_haupt, *m_ziel, L"[PkIdent] < 3", nullptr);
    EXPECT_EQ(Ziel(), "1,2");
}

TEST_P(DirektAbfrageTest, AFailedFillLeavesTheTargetAsItWas) {
    CTemporaryTable& aktuell = Aktuell("1,2,3");
    m_ziel->AddNewRow(7);
    m_ziel->AddNewRow(8);
    // The current result's table goes behind the query's back: the insert fails after the
    // target was emptied inside the transaction.
    ASSERT_NO_THROW(m_haupt->ExecuteSqlCommand(L"DROP TABLE [" + aktuell.TableName() + L"]"));
    // The object still carries the name of the dropped table, so the statement is built as usual
    // and fails only at the server. The old rows 7 and 8 come back through the rollback.
    EXPECT_THROW(direkt_abfrage::SeriennummernEinfuegen(*m_haupt, *m_ziel, {L"D0001"}, aktuell),
                 CDatabaseAccessorException);
    EXPECT_EQ(Ziel(), "7,8");
    EXPECT_THROW(direkt_abfrage::FehlercodesEinfuegen(*m_haupt, *m_ziel, {101}, aktuell), CDatabaseAccessorException);
    EXPECT_EQ(Ziel(), "7,8");
}

TEST_P(DirektAbfrageTest, ManyEntriesGoInPartsAndAMeasurementWithSeveralCodesEntersOnce) {
    CTemporaryTable& aktuell = Aktuell("5,7,14,35,40");
    std::vector<long> codes;
    // Gives 3000 codes, -1500 to 1499, and the largest 32-bit integer follows as number 3001. At
    // 500 values per statement that makes seven parts, six full ones and one with a single value.
    for (long code = -1500; code < 1500; ++code)
        codes.push_back(code);
    codes.push_back(2147483647);
    ASSERT_GT(
        direkt_abfrage::FehlercodeAnweisungen(direkt_abfrage::NamenVon(*m_haupt, *m_ziel, &aktuell), codes).size(), 2u);
    // 101 and 102/103 fall into different parts; 7, 14 and 35 have two or three known codes.
    EXPECT_EQ(direkt_abfrage::FehlercodesEinfuegen(*m_haupt, *m_ziel, codes, aktuell), 5);
    EXPECT_EQ(Ziel(), "5,7,14,35,40");
    std::vector<std::wstring> serien;
    // 1700 serials without a measurement plus D0014 make 1701 distinct values, thus four
    // statements. The repeated D0014 must give one row, not two.
    for (int i = 0; i < 1700; ++i)
        serien.push_back(L"N" + std::to_wstring(i));
    serien.push_back(L"D0014");
    serien.push_back(L"D0014");
    EXPECT_EQ(direkt_abfrage::SeriennummernEinfuegen(*m_haupt, *m_ziel, serien, aktuell), 1);
    EXPECT_EQ(Ziel(), "14");
}

// Each TEST_P above runs once per backend, and GetParam() tells which one. The plain TESTs below
// run once.
INSTANTIATE_TEST_SUITE_P(Backends, DirektAbfrageTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

TEST(DirektAbfrageEinstellungen, TheConditionKeepsItsLinesThroughEuroSignsUnderTheWindowTitle) {
    seatest::ScopedSeas seen;
    CResourceSea& sea = *CSeaBase::ApplicationSea();
    const CString bedingung = L"[Result] = 1\nOR [Serial] = 'A\u00e4'\r\nOR 1 = 0";
    direkt_abfrage::EinstellungenSchreiben(sea, L"Spezialabfrage", 1, bedingung);
    CString roh;
    // Reads the entry directly, past EinstellungenLesen, to pin the stored form. Only the line
    // feed is replaced; the carriage return stays, so "\r\n" becomes "\r" and a euro sign.
    sea.LookupString(lookup::readonly, L"Spezialabfrage_SQL", roh);
    EXPECT_EQ(roh, L"[Result] = 1\u20acOR [Serial] = 'A\u00e4'\r\u20acOR 1 = 0");
    int modus = 0;
    sea.LookupInt(lookup::readonly, L"Spezialabfrage_Mode", modus);
    EXPECT_EQ(modus, 1);
    int gelesenerModus = 0;
    // The start values differ from the stored ones, so a read that does nothing is noticed.
    CString gelesen = L"vorher";
    direkt_abfrage::EinstellungenLesen(sea, L"Spezialabfrage", gelesenerModus, gelesen);
    EXPECT_EQ(gelesenerModus, 1);
    EXPECT_EQ(gelesen, bedingung);
    // Another title (another language) has settings of its own.
    int englisch = 0;
    CString englischeBedingung = L"[Serial] = '1234567'";
    direkt_abfrage::EinstellungenLesen(sea, L"Special Query", englisch, englischeBedingung);
    // Mode 1 is stored under the other title by now; a 1 here would mean that the titles share an
    // entry.
    EXPECT_EQ(englisch, 0);
    EXPECT_EQ(englischeBedingung, L"[Serial] = '1234567'");
    direkt_abfrage::EinstellungenSchreiben(sea, L"Special Query", 0, L"[PkIdent] = 3");
    sea.LookupString(lookup::readonly, L"Special Query_SQL", roh);
    EXPECT_EQ(roh, L"[PkIdent] = 3");
    // Read again after the write under the second title, whose mode 0 and shorter condition must
    // not have replaced these.
    direkt_abfrage::EinstellungenLesen(sea, L"Spezialabfrage", gelesenerModus, gelesen);
    EXPECT_EQ(gelesenerModus, 1);
    EXPECT_EQ(gelesen, bedingung);
    // Nothing stored: the values stay.
    seatest::ScopedSeas leer;
    int unveraendert = 0;
    CString vorgabe = L"[Serial] = '1234567'";
    // Asks for the application sea anew, because `sea` was taken before the empty scope was
    // opened.
    direkt_abfrage::EinstellungenLesen(*CSeaBase::ApplicationSea(), L"Spezialabfrage", unveraendert, vorgabe);
    EXPECT_EQ(unveraendert, 0);
    EXPECT_EQ(vorgabe, L"[Serial] = '1234567'");
}

TEST(DirektAbfrageListen, TheBoundedTextTakesWhatFitsAndSaysWhenItOverflows) {
    CBegrenzterText text;
    // 8190 characters leave room for exactly one more. The "b" fills the text to 8191, which is
    // full but not yet overflowed; only the "c" that finds no room sets the mark, and the text
    // keeps its end.
    EXPECT_TRUE(text.Anhaengen(std::wstring(CBegrenzterText::kGroesse - 1, L'a')));
    EXPECT_TRUE(text.Anhaengen(L"b"));
    EXPECT_FALSE(text.Uebergelaufen());
    EXPECT_FALSE(text.Anhaengen(L"c"));
    EXPECT_TRUE(text.Uebergelaufen());
    EXPECT_EQ(text.Text().size(), CBegrenzterText::kGroesse);
    EXPECT_EQ(text.Text().back(), L'b');
}

TEST(DirektAbfrageListen, StatementTextsDependOnlyOnTheNumberOfDistinctEntries) {
    // `hauptDaten` keeps its default, which is where the MainData in the expected text comes from.
    direkt_abfrage::CTabellenNamen namen;
    namen.ziel = L"DSQD1";
    namen.zielSpalte = L"Ident";
    namen.aktuell = L"Cur";
    namen.aktuellSpalte = L"Ident";
    // Three entries, but two distinct ones, so the statement has two placeholders, like the one
    // for "p" and "q". Equal texts for such different entries show that no part of an entry gets
    // into the SQL.
    const auto a = direkt_abfrage::SeriennummernAnweisungen(namen, {L"O'Neil", L"x); DROP TABLE y; --", L"O'Neil"});
    const auto b = direkt_abfrage::SeriennummernAnweisungen(namen, {L"p", L"q"});
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0].text, b[0].text);
    EXPECT_EQ(a[0].text, L"INSERT INTO [DSQD1] ([Ident]) SELECT [PkIdent] FROM [MainData] WHERE [Serial] IN (?,?) AND "
                         L"[MainData].[PkIdent] IN (SELECT [Ident] FROM [Cur])");
    ASSERT_EQ(a[0].werte.size(), 2u);
    // Order of entry and sorted order coincide here, as 'O' comes before 'x', so this does not pin
    // which of the two the values follow.
    EXPECT_EQ(a[0].werte[0].ToText(), L"O'Neil");
    EXPECT_EQ(a[0].werte[1].ToText(), L"x); DROP TABLE y; --");
    // An empty list gives no insert at all instead of one with an empty "IN ()", which PostgreSQL
    // rejects.
    EXPECT_TRUE(direkt_abfrage::SeriennummernAnweisungen(namen, {}).empty());
}

TEST(DirektAbfrageListen, EntriesEqualThePythonTokenizersOverTheFuzzCorpus) {
    std::vector<std::filesystem::path> dateien;
    for (const auto& eintrag : std::filesystem::directory_iterator(platform::testing::TreePath(PELLION_SERIAL_CORPUS)))
        dateien.push_back(eintrag.path());
    // A directory is listed in no particular order; sorting makes runs repeatable. The output is
    // matched to the files by position, so the command and the loop below must both walk this same
    // vector.
    std::sort(dateien.begin(), dateien.end());
    ASSERT_GE(dateien.size(), 8u);
    std::string befehl =
        "/usr/bin/python3 " + ShellQuoted(platform::testing::TreePath(PELLION_DIRECT_FIXTURE)) + " tokens";
    for (const auto& datei : dateien)
        befehl += " " + ShellQuoted(datei.string());
    std::string output;
    ASSERT_EQ(platform::testing::RunCommand(befehl, output), 0) << output;
    std::istringstream zeilen(output);
    for (const auto& datei : dateien) {
        // Binary mode keeps CR and LF as they are in the file, since both are delimiters of the
        // lists.
        std::ifstream in(datei, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::wstring text = platform::Utf8ToWide(bytes);
        // The fixture prints two lines per file, the serials' entries before the defect codes', so
        // the order of this list must match it.
        for (auto art : {direkt_abfrage::Liste::Seriennummern, direkt_abfrage::Liste::Fehlercodes}) {
            std::string zeile;
            ASSERT_TRUE(std::getline(zeilen, zeile)) << datei;
            std::vector<std::wstring> python;
            std::istringstream teile(zeile);
            // An empty line yields no entry, which is the expected answer for a file holding
            // nothing but delimiters.
            for (std::string hex; std::getline(teile, hex, ',');)
                python.push_back(AusHex(hex));
            EXPECT_EQ(direkt_abfrage::Eintraege(text, art), python) << datei.filename();
        }
    }
}
