/*
 * Checks how project favourites are loaded, edited, saved, shown and switched to, using registry
 * values below HKEY_CURRENT_USER. The first test feeds the same starting values and edits to an
 * external Python model and to CProjektFavoriten, then compares the stored values and the label
 * lookups as text lines. The middle tests call CProjektFavoriten directly, with scripted answers
 * in place of file dialogs, message boxes and the entry dialog. The last three run a whole engine,
 * so they also cover the window title, the stored list across two runs and the return to the old
 * project after a failed switch.
 */
#include "EngineTestSupport.h"

#include "presentation/engine/ProjektFavoriten.h"
#include "presentation/engine/RevoraraduzoStrings.h"

#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/core/UserFolders.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <fstream>

namespace revoraraduzotest {
namespace {

namespace text = revoraraduzo_text;
using Start = CRevoraraduzoEngine::Start;

// Gives the UTF-8 bytes as lower-case hex, so tabs and line breaks inside a text cannot split the
// tab-separated lines exchanged with the model. "A" becomes "41" and "ü" becomes "c3bc".
std::string Hex(CString const& value) {
    static char const digits[] = "0123456789abcdef";
    std::string hex;
    // The unsigned type matters: a UTF-8 byte from 0x80 up held in a signed char would shift to a
    // negative index into digits.
    for (unsigned char const c : platform::ToUtf8(value)) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

CString SectionKey(wchar_t const* section) { return CString(CRevoraraduzoEngine::kProfileKey) + L"\\" + section; }

// One registry value to be stored before a case. With number set, count goes out as REG_DWORD and
// text is ignored; otherwise text goes out as REG_SZ and count is ignored.
struct Value {
    wchar_t const* section;
    CString name;
    bool number;
    unsigned long count;
    CString text;
};

Value Count(wchar_t const* section, unsigned long n) { return {section, L"AnzahlFavoriten", true, n, {}}; }
Value Text(wchar_t const* section, CString const& name, CString const& text) { return {section, name, false, 0, text}; }
// The text is stored raw as "label|path", which lets a case pass malformed entries too. Numbers
// start at 0, so a count of 2 covers ProjektFavorit0 and ProjektFavorit1.
Value Favourite(wchar_t const* section, int i, CString const& text) {
    CString name;
    name.Format(L"ProjektFavorit%d", i);
    return Text(section, name, text);
}

// Creates the section if it is missing. A failed ASSERT leaves only this function, not the calling
// test, which then goes on without the value.
void Store(Value const& value) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, SectionKey(value.section), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &key, nullptr),
              ERROR_SUCCESS);
    if (value.number) {
        DWORD const n = value.count;
        ::RegSetValueExW(key, value.name, 0, REG_DWORD, reinterpret_cast<BYTE const*>(&n), sizeof n);
    } else {
        ::RegSetValueExW(key, value.name, 0, REG_SZ, reinterpret_cast<BYTE const*>(value.text.GetString()),
                         static_cast<DWORD>((value.text.GetLength() + 1) * sizeof(wchar_t)));
    }
    ::RegCloseKey(key);
}

// Every value of a section in the model's "val" form.
std::vector<std::string> Dump(wchar_t const* section) {
    std::vector<std::string> lines;
    HKEY key = nullptr;
    // A section that does not exist gives an empty list, just like one without values, so a
    // comparison cannot tell the two apart.
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, SectionKey(section), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return lines;
    // Any result but success ends the loop, including a name or a text too long for its buffer.
    // The longest text here has 300 + 1 + 300 characters, which fits into 8192 bytes even with a
    // wchar_t of four bytes; longer test data needs larger buffers.
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        // Both lengths are set anew in each round because RegEnumValueW overwrites them with the
        // sizes it found.
        DWORD nameLength = 256;
        DWORD type = 0;
        std::vector<BYTE> data(8192);
        DWORD size = static_cast<DWORD>(data.size());
        if (::RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
            break;
        std::string const head = "val\t" + platform::ToUtf8(section) + "\t" + platform::ToUtf8(name) + "\t";
        if (type == REG_DWORD)
            lines.push_back(head + "int\t" + std::to_string(*reinterpret_cast<DWORD const*>(data.data())));
        else
            lines.push_back(head + "str\t" + Hex(CString(reinterpret_cast<wchar_t const*>(data.data()))));
    }
    ::RegCloseKey(key);
    return lines;
}

