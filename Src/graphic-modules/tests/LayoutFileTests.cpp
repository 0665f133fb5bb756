// Layout files: a hand-written layout built, saved and read back by an independent reader; the
// older forms converted; carbon copies; the read-only file flow; bad input.

#include "OrbelleTestSupport.h"

#include "graphic-modules/GFrame.h"
#include "graphic-modules/GLine.h"

#include "Bellcove/ResourceList.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>

namespace {

using orbelletest::PageTest;
namespace fs = std::filesystem;

std::string Script() { return std::string(std::getenv("SONVARA_TESTDATA")) + "/layout_roundtrip.py"; }

std::string RunScript(char const* command, fs::path const& folder) {
    return platform::testing::CommandOutput("python3 " + platform::testing::ShellQuoted(Script()) + " " + command +
                                            " " + platform::testing::ShellQuoted(folder.string()));
}

// Numbers written while the process's numeric locale is German, restored afterwards.
class GermanNumbers {
public:
    GermanNumbers() : m_c(std::setlocale(LC_ALL, nullptr)), m_cpp(std::locale()) {
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        if (m_active)
            std::locale::global(std::locale("de_DE.UTF-8"));
    }
    ~GermanNumbers() {
        std::setlocale(LC_ALL, m_c.c_str());
        std::locale::global(m_cpp);
    }
    bool Active() const { return m_active; }

private:
    std::string m_c;
    std::locale m_cpp;
    bool m_active = false;
};

class LayoutFile : public PageTest {};

TEST_F(LayoutFile, AHandWrittenLayoutComesBackWithEveryKeyAndValue) {
    ASSERT_EQ(RunScript("write", folder.Path()), "ok\n");
    CModule presentation;
    presentation.Create(L"Presentation", nullptr);
    CLayoutViewContainer* first = OpenPage(PathIn("L1.sea"), L"L1", &presentation);
    OpenPage(PathIn("L2.sea"), L"L2", &presentation);
    CLayoutViewContainer* older = OpenPage(PathIn("P1.sea"), L"P1", &presentation);
    CGraphModCommand load(L"DurchschlägeLaden", 0);
    EXPECT_EQ(first->ProcessGMCommand(&load), 1);
    EXPECT_EQ(CString(first->LayoutName()), CString(L"Test page"));
    ASSERT_EQ(first->GraphSubModules().size(), 2U);
    EXPECT_EQ(first->GraphSubModules()[0]->GraphSubModules().size(), 2U);
    EXPECT_EQ(older->GraphSubModules().size(), 1U);
    {
        GermanNumbers german;
        ASSERT_TRUE(german.Active()) << "the de_DE.UTF-8 locale is missing (scripts/install-deps.sh makes it)";
        for (CLayoutViewContainer* page : {first, older}) {
            page->SaveAll(0);
            EXPECT_TRUE(page->SaveSeaFileToDisk(false, false, 0));
        }
    }
    EXPECT_EQ(RunScript("check", folder.Path()), "ok\n");
    for (CGraphMod* page : {static_cast<CGraphMod*>(first), static_cast<CGraphMod*>(older)})
        page->PreDestroy();
}

TEST_F(LayoutFile, DeletedPagesLeaveEveryCarbonCopyAndUserList) {
    CModule presentation;
    presentation.Create(L"Presentation", nullptr);
    for (char const* name : {"A", "B", "C"})
        seatest::WriteBytes(PathIn((std::string(name) + ".sea").c_str()),
                            seatest::SeaText({"Page.CarbonCopyList: {", "\tA", "\tB", "\tC", "}"}));
    auto* a = OpenPage(PathIn("A.sea"), L"A", &presentation);
    auto* b = OpenPage(PathIn("B.sea"), L"B", &presentation);
    auto* c = OpenPage(PathIn("C.sea"), L"C", &presentation);
    CGraphModCommand load(L"DurchschlägeLaden", 0);
    // A page never shows itself: each shows the two others.
    for (CLayoutViewContainer* page : {a, b, c})
        EXPECT_EQ(page->ProcessGMCommand(&load), 2);
    EXPECT_EQ(a->Users().size(), 2U);
    b->PreDestroy();
    presentation.RemoveModule(b);
    delete b;
    EXPECT_EQ(a->CarbonCopies(), std::vector<CGOutputWndContainer*>{c});
    EXPECT_EQ(c->CarbonCopies(), std::vector<CGOutputWndContainer*>{a});
    EXPECT_EQ(a->Users(), std::vector<CGraphModUser*>{c});
    EXPECT_EQ(c->Users(), std::vector<CGraphModUser*>{a});
    CGraphModCommand drop(L"DurchschlagLöschen", 0);
    drop.pointerArgument = c;
    EXPECT_EQ(a->ProcessGMCommand(&drop), 0);
    EXPECT_TRUE(c->Users().empty());
    // Deleted without telling anyone first: the page that shows it forgets it.
    presentation.RemoveModule(a);
    delete a;
    EXPECT_TRUE(c->CarbonCopies().empty());
    c->PreDestroy();
}

// A page file whose carbon-copy key holds a value: saving writes the list of pages over it.
TEST_F(LayoutFile, CarbonCopiesAreWrittenOverAValueOfTheirName) {
    CModule presentation;
    presentation.Create(L"Presentation", nullptr);
    seatest::WriteBytes(PathIn("A.sea"), seatest::SeaText({"Page.CarbonCopyList: B"}));
    seatest::WriteBytes(PathIn("B.sea"), seatest::SeaText({"LayoutName: B"}));
    auto* a = OpenPage(PathIn("A.sea"), L"A", &presentation);
    auto* b = OpenPage(PathIn("B.sea"), L"B", &presentation);
    a->DurchschlagLayoutAnbinden(b, true);
    a->SaveAll(0);
    EXPECT_TRUE(a->SaveSeaFileToDisk(false, false, 0));
    CResourceSea again;
    ASSERT_TRUE(again.Create(PathIn("A.sea")));
    ASSERT_TRUE(again.IsListEntry(L"Page.CarbonCopyList"));
    CResourceList list(static_cast<CResourceSea const*>(&again), L"Page.CarbonCopyList");
    ASSERT_TRUE(list.GotoHead());
    EXPECT_EQ(list.GetCurrentLine()->GetString(0), CString(L"B"));
    EXPECT_FALSE(list.GotoNext());
    for (CGraphMod* page : {static_cast<CGraphMod*>(a), static_cast<CGraphMod*>(b)})
        page->PreDestroy();
}

class ReadOnlyFile : public PageTest {
protected:
    void SetUp() override {
        path = PathIn("L1.sea");
        seatest::WriteBytes(path, seatest::SeaText({"LayoutName: First"}));
        page = OpenPage(path);
        page->CreateSubModule(L"CGFrame", L"F", L"F", 12);
        page->SaveAll(0);
        fs::permissions(Path(), fs::perms(0444));
        platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT type) {
            questions.push_back(text);
            if ((type & MB_TYPEMASK) != MB_YESNO)
                return IDOK;
            int const answer = answers.empty() ? IDNO : answers.front();
            if (!answers.empty())
                answers.pop_front();
            return answer;
        });
        platform::SetSaveFileHook([this](const platform::SaveFileRequest& request, CString& chosen) {
            saveRequests.push_back(request);
            if (saveTo.IsEmpty())
                return false;
            chosen = saveTo;
            return true;
        });
    }
    fs::path Path() const { return fs::path(std::wstring(path.GetString())); }
    bool StillReadOnly() const {
        return (fs::status(Path()).permissions() & fs::perms::owner_write) == fs::perms::none;
    }
    bool FileHolds(char const* key) const { return seatest::ReadBytes(path).find(key) != std::string::npos; }

    CString path;
    CLayoutViewContainer* page = nullptr;
    std::deque<int> answers;
    std::vector<CString> questions;
    std::vector<platform::SaveFileRequest> saveRequests;
    CString saveTo;
};

