// The additional-information editor offscreen on an information store: a new entry's name made
// safe, copy only, in-place texts shorter and longer than their room, deleting, editing without
// a selection, 199 and 200 characters; and through the presentation's command, written back in
// place and into a copy, read with the archive tool.

#include "archive-presentation/ui/wizards/ZusatzinfoEditDialog.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/GtrInfoStore.h"
#include "archive/MessungReferenz.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"
#include "module-framework/CommandDispatcher.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Editor = CZusatzinfoEditDialog;

// Turns dialog and store texts into UTF-8, so that they compare with narrow literals and print
// readably when a check fails.
std::string U(CString const& text) { return platform::ToUtf8(text); }

// Holds a store with two entries and catches the message boxes. A test builds an Editor, passes
// its steps to Laufen, and checks the dialog's fields and the store once the dialog has closed.
class ZusatzinfoEdit : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // The language is fixed because the tests compare whole German message texts.
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // Records each box and answers it from the front of the queue, falling back to the default
        // for the box's type once the queue is empty. With {IDNO, IDYES} the first box gets No,
        // the second Yes and a third the default.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            boxen.push_back(U(text));
            if (!antworten.empty()) {
                int const a = antworten.front();
                antworten.pop_front();
                return a;
            }
            return platform::DefaultMessageBoxAnswer(typ);
        });
        info.ZusatzInfoSetzen(L"Charge", L"ABCDE");
        // The reserved width is the room an in-place text may take. Both entries fill theirs
        // exactly, "ABCDE" with 5 and "Nord" with 4, so a single further character is already too
        // long.
        info.SetReservedWidth(L"Charge", 5);
        info.ZusatzInfoSetzen(L"Werk", L"Nord");
        info.SetReservedWidth(L"Werk", 4);
    }
    void TearDown() override {
        // The hook captures this fixture, so the previous one has to be back before the fixture is
        // destroyed.
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }
    // Finds a row by the exact name in column 0 and gives -1 if there is none. Rows are looked up
    // anew each time, as adding and deleting entries changes the list.
    int Zeile(Editor& d, wchar_t const* name) {
        for (int z = 0; z < d.liste.GetItemCount(); ++z)
            if (d.liste.GetItemText(z, 0) == name)
                return z;
        return -1;
    }
    void Waehlen(Editor& d, wchar_t const* name) {
        int const z = Zeile(d, name);
        ASSERT_GE(z, 0);
        ASSERT_TRUE(facettatest::ClickListRow(d, Editor::IdListe, z));
    }
    // Runs the dialog on the store with the steps inside it; its result.
    INT_PTR Laufen(Editor& d, std::vector<std::function<void()>> schritte) {
        d.info = &info;
        INT_PTR ergebnis = 0;
        // The count is taken before the vector is moved into DuringModal, because its size can no
        // longer be relied on afterwards.
        size_t const n = schritte.size();
        // DuringModal gives the number of steps that ran. If the dialog closes early or never
        // opens, the number is too small and the test fails here, even if its other checks were
        // never reached.
        EXPECT_EQ(facettatest::DuringModal([&] { ergebnis = d.DoModal(); }, std::move(schritte)), n);
        return ergebnis;
    }
    static bool InPlaceFrei(Editor& d) { return facettatest::ControlEnabled(d, Editor::IdInPlace); }

    seatest::ScopedSeas m_seas;
    CGtrInfoStore info;
    std::vector<std::string> boxen;
    // Answers for the coming message boxes, used up in order. A test fills the queue before it
    // runs the dialog.
    std::deque<int> antworten;
    platform::MessageBoxHook m_vorher;
};

