// The window library fills the engine's hook: a group box's entries land in a real menu.

#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DatenBox.h"

#include "archive/MessungReferenz.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Environment.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Menu.h"

#include "../../tests/PellionTestSupport.h"
#include "FacettaTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <string>
#include <utility>
#include <vector>

namespace {

// The tests run data boxes against the real window library: a context menu is extended, all data
// is loaded and a group is exported. Each calls the box's own method and then checks what reached
// the menu, the progress bar or the disk. This helper turns a menu into pairs of text and command
// id, in menu order, so that one comparison covers wording, ids and positions. Resource language,
// message box hook and registered window library are global to the process, so a test that changes
// one of them puts it back before it ends.
std::vector<std::pair<std::wstring, unsigned>> MenuEntries(CMenu const& menu) {
    std::vector<std::pair<std::wstring, unsigned>> entries;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(UINT(i), text, MF_BYPOSITION);
        entries.emplace_back(std::wstring(text.GetString()), menu.GetMenuItemID(i));
    }
    return entries;
}

}  // namespace

TEST(PellionUi, GroupEntriesGoIntoTheMenu) {
    LANGID const before = platform::GetResourceLanguage();
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    ASSERT_NE(pellion::GetPellionWindows(), nullptr);
    CMessungReferenzSammlung sammlung;
    CDatenBox gruppe;
    gruppe.Initialisieren(&sammlung, 2, 21);
    gruppe.NeueReferenz(sammlung.NeueMessung(), 0);

    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 6000, L"Daten zeigen");
    menu.AppendMenu(MF_STRING, 6001, L"Zuordnen");
    // The result is the number of entries added: the menu grows from two to five.
    EXPECT_EQ(gruppe.KontextMenueErgaenzen(&menu), 3);
    using Entries = std::vector<std::pair<std::wstring, unsigned>>;
    // The new entries are placed among the existing ones and not simply appended: 6003 stands
    // between 6000 and 6001, while 6004 and 6002 follow at the end.
    EXPECT_EQ(MenuEntries(menu), (Entries{{L"Daten zeigen", 6000u},
                                          {L"Darstellungsoptionen...", 6003u},
                                          {L"Zuordnen", 6001u},
                                          {L"Alle Daten laden", 6004u},
                                          {L"Excel-Export...", 6002u}}));
    // Without loaded data there is nothing to export yet.
    EXPECT_NE(menu.GetMenuState(6002, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(menu.GetMenuState(6004, MF_BYCOMMAND) & MF_GRAYED, 0u);
    menu.DestroyMenu();
    platform::SetResourceLanguage(before);
}

namespace {

// Reads four measurements.
class Zaehler : public CDatenBox {
public:
    // The base method still runs for its effects; only its result is replaced, so that a total of
    // 4 can be traced to this box.
    int Extrahieren(CGtrExtraktor* extraktor, int flags) override {
        CDatenBox::Extrahieren(extraktor, flags);
        return 4;
    }
};

}  // namespace

TEST(PellionUi, LoadingAllDataRunsUnderTheProgressBar) {
    facettatest::StartWindowsAndSeas();
    CMessungReferenzSammlung sammlung;
    pelliontest::TestPraesentation praesentation;
    CDatenBoxWurzel wurzel;
    wurzel.Initialisieren(&sammlung, 1, 0);
    // The root box names itself as the root of its tree.
    wurzel.wurzel = &wurzel;
    wurzel.umgebung = &praesentation;
    Zaehler spektrum;
    spektrum.Initialisieren(&sammlung, 4, 7);
    wurzel.UnterboxEinfuegen(&spektrum, nullptr);
    spektrum.NeueReferenz(sammlung.NeueMessung(), 0);
    bool balkenOffen = false;
    int gezeigt = -1;
    // Passes every call on to the real window library and steps in only around the progress bar. A
    // local struct cannot use the test's local variables, so it receives the address of the flag.
    struct Beobachter : pellion::PellionWindows {
        pellion::PellionWindows* echt;
        bool* offen;
        int MenuCount(CMenu* m) override { return echt->MenuCount(m); }
        void InsertMenuEntry(CMenu* m, int p, unsigned id, CString const& t) override {
            echt->InsertMenuEntry(m, p, id, t);
        }
        void DisableMenuEntry(CMenu* m, unsigned id) override { echt->DisableMenuEntry(m, id); }
        int DarstellOptionenZeigen(CDarstellOptionen& o, CWnd* e) override {
            return echt->DarstellOptionenZeigen(o, e);
        }
        int MitFortschrittsbalken(std::function<int(CContainerProgress*)> const& arbeit) override {
            // The work is wrapped so that the flag is set from inside the running progress bar: a
            // progress object must have been handed over and some window must be active. The
            // work's own result is passed through.
            return echt->MitFortschrittsbalken([&](CContainerProgress* fortschritt) {
                *offen = fortschritt != nullptr && ::GetActiveWindow() != nullptr;
                return arbeit(fortschritt);
            });
        }
    } beobachter;
    // Fetched before the observer is registered; afterwards the same call would return the
    // observer and it would forward to itself.
    beobachter.echt = pellion::GetPellionWindows();
    beobachter.offen = &balkenOffen;
    ASSERT_NE(beobachter.echt, nullptr);
    pellion::RegisterPellionWindows(&beobachter);
    gezeigt = wurzel.AlleLaden();
    // The real library goes back before any check and before the observer, a local, is destroyed.
    pellion::RegisterPellionWindows(beobachter.echt);
    // The root has nothing of its own to count, so the 4 from the one box below it comes back as
    // the total.
    EXPECT_EQ(gezeigt, 4);
    EXPECT_TRUE(spektrum.geladen);
    EXPECT_TRUE(balkenOffen);
}

namespace {

// Head and foot around one line.
class Ausfuhr : public CDatenBox {
public:
    // The foot is written only if the base export succeeded, because && stops at the first false.
    bool Exportieren(CUnicodeFile* datei, int format, int anordnung) override {
        return CDatenBox::Exportieren(datei, format, anordnung) && ExportFuss(datei, format, anordnung, false);
    }
};

}  // namespace

// Without a display the window library's save dialog answers with the proposed name in the
// documents folder; the folder of files is written under the real progress bar.
TEST(PellionUi, GroupExportGoesThroughTheSaveDialogAndTheProgressBar) {
    facettatest::StartWindowsAndSeas();
    LANGID const sprache = platform::GetResourceLanguage();
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    platform::testing::TempFolder ordner;
    // Redirects the documents folder to the temporary folder, so the files land there and the
    // earlier environment returns at the end of the scope.
    platform::testing::ScopedEnv dokumente("XDG_DOCUMENTS_DIR", ordner.Path().string().c_str());
    std::vector<std::wstring> meldungen;
    auto alt = platform::SetMessageBoxHook([&](CString const& text, CString const&, UINT) {
        meldungen.emplace_back(text.GetString());
        return IDOK;
    });
    CMessungReferenzSammlung sammlung;
    CDatenBoxWurzel wurzel;
    wurzel.Initialisieren(&sammlung, 1, 0);
    wurzel.wurzel = &wurzel;
    Ausfuhr gruppe, a, b;
    gruppe.Initialisieren(&sammlung, 2, 20);
    gruppe.name = L"Kurven";
    wurzel.UnterboxEinfuegen(&gruppe, nullptr);
    // Two boxes, "A" and "B", are hung below the group. Their names become the file names looked
    // for below.
    for (Ausfuhr* box : {&a, &b}) {
        box->Initialisieren(&sammlung, 4, 8);
        box->name = box == &a ? L"A" : L"B";
        gruppe.UnterboxEinfuegen(box, nullptr);
        box->NeueReferenz(sammlung.NeueMessung(), 0);
        // Set by hand, since these measurements have no archive to load from and the export needs
        // loaded data.
        box->geladen = true;
    }
    // The group is written as a folder named after it, with one file for each box, hence
    // Kurven/A.htm and Kurven/B.htm and no Kurven.htm.
    gruppe.ExcelExport(true);
    platform::SetMessageBoxHook(alt);
    platform::SetResourceLanguage(sprache);
    EXPECT_EQ(meldungen, std::vector<std::wstring>{L"2 Messgrößen exportiert."});
    EXPECT_FALSE(std::filesystem::exists(ordner.Path() / "Kurven.htm"));
    for (char const* name : {"A.htm", "B.htm"}) {
        std::ifstream datei(ordner.Path() / "Kurven" / name, std::ios::binary);
        std::string const inhalt{std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
        // FF FE is the byte order mark of little-endian UTF-16, and "<" followed by a zero byte is
        // the first character in that encoding. The length 4 is given because the literal contains
        // a zero byte, at which the string would otherwise end. For a missing file substr yields
        // an empty string, so the comparison fails without an exception.
        EXPECT_EQ(inhalt.substr(0, 4), std::string("\xff\xfe<\0", 4)) << name;
    }
}
