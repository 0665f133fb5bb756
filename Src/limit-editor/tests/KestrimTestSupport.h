#pragma once
// The limit editor's tests: a parameter database written by the database library's fixture
// script into a fresh folder as "Params.mdb", the registry in that folder, message boxes and the
// commit dialog answered by the test, and the database read back with sqlite3.

#include "limit-editor/KestrimDoc.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/db/testing/PostgresCluster.h"
#include "platform/testing/TempFolder.h"

#include "SeaTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace kestrimtest {

class KestrimTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the fixture of the kind ("current", "older", "broken") to the file in the folder.
    std::string WriteFixture(const char* kind, const std::string& name = "Params.mdb");
    // The current fixture with the polygon tables of the polygon store's model (polygon 3 "B":
    // 10:1 20:2.5 30:3).
    std::string WritePolygonStoreFixture();
    // Every row of a query by sqlite3, the columns joined by '|'.
    std::vector<std::string> Rows(const std::string& database, const std::string& sql);
    std::string One(const std::string& database, const std::string& sql);
    std::string ReadBytes(const std::string& path);

    platform::testing::TempFolder m_folder{"kestrim"};
    seatest::ReportRecorder m_reports;
    std::vector<CString> m_boxes;
    // The answers of the message boxes, in turn; an empty list answers with the box's default.
    std::vector<int> m_boxAnswers;
    std::vector<CKestrimDoc::CommitRequest> m_questions;
    // The answers of the commit dialog, in turn; an empty list answers Cancel.
    std::vector<CKestrimDoc::CommitAnswer> m_answers;

private:
    platform::MessageBoxHook m_previousBox;
    std::wstring m_previousKey;
    LANGID m_previousLanguage = 0;
    CKestrimDoc::CommitDialog m_previousDialog;
};

// Copies the SQLite fixture into the test's database and writes a project file that names it
// (the SQLite file, or the PostgreSQL database by its connection text); the file's path.
CString ProjectFile(platform::db::testing::TestDatabase& database, const std::string& fixture, const CString& file);

// The document's restore at exit asked of the application is recorded: target, source.
void RecordRestore(CKestrimDoc& document, CString& target, CString& source);

CString Wide(const std::string& text);
std::string Narrow(const CString& text);
// The path of a picture a test keeps for a look, in the limit editor's picture folder.
std::wstring Picture(const std::wstring& name);
// A limit key (type, bench, clavis parts) as a navigation item's key: mode, instrument, channel,
// location, instrument parameter, sensor, type, bench.
std::array<int, 8> NaviKey(const QIdx8& key);
// The points as "x:y x:y ..." ("%g").
std::string PointsText(const CVisDataPolygon& polygon);

}  // namespace kestrimtest