TEST_F(ZusatzinfoEdit, ANewEntrysNameIsMadeSafeAndForcesTheCopy) {
    Editor d(nullptr);
    EXPECT_EQ(Laufen(d, {[&] {
                         EXPECT_TRUE(InPlaceFrei(d));
                         EXPECT_EQ(d.liste.GetItemCount(), 2);
                         // The blanks of this name become underscores and the colon a hyphen,
                         // giving "Batch_Nr-_5".
                         d.SetDlgItemText(Editor::IdNeuerName, L"Batch Nr: 5");
                         ASSERT_TRUE(facettatest::ClickControl(d, Editor::IdNeu));
                         // In-place writing was offered when the dialog opened; adding an entry
                         // takes it away, so OK then ends in copy mode.
                         EXPECT_FALSE(InPlaceFrei(d));
                         EXPECT_EQ(U(facettatest::ControlText(d, Editor::IdName)), "Batch_Nr-_5");
                         EXPECT_EQ(U(facettatest::ControlText(d, Editor::IdWert)), "?");
                         EXPECT_EQ(U(facettatest::ControlText(d, Editor::IdNeuerName)), "");
                         // The store's two entries occupy rows 0 and 1, so the new one is appended
                         // as row 2 and is selected at once.
                         EXPECT_EQ(d.liste.GetSelectedItem(), 2);
                         EXPECT_EQ(d.liste.GetItemImage(2, 0), Editor::BildGeaendert);
                         EXPECT_GT(facettatest::RenderPicture(d, "pellion-additional-info-editor.png"), 0u);
                         d.SendMessage(WM_COMMAND, IDOK, 0);
                     }}),
              IDOK);
    EXPECT_TRUE(d.modified);
    // The mode is 1 for writing into a copy and 0 for writing in place, as the in-place test below
    // shows.
    EXPECT_EQ(d.modus, 1);
    EXPECT_EQ(U(info.ZusatzInfo(L"Batch_Nr-_5")), "?");
    EXPECT_EQ(U(info.ZusatzInfo(L"Charge")), "ABCDE");
}

TEST_F(ZusatzinfoEdit, CopyOnlyOpensInCopyModeWithInPlaceDisabled) {
    Editor d(nullptr);
    // The flag has to be set before the dialog runs, since it decides the state in which the
    // dialog opens.
    d.nurKopie = true;
    EXPECT_EQ(Laufen(d, {[&] {
                         EXPECT_FALSE(InPlaceFrei(d));
                         EXPECT_EQ(d.IsDlgButtonChecked(Editor::IdKopie), BST_CHECKED);
                         d.SendMessage(WM_COMMAND, IDCANCEL, 0);
                     }}),
              IDCANCEL);
    EXPECT_FALSE(d.modified);
}

TEST_F(ZusatzinfoEdit, InPlaceShorterIsTakenLongerAsksAndKeepsTheOldText) {
    {
        Editor d(nullptr);
        EXPECT_EQ(Laufen(d, {[&] {
                             EXPECT_EQ(d.IsDlgButtonChecked(Editor::IdInPlace), BST_CHECKED);
                             Waehlen(d, L"Charge");
                             EXPECT_EQ(d.IsDlgButtonChecked(Editor::IdInPlace), BST_CHECKED);
                             EXPECT_EQ(U(facettatest::ControlText(d, Editor::IdWert)), "ABCDE");
                             // Setting the text of the edit field sends its change notification,
                             // just as typing does, so the list row follows at once and no button
                             // has to be pressed.
                             d.SetDlgItemText(Editor::IdWert, L"ABC");
                             EXPECT_EQ(U(d.liste.GetItemText(Zeile(d, L"Charge"), 1)), "ABC");
                             d.SendMessage(WM_COMMAND, IDOK, 0);
                         }}),
                  IDOK);
        EXPECT_TRUE(boxen.empty());
        EXPECT_EQ(d.modus, 0);
        // "ABC" with 3 characters fits the room of 5, so it is stored without a question. The next
        // block starts from this text, as both share the store.
        EXPECT_EQ(U(info.ZusatzInfo(L"Charge")), "ABC");
    }
    {
        // One character more than the room: the question; No keeps the dialog, Yes leaves the
        // entry with its old text and takes the other change.
        Editor d(nullptr);
        // The first OK is answered with No and the dialog stays open, the second with Yes and it
        // closes. This is why the run needs two steps.
        antworten = {IDNO, IDYES};
        EXPECT_EQ(Laufen(d, {[&] {
                                 Waehlen(d, L"Werk");
                                 // "Sued" needs exactly the 4 characters reserved for this entry,
                                 // so it counts as fitting, while "ABCDEF" needs 6 where 5 are
                                 // reserved.
                                 d.SetDlgItemText(Editor::IdWert, L"Sued");
                                 Waehlen(d, L"Charge");
                                 d.SetDlgItemText(Editor::IdWert, L"ABCDEF");
                                 d.SendMessage(WM_COMMAND, IDOK, 0);
                                 EXPECT_TRUE(d.IsWindow());
                             },
                             [&] { d.SendMessage(WM_COMMAND, IDOK, 0); }}),
                  IDOK);
        // One box for each OK: the question is asked again on the second try, because the overlong
        // text is still there.
        ASSERT_EQ(boxen.size(), 2u);
        EXPECT_EQ(boxen[0], "Eine oder mehr der ge\u00e4nderten Informationen ist l\u00e4nger als\nder "
                            "urspr\u00fcngliche Text und muss gek\u00fcrzt werden, um eine \n\"in place\"-Ersetzung "
                            "zu erm\u00f6glichen.\n\u00c4nderungen trotzdem \u00fcbernehmen?");
        // The old text is the "ABC" stored by the first block, not the "ABCDE" from SetUp; the
        // overlong text is dropped as a whole and not cut to five characters.
        EXPECT_EQ(U(info.ZusatzInfo(L"Charge")), "ABC");
        EXPECT_EQ(U(info.ZusatzInfo(L"Werk")), "Sued");
    }
}

