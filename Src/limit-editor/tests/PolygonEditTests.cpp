// The document's editing operations on a fixture database of polygons, hints and pane calls
// recorded by a test view, dialogs and questions answered by the test; the points' clipboard text
// under a comma locale and the C locale.

#include "KestrimTestSupport.h"

#include "limit-editor/KestrimStrings.h"
#include "limit-editor/PolygonPointText.h"

#include "platform/core/LibraryStrings.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <optional>
#include <set>

namespace kestrimtest {
namespace {

using platform::testing::RunCommand;
using platform::testing::ShellQuoted;

CVisDataPolygon Points(std::initializer_list<std::pair<float, float>> points) {
    CVisDataPolygon polygon;
    polygon.StartPolygon(4);
    for (const auto& [x, y] : points)
        polygon.AddPoint(x, y);
    return polygon;
}

// ---- The clipboard text ----

TEST(PointTextTest, WritesInTheNumericLocale) {
    // The values cover a fraction, a negative number, one without a thousands separator, and two
    // that need an exponent. Six significant digits remain, so 123456789 is written as 1.23457e+08
    // and the exact value is lost in the text.
    const CVisDataPolygon polygon = Points({{1.5f, 2.0f}, {-0.25f, 1000.0f}, {1e-7f, 123456789.0f}});
    EXPECT_EQ(Narrow(polygon_text::Write(polygon, "de_DE.UTF-8")), "1,5\t2\r\n-0,25\t1000\r\n1e-07\t1,23457e+08\r\n");
    EXPECT_EQ(Narrow(polygon_text::Write(polygon, "C")), "1.5\t2\r\n-0.25\t1000\r\n1e-07\t1.23457e+08\r\n");
    // No points give an empty text, not a lone line break.
    EXPECT_EQ(Narrow(polygon_text::Write(CVisDataPolygon(), "de_DE.UTF-8")), "");
    // Only the thread's locale was switched.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

// A cell takes one whole finite number of the numeric locale, nothing else.
TEST(PointTextTest, ACellTakesOneWholeFiniteNumber) {
    struct Case {
        const wchar_t* text;
        const char* locale;
        bool read;
        float value;
    };
    // The whole cell has to be used up: "0,6" under the C locale would stop at the comma after 0
    // and is refused rather than read as 0. Leading blanks are allowed. 1e40 is a valid double but
    // overflows a float, while 3.4e38 just fits.
    const Case cases[] = {
        {L"12.5", "C", true, 12.5f},     {L"  -3 ", "C", true, -3.0f},        {L"1e3", "C", true, 1000.0f},
        {L"0,6", "C", false, 0.0f},      {L"0,6", "de_DE.UTF-8", true, 0.6f}, {L"1.5", "de_DE.UTF-8", false, 0.0f},
        {L"1,5", "C", false, 0.0f},      {L"12abc", "C", false, 0.0f},        {L"abc", "C", false, 0.0f},
        {L"", "C", false, 0.0f},         {L"   ", "C", false, 0.0f},          {L"nan", "C", false, 0.0f},
        {L"inf", "C", false, 0.0f},      {L"-infinity", "C", false, 0.0f},    {L"1e40", "C", false, 0.0f},
        {L"3.4e38", "C", true, 3.4e38f}, {L"1 2", "C", false, 0.0f},
    };
    for (const Case& c : cases) {
        // Refused cells expect 0, so a partly read number, such as the 12 of "12abc", must not
        // reach the caller's value.
        float value = 0.0f;
        EXPECT_EQ(polygon_text::ReadNumber(c.text, value, c.locale), c.read) << Narrow(c.text) << " " << c.locale;
        EXPECT_FLOAT_EQ(value, c.value) << Narrow(c.text);
    }
    // With a null locale, setlocale only reports the current setting. A changed process locale
    // would alter number formats in every later test.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST(PointTextTest, ReadsLinesOfTwoNumbers) {
    struct Case {
        const char* text;
        const char* locale;
        bool complete;
        const char* points;
    };
    // An incomplete text still yields points, so callers must look at the result before using
    // them. "1,5\t2" under the C locale reads 1, stops at the comma and leaves y at 0, giving 1:0.
    // Numbers that are not finite are kept in the points yet make the text incomplete. Blank lines
    // are skipped, and the last line needs no line break.
    const Case cases[] = {
        {"1,5\t2\r\n3\t4\r\n", "de_DE.UTF-8", true, "1.5:2 3:4"},
        {"1.5\t2\r\n3\t4", "C", true, "1.5:2 3:4"},
        {"1\t2\n\n\n3\t4\n", "C", true, "1:2 3:4"},
        {"1,5\t2", "C", false, "1:0"},
        {"abcdef", "de_DE.UTF-8", false, "0:0"},
        {"1\t2\nx\t4", "C", false, "1:2 0:0"},
        {"7", "C", false, "7:0"},
        {"nan\t1", "C", false, "nan:1"},
        {"1\tinf", "C", false, "1:inf"},
        {"1e40\t1", "C", false, "inf:1"},
        {"-1e-3\t  2e3", "C", true, "-0.001:2000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with a point of its own to show that reading replaces the old points and doesn't
        // append to them.
        CVisDataPolygon polygon = Points({{9.0f, 9.0f}});
        EXPECT_EQ(polygon_text::Read(Wide(c.text), polygon, c.locale), c.complete);
        EXPECT_EQ(PointsText(polygon), c.points);
    }
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

// ---- The editing operations ----

class EditTest : public KestrimTest {
protected:
    void SetUp() override {
        // Must come first: the fixture file needs the folder settings and hooks of the base class
        // before a document is opened.
        KestrimTest::SetUp();
        // The library's fixture with the polygon tables of the store's model in place of its own.
        m_db = WriteFixture("current");
        // Every limit gets polygon 3 as its lower and polygon 1 as its upper bound, so selecting
        // polygon 3 has to find all keys of the limit table. The library's IpPolygon goes before
        // the script creates its own.
        Rows(m_db, "DROP TABLE IpPolygon; UPDATE LimCValue SET MinBoundIdx = 3, MaxBoundIdx = 1;");
        std::string output;
        ASSERT_EQ(RunCommand("python3 " +
                                 ShellQuoted(platform::testing::TreePath(KESTRIM_TESTDATA "/polygon_store_model.py")) +
                                 " make " + ShellQuoted(m_db) + " store 2>&1",
                             output),
                  0)
            << output;
        // The request is recorded as the document filled it in, before the answer changes it. No
        // answer means Cancel. Only instrument and name are passed back, so other members of
        // m_createAnswer have no effect.
        m_previousCreate = CKestrimDoc::InstallCreatePolygonDialog([this](CKestrimDoc::PolygonRequest& request) {
            m_createRequests.push_back(request);
            if (!m_createAnswer)
                return false;
            request.instrument = m_createAnswer->instrument;
            request.name = m_createAnswer->name;
            return true;
        });
        // The offset is handed over even when the answer is no, so a declined paste also shows
        // that the document ignores it.
        m_previousPaste = CKestrimDoc::InstallPastePolygonQuestion(
            [this](const CString& name, const CVisDataPolygon& points, float& offset) {
                m_pasteQuestions.push_back(Narrow(name) + " " + PointsText(points));
                offset = m_pasteOffset;
                return m_pasteOk;
            });
        // Hints and pane calls go into one list, which lets tests check their order relative to
        // each other.
        m_document.SetUpdateHandler([this](int hint) { m_calls.push_back("hint " + std::to_string(hint)); });
        m_document.SetPaneCall([this](const wchar_t* call, int argument) {
            m_calls.push_back(Narrow(call) + " " + std::to_string(argument));
        });
        ASSERT_TRUE(m_document.OnOpenDocument(Wide(m_db)));
        // Opening the document may send calls of its own; tests start with an empty list.
        m_calls.clear();
    }
    void TearDown() override {
        // Both dialogs captured this fixture and have to be replaced while it is still alive,
        // before the base class undoes its own hooks.
        CKestrimDoc::InstallCreatePolygonDialog(std::move(m_previousCreate));
        CKestrimDoc::InstallPastePolygonQuestion(std::move(m_previousPaste));
        KestrimTest::TearDown();
    }
    // Reads the database file through a separate sqlite3 process, so it shows what was written and
    // not what the document holds in memory. Ordering by Nr gives the stored sequence, which may
    // differ from the order in x; each point appears as "x|y", such as "10.0|1.0".
    std::string StoredPoints(int id) {
        std::string text;
        for (const auto& row :
             Rows(m_db, "SELECT x, y FROM IpPolygonValue WHERE Id = " + std::to_string(id) + " ORDER BY Nr"))
            text += (text.empty() ? "" : " ") + row;
        return text;
    }
    // Edits the current polygon's points as a view does.
    void Edit(std::initializer_list<std::pair<float, float>> points) {
        m_document.ReplacePolygonPoints(Points(points));
    }

    std::string m_db;
    CKestrimDoc m_document;
    std::vector<std::string> m_calls;
    std::vector<CKestrimDoc::PolygonRequest> m_createRequests;
    // Unlike the base class's answer lists this is not used up: it answers each later dialog until
    // a test changes it.
    std::optional<CKestrimDoc::PolygonRequest> m_createAnswer;
    std::vector<std::string> m_pasteQuestions;
    // Answer and offset for the paste question; both stay in force until changed.
    bool m_pasteOk = true;
    float m_pasteOffset = 0.0f;

private:
    CKestrimDoc::CreatePolygonDialog m_previousCreate;
    CKestrimDoc::PastePolygonQuestion m_previousPaste;
};

TEST_F(EditTest, SelectingLoadsThePointsAndTheKeysThatUseThePolygon) {
    // With a reference measurement the main window is asked for the reference curves.
    m_document.References().NeueMessung();
    m_document.SelectPolygon(4, 3);
    EXPECT_TRUE(m_document.PolygonActive());
    EXPECT_FALSE(m_document.PolygonModified());
    EXPECT_EQ(PointsText(m_document.CurrentPolygon()), "10:1 20:2.5 30:3");
    // Both curve limits of the fixture use polygon 3 as their lower bound.
    for (const auto& [key, value] : m_document.LimCValueTable().GetTableMap())
        EXPECT_TRUE(m_document.SelectedKeys().contains(key));
    // The order matters here: the wizard's preview is closed before anything else changes, and the
    // views get their hint only after the limit table and the reference curves have been asked
    // for.
    EXPECT_EQ(m_calls, (std::vector<std::string>{"CloseWizardPreview 0", "SyncLimitTable 0", "LoadReferenceCurves 0",
                                                 "hint 2", "ShowPolygonProperties 3"}));
    // Unknown ids and -1 change nothing.
    m_calls.clear();
    m_document.SelectPolygon(4, -1);
    m_document.SelectPolygon(4, 5);
    EXPECT_EQ(m_document.CurrentPolygon().ItemId(), 3);
    // The two failed selections send a single call between them, so one of them returns before
    // even closing the preview.
    EXPECT_EQ(m_calls, std::vector<std::string>{"CloseWizardPreview 0"});
    // A polygon without points is selected as any other.
    m_document.SelectPolygon(4, 9);
    EXPECT_EQ(m_document.CurrentPolygon().ItemId(), 9);
    // Having no points is not the same as having no polygon: the id is set and the count is 0.
    EXPECT_EQ(m_document.CurrentPolygon().NPoints(), 0u);
}

// The store question when another polygon is selected, and what each answer does.
TEST_F(EditTest, AModifiedPolygonIsStoredOnlyOnYes) {
    struct Case {
        UINT answer;
        std::string stored;
        bool modified;
    };
    // The strings are what the database holds for polygon 1 afterwards: the edited points after
    // Yes, the fixture's points after No.
    for (const Case& c : {Case{IDYES, "5.0|1.0 6.0|2.0", false}, Case{IDNO, "0.0|5.0 100.0|6.0", true}}) {
        SCOPED_TRACE(c.answer);
        m_document.SelectPolygon(4, 1);
        Edit({{5.0f, 1.0f}, {6.0f, 2.0f}});
        EXPECT_TRUE(m_document.PolygonModified());
        m_boxes.clear();
        // The hook returned by this call is dropped on purpose of order: TearDown restores the one
        // saved before the test, so tests may replace the hook freely.
        platform::SetMessageBoxHook([this, &c](const CString& text, const CString&, UINT) {
            m_boxes.push_back(text);
            return static_cast<int>(c.answer);
        });
        // Selecting another polygon is what triggers the question; the edit itself asks nothing.
        m_document.SelectPolygon(4, 3);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0], platform::LoadLibraryString(kestrim::kStorePolygonChanges));
        EXPECT_EQ(StoredPoints(1), c.stored);
        // Only the Yes case makes a demand here: storing must have opened the working copy.
        EXPECT_TRUE(m_document.WorkingCopyOpen() || c.answer == IDNO);
        EXPECT_EQ(m_document.CurrentPolygon().ItemId(), 3);
        // Back to the stored points of polygon 1 for the next case.
        m_document.SelectPolygon(4, 1);
        // Only Yes changed the stored points, so only then do they need to be put back.
        if (c.answer == IDYES) {
            // Rebuilds the fixture's values from the point number: Nr 1 gives x 0 and y 5, Nr 2
            // gives x 100 and y 6, which is the "0.0|5.0 100.0|6.0" the No case expects.
            ASSERT_TRUE(m_document.Connection()->Database().ExecuteBracketed(
                L"UPDATE [IpPolygonValue] SET [x] = [Nr] * 100 - 100, [y] = [Nr] + 4 WHERE [Id] = 1"));
        }
    }
}

TEST_F(EditTest, StoreAndRevertCommands) {
    m_document.SelectPolygon(4, 3);
    Edit({{1.0f, 1.0f}});
    m_calls.clear();
    // Reverting loads the stored points again and writes nothing, so no working copy is opened.
    EXPECT_TRUE(m_document.OnPolygonCommand(CKestrimDoc::CmdRevertPolygon));
    EXPECT_EQ(PointsText(m_document.CurrentPolygon()), "10:1 20:2.5 30:3");
    EXPECT_FALSE(m_document.PolygonModified());
    EXPECT_FALSE(m_document.WorkingCopyOpen());
    Edit({{1.0f, 1.0f}, {2.0f, -4.5f}});
    // Storing is the first write of this test and therefore opens the working copy.
    EXPECT_TRUE(m_document.OnPolygonCommand(CKestrimDoc::CmdStorePolygon));
    EXPECT_TRUE(m_document.WorkingCopyOpen());
    EXPECT_FALSE(m_document.PolygonModified());
    EXPECT_EQ(StoredPoints(3), "1.0|1.0 2.0|-4.5");
    // The hints belong to revert, the second edit and store, in that order; the first edit's hint
    // was cleared above.
    EXPECT_EQ(m_calls, (std::vector<std::string>{"hint 4", "hint 3", "hint 4"}));
    // Unmodified, storing and reverting are disabled; without an active polygon, the rest.
    m_calls.clear();
    // A disabled command still returns true, meaning it was recognised, but does nothing. An
    // unknown id, as at the end of this test, returns false.
    EXPECT_TRUE(m_document.OnPolygonCommand(CKestrimDoc::CmdStorePolygon));
    EXPECT_TRUE(m_document.OnPolygonCommand(CKestrimDoc::CmdRevertPolygon));
    EXPECT_TRUE(m_calls.empty());
    EXPECT_TRUE(m_document.PolygonCommandEnabled(CKestrimDoc::CmdCopyPoints));
    // Removing the current polygon leaves none active, which is what disables the commands below.
    EXPECT_TRUE(m_document.RemovePolygon(4, 3));
    for (unsigned id : {32789u, 32808u, 32809u, 32833u})
        EXPECT_FALSE(m_document.PolygonCommandEnabled(id)) << id;
    // Refreshing the curves needs no active polygon.
    EXPECT_TRUE(m_document.PolygonCommandEnabled(CKestrimDoc::CmdRefreshCurves));
    EXPECT_FALSE(m_document.OnPolygonCommand(4711));
}

// Saving asks the polygon question once, also when the framework's check leads to the save.
TEST_F(EditTest, SavingAsksThePolygonQuestionOnce) {
    // Gives the database something to save that doesn't depend on the polygon, so the save goes on
    // after the polygon's changes are refused.
    ASSERT_TRUE(m_document.EnsureWorkingCopy());
    m_document.SelectPolygon(4, 3);
    Edit({{1.0f, 1.0f}});
    // The polygon's changes are not stored; the database's are to be saved.
    platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
        m_boxes.push_back(text);
        // Tells the two questions apart by their text: No for the polygon, Yes for the rest.
        return text == platform::LoadLibraryString(kestrim::kStorePolygonChanges) ? IDNO : IDYES;
    });
    // The result is false because m_answers is empty and the commit dialog therefore answers
    // Cancel.
    EXPECT_FALSE(m_document.SaveModified(false));
    EXPECT_EQ(std::count(m_boxes.begin(), m_boxes.end(), platform::LoadLibraryString(kestrim::kStorePolygonChanges)),
              1);
    EXPECT_EQ(m_questions.size(), 1u);
    // No to the question doesn't discard the edit; after the cancelled save the points are still
    // there and still marked as changed.
    EXPECT_TRUE(m_document.PolygonModified());
    m_document.MarkModified(false);
}

TEST_F(EditTest, NewAndDuplicatedPolygons) {
    // Cancelled: nothing is created and no working copy opened.
    EXPECT_FALSE(m_document.NewPolygon(1, 12));
    ASSERT_EQ(m_createRequests.size(), 1u);
    // The dialog is offered the instrument given by the caller.
    EXPECT_EQ(m_createRequests[0].instrument, 12);
    EXPECT_FALSE(m_document.WorkingCopyOpen());
    // The answer names instrument 7 although the call below passes 12, which shows that the
    // dialog's choice wins.
    m_createAnswer = CKestrimDoc::PolygonRequest{7, L"Neu", 2, nullptr, nullptr, CString()};
    m_calls.clear();
    ASSERT_TRUE(m_document.NewPolygon(2, 12));
    EXPECT_EQ(m_document.CurrentPolygon().ItemId(), 7);
    EXPECT_EQ(m_document.CurrentPolygon().ClavisData()[1], 7);
    // This 2 can't come from the answer, whose third member the hook doesn't pass on; it matches
    // the first argument of NewPolygon.
    EXPECT_EQ(m_document.CurrentPolygon().ClavisData()[4], 2);
    EXPECT_EQ(One(m_db, "SELECT Name || '|' || InstrumentId FROM IpPolygon WHERE Id = 7"), "Neu|7");
    EXPECT_EQ(m_calls, (std::vector<std::string>{"CloseWizardPreview 0", "hint 2", "NotifyNavigation 0",
                                                 "SyncLimitTable 0", "ShowPolygonProperties 7"}));
    // Storing as a new polygon after No copies the stored points, not the edited ones.
    m_document.SelectPolygon(4, 3);
    Edit({{1.0f, 1.0f}});
    // No leaves the edit 1:1 unstored, so the copy has to be made from the database's points.
    platform::SetMessageBoxHook([](const CString&, const CString&, UINT) { return IDNO; });
    m_createAnswer = CKestrimDoc::PolygonRequest{12, L"Copy of B", 1, nullptr, nullptr, CString()};
    EXPECT_TRUE(m_document.OnPolygonCommand(CKestrimDoc::CmdStoreAsNewPolygon));
    // The dialog is offered the name of the polygon being copied.
    EXPECT_EQ(m_createRequests.back().name, CString(L"B"));
    const int copy = m_document.CurrentPolygon().ItemId();
    EXPECT_EQ(One(m_db, "SELECT Name FROM IpPolygon WHERE Id = " + std::to_string(copy)), "Copy of B");
    // The copy is numbered in the order of x, as the points were loaded, while the original below
    // keeps its stored sequence 30, 10, 20.
    EXPECT_EQ(StoredPoints(copy), "10.0|1.0 20.0|2.5 30.0|3.0");
    EXPECT_EQ(StoredPoints(3), "30.0|3.0 10.0|1.0 20.0|2.5");
    // The refused edit is not carried over to the new polygon.
    EXPECT_FALSE(m_document.PolygonModified());
}

TEST_F(EditTest, RemovingDeletesOnlyGeneralPolygons) {
    struct Case {
        int kind;
        int id;
        bool deleted;
    };
    // All three calls succeed, open the working copy and send the same calls to the views. Only
    // kind 4 takes the row out of IpPolygon, so the return value doesn't tell whether a polygon
    // was deleted.
    for (const Case& c : {Case{3, 9, false}, Case{5, 2, false}, Case{4, 2, true}}) {
        SCOPED_TRACE(c.kind);
        m_calls.clear();
        EXPECT_TRUE(m_document.RemovePolygon(c.kind, c.id));
        EXPECT_TRUE(m_document.WorkingCopyOpen());
        EXPECT_EQ(One(m_db, "SELECT count(*) FROM IpPolygon WHERE Id = " + std::to_string(c.id)),
                  c.deleted ? "0" : "1");
        EXPECT_EQ(m_calls, (std::vector<std::string>{"CloseWizardPreview 0", "hint 1", "NotifyNavigation 0",
                                                     "SyncLimitTable 0"}));
    }
    // The current polygon is given up without the store question.
    m_document.SelectPolygon(4, 3);
    Edit({{1.0f, 1.0f}});
    m_boxes.clear();
    EXPECT_TRUE(m_document.RemovePolygon(4, 3));
    // Asking to store the points of a polygon that is being removed would make no sense, so no box
    // may appear even though it was edited.
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_FALSE(m_document.PolygonActive());
    // The points go together with the polygon's own row.
    EXPECT_EQ(One(m_db, "SELECT count(*) FROM IpPolygonValue WHERE Id = 3"), "0");
}

TEST_F(EditTest, RenamingChecksTheNamesOfTheInstrument) {
    m_document.SelectPolygon(4, 3);
    struct Case {
        int id;
        const char* name;
        bool renamed;
        unsigned box;
    };
    // "Par" is a parameter polygon of the same instrument: the store would refuse it, so the
    // user is told the name is in use.
    for (const Case& c :
         {Case{3, "Par", false, kestrim::kNameInUse}, Case{3, "It's \"C\"", true, 0}, Case{3, "It's \"C\"", true, 0},
          Case{1, "A", true, 0}, Case{42, "X", false, kestrim::kDatabaseProblem}}) {
        // The cases run in sequence on one database. The second rename to the same name shows that
        // a polygon's own name doesn't count as in use. The quotes have to reach the database
        // unchanged, and id 42 belongs to no polygon, which is reported as a database problem.
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        EXPECT_EQ(m_document.ChangePolygonName(c.id, Wide(c.name)), c.renamed);
        if (c.box) {
            ASSERT_EQ(m_boxes.size(), 1u);
            // Compares only the first eight characters at the start of the box, so text that
            // follows or is filled in later doesn't matter.
            EXPECT_EQ(m_boxes[0].Find(platform::LoadLibraryString(c.box).Left(8)), 0) << Narrow(m_boxes[0]);
        } else {
            EXPECT_TRUE(m_boxes.empty());
        }
    }
    // The current polygon is the renamed one, so its name in memory has to follow the database.
    EXPECT_EQ(std::string(Narrow(m_document.CurrentPolygon().Name())), "It's \"C\"");
    EXPECT_EQ(One(m_db, "SELECT Name FROM IpPolygon WHERE Id = 3"), "It's \"C\"");
    EXPECT_EQ(One(m_db, "SELECT Name FROM IpPolygon WHERE Id = 1"), "A");
}

TEST_F(EditTest, ReferencePolygonShownAndApplied) {
    m_document.SelectPolygon(4, 3);
    m_document.ShowReferencePolygon(4, 3);
    // A polygon can't be its own reference: the reference stays empty, and applying it then fails.
    EXPECT_EQ(m_document.ReferencePolygon().NPoints(), 0u);
    EXPECT_FALSE(m_document.ApplyReferencePolygon(4, 3));
    m_document.ShowReferencePolygon(4, 1);
    EXPECT_EQ(PointsText(m_document.ReferencePolygon()), "0:5 100:6");
    m_pasteOffset = 0.5f;
    EXPECT_TRUE(m_document.ApplyReferencePolygon(4, 3));
    // The question shows the name of the current polygon but the points of the reference, still
    // without the offset.
    EXPECT_EQ(m_pasteQuestions, std::vector<std::string>{"B 0:5 100:6"});
    // The offset is added to y only: 5 becomes 5.5 and 6 becomes 6.5, while x stays at 0 and 100.
    EXPECT_EQ(PointsText(m_document.CurrentPolygon()), "0:5.5 100:6.5");
    EXPECT_TRUE(m_document.PolygonModified());
    m_pasteOk = false;
    EXPECT_FALSE(m_document.ApplyReferencePolygon(4, 3));
    // A declined question changes nothing; had the offset been applied again, y would no longer be
    // 5.5.
    EXPECT_EQ(PointsText(m_document.CurrentPolygon()), "0:5.5 100:6.5");
}

// A measured quantity's item (kind 6) as the reference selects its key alone and syncs the limit
// table; the reference polygon stays as it was.
TEST_F(EditTest, AMeasuredQuantityAsTheReferenceSelectsItsKeyAlone) {
    m_document.SelectPolygon(4, 3);
    m_document.ShowReferencePolygon(4, 1);
    ASSERT_EQ(PointsText(m_document.ReferencePolygon()), "0:5 100:6");
    // Copied out of the map, so the key stays valid whatever the document does with its table.
    const QIdx8 first = m_document.LimCValueTable().GetTableMap().begin()->first;
    m_calls.clear();
    // The key is passed in the navigation's order, not the limit table's. The temporary array
    // lives until the end of this call, so its pointer must not be kept by the callee.
    m_document.ShowReferencePolygon(CKestrimDoc::KindIndividualKeys, -1, NaviKey(first).data());
    EXPECT_EQ(m_calls, std::vector<std::string>{"SyncLimitTable 0"});
    const CQIdx8Set& selected = m_document.SelectedKeys();
    EXPECT_TRUE(selected.contains(first));
    for (unsigned part = 0; part < 6; ++part)
        EXPECT_EQ(selected.ElementSet(part), std::set<int>{first.part[2 + part]}) << part;
    // Each set holding exactly one value is what shows that the keys selected with polygon 3 are
    // gone.
    EXPECT_EQ(selected.TypeSet(), std::set<int>{first.part[0]});
    EXPECT_EQ(selected.BenchSet(), std::set<int>{first.part[1]});
    EXPECT_EQ(PointsText(m_document.ReferencePolygon()), "0:5 100:6");
    EXPECT_EQ(m_document.CurrentPolygon().ItemId(), 3);
}

// Command 32810 needs a polygon and curves in the first polygon or vector collection; the preview
// and its removal send hint 6, the wizard's polygon replaces the points (hint 3).
TEST_F(EditTest, PolygonWizardCommandPreviewAndApply) {
    using Doc = CKestrimDoc;
    EXPECT_FALSE(m_document.PolygonCommandEnabled(Doc::CmdPolygonWizard));
    m_document.SelectPolygon(4, 3);
    // A polygon alone is not enough without curves.
    EXPECT_FALSE(m_document.PolygonCommandEnabled(Doc::CmdPolygonWizard));
    const float values[] = {1.0f, 2.0f, 3.0f};
    // A curve in the second collection doesn't count; the same curve in the first one enables the
    // command.
    m_document.ReferenceVectorCurves(1).NewObject(nullptr)->CopyCurve(values, 3, 0.0f, 1.0f);
    EXPECT_FALSE(m_document.PolygonCommandEnabled(Doc::CmdPolygonWizard));
    m_document.ReferenceVectorCurves(0).NewObject(nullptr)->CopyCurve(values, 3, 0.0f, 1.0f);
    EXPECT_TRUE(m_document.PolygonCommandEnabled(Doc::CmdPolygonWizard));
    // Emptied first, so that the polygon curve added next is the only thing that can enable the
    // command.
    m_document.ReferenceVectorCurves(0).Empty();
    m_document.ReferencePolygonCurves(0).NewObject(nullptr)->StartPolygon(1);
    EXPECT_TRUE(m_document.PolygonCommandEnabled(Doc::CmdPolygonWizard));
    m_calls.clear();
    EXPECT_TRUE(m_document.OnPolygonCommand(Doc::CmdPolygonWizard));
    EXPECT_EQ(m_calls, std::vector<std::string>{"ShowPolygonWizard 0"});

    m_calls.clear();
    m_document.SetPreviewCurve(nullptr);  // none before, none now: nothing
    CVisDataPolygon result = Points({{0.0f, 7.0f}, {50.0f, 8.0f}});
    m_document.SetPreviewCurve(&result);
    // The document keeps the pointer and doesn't copy the polygon, so the caller's polygon has to
    // outlive the preview.
    EXPECT_EQ(m_document.PreviewCurve(), &result);
    m_document.ApplyWizardPolygon(result);
    EXPECT_EQ(m_document.PreviewCurve(), nullptr);
    EXPECT_TRUE(m_document.PolygonModified());
    EXPECT_EQ(PointsText(m_document.CurrentPolygon()), "0:7 50:8");
    // Only the points are taken from the wizard's polygon; the current polygon keeps its id.
    EXPECT_EQ(m_document.CurrentPolygon().ItemId(), 3);
    // One hint for showing the preview, one for its removal by the apply, then the one for the new
    // points. Clearing a preview that was not there sent none.
    EXPECT_EQ(m_calls, (std::vector<std::string>{"hint 6", "hint 6", "hint 3"}));

    m_calls.clear();
    m_document.SetPreviewCurve(&result);
    m_document.SelectPolygon(4, 9);  // another polygon: the wizard and its preview go
    EXPECT_EQ(m_document.PreviewCurve(), nullptr);
    // Guards the range of three taken below.
    ASSERT_GE(m_calls.size(), 3u);
    // Only the start is compared: the hint of the new preview, the closing of the wizard and the
    // hint for the preview's removal. What follows belongs to the selection itself.
    EXPECT_EQ(std::vector<std::string>(m_calls.begin(), m_calls.begin() + 3),
              (std::vector<std::string>{"hint 6", "CloseWizardPreview 0", "hint 6"}));
}

TEST_F(EditTest, PastedPointsReplaceTheCurrentOnes) {
    m_document.SelectPolygon(4, 3);
    // Letters: string 621, two line breaks, a quote and the text.
    EXPECT_FALSE(m_document.PastePointsText(L"letters only"));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], platform::LoadLibraryString(kestrim::kNoPointList) + L"\r\n\r\n\"letters only");
    EXPECT_FALSE(m_document.PastePointsText(L"1\tnan\r\n"));
    EXPECT_FALSE(m_document.PastePointsText(L""));
    // The two failed pastes above add one box between them, so one of them is refused silently.
    EXPECT_EQ(m_boxes.size(), 2u);
    EXPECT_FALSE(m_document.PolygonModified());
    EXPECT_TRUE(m_document.PastePointsText(L"1\t2\r\n3\t4\r\n"));
    EXPECT_EQ(PointsText(m_document.CurrentPolygon()), "1:2 3:4");
    EXPECT_TRUE(m_document.PolygonModified());
    // Holds a single entry: the question is asked only once the text has been read completely,
    // never for the refused ones.
    EXPECT_EQ(m_pasteQuestions, std::vector<std::string>{"B 1:2 3:4"});
    // The first cell is the single character "1", so the tab stands at index 1.
    EXPECT_EQ(m_document.CopyPointsText().Find(L"\t"), 1);
}

}  // namespace
}  // namespace kestrimtest
