// The assignment dialogs on Qt's offscreen platform, driven through their controls while modal:
// the key dialog's preselections, its instrument choice and its four ways out; the type and
// test-bench dialog; the manager's lists and its clearing of a dimension. Each is pictured.

#include "archive/ArchivIdNameService.h"
#include "archive/AssignDialogs.h"
#include "archive/CairnelStrings.h"
#include "archive/ClavisZuordnung.h"
#include "archive/ui/AssignDialogsUi.h"

#include "Sibrant/Clavis.h"

#include "FacettaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Frame.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using K = CAssignClavisIdsDlg;
using T = CAssignTypeBenchIdDlg;
using M = CAssignClavisManagerDlg;

std::wstring W(CString const& text) { return std::wstring(text.GetString()); }

// Runs the dialog modal with the steps; its result.
INT_PTR RunModal(std::function<INT_PTR()> const& modal, std::vector<std::function<void()>> steps) {
    INT_PTR result = 0;
    // Counted before the vector is moved from. The comparison below fails when DuringModal reports
    // another number, so a step that did not run does not go unnoticed.
    size_t const count = steps.size();
    EXPECT_EQ(facettatest::DuringModal([&] { result = modal(); }, std::move(steps)), count);
    return result;
}

// Answers every message box with `answer` and records its text.
class Boxes {
public:
    // The hook's return value stands for the button pressed, so no box waits for a user. The
    // lambda holds this object's address, so the object must stay in place while the hook is set,
    // which is why copying is deleted.
    explicit Boxes(int answer) {
        m_previous = platform::SetMessageBoxHook([this, answer](CString const& text, CString const&, UINT) {
            texts.push_back(W(text));
            return answer;
        });
    }
    // Restores the hook found at construction, also when a test has meanwhile set another one in
    // place of this recorder.
    ~Boxes() { platform::SetMessageBoxHook(m_previous); }
    Boxes(Boxes const&) = delete;
    Boxes& operator=(Boxes const&) = delete;
    std::vector<std::wstring> texts;

private:
    platform::MessageBoxHook m_previous;
};

// The id must belong to a combo box of an open dialog; the pointer is used without a test.
CComboBox& ComboOf(CWnd& dialog, int id) { return *static_cast<CComboBox*>(dialog.GetDlgItem(id)); }

// The texts of a combo box and the text of its selection.
std::vector<std::wstring> Entries(CWnd& dialog, int id) {
    // The list order is kept, so the tests' comparisons cover the sequence too.
    std::vector<std::wstring> entries;
    CComboBox& combo = ComboOf(dialog, id);
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        entries.push_back(W(text));
    }
    return entries;
}

// Selects an entry as a user would. SetCurSel sends no notification, so the dialog is told by
// hand; without the message it would not refill a dependent list such as the parameters. A missing
// entry fails the test but returns from this function alone, and the calling step goes on.
void Choose(CWnd& dialog, int id, wchar_t const* text) {
    CComboBox& combo = ComboOf(dialog, id);
    int const index = combo.FindStringExact(-1, text);
    ASSERT_GE(index, 0) << text;
    combo.SetCurSel(index);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.m_hWnd));
}

// Reads no more than the given number of columns from the left; the manager test passes 2 to leave
// out the link columns.
std::vector<std::vector<std::wstring>> Rows(CListCtrl& list, int columns) {
    std::vector<std::vector<std::wstring>> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        rows.emplace_back();
        for (int column = 0; column < columns; ++column)
            rows.back().push_back(W(list.GetItemText(row, column)));
    }
    return rows;
}

// The names the database is taken to know, shared by the tests below. The first argument of
// InitIdNameMap picks the dimension: 0 mode, 1 instrument, 2 channel, 3 location, 4 parameter, 5
// sensor, 6 type, 7 bench. Keys list their ids in the order 0 to 5, so CClavis(2, 3500, 3, 8, 300,
// 6) reads Coast, Gram, Mic, Axle, Max, Time.
class AssignDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        m_service.InitIdNameMap(0, {{1, L"Drive"}, {2, L"Coast"}});
        m_service.InitIdNameMap(1, {{2001, L"Track"}, {3500, L"Gram"}, {10, L"Level"}});
        m_service.InitIdNameMap(2, {{3, L"Mic"}, {4, L"S1"}});
        m_service.InitIdNameMap(3, {{5, L"Gear"}, {8, L"Axle"}});
        m_service.InitIdNameMap(4, {{100, L"RMS"}, {200, L"Peak"}, {300, L"Max"}});
        m_service.InitIdNameMap(5, {{6, L"Time"}, {7, L"P2"}});
        m_service.InitIdNameMap(6, {{20, L"GB-7"}, {21, L"GB-8"}});
        m_service.InitIdNameMap(7, {{30, L"Bench A"}});
        // Maps a parameter id to its instrument and name: 100 and 200 belong to Level (10), 300 to
        // Gram (3500). Track (2001) has no parameter here, so the manager test does not expect it
        // among the instrument names.
        m_service.InitInstParamMap({{100, {10, L"RMS"}}, {200, {10, L"Peak"}}, {300, {3500, L"Max"}}});
    }

    CArchivIdNameService m_service;
};