TEST_F(ZusatzinfoEdit, DeletingEmptiesTheEntrysTextAndNeedsASelection) {
    Editor d(nullptr);
    EXPECT_EQ(Laufen(d, {[&] {
                         // No row is selected yet, so the button only brings up the message that
                         // asks for a selection.
                         ASSERT_TRUE(facettatest::ClickControl(d, Editor::IdLoeschen));
                         EXPECT_EQ(boxen.size(), 1u);
                         // Typing into the value without a selected row changes nothing.
                         d.SetDlgItemText(Editor::IdWert, L"lose");
                         EXPECT_FALSE(d.modified);
                         Waehlen(d, L"Werk");
                         ASSERT_TRUE(facettatest::ClickControl(d, Editor::IdLoeschen));
                         EXPECT_EQ(d.liste.GetItemCount(), 1);
                         // Deleting rules out in-place writing just as adding does, so the dialog
                         // ends in copy mode.
                         EXPECT_FALSE(InPlaceFrei(d));
                         EXPECT_EQ(U(facettatest::ControlText(d, Editor::IdName)), "");
                         d.SendMessage(WM_COMMAND, IDOK, 0);
                     }}),
              IDOK);
    ASSERT_GE(boxen.size(), 1u);
    EXPECT_EQ(boxen[0], "Bitte selektieren Sie den betreffenden Eintrag in der Liste.");
    // The text is compared once as a literal and once through its resource id, which ties string
    // 37 to this message.
    EXPECT_EQ(boxen[0], U(PellionLoadString(37)));
    EXPECT_TRUE(d.modified);
    EXPECT_EQ(d.modus, 1);
    // The row has left the list, but the entry stays in the store with an empty text. Code that
    // looks for deleted entries has to check the text and not only whether the name exists.
    EXPECT_TRUE(info.HatZusatzInfo(L"Werk"));
    EXPECT_EQ(U(info.ZusatzInfo(L"Werk")), "");
    EXPECT_EQ(U(info.ZusatzInfo(L"Charge")), "ABCDE");
}

TEST_F(ZusatzinfoEdit, TextsOf199CharactersPassLongerOnesAreCutAfterTheQuestion) {
    struct Fall {
        int laenge;
        bool frage;
    };
    // The two lengths sit on either side of the limit: 199 passes without a box, while 200 brings
    // one question and is stored as 199.
    for (Fall const fall : {Fall{199, false}, Fall{200, true}}) {
        // Both passes share the fixture, so the boxes and answers of the first must not count in
        // the second. The Yes queued for 199 characters is never asked for and is replaced here.
        boxen.clear();
        antworten = {IDYES};
        Editor d(nullptr);
        // In copy mode the reserved width of 5 plays no part, otherwise 199 characters would
        // already bring up a question.
        d.nurKopie = true;
        CString const text(L'x', fall.laenge);
        EXPECT_EQ(Laufen(d, {[&] {
                             Waehlen(d, L"Charge");
                             d.SetDlgItemText(Editor::IdWert, text);
                             // The list still shows the full length. The text is cut only when OK
                             // is confirmed, so nothing is lost while the dialog is open.
                             EXPECT_EQ(d.liste.GetItemText(Zeile(d, L"Charge"), 1).GetLength(), fall.laenge);
                             d.SendMessage(WM_COMMAND, IDOK, 0);
                         }}),
                  IDOK);
        EXPECT_EQ(boxen.size(), fall.frage ? 1u : 0u) << fall.laenge;
        EXPECT_EQ(info.ZusatzInfo(L"Charge").GetLength(), 199) << fall.laenge;
    }
}

}  // namespace