TEST_F(ReadOnlyFile, YesWritesTheFileAndLeavesItReadOnly) {
    answers = {IDYES};
    EXPECT_TRUE(page->SaveSeaFileToDisk(false, false, 1));
    ASSERT_EQ(questions.size(), 1U);
    EXPECT_NE(questions[0].Find(L"First: Layout file"), -1);
    EXPECT_NE(questions[0].Find(L"is read-only"), -1);
    EXPECT_TRUE(FileHolds("F_CGFrame_Frame"));
    EXPECT_TRUE(StillReadOnly());
    EXPECT_TRUE(saveRequests.empty());
    // The answer holds for the page: no second question.
    EXPECT_TRUE(page->SaveSeaFileToDisk(false, false, 1));
    EXPECT_EQ(questions.size(), 1U);
}

TEST_F(ReadOnlyFile, NoLeadsToTheSaveDialogAndCancelEndsLaterSaves) {
    answers = {IDNO};
    EXPECT_FALSE(page->SaveSeaFileToDisk(false, false, 1));
    ASSERT_EQ(saveRequests.size(), 1U);
    EXPECT_EQ(saveRequests[0].title, CString(L"Save Layout File As"));
    EXPECT_EQ(saveRequests[0].fileName, CString(L"L1.sea"));
    EXPECT_EQ(saveRequests[0].flags, static_cast<DWORD>(OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN));
    EXPECT_FALSE(FileHolds("F_CGFrame_Frame"));
    EXPECT_EQ(page->ReadOnlyAnswerOfPage(), CLayoutViewContainer::DoNotSave);
    saveTo = PathIn("Other.sea");
    EXPECT_FALSE(page->SaveSeaFileToDisk(false, false, 1));
    EXPECT_EQ(questions.size(), 1U);
    EXPECT_EQ(saveRequests.size(), 1U);
}