// One edit between loading and saving: set calls Setzen with label and path, otherwise Entfernen
// gets the label and path is unused.
struct Op {
    bool set;
    CString label;
    CString path;
};

// The ops run in order after loading. The paths are looked up after the last op and before saving,
// so the labels found reflect the edited list in memory.
struct ModelCase {
    char const* name;
    std::vector<Value> before;
    std::vector<Op> ops;
    std::vector<CString> paths;
};

class FavouritesTest : public EngineTest {
protected:
    // Writes the case as lines of four kinds, "val", "set", "remove" and "path", and returns what
    // the model prints for them. Section and value names go out as plain text, so they must not
    // contain tabs; labels, paths and stored texts go out in hex.
    std::vector<std::string> Model(ModelCase const& c) {
        std::ofstream input(Path("model-input.txt"));
        for (Value const& v : c.before) {
            input << "val\t" << platform::ToUtf8(v.section) << "\t" << platform::ToUtf8(v.name) << "\t"
                  << (v.number ? "int\t" + std::to_string(v.count) : "str\t" + Hex(v.text)) << "\n";
        }
        for (Op const& op : c.ops)
            input << (op.set ? "set\t" + Hex(op.label) + "\t" + Hex(op.path) : "remove\t" + Hex(op.label)) << "\n";
        for (CString const& path : c.paths)
            input << "path\t" << Hex(path) << "\n";
        // The file must be closed before the command starts, since the model reads it through a
        // redirect and buffered lines would be missing.
        input.close();
        return platform::testing::CommandOutputLines(
            std::string(SONVARA_PYTHON) + " " +
            platform::testing::ShellQuoted(platform::testing::TreePath(FAVORITEN_MODEL)) + " < " +
            platform::testing::ShellQuoted(Path("model-input.txt").string()));
    }
};

