// The archive's project information: read from archives written by the archive library's
// Python tool, and judged (project only below the default location, rapport only of safe form).
#include "presentation/engine/RevoraraduzoArchiveInfo.h"

#include "platform/core/UserFolders.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Infos = RevoraraduzoArchiveInfos;

// Writes real archives by running the Python tool through a shell. They land in a temporary folder
// that belongs to the fixture, so each test has its own.
class ArchiveInfoTest : public ::testing::Test {
protected:
    // An archive with the pairs as its project block (none: no block).
    CString Archive(std::string const& name, std::vector<std::string> const& pairs) {
        // Folder, script and pairs are quoted for the shell but the name is not, so it must stay a
        // plain word such as a.mzq. Unquoted, a pair like [a]=1 could be taken as a file pattern.
        std::string command = std::string(SONVARA_PYTHON) + " " +
                              platform::testing::ShellQuoted(platform::testing::TreePath(MAKE_ARCHIVES)) + " " +
                              platform::testing::ShellQuoted(m_folder.Path().string()) + " " + name;
        for (std::string const& pair : pairs)
            command += " " + platform::testing::ShellQuoted(pair);
        std::string output;
        // EXPECT, because ASSERT cannot be used in a function that returns a value; after a failed
        // run the path is returned all the same.
        EXPECT_EQ(platform::testing::RunCommand(command, output), 0) << output;
        return CString((m_folder.Path() / name).c_str());
    }
    platform::testing::TempFolder m_folder;
};

TEST_F(ArchiveInfoTest, ReadsTheProjectBlock) {
    Infos infos;
    ASSERT_TRUE(ReadRevoraraduzoArchiveInfos(
        Archive("a.mzq", {"PresentationPath=/p/Revoraraduzo.bse", "Rapport=Pruefung", "[a]=1", "Kunde=\xC3\x84-Werk"}),
        infos));
    // The UTF-8 bytes C3 84 must come back as the one character U+00C4, and the brackets of [a]
    // stay part of the key.
    EXPECT_EQ(infos, (Infos{{L"PresentationPath", L"/p/Revoraraduzo.bse"},
                            {L"Rapport", L"Pruefung"},
                            {L"[a]", L"1"},
                            {L"Kunde", L"\u00C4-Werk"}}));
    // infos still holds the four pairs here, so the empty result shows that reading replaces old
    // content. An archive without a block is a success with no pairs, a missing file a failure
    // with no pairs.
    ASSERT_TRUE(ReadRevoraraduzoArchiveInfos(Archive("plain.mzq", {}), infos));
    EXPECT_TRUE(infos.empty());
    EXPECT_FALSE(ReadRevoraraduzoArchiveInfos(CString((m_folder.Path() / "missing.mzq").c_str()), infos));
    EXPECT_TRUE(infos.empty());
}

