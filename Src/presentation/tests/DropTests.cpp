// Files dropped on the main window: archives load, a base file asks to switch and ends the list,
// a layout sea asks to be added, anything else is refused; the loading is finished once, on the
// presentation that exists afterwards.
#include "EngineTestSupport.h"

#include "presentation/engine/RevoraraduzoStrings.h"

namespace {

using namespace revoraraduzotest;
using Start = CRevoraraduzoEngine::Start;
namespace text = revoraraduzo_text;

using Calls = std::vector<std::string>;

TEST_F(EngineTest, DropsTableOfCases) {
    CString const first = Project("a");
    CString const second = Project("b");
    // answers feeds the message boxes in order and boxes counts all that appear, including those
    // that get their default answer because the queue is empty.
    struct Case {
        char const* name;
        std::vector<CString> paths;
        std::deque<int> answers;
        bool layoutLoads;
        Calls calls;  // after the start
        size_t boxes;
        CString base;  // the project afterwards
    } const cases[] = {
        {"archives",
         {L"/x/1.mzq", L"/x/2.mzq"},
         {},
         true,
         {"ArchivLaden /x/1.mzq add", "ArchivLaden /x/2.mzq add", "ArchivLadenAbschliessen", "ZeigeListenSeite"},
         0,
         first},
        {"archive, base answered No, archive",
         {L"/x/1.mzq", second, L"/x/2.mzq"},
         {IDNO},
         true,
         {"ArchivLaden /x/1.mzq add", "ArchivLadenAbschliessen", "ZeigeListenSeite"},
         1,
         first},
        // After the switch the project is offered as a favourite (declined here).
        {"archive, base answered Yes, archive",
         {L"/x/1.mzq", second, L"/x/2.mzq"},
         {IDYES, IDNO},
         true,
         {"ArchivLaden /x/1.mzq add", "deleted", "made", "ArchivLadenAbschliessen", "ZeigeListenSeite"},
         2,
         second},
        {"layout added",
         {L"/x/Layout-Motor.sea", L"/x/1.mzq"},
         {IDYES},
         true,
         {"LayoutLaden /x/Layout-Motor.sea", "ZeigeLayoutSeite"},
         1,
         first},
        {"layout refused goes on",
         {L"/x/Layout-Motor.sea", L"/x/1.mzq"},
         {IDNO},
         true,
         {"ArchivLaden /x/1.mzq add", "ArchivLadenAbschliessen", "ZeigeListenSeite"},
         1,
         first},
        {"layout that does not load",
         {L"/x/Layout-Motor.sea", L"/x/1.mzq"},
         {IDYES},
         false,
         {"LayoutLaden /x/Layout-Motor.sea"},
         1,
         first},
        {"other files",
         {L"/x/readme.txt", L"/x/other.sea", L"/x/1.mzq"},
         {},
         true,
         {"ArchivLaden /x/1.mzq add", "ArchivLadenAbschliessen", "ZeigeListenSeite"},
         2,
         first},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves all rows, so the record and the boxes start afresh. This also drops
        // the "deleted" of the previous row's presentation.
        m_recording = {};
        m_recording.layoutLoads = c.layoutLoads;
        m_boxes.clear();
        auto engine = Engine();
        ASSERT_EQ(engine->StartUp({first}), Start::Running);
        // Set only after the start, so that a box shown while starting could not use up an answer
        // meant for the drop.
        m_answers = c.answers;
        engine->DateienAbgelegt(c.paths);
        Calls expected = {"made"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        // The whole sequence is compared, so a second finishing call would fail. In the row
        // answered Yes the first archive loads on the old presentation, then come "deleted" and
        // "made", and the finishing reaches the new one. 2.mzq never appears, since the base file
        // ended the list.
        EXPECT_EQ(m_recording.calls, expected);
        // Among the other files, readme.txt and other.sea bring one box each, which makes 2. A sea
        // file counts as a layout by its name and not by its ending alone.
        EXPECT_EQ(m_boxes.size(), c.boxes);
        EXPECT_EQ(engine->BasePath(), c.base);
        engine->ShutDown();
    }
}

TEST_F(EngineTest, DropTexts) {
    CString const first = Project("a");
    auto engine = Engine();
    ASSERT_EQ(engine->StartUp({first}), Start::Running);
    // One answer for each box, including the error box that can only be confirmed. The No to the
    // layout lets the list go on to the base file, which must come last because it ends the list.
    m_answers = {IDOK, IDNO, IDNO};
    engine->DateienAbgelegt({L"/x/readme.txt", L"/x/Layout.sea", L"/y/p.bse"});
    ASSERT_EQ(m_boxes.size(), 3u);
    EXPECT_EQ(m_boxes[0].text, L"/x/readme.txt:\nfile type not supported by Revoraraduzo.");
    EXPECT_EQ(m_boxes[0].type, unsigned(MB_OK | MB_ICONERROR));
    EXPECT_EQ(m_boxes[1].text, RevoraraduzoFormat(text::LayoutHinzufuegen, L"/x/Layout.sea").GetString());
    EXPECT_EQ(m_boxes[2].text, RevoraraduzoFormat(text::ProjektWechselnFrage, L"/y/p.bse").GetString());
    EXPECT_EQ(m_boxes[2].type, unsigned(MB_YESNO | MB_ICONQUESTION));
    engine->ShutDown();
    // Without a presentation a drop is ignored.
    m_boxes.clear();
    // The shutdown has written to the record, so it is emptied before checking that the drop adds
    // nothing.
    m_recording = {};
    // Not even the unsupported file brings a box, so the presentation is checked before any path
    // is looked at.
    engine->DateienAbgelegt({L"/x/1.mzq", L"/x/readme.txt"});
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(m_recording.calls.empty());
}

}  // namespace