// The expected results come from the model alone; the case names only say what each case is after.
// A new case therefore needs its input here and no expected values.
TEST_F(FavouritesTest, LoadAndSaveFollowTheModelOfTheStoredForm) {
    // Label and path have 300 characters each, the path being "/" plus 299 letters, so both exceed
    // MAX_PATH and the stored text has 601 characters.
    CString const long300(L'L', 300);
    CString const path300 = L"/" + CString(L'p', 299);
    // Several cases place values outside the count on purpose: with a count of 3 and texts 0 to 4,
    // "d" and "e" lie beyond it. The case with a count of 5 has the opposite gap, as
    // ProjektFavorit3 is missing.
    std::vector<ModelCase> const cases = {
        {"current section wins over the legacy one",
         {Count(L"Favoriten", 2), Favourite(L"Favoriten", 0, L"Linie 1|/p/1.bse"),
          Favourite(L"Favoriten", 1, L"Linie 2|/p/2.bse"), Count(L"BasisSee", 1),
          Favourite(L"BasisSee", 0, L"alt|/p/alt.bse"), Text(L"BasisSee", L"BasisSeePfad", L"/p/1.bse")},
         {},
         {L"/p/2.bse", L"/p/alt.bse"}},
        {"legacy favourites are moved and their values removed",
         {Count(L"BasisSee", 2), Favourite(L"BasisSee", 0, L"Prüfstand 1|/p/a.bse"),
          Favourite(L"BasisSee", 1, L"Prüfstand 2|/p/b.bse"), Favourite(L"BasisSee", 2, L"jenseits|/p/c.bse"),
          Text(L"BasisSee", L"BasisSeePfad", L"/p/a.bse")},
         {},
         {L"/p/b.bse"}},
        {"a count of 0 in Favoriten reads the legacy section",
         {Count(L"Favoriten", 0), Count(L"BasisSee", 1), Favourite(L"BasisSee", 0, L"x|/p/x.bse")},
         {},
         {}},
        {"a legacy count of 0 is removed as well",
         {Count(L"BasisSee", 0), Favourite(L"BasisSee", 0, L"alt|/p/alt.bse")},
         {},
         {L"/p/alt.bse"}},
        {"entries without a bar or starting with it are skipped",
         {Count(L"Favoriten", 5), Favourite(L"Favoriten", 0, L"ohne Strich"), Favourite(L"Favoriten", 1, L"|/p/x"),
          Favourite(L"Favoriten", 2, L"a|b|c"), Favourite(L"Favoriten", 4, L"/|/p/strich.bse")},
         {},
         {L"b|c", L"/p/x"}},
        {"fewer favourites leave the higher numbers in place",
         {Count(L"Favoriten", 3), Favourite(L"Favoriten", 0, L"a|/p/a"), Favourite(L"Favoriten", 1, L"b|/p/b"),
          Favourite(L"Favoriten", 2, L"c|/p/c"), Favourite(L"Favoriten", 3, L"d|/p/d"),
          Favourite(L"Favoriten", 4, L"e|/p/e")},
         {{false, L"b", {}}},
         {L"/p/d"}},
        {"two labels of one path: the first counts",
         {Count(L"Favoriten", 2), Favourite(L"Favoriten", 0, L"erste|/p/s.bse"),
          Favourite(L"Favoriten", 1, L"zweite|/p/s.bse")},
         {{true, L"dritte", L"/p/s.bse"}},
         {L"/p/s.bse"}},
        {"a replaced label keeps its place, a removed and set one goes last",
         {Count(L"Favoriten", 3), Favourite(L"Favoriten", 0, L"a|/p/a"), Favourite(L"Favoriten", 1, L"b|/p/b"),
          Favourite(L"Favoriten", 2, L"c|/p/c")},
         {{true, L"a", L"/p/neu"}, {false, L"b", {}}, {true, L"b", L"/p/b2"}, {true, L"A", L"/p/gross"}},
         {L"/p/neu", L"/p/b"}},
        {"long texts and control characters survive",
         {Count(L"Favoriten", 1), Favourite(L"Favoriten", 0, long300 + L"|" + path300)},
         {{true, L"Tab\there\x01", L"/p/\x7f\ttab.bse"}, {true, L"Größe €", L"/daten/Ölprüfung.bse"}},
         {path300, L"/p/\x7f\ttab.bse"}},
    };
    for (ModelCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the folder is emptied for each; a higher number left by
        // an earlier case would otherwise show up in the dump.
        std::filesystem::remove_all(Path("registry"));
        std::filesystem::create_directories(Path("registry"));
        for (Value const& v : c.before)
            Store(v);
        std::vector<std::string> const expected = Model(c);
        // Stops at once when the model gave no output, for example because the command did not
        // run, instead of reporting a confusing difference.
        ASSERT_FALSE(expected.empty());

        CProjektFavoriten favourites;
        favourites.FavoritenLaden();
        for (Op const& op : c.ops) {
            if (op.set)
                favourites.Sammlung().Setzen(op.label, op.path);
            else
                favourites.Sammlung().Entfernen(op.label);
        }
        std::vector<std::string> labels;
        for (CString const& path : c.paths)
            labels.push_back("label\t" + Hex(favourites.Sammlung().BezeichnungZuPfad(path)));
        favourites.FavoritenSpeichern();

        // Both sections are dumped, since loading or saving can also remove values from the legacy
        // one.
        std::vector<std::string> actual = Dump(L"BasisSee");
        std::vector<std::string> const current = Dump(L"Favoriten");
        actual.insert(actual.end(), current.begin(), current.end());
        // The registry promises no order of enumeration, so the value lines are sorted. The labels
        // are added only afterwards because they must stay in the order of the paths; the model
        // has to print its lines in the same arrangement.
        std::sort(actual.begin(), actual.end());
        actual.insert(actual.end(), labels.begin(), labels.end());
        EXPECT_EQ(actual, expected);
    }
}