namespace {

// The editor as the presentation's command uses it: the measurement's information written back
// in place or into a copy the user names, read with the archive tool.
class ZusatzinfoPraesentation : public ZusatzinfoEdit {
protected:
    void SetUp() override {
        // The base part comes first, so that the message box hook and the language are in place
        // before the module is created and can show anything.
        ZusatzinfoEdit::SetUp();
        std::string ausgabe;
        // The script writes the archives into the temporary folder. If it fails, GoogleTest skips
        // the test body, and the script's output is shown as the reason.
        ASSERT_EQ(platform::testing::RunCommand(
                      "/usr/bin/python3 " +
                          platform::testing::ShellQuoted(platform::testing::TreePath(PELLION_EVALUATION_MODEL)) +
                          " write " + platform::testing::ShellQuoted(m_ordner.Path().string()),
                      ausgabe),
                  0)
            << ausgabe;
        m_modul = std::make_unique<CGtrArchivPresent>();
        m_modul->ConnectCommandDispatcher(&m_dispatcher);
        m_modul->AttachApplicationSea(&m_sea, CString(m_ordner.Path().wstring().c_str()));
        m_modul->Create(L"ArchivPresent", nullptr);
        // Loading takes two calls, and the number of measurements is checked only after the second
        // has completed it.
        ASSERT_TRUE(m_modul->ArchivLaden(Pfad("eval-a.mzq"), true));
        m_modul->ArchivLadenAbschliessen();
        ASSERT_EQ(m_modul->AnzahlMessungen(), 3);
        // Stands in for the file dialog: it always names kopie.mzq in the temporary folder and
        // counts the questions, so a test can tell whether a copy was asked for at all.
        m_dateiVorher = platform::SetSaveFileHook([this](platform::SaveFileRequest const&, CString& pfad) {
            ++dateiFragen;
            pfad = Pfad("kopie.mzq");
            return true;
        });
    }
    void TearDown() override {
        platform::SetSaveFileHook(m_dateiVorher);
        // The module goes before the base class is torn down, while the dispatcher, the sea and
        // the folder it was connected to still exist.
        m_modul.reset();
        ZusatzinfoEdit::TearDown();
    }
    CString Pfad(char const* name) const { return CString((m_ordner.Path() / name).wstring().c_str()); }
    // The archive tool's information lines of a file, "name=value".
    std::vector<std::string> Infos(CString const& datei) {
        std::string ausgabe;
        EXPECT_EQ(platform::testing::RunCommand(
                      "/usr/bin/python3 " +
                          platform::testing::ShellQuoted(platform::testing::TreePath(PELLION_ARCHIVE_TOOL)) +
                          " check " + platform::testing::ShellQuoted(U(datei)),
                      ausgabe),
                  0)
            << ausgabe;
        std::vector<std::string> zeilen;
        std::istringstream text(ausgabe);
        // Keeps the text between the prefix of 10 characters and the last bar. In
        // "info.item.Charge=C9|x" the bar is at position 19, so 9 characters are taken:
        // "Charge=C9". Searching from the end keeps a bar inside a value.
        for (std::string zeile; std::getline(text, zeile);)
            if (zeile.rfind("info.item.", 0) == 0)
                zeilen.push_back(zeile.substr(10, zeile.rfind('|') - 10));
        return zeilen;
    }
    // The dialog the command opens, found while it runs.
    static CZusatzinfoEditDialog* Offen() {
        // Works only in a step that runs while the dialog is the active window; for a window of
        // another type the cast gives null, which the steps assert on.
        return dynamic_cast<CZusatzinfoEditDialog*>(CWnd::FromHandle(::GetActiveWindow()));
    }
    // Finds the measurement by its serial number, so the tests do not depend on its position in
    // the collection. Gives null if no measurement has that number.
    CMessungReferenz* Erste() const {
        CMessungReferenzSammlung const& s = *m_modul->Messungen();
        for (unsigned i = 0; i < s.Anzahl(); ++i)
            if (U(s.Messung(i)->Seriennummer()) == "E-1")
                return s.Messung(i);
        return nullptr;
    }