TEST_F(ReadOnlyFile, NoThenAnotherNameWritesThere) {
    answers = {IDNO};
    saveTo = PathIn("Other.sea");
    EXPECT_TRUE(page->SaveSeaFileToDisk(false, false, 1));
    EXPECT_NE(seatest::ReadBytes(saveTo).find("F_CGFrame_Frame"), std::string::npos);
    EXPECT_EQ(page->TheSea()->Filename(), saveTo);
}

TEST_F(ReadOnlyFile, TheAnswerForAllFilesHoldsOnASecondPage) {
    windows.readOnlyAnswers = {{0, true, true}};
    EXPECT_TRUE(page->SaveSeaFileToDisk(true, false, 1));
    EXPECT_EQ(windows.readOnlyQuestions, 1);
    EXPECT_EQ(CLayoutViewContainer::ReadOnlyAnswerForAll(), CLayoutViewContainer::Overwrite);
    CString const second = PathIn("L2.sea");
    seatest::WriteBytes(second, seatest::SeaText({"LayoutName: Second"}));
    CLayoutViewContainer* other = OpenPage(second, L"L2");
    other->SaveAll(0);
    fs::permissions(fs::path(std::wstring(second.GetString())), fs::perms(0444));
    EXPECT_TRUE(other->SaveSeaFileToDisk(true, false, 1));
    EXPECT_EQ(windows.readOnlyQuestions, 1);
    EXPECT_TRUE(questions.empty());
    EXPECT_NE(seatest::ReadBytes(second).find("LayoutUnitMode"), std::string::npos);
}

TEST_F(ReadOnlyFile, WithoutTheDialogNothingIsSaved) {
    EXPECT_FALSE(page->SaveSeaFileToDisk(true, false, 1));
    EXPECT_EQ(windows.readOnlyQuestions, 1);
    EXPECT_EQ(page->ReadOnlyAnswerOfPage(), CLayoutViewContainer::NotDecided);
    EXPECT_FALSE(FileHolds("F_CGFrame_Frame"));
}

TEST_F(LayoutFile, AFileThatDoesNotExistGoesThroughTheSaveDialogAndAFailedWriteAnswersFalse) {
    CLayoutViewContainer* page = PageFromLines({"LayoutName: Gone"});
    fs::remove(fs::path(std::wstring(page->TheSea()->Filename().GetString())));
    int asked = 0;
    platform::SetSaveFileHook([&](const platform::SaveFileRequest&, CString&) {
        ++asked;
        return false;
    });
    EXPECT_FALSE(page->SaveSeaFileToDisk(false, false, 1));
    EXPECT_EQ(asked, 1);

    // A folder where the file should be: the write fails, and the answer says so.
    CLayoutViewContainer* blocked = PageFromLines({"LayoutName: Blocked"}, L"L3");
    fs::path const file(std::wstring(blocked->TheSea()->Filename().GetString()));
    fs::remove(file);
    fs::create_directory(file);
    seatest::ReportRecorder reports;
    EXPECT_FALSE(blocked->SaveSeaFileToDisk(false, false, 1));
    EXPECT_FALSE(reports.Containing(L"could not be written").empty());
}