// EintragPruefen returns 0 when the entry is accepted, else the id of the message to show. It also
// rewrites the label in place, and the new form is checked for refused entries as well.
TEST_F(FavouritesTest, TheEntryDialogsOkChecksLabelAndPath) {
    CProjektFavoritenSammlung known;
    known.Setzen(L"Linie 1", L"/p/1.bse");
    known.Setzen(L"a/b", L"/p/ab.bse");
    // The member check becomes pruefen and changed becomes bisher. With check off and no earlier
    // label, even the known "Linie 1" passes; with an earlier label given, another known label is
    // refused although check is off. Labels differ by case, so "linie 1" is new beside "Linie 1".
    struct Case {
        wchar_t const* label;
        wchar_t const* path;
        bool check;
        unsigned message;
        wchar_t const* stored;
        wchar_t const* changed = L"";  // the label being changed
    } const cases[] = {
        {L"", L"/p/x.bse", true, text::BezeichnungFehlt, L""},
        {L"Linie 1", L"/p/x.bse", true, text::BezeichnungVorhanden, L"Linie 1"},
        {L"Linie 1", L"/p/x.bse", false, 0, L"Linie 1"},
        // The check sees the label as it is stored, so "a|b" cannot replace "a/b".
        {L"a|b", L"/p/x.bse", true, text::BezeichnungVorhanden, L"a/b"},
        {L"|", L"/p/x.bse", true, 0, L"/"},
        {L"x|y|z", L"/p/x.bse", true, 0, L"x/y/z"},
        {L"neu", L"", true, text::BasisdateiFehlt, L"neu"},
        {L"linie 1", L"/p/x.bse", true, 0, L"linie 1"},
        // Changing a favourite: its own label may stay, another's may not be taken.
        {L"Linie 1", L"/p/x.bse", false, 0, L"Linie 1", L"Linie 1"},
        {L"a/b", L"/p/x.bse", false, text::BezeichnungVorhanden, L"a/b", L"Linie 1"},
        {L"Linie 9", L"/p/x.bse", false, 0, L"Linie 9", L"Linie 1"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.label));
        CProjektFavoriten::Eintrag entry;
        // The entry only points to the collection, so known has to outlive it.
        entry.sammlung = &known;
        entry.pruefen = c.check;
        entry.bisher = c.changed;
        entry.bezeichnung = c.label;
        entry.pfad = c.path;
        EXPECT_EQ(CProjektFavoriten::EintragPruefen(entry), c.message);
        // A bar separates label and path in the stored text, so each bar in a label becomes a
        // slash: "x|y|z" turns into "x/y/z", and a lone "|" is a valid label "/".
        EXPECT_EQ(entry.bezeichnung, CString(c.stored));
    }
}

// PfadSetzen derives the label from the file name without its extension and the folder from the
// rest of the path. BasisdateiAuswaehlen then opens the file dialog on those values.
TEST_F(FavouritesTest, PresetFromAPathAndChoosingTheBaseFile) {
    CProjektFavoriten::Eintrag entry;
    CProjektFavoriten::PfadSetzen(entry, L"/daten/Linie 3/Revoraraduzo.bse");
    EXPECT_EQ(entry.pfad, CString(L"/daten/Linie 3/Revoraraduzo.bse"));
    EXPECT_EQ(entry.bezeichnung, CString(L"Revoraraduzo"));
    // "/daten/Linie 3" has 14 characters; comparing only these leaves open whether the folder ends
    // with a separator.
    EXPECT_EQ(entry.ordner.Left(14), CString(L"/daten/Linie 3"));

    // This is the only answer queued for the file dialog. The first call uses it up and the second
    // one finds none, which counts as cancelled.
    m_chosenFiles.push_back(L"/daten/andere.bse");
    ASSERT_TRUE(CProjektFavoriten::BasisdateiAuswaehlen(entry));
    EXPECT_EQ(entry.pfad, CString(L"/daten/andere.bse"));
    ASSERT_EQ(m_fileRequests.size(), 1u);
    // The dialog starts from the path held before the choice, split into folder and name, although
    // the entry already holds the new path here.
    EXPECT_EQ(m_fileRequests[0].initialFolder, CString(L"/daten/Linie 3"));
    EXPECT_EQ(m_fileRequests[0].fileName, CString(L"Revoraraduzo.bse"));
    EXPECT_EQ(m_fileRequests[0].title, RevoraraduzoString(text::BasisdateiAuswaehlen));
    EXPECT_EQ(m_fileRequests[0].filter, RevoraraduzoString(text::BasisFilter));
    EXPECT_EQ(m_fileRequests[0].flags, static_cast<DWORD>(OFN_FILEMUSTEXIST));

    // Cancel keeps the path; a path without a folder keeps the folder.
    entry.pfad = L"ohneOrdner.bse";
    entry.ordner = L"/vorher";
    EXPECT_FALSE(CProjektFavoriten::BasisdateiAuswaehlen(entry));
    EXPECT_EQ(entry.pfad, CString(L"ohneOrdner.bse"));
    EXPECT_EQ(m_fileRequests[1].initialFolder, CString(L"/vorher"));
    EXPECT_TRUE(m_fileRequests[1].fileName.IsEmpty());

    // A path of 300 characters is taken whole.
    CString const longPath = L"/" + CString(L'd', 290) + L"/lang.bse";
    CProjektFavoriten::PfadSetzen(entry, longPath);
    EXPECT_EQ(entry.pfad, longPath);
}