// Paths are judged in their tidied form: a/../../x.bse below the location becomes /srv/x.bse and
// is refused, while ./Getriebe//R.bse becomes Getriebe/R.bse and is taken. Sharing the first
// letters of the folder's name is not enough, and the location itself is no base.
TEST(RevoraraduzoArchiveProject, OnlyBelowTheDefaultLocation) {
    CString const location = L"/srv/presentations/";
    struct Case {
        wchar_t const* path;
        bool taken;
        wchar_t const* base;
    } const cases[] = {
        {L"/srv/presentations/Getriebe/Revoraraduzo.bse", true, L"/srv/presentations/Getriebe/Revoraraduzo.bse"},
        {L"/srv/presentations/./Getriebe//R.bse", true, L"/srv/presentations/Getriebe/R.bse"},
        {L"\\srv\\presentations\\Getriebe\\R.bse", true, L"/srv/presentations/Getriebe/R.bse"},
        {L"/srv/presentations/../etc/R.bse", false, L""},
        {L"/srv/presentations/a/../../x.bse", false, L""},
        {L"/srv/presentations-evil/R.bse", false, L""},
        {L"/srv/presentations/", false, L""},
        {L"/srv/presentations", false, L""},
        {L"relative/R.bse", false, L""},
        {L"", false, L""},
        {L"/etc/passwd", false, L""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(CString(c.path)));
        RevoraraduzoArchiveProject const p = JudgeRevoraraduzoArchiveProject({{L"PresentationPath", c.path}}, location);
        // Being named depends on the key alone, so it holds even for the empty path. A refused
        // path leaves basePath empty and gives a reason.
        EXPECT_TRUE(p.named);
        EXPECT_EQ(p.taken, c.taken);
        EXPECT_EQ(p.basePath, c.base);
        EXPECT_EQ(p.reason.IsEmpty(), c.taken);
    }
    EXPECT_FALSE(JudgeRevoraraduzoArchiveProject({{L"Rapport", L"x"}}, location).named);
    // Drive letters are folders of the user's, on both sides.
    CString const drive = L"C:\\Brenlo\\Analysis\\Presentations\\";
    // The expected path is built with UserFolderOf, so the test does not depend on where the
    // user's folders lie.
    RevoraraduzoArchiveProject const d = JudgeRevoraraduzoArchiveProject(
        {{L"PresentationPath", L"C:\\Brenlo\\Analysis\\Presentations\\G\\R.bse"}}, drive);
    EXPECT_TRUE(d.taken);
    EXPECT_EQ(d.basePath, platform::UserFolderOf(L"C:\\Brenlo\\Analysis\\Presentations\\") + L"G/R.bse");
    EXPECT_FALSE(JudgeRevoraraduzoArchiveProject({{L"PresentationPath", L"D:/Praes/Getriebe"}}, drive).taken);
}

// Bracketed keys become pairs after one blank, joined by commas; other keys such as Kunde are left
// out. A value of 1,[b]=2 would read as two pairs in that text, so one such value refuses the
// whole rapport.
TEST(RevoraraduzoArchiveRapport, CommandTextAndRefusals) {
    struct Case {
        char const* name;
        Infos infos;
        bool named, valid;
        wchar_t const* command;
    } const cases[] = {
        {"none", {{L"Kunde", L"x"}}, false, false, L""},
        {"name only", {{L"Rapport", L"Pruefung"}, {L"Kunde", L"x"}}, true, true, L"Pruefung"},
        {"two values",
         {{L"Rapport", L"Pruefung"}, {L"[a]", L"1"}, {L"[b]", L"2"}},
         true,
         true,
         L"Pruefung [a]=1,[b]=2"},
        {"one value", {{L"Rapport", L"R"}, {L"[Los]", L"7 8"}}, true, true, L"R [Los]=7 8"},
        {"comma in a value", {{L"Rapport", L"R"}, {L"[a]", L"1,[b]=2"}}, true, false, L""},
        {"equals in a value", {{L"Rapport", L"R"}, {L"[a]", L"x=y"}}, true, false, L""},
        {"bracket in a name", {{L"Rapport", L"R"}, {L"[a]b]", L"1"}}, true, false, L""},
        {"unclosed name", {{L"Rapport", L"R"}, {L"[a", L"1"}}, true, false, L""},
        {"empty name", {{L"Rapport", L"R"}, {L"[]", L"1"}}, true, false, L""},
        {"comma in the rapport", {{L"Rapport", L"R,[x]=1"}}, true, false, L""},
        {"blank in the rapport", {{L"Rapport", L"R [x]=1"}}, true, false, L""},
        // The command ends the name at its first blank: "Gut" would run, not the rapport asked about.
        {"blank alone in the rapport", {{L"Rapport", L"Gut Schlecht"}}, true, false, L""},
        {"empty rapport", {{L"Rapport", L""}}, true, false, L""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        RevoraraduzoArchiveRapport const r = JudgeRevoraraduzoArchiveRapport(c.infos);
        // Three outcomes: not named gives neither validity nor a reason, refused gives a reason
        // and an empty command, valid gives a command and no reason.
        EXPECT_EQ(r.named, c.named);
        EXPECT_EQ(r.valid, c.valid);
        EXPECT_EQ(r.command, c.command);
        EXPECT_EQ(r.reason.IsEmpty(), c.valid || !c.named);
    }
}

}  // namespace