TEST_F(LayoutFile, BadInputIsCutOrRefusedWithAMessageNamingFileAndKey) {
    std::string const longName(100, 'N');
    std::string const longModule(72, 'M');
    seatest::ReportRecorder reports;
    CLayoutViewContainer* page = PageFromLines({
        "LayoutName: " + longName,
        "PageFormat: 20 abc 0 0 100",
        "Page.Modules: {",
        "\tCGFrame " + longModule + " Long 12",
        "\tCGNoSuchClass X X 12",
        "\tCGFrame F F 12",
        "\tCGFrame L1 Self 12",
        "\tCGFrame Page Page 12",
        "}",
        "F.Modules: {",
        "\tCGRectangle F Again 12",
        "\tCGRectangle G G 12",
        "\tCGRectangle G Twice 12",
        "}",
        "G.Modules: {",
        "\tCGLine F Cycle 12",
        "}",
        "F_CGRectangle: 1 2",
        "G_CGRectangle: 1 nan 2 3 0",
        "F_CGFrame_Frame: 0.5 x",
    });
    EXPECT_EQ(CString(page->LayoutName()), CString(std::wstring(79, L'N').c_str()));
    EXPECT_FLOAT_EQ(page->PaperHeight(), 29.7F);
    ASSERT_EQ(page->GraphSubModules().size(), 1U);
    auto* frame = dynamic_cast<CGFrame*>(page->GraphSubModules()[0]);
    ASSERT_NE(frame, nullptr);
    EXPECT_FLOAT_EQ(frame->XPos(), 0.5F);
    EXPECT_FLOAT_EQ(frame->FrameWidth(), 0.0F);
    ASSERT_EQ(frame->GraphSubModules().size(), 1U);
    auto* g = dynamic_cast<CGRectangle*>(frame->GraphSubModules()[0]);
    EXPECT_TRUE(g->GraphSubModules().empty());
    EXPECT_FLOAT_EQ(g->YPos(), 0.5F);
    CString const file = page->TheSea()->Filename();
    for (wchar_t const* key :
         {L"'LayoutName'", L"'PageFormat'", L"'F_CGRectangle'", L"'G_CGRectangle'", L"'F_CGFrame_Frame'"}) {
        auto const found = reports.Containing(key);
        ASSERT_FALSE(found.empty()) << CStringA(key).GetString();
        EXPECT_NE(found[0].text.find(file.GetString()), std::wstring::npos);
    }
    EXPECT_FALSE(reports.Containing(L"longer than 71").empty());
    EXPECT_FALSE(reports.Containing(L"already on the page").empty());
    EXPECT_FALSE(reports.Containing(L"'Page' is the page's own").empty());
    EXPECT_FALSE(reports.Containing(L"CGNoSuchClass").empty());
}

TEST_F(LayoutFile, TheOlderOpenMarkOpensThePageAndIsConverted) {
    seatest::ReportRecorder reports;
    CLayoutViewContainer* page = PageFromLines({"L1-BeimStartOffen: 1"});
    EXPECT_FALSE(page->TheSea()->HasEntry(L"L1-BeimStartOffen"));
    EXPECT_EQ(page->TheSea()->LookupGetInt(L"BeimStartOffen", 0, 0), 1);
    EXPECT_FALSE(page->IsOpen());
    page->BeiFrameAbleben(false);
    EXPECT_EQ(page->TheSea()->LookupGetInt(L"BeimStartOffen", 0, 1), 0);
    page->BeiFrameAbleben(true);
    EXPECT_EQ(page->TheSea()->LookupGetInt(L"BeimStartOffen", 0, 0), 1);
}

}  // namespace