// The picture depends on the path: the current project comes first, then projects below the data
// folder, then the rest. A choice counts as a project change only if it differs from the current
// project.
TEST_F(FavouritesTest, ImagesAndTheChoiceOfAProject) {
    CProjektFavoriten favourites;
    CString const data = CProjektFavoriten::Datenordner() + L"/Linie/Revoraraduzo.bse";
    favourites.Sammlung().Setzen(L"eins", L"/p/1.bse");
    favourites.Sammlung().Setzen(L"daten", data);
    favourites.Sammlung().Setzen(L"zwei", L"/p/2.bse");
    favourites.AktuellesProjektSetzen(L"/p/1.bse");
    // The current project was set by path only; its label "eins" is found through the collection.
    favourites.DialogOeffnen();
    EXPECT_EQ(favourites.AktuelleBezeichnung(), CString(L"eins"));
    EXPECT_EQ(favourites.SymbolFuer(L"eins", L"/p/1.bse"), CProjektFavoriten::kAktuell);
    EXPECT_EQ(favourites.SymbolFuer(L"daten", data), CProjektFavoriten::kDatenProjekt);
    EXPECT_EQ(favourites.SymbolFuer(L"zwei", L"/p/2.bse"), CProjektFavoriten::kProjekt);
    // The data folder is compared with case.
    CString upper = data;
    upper.MakeUpper();
    EXPECT_EQ(favourites.SymbolFuer(L"x", upper), CProjektFavoriten::kProjekt);

    // An empty label means that nothing is selected in the list: the user gets a hint, and the
    // call returns false.
    EXPECT_FALSE(favourites.Wechseln(L""));
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{RevoraraduzoString(text::EintragSelektieren).GetString()});
    EXPECT_EQ(m_boxes[0].type, static_cast<unsigned>(MB_OK | MB_ICONINFORMATION));
    EXPECT_FALSE(favourites.ProjektGewaehlt());

    // Choosing the current project succeeds, yet ProjektGewaehlt stays false, so a caller can tell
    // this from a real change such as "zwei" below.
    EXPECT_TRUE(favourites.Wechseln(L"eins"));
    EXPECT_FALSE(favourites.ProjektGewaehlt());
    EXPECT_TRUE(favourites.Wechseln(L"zwei"));
    EXPECT_TRUE(favourites.ProjektGewaehlt());
    EXPECT_EQ(favourites.AktuellerPfad(), CString(L"/p/2.bse"));
    EXPECT_EQ(favourites.AktuelleBezeichnung(), CString(L"zwei"));
}