    platform::testing::TempFolder m_ordner;
    CCommandDispatcher m_dispatcher;
    CResourceSea m_sea;
    // Declared after the dispatcher and the sea, so it is also destroyed before them, even if
    // TearDown has not released it.
    std::unique_ptr<CGtrArchivPresent> m_modul;
    platform::SaveFileHook m_dateiVorher;
    int dateiFragen = 0;
};

TEST_F(ZusatzinfoPraesentation, InPlaceAndIntoACopyAsTheArchiveToolReadsThem) {
    CMessungReferenz* messung = Erste();
    ASSERT_NE(messung, nullptr);
    // In place: "C1" becomes "C9"; the archive keeps its tests.
    bool gelaufen = false;
    facettatest::DuringModal([&] { EXPECT_TRUE(m_modul->ZusatzInfosEditieren(messung)); },
                             {
                                 [&] {
                                     CZusatzinfoEditDialog* d = Offen();
                                     ASSERT_NE(d, nullptr);
                                     EXPECT_TRUE(facettatest::ControlEnabled(*d, CZusatzinfoEditDialog::IdInPlace));
                                     ASSERT_TRUE(facettatest::ClickListRow(*d, CZusatzinfoEditDialog::IdListe, 0));
                                     d->SetDlgItemText(CZusatzinfoEditDialog::IdWert, L"C9");
                                     // The number of steps DuringModal ran is not compared here,
                                     // so this flag proves that the step got past its assertions.
                                     gelaufen = true;
                                     d->SendMessage(WM_COMMAND, IDOK, 0);
                                 },
                             });
    EXPECT_TRUE(gelaufen);
    std::vector<std::string> const vorne = Infos(Pfad("eval-a.mzq"));
    ASSERT_EQ(vorne.size(), 3u);
    EXPECT_EQ(vorne[0], "Charge=C9");
    // The neighbouring line still has its old value, so the in-place write changed only the chosen
    // measurement.
    EXPECT_EQ(vorne[1], "Charge=C0");
    // Writing in place must not ask for a file name.
    EXPECT_EQ(dateiFragen, 0);

    // A new entry: only into a copy, which then holds it.
    messung = Erste();
    // The reference is fetched again after the write instead of using the pointer from before the
    // first run.
    ASSERT_NE(messung, nullptr);
    facettatest::DuringModal([&] { EXPECT_TRUE(m_modul->ZusatzInfosEditieren(messung)); },
                             {
                                 [&] {
                                     CZusatzinfoEditDialog* d = Offen();
                                     ASSERT_NE(d, nullptr);
                                     d->SetDlgItemText(CZusatzinfoEditDialog::IdNeuerName, L"Batch Nr: 5");
                                     ASSERT_TRUE(facettatest::ClickControl(*d, CZusatzinfoEditDialog::IdNeu));
                                     d->SendMessage(WM_COMMAND, IDOK, 0);
                                 },
                             });
    // The count was 0 after the in-place run, so this one question belongs to the new entry.
    EXPECT_EQ(dateiFragen, 1);
    // The store's own order; compared sorted.
    std::vector<std::string> kopie = Infos(Pfad("kopie.mzq"));
    std::sort(kopie.begin(), kopie.end());
    // The copy holds the new entry together with the "C9" written before, but not the "C0" of the
    // original archive.
    EXPECT_EQ(kopie, (std::vector<std::string>{"Batch_Nr-_5=?", "Charge=C9"}));
    // The original still has three information lines, so the new entry went into the copy alone.
    EXPECT_EQ(Infos(Pfad("eval-a.mzq")).size(), 3u);
}

}  // namespace
