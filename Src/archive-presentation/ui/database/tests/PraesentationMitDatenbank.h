/*
 * Brings up a module on a freshly filled database before each test and takes it down again
 * afterwards. SetUp works from the language and the message hook through a generated SQL script
 * and the connection entry to the module, which is created last so that it finds all of them in
 * place. Tests then drive `m_modul`, look into `boxen` for the texts shown, and read the database
 * back through Zeile.
 */
#pragma once
// A presentation whose database page points at a result database of the page's fixture
// (db_fixture.py) on SQLite or PostgreSQL, in German, with the message boxes noted (answered
// from `antworten` while it holds any, else with the default button).

#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "module-framework/CommandDispatcher.h"
#include "production-database/DatabaseConnectionData.h"

#include "FacettaTestSupport.h"
#include "SearchTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace pelliontest {

class PraesentationMitDatenbank : public holletest::SearchTest {
protected:
    // The fixture's database with `anzahl` measurements; with `auswertungen` every fifth is an
    // evaluation result.
    explicit PraesentationMitDatenbank(int anzahl, bool auswertungen = false)
        : m_anzahl(anzahl), m_auswertungen(auswertungen) {}

    // A fatal failure in the base set-up or in one of the ASSERTs below ends this early, and
    // `m_modul` then stays null.
    void SetUp() override {
        HolletTest::SetUp();
        if (HasFatalFailure())
            return;
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // The hook captures this fixture, so the previous hook is kept for TearDown to put back
        // before the fixture dies. Answers are used up from the front: with IDYES and IDNO queued,
        // the first box gets IDYES, the second IDNO and the third its default.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            boxen.emplace_back(text.GetString());
            if (!antworten.empty()) {
                const int antwort = antworten.front();
                antworten.pop_front();
                return antwort;
            }
            return platform::DefaultMessageBoxAnswer(typ);
        });
        const std::string script = (m_database.Folder().Path() / "page.sql").string();
        std::string output;
        // The shell sends the generator's standard output into page.sql, which RunScript then
        // plays in. For 10 measurements with evaluation results the arguments are `make 10
        // special`.
        ASSERT_EQ(platform::testing::RunCommand(
                      "/usr/bin/python3 " +
                          platform::testing::ShellQuoted(platform::testing::TreePath(PELLION_DB_FIXTURE)) + " make " +
                          std::to_string(m_anzahl) + (m_auswertungen ? " special" : "") + " > " +
                          platform::testing::ShellQuoted(script),
                      output),
                  0)
            << output;
        RunScript(script);
        {
            CDatabaseConnectionDataList liste(L"SQL-DbConnectionList");
            CDatabaseConnectionData* eintrag = liste.AddNewEntry(L"Werk");
            ASSERT_NE(eintrag, nullptr);
            holletest::PointAt(*eintrag, m_database);
            liste.SetCurrent(L"Werk");
        }
        m_modul = std::make_unique<CGtrArchivPresent>();
        m_modul->ConnectCommandDispatcher(&m_dispatcher);
        m_modul->AttachApplicationSea(&m_sea, CString(m_database.Folder().Path().wstring().c_str()));
        m_modul->Create(L"ArchivPresent", nullptr);
    }
    void TearDown() override {
        // The module goes first, while the hook and the German texts still stand, so a box it
        // raises while closing is still noted.
        m_modul.reset();
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }

    // The first row of the server's answer, "" without one.
    std::wstring Zeile(std::wstring const& sql) const {
        const std::vector<std::wstring> rows = Rows(sql);
        return rows.empty() ? std::wstring() : rows.front();
    }

    CCommandDispatcher m_dispatcher;
    CResourceSea m_sea;
    std::unique_ptr<CGtrArchivPresent> m_modul;
    std::vector<std::wstring> boxen;
    std::deque<int> antworten;

private:
    int m_anzahl;
    bool m_auswertungen;
    platform::MessageBoxHook m_vorher;
};

}  // namespace pelliontest