// Runs the three edits in a row on one collection, so each step builds on the one before: "Neu" is
// added, renamed to "Umbenannt" and finally removed.
TEST_F(FavouritesTest, AddChangeAndRemoveThroughTheEntryDialog) {
    CProjektFavoriten favourites;
    std::vector<CProjektFavoriten::Eintrag> shown;
    bool ok = true;
    CString answerLabel = L"Neu";
    // The first argument is the handler for the favourites dialog, left empty here, and the second
    // one stands for the entry dialog. The entry is copied before the label is changed, so shown
    // keeps what the dialog was opened with. The result ok stands for OK or Cancel and is read
    // anew at each call.
    favourites.SetDialoge({}, [&](CProjektFavoriten::Eintrag& entry) {
        shown.push_back(entry);
        entry.bezeichnung = answerLabel;
        return ok;
    });
    favourites.AktuellesProjektSetzen(L"/p/Linie 4/Linie4.bse");
    ASSERT_TRUE(favourites.Hinzufuegen());
    EXPECT_TRUE(shown[0].pruefen);
    EXPECT_EQ(shown[0].sammlung, &favourites.Sammlung());
    EXPECT_EQ(shown[0].bezeichnung, CString(L"Linie4"));
    EXPECT_EQ(shown[0].pfad, CString(L"/p/Linie 4/Linie4.bse"));
    EXPECT_EQ(favourites.Sammlung().PfadZuBezeichnung(L"Neu"), CString(L"/p/Linie 4/Linie4.bse"));

    // Changing passes the old label in bisher and leaves pruefen off, which lets an unchanged
    // label pass. A new label replaces the old one instead of adding a second favourite.
    answerLabel = L"Umbenannt";
    ASSERT_TRUE(favourites.Aendern(L"Neu"));
    EXPECT_FALSE(shown[1].pruefen);
    EXPECT_EQ(shown[1].bezeichnung, CString(L"Neu"));
    EXPECT_EQ(shown[1].bisher, CString(L"Neu"));
    EXPECT_FALSE(favourites.Sammlung().BezeichnungVorhanden(L"Neu"));
    EXPECT_TRUE(favourites.Sammlung().BezeichnungVorhanden(L"Umbenannt"));
    EXPECT_FALSE(favourites.Aendern(L""));

    // Cancel must not add anything, so the count stays at 1, the renamed favourite.
    ok = false;
    EXPECT_FALSE(favourites.Hinzufuegen());
    EXPECT_EQ(favourites.Sammlung().Anzahl(), 1);

    // Answers are used in order: No keeps the favourite and Yes removes it. The two boxes counted
    // below also show that the earlier steps asked nothing.
    m_answers = {IDNO, IDYES};
    EXPECT_FALSE(favourites.Entfernen(L"Umbenannt"));
    EXPECT_TRUE(favourites.Entfernen(L"Umbenannt"));
    EXPECT_EQ(favourites.Sammlung().Anzahl(), 0);
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0].text, RevoraraduzoFormat(text::FavoritLoeschen, L"Umbenannt").GetString());
    EXPECT_EQ(m_boxes[0].type, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION));
}

// Switching to a project that is no favourite asks whether to add it, while the start with one
// does not. A No is not remembered: the next switch to the same project asks again.
TEST_F(FavouritesTest, ASwitchedProjectIsOfferedOnceAndShowsItsLabel) {
    CString const a = Project("a", {"ApplicationWindowTitle: Auswertung"});
    CString const b = Project("b", {"ApplicationWindowTitle: Auswertung"});
    auto engine = Engine();
    std::vector<CProjektFavoriten::Eintrag> shown;
    engine->Favoriten().SetDialoge({}, [&](CProjektFavoriten::Eintrag& entry) {
        shown.push_back(entry);
        entry.bezeichnung = L"Linie B";
        return true;
    });
    ASSERT_EQ(engine->StartUp({a}), Start::Running);
    EXPECT_TRUE(m_boxes.empty());

    m_answers = {IDNO};
    ASSERT_TRUE(engine->ProjektWechseln(b));
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{RevoraraduzoFormat(text::FavoritAufnehmen, b).GetString()});
    EXPECT_TRUE(shown.empty());

    m_answers = {IDYES};
    ASSERT_TRUE(engine->ProjektWechseln(b));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].pfad, b);
    // Unlike Hinzufuegen, which presets the label from the file name, the offer after a switch
    // leaves it empty for the user.
    EXPECT_TRUE(shown[0].bezeichnung.IsEmpty());
    EXPECT_TRUE(shown[0].pruefen);
    EXPECT_EQ(engine->FensterTitel(), CString(L"Auswertung [Linie B]"));

    // A favourite already: no question.
    m_boxes.clear();
    m_answers = {IDNO};
    ASSERT_TRUE(engine->ProjektWechseln(a));
    ASSERT_EQ(m_boxes.size(), 1u);
    ASSERT_TRUE(engine->ProjektWechseln(b));
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(engine->FensterTitel(), CString(L"Auswertung [Linie B]"));
    // The first engine is shut down before the second starts, so the label can reach the second
    // one only through the stored values.
    engine->ShutDown();

    // The next run has it.
    auto next = Engine();
    ASSERT_EQ(next->StartUp({b}), Start::Running);
    EXPECT_EQ(next->FensterTitel(), CString(L"Auswertung [Linie B]"));
    next->ShutDown();
}