TEST_F(AssignDialogs, TheWindowLibraryFillsTheHook) { EXPECT_NE(cairnel::GetAssignDialogs(), nullptr); }

// A spectrogram entry whose instrument is unknown: the dialog shows the archive's names, the
// data kind, opens on instrument 3500 with its single parameter; the user assigns the rest in
// the combos and "OK" leaves the ids in the key, which the caller commits as additional names.
TEST_F(AssignDialogs, KeyDialogOpensOnTheKindsInstrumentAndTakesTheCombos) {
    CClavisZuordnung assignment(&m_service);
    CStringClavis names;
    names.Assign(L"Zug", L"Sgram", L"Mikro", L"Hinten", L"Maximum", L"Zeit");
    // False because none of the six names is known to the service.
    EXPECT_FALSE(assignment.NamenSetzen(names, false));
    assignment.DatenArtSetzen(CClavisZuordnung::ArtSpektrogramme);
    K dialog(assignment);
    // Filled inside the step, while the controls exist, and checked after the dialog has closed.
    std::wstring kind, shownName, instrument, parameter, location;
    std::vector<std::wstring> modes, parameters;
    INT_PTR const result = RunModal([&] { return dialog.DoModal(); }, {[&] {
                                        kind = W(facettatest::ControlText(dialog, K::IdDataKind));
                                        shownName = W(facettatest::ControlText(dialog, K::IdNameLocation));
                                        modes = Entries(dialog, K::IdMode);
                                        instrument = facettatest::SelectedComboText(dialog, K::IdInstrument);
                                        parameters = Entries(dialog, K::IdParameter);
                                        parameter = facettatest::SelectedComboText(dialog, K::IdParameter);
                                        location = facettatest::SelectedComboText(dialog, K::IdLocation);
                                        // Instrument and parameter are left on what the dialog
                                        // preselected; the four other parts are set by hand.
                                        Choose(dialog, K::IdMode, L"Coast");
                                        Choose(dialog, K::IdLocation, L"Axle");
                                        Choose(dialog, K::IdChannel, L"Mic");
                                        Choose(dialog, K::IdSensor, L"Time");
                                        facettatest::RenderPicture(dialog, "cairnel-assign-key.png");
                                        facettatest::ClickControl(dialog, IDOK);
                                    }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(kind, W(CairnelLoadString(cairnel_text::Spectrograms)));
    EXPECT_EQ(shownName, L"Hinten");
    // (-?-) is the entry for a part not assigned yet. The database's names follow it by id and not
    // by alphabet: Drive (1) comes before Coast (2).
    EXPECT_EQ(modes, (std::vector<std::wstring>{L"(-?-)", L"Drive", L"Coast"}));
    EXPECT_EQ(instrument, L"Gram");
    EXPECT_EQ(parameters, (std::vector<std::wstring>{L"(-?-)", L"Max"}));
    EXPECT_EQ(parameter, L"Max");
    EXPECT_EQ(location, L"(-?-)");
    EXPECT_EQ(assignment.Clavis(), CClavis(2, 3500, 3, 8, 300, 6));
    EXPECT_FALSE(assignment.m_ignorieren || assignment.m_alleIgnorieren || assignment.m_abbrechen);

    // Hands the assignment to the service, so that the same six names resolve to the key without a
    // dialog.
    assignment.Uebernehmen();
    CClavis resolved;
    EXPECT_TRUE(m_service.GetClavis(names, resolved));
    EXPECT_EQ(resolved, CClavis(2, 3500, 3, 8, 300, 6));
    // The next entry opens on the parts of this assignment where its own are unknown.
    names.Assign(L"Zug", L"Sgram", L"Mikro", L"Vorne", L"Maximum", L"Zeit2");
    // Four of these names were assigned by the step above; Vorne and Zeit2 are new, which is
    // enough for false.
    EXPECT_FALSE(assignment.NamenSetzen(names, false));
    K next(assignment);
    std::wstring nextLocation, nextSensor;
    RunModal([&] { return next.DoModal(); }, {[&] {
                 nextLocation = facettatest::SelectedComboText(next, K::IdLocation);
                 nextSensor = facettatest::SelectedComboText(next, K::IdSensor);
                 facettatest::ClickControl(next, K::IdIgnore);
             }});
    // Axle and Time come from the previous assignment and not from the names, as neither Vorne nor
    // Zeit2 is known.
    EXPECT_EQ(nextLocation, L"Axle");
    EXPECT_EQ(nextSensor, L"Time");
}

// Another instrument in its combo: the parameter combo lists that instrument's parameters; with
// two of them nothing is chosen for the user.
TEST_F(AssignDialogs, KeyDialogRefillsTheParametersOfTheChosenInstrument) {
    // Replaces the fixture's table, adding parameter 400 for Track. Track then has exactly one
    // parameter, which the dialog can choose by itself.
    m_service.InitInstParamMap(
        {{100, {10, L"RMS"}}, {200, {10, L"Peak"}}, {300, {3500, L"Max"}}, {400, {2001, L"Amp"}}});
    CClavisZuordnung assignment(&m_service);
    CStringClavis names;
    // Unbekannt and Wert are the names the service does not know. The other four are known and
    // need no choice, so the test sets nothing but instrument and parameter.
    names.Assign(L"Drive", L"Unbekannt", L"Mic", L"Gear", L"Wert", L"Time");
    EXPECT_FALSE(assignment.NamenSetzen(names, false));
    assignment.DatenArtSetzen(CClavisZuordnung::ArtMesskurven);
    K dialog(assignment);
    std::wstring opened, single;
    std::vector<std::wstring> levelParameters;
    INT_PTR const result = RunModal([&] { return dialog.DoModal(); }, {[&] {
                                        opened = facettatest::SelectedComboText(dialog, K::IdInstrument);
                                        single = facettatest::SelectedComboText(dialog, K::IdParameter);
                                        // Refills the parameter list with Level's two entries. Amp
                                        // is gone from it, so Peak is picked next.
                                        Choose(dialog, K::IdInstrument, L"Level");
                                        levelParameters = Entries(dialog, K::IdParameter);
                                        Choose(dialog, K::IdParameter, L"Peak");
                                        facettatest::ClickControl(dialog, IDOK);
                                    }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(opened, L"Track");
    EXPECT_EQ(single, L"Amp");
    EXPECT_EQ(levelParameters, (std::vector<std::wstring>{L"(-?-)", L"RMS", L"Peak"}));
    // Reads Drive, Level, Mic, Gear, Peak, Time.
    EXPECT_EQ(assignment.Clavis(), CClavis(1, 10, 3, 5, 200, 6));
}

// "Ignorieren", "Alle ignorieren" and "Abbruch" close as cancelled, each with its own flag; the
// buttons carry their tips.
TEST_F(AssignDialogs, KeyDialogsThreeWaysOutSetTheirFlags) {
    // One button and the state expected of the three flags after a click on it.
    struct Case {
        int button;
        bool ignore, ignoreAll, abort;
    };
    for (Case const& one : {Case{K::IdIgnore, true, false, false}, Case{K::IdIgnoreAll, false, true, false},
                            Case{K::IdAbort, false, false, true}}) {
        // A fresh assignment per button, so a flag left from the previous round cannot influence
        // the checks.
        CClavisZuordnung assignment(&m_service);
        CStringClavis names;
        names.Assign(L"X", L"Y", L"Z", L"U", L"V", L"W");
        EXPECT_FALSE(assignment.NamenSetzen(names, false));
        K dialog(assignment);
        int tips = 0;
        INT_PTR const result = RunModal([&] { return dialog.DoModal(); }, {[&] {
                                            tips = dialog.ToolTips().GetToolCount();
                                            facettatest::ClickControl(dialog, one.button);
                                        }});
        // The three buttons share this result, so a caller has to read the flags to tell them
        // apart.
        EXPECT_EQ(result, IDCANCEL) << one.button;
        EXPECT_EQ(tips, 3);
        EXPECT_EQ(assignment.m_ignorieren, one.ignore) << one.button;
        EXPECT_EQ(assignment.m_alleIgnorieren, one.ignoreAll) << one.button;
        EXPECT_EQ(assignment.m_abbrechen, one.abort) << one.button;
        // Nothing was assigned.
        EXPECT_EQ(m_service.GetId(0, L"X"), -1);
    }
}

// An older five-name key whose location reads "S1@P2": channel and sensor open on the ids of
// those names. "OK" on a key assigned already asks; "no" keeps the dialog open, "yes" closes it.
TEST_F(AssignDialogs, KeyDialogOfAnOlderKeyParsesItsLocationAndAsksBeforeReplacing) {
    // An older assignment that the choices made below will hit again: Drive, Level, S1, Gear, RMS,
    // P2. Its first name is empty, as such a key carries five names.
    CStringClavis old;
    old.Assign(L"", L"Alt", L"K", L"S1@P2", L"P", L"Q");
    ASSERT_TRUE(m_service.AddQuarnClavis(CClavis(1, 10, 4, 5, 100, 7), old));
    CClavisZuordnung assignment(&m_service);
    CStringClavis names;
    // The location holds channel and sensor too: S1 before the @ is channel 4, P2 after it is
    // sensor 7. Kx and Qx are unknown, so the preselections cannot come from them.
    names.Assign(L"", L"Level", L"Kx", L"S1@P2", L"RMS", L"Qx");
    EXPECT_FALSE(assignment.NamenSetzen(names, true));
    K dialog(assignment);
    Boxes boxes(IDNO);
    std::wstring channel, sensor;
    bool openAfterNo = false;
    INT_PTR const result =
        RunModal([&] { return dialog.DoModal(); },
                 {[&] {
                      channel = facettatest::SelectedComboText(dialog, K::IdChannel);
                      sensor = facettatest::SelectedComboText(dialog, K::IdSensor);
                      Choose(dialog, K::IdMode, L"Drive");
                      Choose(dialog, K::IdLocation, L"Gear");
                      // The instrument is set before the parameter because choosing it refills the
                      // parameter list.
                      Choose(dialog, K::IdInstrument, L"Level");
                      Choose(dialog, K::IdParameter, L"RMS");
                      facettatest::ClickControl(dialog, IDOK);
                  },
                  [&] {
                      // Read in a second step, after the "no" has been handled; a dialog that had
                      // closed would show up here.
                      openAfterNo = dialog.IsWindow() != FALSE;
                      ASSERT_EQ(boxes.texts.size(), 1u);
                      // Takes the place of the recorder, so the second box is answered with "yes"
                      // and leaves no text. That is why the count below is still one.
                      platform::SetMessageBoxHook([](CString const&, CString const&, UINT) { return IDYES; });
                      facettatest::ClickControl(dialog, IDOK);
                  }});
    EXPECT_EQ(channel, L"S1");
    EXPECT_EQ(sensor, L"P2");
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(boxes.texts.size(), 1u);
    // The box names the older key. Drive comes from that key's mode id 1, since its own first name
    // is empty; the rest are the names as they were stored.
    EXPECT_NE(boxes.texts[0].find(L"Drive / Alt / K / S1@P2 / P / Q"), std::wstring::npos) << boxes.texts[0];
    // The same ids as the older key, which is what made the dialog ask.
    EXPECT_EQ(assignment.Clavis(), CClavis(1, 10, 4, 5, 100, 7));
}

// The type and test-bench dialog: the archive's names, the database's types and benches (a single
// bench is chosen for the user); "OK" adds both names under the chosen ids; "Abbruch" adds none.
TEST_F(AssignDialogs, TypeBenchDialogAssignsBothNames) {
    std::vector<std::wstring> types;
    std::wstring typeName, bench;
    T dialog(&m_service);
    // The -1 after a name means that it has no id yet.
    dialog.Set(L"GB-7 neu", -1, L"Stand 3", -1);
    INT_PTR result = RunModal([&] { return dialog.DoModal(); }, {[&] {
                                  types = Entries(dialog, T::IdType);
                                  typeName = W(facettatest::ControlText(dialog, T::IdTypeName));
                                  bench = facettatest::SelectedComboText(dialog, T::IdBench);
                                  // Only the type is chosen here; Bench A, the sole bench, is
                                  // already selected.
                                  Choose(dialog, T::IdType, L"GB-7");
                                  facettatest::RenderPicture(dialog, "cairnel-assign-type-bench.png");
                                  facettatest::ClickControl(dialog, IDOK);
                              }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(types, (std::vector<std::wstring>{L"(-?-)", L"GB-7", L"GB-8"}));
    EXPECT_EQ(typeName, L"GB-7 neu");
    EXPECT_EQ(bench, L"Bench A");
    EXPECT_EQ(dialog.TypeId(), 20);
    EXPECT_EQ(dialog.BenchId(), 30);
    // Called by the dialog's user after IDOK; the cancelled dialog below gets no such call.
    dialog.Apply();
    EXPECT_EQ(m_service.GetId(6, L"GB-7 neu"), 20);
    EXPECT_EQ(m_service.GetId(7, L"Stand 3"), 30);

    T other(&m_service);
    other.Set(L"GB-9", -1, L"Stand 4", -1);
    result = RunModal([&] { return other.DoModal(); }, {[&] { facettatest::ClickControl(other, IDCANCEL); }});
    EXPECT_EQ(result, IDCANCEL);
    // On cancel the id keeps the -1 it was set with.
    EXPECT_EQ(other.TypeId(), -1);
}

// The manager: its dimensions, the database's names above and the
// archives' names below for channels, parameters under the instrument and the older keys;
// "Alle löschen" asks and clears the chosen dimension only on yes.
TEST_F(AssignDialogs, ManagerListsTheAssignmentsAndClearsADimension) {
    // One id can have several archive names: Mikro and Mikrofon both stand for Mic (3). Hinten
    // belongs to dimension 3 and is there to show that clearing the channels leaves it alone.
    ASSERT_TRUE(m_service.AddName(2, L"Mikro", 3, -1));
    ASSERT_TRUE(m_service.AddName(2, L"Mikrofon", 3, -1));
    ASSERT_TRUE(m_service.AddName(3, L"Hinten", 8, -1));
    CStringClavis old;
    old.Assign(L"", L"Alt", L"K", L"L", L"P", L"Q");
    ASSERT_TRUE(m_service.AddQuarnClavis(CClavis(1, 10, 4, 5, 100, 7), old));

    std::vector<std::wstring> dimensions, instrumentNames, upperChannels;
    std::vector<std::vector<std::wstring>> channels, quarn, afterNo, afterYes;
    Boxes boxes(IDNO);
    M manager(&m_service);
    INT_PTR const result =
        RunModal([&] { return manager.DoModal(); }, {[&] {
                     M& dialog = manager;
                     dimensions = Entries(dialog, M::IdDimension);
                     // The dimension's text comes from the same function as the expected list
                     // below, so the two agree whatever wording it returns.
                     Choose(dialog, M::IdDimension, W(Clavis::ElementName(Clavis::qInstrument, 2)).c_str());
                     for (auto const& row : Rows(dialog.DatabaseNames(), 1))
                         instrumentNames.push_back(row[0]);
                     Choose(dialog, M::IdDimension, L"\"Quarn\"");
                     quarn = Rows(dialog.Assignments(), 4);
                     Choose(dialog, M::IdDimension, W(Clavis::ElementName(Clavis::qChannel, 2)).c_str());
                     for (auto const& row : Rows(dialog.DatabaseNames(), 1))
                         upperChannels.push_back(row[0]);
                     channels = Rows(dialog.Assignments(), 4);
                     facettatest::RenderPicture(dialog, "cairnel-assign-manager.png");
                     // The recorder answers "no", so the rows read next must still be there.
                     facettatest::ClickControl(dialog, M::IdDeleteAll);
                     afterNo = Rows(dialog.Assignments(), 2);
                     // From here on a second hook answers "yes" without recording, hence the
                     // single text checked below.
                     platform::SetMessageBoxHook([](CString const&, CString const&, UINT) { return IDYES; });
                     facettatest::ClickControl(dialog, M::IdDeleteAll);
                     afterYes = Rows(dialog.Assignments(), 2);
                     facettatest::ClickControl(dialog, IDOK);
                 }});
    EXPECT_EQ(result, IDOK);
    std::vector<std::wstring> expected;
    // The order of the dimension list: 3 stands before 2, and 4 is missing because parameters are
    // listed with their instruments, as in Level RMS.
    for (int element : {0, 1, 3, 2, 5, 6, 7})
        expected.push_back(W(Clavis::ElementName(Clavis::qOrder(element), 2)));
    expected.push_back(L"\"Quarn\"");
    EXPECT_EQ(dimensions, expected);
    // Level has two parameters, Gram one.
    EXPECT_EQ(instrumentNames, (std::vector<std::wstring>{L"Level RMS", L"Level Peak", L"Gram"}));
    std::wstring const change = W(CairnelLoadString(cairnel_text::LinkChange));
    std::wstring const remove = W(CairnelLoadString(cairnel_text::LinkDelete));
    // The key is kept without its test step.
    EXPECT_EQ(quarn,
              (std::vector<std::vector<std::wstring>>{{L"Alt K L P Q", L"- Level S1 Gear RMS P2", change, remove}}));
    // The upper list holds the database's channel names; the archive names Mikro and Mikrofon are
    // not among them.
    EXPECT_EQ(upperChannels, (std::vector<std::wstring>{L"Mic", L"S1"}));
    EXPECT_EQ(channels, (std::vector<std::vector<std::wstring>>{{L"Mikro", L"Mic", change, remove},
                                                                {L"Mikrofon", L"Mic", change, remove}}));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0],
              L"Delete all additional entries for " + W(Clavis::ElementName(Clavis::qChannel, 2)) + L"?");
    EXPECT_EQ(afterNo.size(), 2u);
    EXPECT_TRUE(afterYes.empty());
    // The additional name is gone, while the database's own Mic keeps id 3.
    EXPECT_EQ(m_service.GetId(2, L"Mikro"), -1);
    EXPECT_EQ(m_service.GetId(2, L"Mic"), 3);
    // Other dimensions keep theirs.
    EXPECT_EQ(m_service.GetId(3, L"Hinten"), 8);
}

// The manager's title and column heads and the type dialog's request come from the string
// tables: German texts in both languages, the link columns in the user-interface language.
TEST_F(AssignDialogs, ManagerHeadsAndTypeDialogTextsFollowTheLanguage) {
    struct Case {
        LANGID language;
        std::vector<std::wstring> heads;
    };
    Case const cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), {L"Neuer Name", L"Haupt-Name", L"\u00c4ndern", L"L\u00f6schen"}},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), {L"Neuer Name", L"Haupt-Name", L"Change", L"Delete"}}};
    // Sets the language back when the test ends, whichever way it ends, so that later tests are
    // not affected.
    struct LanguageReset {
        ~LanguageReset() { platform::SetResourceLanguage(0); }
    } const reset;
    for (Case const& c : cases) {
        // Names the round in a failure message by its last column head, the German or the English
        // one.
        SCOPED_TRACE(c.heads.back());
        // Set before the dialogs are built, so that their texts are loaded in this language.
        platform::SetResourceLanguage(c.language);
        std::wstring title, typeTitle, request;
        std::vector<std::wstring> heads;
        M manager(&m_service);
        RunModal([&] { return manager.DoModal(); }, {[&] {
                     CString text;
                     manager.GetWindowText(text);
                     title = W(text);
                     for (int column = 0; column < 4; ++column) {
                         // The list copies the head into this buffer. A column that cannot be read
                         // yields a question mark, which fails the comparison instead of passing
                         // as an empty head.
                         wchar_t head[64] = {};
                         LVCOLUMNW format{};
                         format.mask = LVCF_TEXT;
                         format.pszText = head;
                         format.cchTextMax = 64;
                         heads.emplace_back(manager.Assignments().GetColumn(column, &format) ? head : L"?");
                     }
                     facettatest::ClickControl(manager, IDCANCEL);
                 }});
        T types(&m_service);
        types.Set(L"GB-9", -1, L"Stand 4", -1);
        RunModal([&] { return types.DoModal(); }, {[&] {
                     CString text;
                     types.GetWindowText(text);
                     typeTitle = W(text);
                     request = W(facettatest::ControlText(types, 1153));
                     facettatest::ClickControl(types, IDCANCEL);
                 }});
        // Kept out of the cases because the same German text is expected in both rounds; the heads
        // alone vary.
        EXPECT_EQ(title, L"Clavis-Zuordnungen verwalten");
        EXPECT_EQ(heads, c.heads);
        EXPECT_EQ(typeTitle, L"Typ-/Pr\u00fcfstands-Identifikation festlegen");
        EXPECT_EQ(request, L"Bitte legen Sie fest, zu welchem (Basis-)Typ / Pr\u00fcfstand(-Gruppe) diese "
                           L"Bezeichnungen zugeordnet werden sollen.");
    }
}

}  // namespace