TEST_F(FavouritesTest, TheFavouritesCommandSwitchesToTheChosenProject) {
    CString const a = Project("a");
    CString const b = Project("b");
    Store(Count(L"Favoriten", 2));
    Store(Favourite(L"Favoriten", 0, L"A|" + a));
    Store(Favourite(L"Favoriten", 1, L"B|" + b));
    auto engine = Engine();
    CString choice;
    int shown = 0;
    // The handler reads choice at each call, and an empty choice plays a cancelled dialog. Since
    // shown counts the dialogs opened, it stays 0 for the refused calls before the start and
    // during a running rapport.
    engine->Favoriten().SetDialoge(
        [&](CProjektFavoriten& favourites) {
            ++shown;
            favourites.DialogOeffnen();
            if (!choice.IsEmpty())
                favourites.Wechseln(choice);
        },
        {});
    EXPECT_FALSE(engine->FavoritenZeigen());
    ASSERT_EQ(engine->StartUp({a}), Start::Running);
    // Project a sets no window title, so the label stands alone and without the brackets seen in
    // the test above.
    EXPECT_EQ(engine->FensterTitel(), CString(L"A"));

    // The answer 6 means that the user keeps a running rapport, so the dialog must not open; 7
    // means that there was nothing to ask.
    m_recording.abortAnswer = 6;
    EXPECT_FALSE(engine->FavoritenZeigen());
    EXPECT_EQ(shown, 0);
    m_recording.abortAnswer = 7;

    // Cancelled, and the current project chosen again: no switch.
    EXPECT_TRUE(engine->FavoritenZeigen());
    choice = L"A";
    EXPECT_TRUE(engine->FavoritenZeigen());
    EXPECT_EQ(engine->BasePath(), a);
    // The one "made" comes from the start; a second would mean that the project had been loaded
    // again without need.
    auto const made = std::count(m_recording.calls.begin(), m_recording.calls.end(), "made");
    EXPECT_EQ(made, 1);

    choice = L"B";
    EXPECT_TRUE(engine->FavoritenZeigen());
    EXPECT_EQ(engine->BasePath(), b);
    EXPECT_EQ(engine->FensterTitel(), CString(L"B"));
    // The three dialogs are the cancelled one, the choice of A and the choice of B.
    EXPECT_EQ(shown, 3);
    engine->ShutDown();
}

// The chosen file exists but cannot be started as a project, so the switch fails on its content
// and not on a missing file. Path and label of the favourites must then both be those of a again.
TEST_F(FavouritesTest, AFailedSwitchGivesTheCurrentProjectBack) {
    CString const a = Project("a");
    Store(Count(L"Favoriten", 1));
    Store(Favourite(L"Favoriten", 0, L"A|" + a));
    auto engine = Engine();
    ASSERT_EQ(engine->StartUp({a}), Start::Running);
    std::filesystem::create_directories(Path("kaputt"));
    seatest::WriteBytes(Wide("kaputt/x.bse"), seatest::SeaText({"Nichts: 1"}));
    m_chosenFiles.push_back(Wide("kaputt/x.bse"));
    EXPECT_FALSE(engine->ProjektWechselnFragen());
    EXPECT_EQ(engine->Favoriten().AktuellerPfad(), a);
    EXPECT_EQ(engine->Favoriten().AktuelleBezeichnung(), CString(L"A"));
    engine->ShutDown();
}

}  // namespace
}  // namespace revoraraduzotest
