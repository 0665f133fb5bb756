// The graphic-module base: units, unique names and copy names, commands and their forwarding,
// users told before a module goes, copying on a page and between pages.

#include "OrbelleTestSupport.h"

#include "graphic-modules/GFrame.h"
#include "graphic-modules/GLine.h"

#include "platform/core/MessageBox.h"

#include <gtest/gtest.h>

namespace {

using orbelletest::PageTest;

class GraphMod : public PageTest {};

// P turns units into hundredths. 400 would be 40000 and is held at 32767, and -1.239 gives -123.9,
// which is cut to -123 and not rounded down to -124.
TEST_F(GraphMod, PStaysWithinSixteenBitsAndTruncatesTowardsZero) {
    CGRectangle mod;
    struct Case {
        float x;
        int expected;
    };
    const Case cases[] = {{400.0F, 32767},  {-400.0F, -32768},  {-1.239F, -123}, {1.239F, 123},
                          {327.67F, 32767}, {-327.68F, -32768}, {0.0F, 0},       {2.54F, 254}};
    for (const Case& c : cases)
        EXPECT_EQ(mod.P(c.x), c.expected) << c.x;
}

// 72 points are one inch, which is 254 logical units in mode 2 and 100 in mode 4. 14 points in
// mode 2 are 14 * 254 / 72 = 49.4, cut to 49.
TEST_F(GraphMod, PtConvertsPointsByTheUnitOfThePage) {
    CLayoutViewContainer* page = PageFromLines({"LayoutUnitMode: 2"});
    CGRectangle* element = dynamic_cast<CGRectangle*>(page->CreateSubModule(L"CGRectangle", L"R", L"R", 12));
    ASSERT_NE(element, nullptr);
    struct Case {
        int unitMode;
        int points;
        int expected;
    };
    // On an inch page 14 points are 0.194 inch: 19 logical units, not the 0 of integer division.
    const Case cases[] = {{2, 72, 254}, {4, 72, 100}, {4, 14, 19}, {2, 14, 49}};
    for (const Case& c : cases) {
        page->SetUnitMode(c.unitMode);
        EXPECT_EQ(element->Pt(c.points), c.expected) << c.unitMode << " " << c.points;
    }
    // Without a page there is no unit to convert to, and the points are taken as units: 72 * 100 =
    // 7200.
    CGRectangle alone;
    EXPECT_EQ(alone.Pt(72), 7200);
}

// The requested name is cleaned first, a blank becoming an underscore and a colon a hyphen, and
// only then compared with the names in use. The first holder has no number, so the next one gets
// 2. An unknown class gives null.
TEST_F(GraphMod, UniqueNamesReplaceBlanksAndColonsAndCountFromTwo) {
    CLayoutViewContainer* page = PageFromLines({});
    const wchar_t* const expected[] = {L"Plot_1-A", L"Plot_1-A2", L"Plot_1-A3"};
    for (const wchar_t* name : expected) {
        CGraphMod* made = page->CreateSubModule(L"CGFrame", L"Plot 1:A", L"Plot 1:A", 12);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Name(), CString(name));
    }
    EXPECT_EQ(page->CreateSubModule(L"CGNoSuchClass", L"X", L"X", 12), nullptr);
}

// Only the last character is looked at. X19 ends in 9, which counts up to 10 behind the unchanged
// X1 and gives X110, not X20. A name without a final digit, even an empty one, gets a 2.
TEST(GraphModNames, CopyNamesCountTheLastDigitUp) {
    struct Case {
        const wchar_t* name;
        const wchar_t* proposal;
    };
    const Case cases[] = {{L"Text9", L"Text10"}, {L"Text", L"Text2"}, {L"Plot2", L"Plot3"},
                          {L"", L"2"},           {L"A0", L"A1"},      {L"X19", L"X110"}};
    for (const Case& c : cases)
        EXPECT_EQ(CGraphMod::ProposedCopyName(c.name), CString(c.proposal)) << CStringA(c.name).GetString();
}

// The frame's sub-module lies inside the page that is searched, so it meets itself there; that one
// find must not count as a clash, or no name would ever be unique.
TEST_F(GraphMod, UniqueInstanceNamesEndWhenTheScopeHoldsTheSubModule) {
    CLayoutViewContainer* page = PageFromLines({});
    CGraphMod* frame = page->CreateSubModule(L"CGFrame", L"F", L"F", 12);
    frame->CreateSubModule(L"CGRectangle", L"R", L"R", 12);
    CGraphMod* other = page->CreateSubModule(L"CGFrame", L"G", L"G", 12);
    CGraphMod* third = page->CreateSubModule(L"CGFrame", L"H", L"H", 12);
    // SetName takes the name as it is, which lets the test set up clashes that CreateSubModule
    // would avoid.
    other->SetName(L"R1");
    frame->EindeutigeInstanznamen(page);
    ASSERT_EQ(frame->GraphSubModules().size(), 1U);
    // "R" is its own only: it stays; a scope with another "R" and an "R1" makes it "R11".
    EXPECT_EQ(frame->GraphSubModules()[0]->Name(), CString(L"R"));
    third->SetName(L"R");
    frame->EindeutigeInstanznamen(page);
    EXPECT_EQ(frame->GraphSubModules()[0]->Name(), CString(L"R11"));
}

// Commands sent to a module are handed on to its sub-modules, so a command to the page shows its
// effect in the frame's keys.
TEST_F(GraphMod, BaseCommandsAnswerWithTheLastSubModule) {
    CLayoutViewContainer* page = PageFromLines({});
    CGraphModCommand unknown(L"NoSuchCommand", 7);
    EXPECT_EQ(page->ProcessGMCommand(&unknown), 0);
    page->CreateSubModule(L"CGRectangle", L"R", L"R", 12);
    CGraphMod* frame = page->CreateSubModule(L"CGFrame", L"F", L"F", 12);
    CGraphModCommand wipe(L"TafelWischen", 0);
    EXPECT_EQ(page->ProcessGMCommand(&wipe), 1);
    CGraphModCommand save(L"SaveParams", 0);
    EXPECT_EQ(frame->ProcessGMCommand(&save), 0);
    // The frame has no sea of its own set here; its settings land in the sea of the page, under
    // name and class.
    EXPECT_TRUE(page->TheSea()->HasEntry(L"F_CGFrame_Frame"));
    CGraphModCommand remove(L"RemoveParams", 0);
    // Sent to the page, not to the frame: the frame's key goes because the command is forwarded.
    page->ProcessGMCommand(&remove);
    EXPECT_FALSE(page->TheSea()->HasEntry(L"F_CGFrame_Frame"));
    EXPECT_FALSE(page->TheSea()->HasEntry(L"R_CGRectangle"));

    CGraphModCommand supported(L"TestSupportedDataSource", 0);
    // Starts with bits set, so the 0 below must have been written by the command.
    supported.intArgument = 0xFFFF;
    page->ProcessGMCommand(&supported);
    EXPECT_EQ(supported.intArgument, 0);
    // The answer comes back in the command itself: position in value1 and extent in value2, both
    // in the units given to SetPos and SetSize.
    CGraphModCommand position(L"GetXPosWidth", 0);
    auto* rectangle = dynamic_cast<CGRectangle*>(frame);
    rectangle->SetPos(2.0F, 3.0F);
    rectangle->SetSize(4.0F, 5.0F);
    EXPECT_EQ(frame->ProcessGMCommand(&position), 1);
    EXPECT_DOUBLE_EQ(position.value1, 2.0);
    EXPECT_DOUBLE_EQ(position.value2, 4.0);
    CGraphModCommand height(L"GetYPosHeight", 0);
    EXPECT_EQ(frame->ProcessGMCommand(&height), 1);
    EXPECT_DOUBLE_EQ(height.value1, 3.0);
    EXPECT_DOUBLE_EQ(height.value2, 5.0);
    // Id 128 answers 1, just as the direct call does, while another id is turned away with -1.
    EXPECT_EQ(frame->OnGraphModCmd(128, &height, nullptr, nullptr), 1);
    EXPECT_EQ(frame->OnGraphModCmd(7, &height, nullptr, nullptr), -1);
}

// A user that writes down each notice and can take itself and one other user off the list in the
// middle of it, which is the moment the list of users is being walked.
class Recorder : public CGraphModUser {
public:
    explicit Recorder(CString const& name) : CGraphModUser(name) {}
    void OnGraphModDestruction(CGraphMod* mod) override {
        // Noted before anything is unregistered, so a second notice would show as a second entry.
        told.push_back(mod);
        if (leaveWhenTold)
            mod->UnRegisterGraphModUser(this);
        if (other != nullptr)
            mod->UnRegisterGraphModUser(other);
    }
    std::vector<CGraphMod*> told;
    bool leaveWhenTold = false;
    // A user to take off the list as well; not owned, and null for none.
    CGraphModUser* other = nullptr;
};

// The first user removes itself and the second while it is told. The second must then not be told
// any more, the third must not be skipped, and nobody may be told twice.
TEST_F(GraphMod, UsersAreToldOnceEvenWhenTheyUnregisterWhileTold) {
    CLayoutViewContainer* page = PageFromLines({});
    CGraphMod* frame = page->CreateSubModule(L"CGFrame", L"F", L"F", 12);
    Recorder first(L"first");
    Recorder second(L"second");
    Recorder third(L"third");
    first.leaveWhenTold = true;
    first.other = &second;
    EXPECT_EQ(frame->RegisterGraphModUser(nullptr), 0);
    EXPECT_EQ(frame->RegisterGraphModUser(&first), 1);
    // Registering again also answers 1 but adds no second entry, hence three users below and not
    // four.
    EXPECT_EQ(frame->RegisterGraphModUser(&first), 1);
    frame->RegisterGraphModUser(&second);
    frame->RegisterGraphModUser(&third);
    EXPECT_EQ(frame->Users().size(), 3U);
    // Called on the page, it reaches the frame's users. The frame itself still exists afterwards
    // and can be asked for its list.
    page->PreDestroy();
    EXPECT_EQ(first.told.size(), 1U);
    EXPECT_TRUE(second.told.empty());
    EXPECT_EQ(third.told.size(), 1U);
    // Being told does not unregister a user: the third is still listed until it leaves by itself.
    EXPECT_EQ(frame->Users().size(), 1U);
    // The second is already gone, so there is nothing to remove and the answer is 0.
    EXPECT_EQ(frame->UnRegisterGraphModUser(&second), 0);
    EXPECT_EQ(frame->UnRegisterGraphModUser(&third), 1);
    EXPECT_NE(frame->RegisteredUsersText().Find(L"No registered data sources."), -1);
}

// Klonen asks for a name for the module and then for each sub-module in order, taking one scripted
// answer for each question. An exhausted script stands for a cancelled dialog.
TEST_F(GraphMod, CopyingRecursivelyAsksForEveryNameAndCopiesUnderTheCopy) {
    CLayoutViewContainer* page = PageFromLines({});
    auto* text = dynamic_cast<CGFrame*>(page->CreateSubModule(L"CGFrame", L"Text9", L"Text9", 12));
    text->SetFrameWidth(0.5F);
    text->CreateSubModule(L"CGRectangle", L"A", L"A", 12);
    text->CreateSubModule(L"CGLine", L"B", L"B", 12);
    windows.copyAnswers = {{L"Text10", 0, 1}, {L"A copy", 0, 1}, {L"B copy", 0, 1}};
    CGraphMod* copy = text->Klonen(nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(windows.copyQuestions.size(), 3U);
    // The proposal counts the last digit up, from Text9 to Text10.
    EXPECT_EQ(windows.copyQuestions[0].newName, CString(L"Text10"));
    // The check boxes can be changed in the first question only; for the sub-modules they are
    // locked.
    EXPECT_TRUE(windows.copyQuestions[0].checkBoxesEnabled);
    EXPECT_FALSE(windows.copyQuestions[1].checkBoxesEnabled);
    EXPECT_EQ(copy->Name(), CString(L"Text10"));
    EXPECT_EQ(copy->ContainerModule(), page);
    EXPECT_FLOAT_EQ(dynamic_cast<CGFrame*>(copy)->FrameWidth(), 0.5F);
    std::vector<CGraphMod*> const subs = copy->GraphSubModules();
    ASSERT_EQ(subs.size(), 2U);
    // Names from the dialog are cleaned like any other: the blank in "A copy" becomes an
    // underscore.
    EXPECT_EQ(subs[0]->Name(), CString(L"A_copy"));
    EXPECT_EQ(subs[1]->Name(), CString(L"B_copy"));
    // The sub-modules are created again in their own class, not as plain rectangles.
    EXPECT_NE(dynamic_cast<CGLine*>(subs[1]), nullptr);

    auto* hidden = dynamic_cast<CGRectangle*>(page->CreateSubModule(L"CGRectangle", L"H", L"H", 12));
    // A module that may not be hit is not copied and no question is asked: the count stays at 3
    // although an answer is waiting.
    hidden->SetHitAllowed(0);
    windows.copyAnswers = {{L"H2", 0, 1}};
    EXPECT_EQ(hidden->Klonen(nullptr), nullptr);
    EXPECT_EQ(windows.copyQuestions.size(), 3U);
    // Removes the unused answer, which the next Klonen would otherwise take.
    windows.copyAnswers.clear();
    EXPECT_EQ(text->Klonen(nullptr), nullptr);  // the script is empty: cancelled
}

TEST_F(GraphMod, DeletingAsksAndRemovesTheSettingsOfTheSubTree) {
    CLayoutViewContainer* page = PageFromLines({});
    CGraphMod* frame = page->CreateSubModule(L"CGFrame", L"F", L"F", 12);
    frame->CreateSubModule(L"CGRectangle", L"R", L"R", 12);
    // Puts the keys into the sea, so that their absence at the end means something.
    page->SaveAll(0);
    ASSERT_TRUE(page->TheSea()->HasEntry(L"R_CGRectangle"));
    std::vector<CString> questions;
    // The first question is answered with No and the later ones with Yes, and all texts are kept.
    platform::SetMessageBoxHook([&](const CString& text, const CString&, UINT) {
        questions.push_back(text);
        return questions.size() == 1 ? IDNO : IDYES;
    });
    // A module marked as not deletable stays without any question; the flag is tested before the
    // user is asked.
    frame->Loeschbar(0);
    page->SubmodulLoeschen(frame, false);
    EXPECT_TRUE(questions.empty());
    frame->Loeschbar(1);
    page->SubmodulLoeschen(frame, false);
    // The No keeps the frame on the page, so the second call can ask about the same module.
    ASSERT_EQ(page->GraphSubModules().size(), 1U);
    page->SubmodulLoeschen(frame, false);
    EXPECT_TRUE(page->GraphSubModules().empty());
    ASSERT_EQ(questions.size(), 2U);
    EXPECT_NE(questions[0].Find(L"Delete graphics module 'F'"), -1);
    // The key of the rectangle inside the frame has to go too, not only those of the module that
    // was named.
    EXPECT_FALSE(page->TheSea()->HasEntry(L"R_CGRectangle"));
    EXPECT_FALSE(page->TheSea()->HasEntry(L"F_CGFrame_RGB"));
}

// Two cases of a name already in use: the same class in the same place is overwritten and keeps
// its object, whereas a module of another class elsewhere on the page forces a new name on the
// copy.
TEST_F(GraphMod, DuplicatingOntoAnotherPageOverwritesTheSameModuleAndRenamesANamesake) {
    CLayoutViewContainer* source = PageFromLines({}, L"S");
    CLayoutViewContainer* target = PageFromLines({}, L"T");
    auto* frame = dynamic_cast<CGFrame*>(source->CreateSubModule(L"CGFrame", L"F", L"F", 12));
    frame->SetFrameWidth(0.75F);
    frame->CreateSubModule(L"CGLine", L"L", L"L", 12);
    // Brings the new frame width into the source sea before the copy is made.
    frame->Save();
    auto* existing = dynamic_cast<CGFrame*>(target->CreateSubModule(L"CGFrame", L"F", L"F", 12));
    CGraphMod* copy = target->Duplizieren(frame, target);
    // The very same object is returned: pointers to the existing frame stay valid, and only its
    // settings and sub-modules change.
    EXPECT_EQ(copy, existing);
    EXPECT_FLOAT_EQ(existing->FrameWidth(), 0.75F);
    ASSERT_EQ(existing->GraphSubModules().size(), 1U);
    EXPECT_TRUE(target->TheSea()->HasEntry(L"F_CGFrame_Frame"));
    // The settings of the sub-module arrive in the target's sea as well.
    EXPECT_TRUE(target->TheSea()->HasEntry(L"L_LineWidth"));

    // A rectangle named like the frame elsewhere on the page keeps its keys to itself.
    CLayoutViewContainer* third = PageFromLines({}, L"U");
    CGraphMod* holder = third->CreateSubModule(L"CGFrame", L"Holder", L"Holder", 12);
    holder->CreateSubModule(L"CGRectangle", L"F", L"F", 12);
    CGraphMod* renamed = third->Duplizieren(frame, third);
    ASSERT_NE(renamed, nullptr);
    // The copy is renamed and not the rectangle; the count starts at 2, as for new modules.
    EXPECT_EQ(renamed->Name(), CString(L"F2"));
    EXPECT_FLOAT_EQ(dynamic_cast<CGFrame*>(renamed)->FrameWidth(), 0.75F);
}

TEST_F(GraphMod, DuplicatingAClassThatIsNotRegisteredGivesNothing) {
    CLayoutViewContainer* source = PageFromLines({}, L"S");
    CLayoutViewContainer* target = PageFromLines({}, L"T");
    // A graphic module of the base class: creatable at run time, never registered by name.
    auto* loose = new CGraphMod;
    // Create is given the source page as container and AddModule enters it there; the test does
    // not delete the module itself.
    loose->Create(L"Loose", source);
    source->AddModule(loose);
    EXPECT_EQ(target->Duplizieren(loose, target), nullptr);
    // The refusal leaves nothing half made on the target.
    EXPECT_TRUE(target->GraphSubModules().empty());
}

// Two dialogs are scripted, one that creates and one that creates or deletes. Each call uses up
// the next answer, so the order of the calls has to match the order of the lists, and a call after
// the last answer is a cancelled dialog.
TEST_F(GraphMod, TheCreateDialogsMakeUniqueNamesAndDeleteByName) {
    CLayoutViewContainer* page = PageFromLines({});
    using Choice = orbelle::NewModuleChoice;
    windows.newModuleAnswers = {Choice{L"CGFrame", L"Plot 1:A", 7}, Choice{L"CGFrame", L"Plot 1:A", 7},
                                Choice{L"CGNoSuchClass", L"X", 1}};
    CGraphMod* first = page->NeuesSubmodul2();
    // Through the context menu (entry 2) as the module tree calls it.
    page->ProcessContextMenu(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), CString(L"Plot_1-A"));
    // The text shown to the user keeps blank and colon; only the internal name is cleaned and
    // numbered.
    EXPECT_EQ(first->UserIfName(), CString(L"Plot 1:A"));
    EXPECT_EQ(first->BitmapId(), 7);
    EXPECT_EQ(first->TheProjectSea(), page->TheProjectSea());
    ASSERT_EQ(page->GraphSubModules().size(), 2U);
    EXPECT_EQ(page->GraphSubModules()[1]->Name(), CString(L"Plot_1-A2"));
    // Uses up the third answer, so the call after it finds the list empty.
    EXPECT_EQ(page->NeuesSubmodul2(), nullptr) << "an unknown class";
    EXPECT_EQ(page->NeuesSubmodul2(), nullptr) << "cancelled";
    EXPECT_EQ(page->GraphSubModules().size(), 2U);

    using Pick = orbelle::CreateDeleteChoice;
    // The first number selects the action, 0 to create and 1 to delete by name.
    windows.createDeleteAnswers = {Pick{0, L"GRectangle", L"CGRectangle", L"Box", 3}, Pick{1, L"Nobody", {}, {}, 0},
                                   Pick{1, L"Plot_1-A", {}, {}, 0}};
    // Entry 3 opens the second dialog, the same one that NeuesSubmodul opens directly further
    // down.
    page->ProcessContextMenu(3);
    ASSERT_EQ(page->GraphSubModules().size(), 3U);
    CGraphMod* box = page->GraphSubModules()[2];
    EXPECT_EQ(box->Name(), CString(L"GRectangle"));
    EXPECT_EQ(box->UserIfName(), CString(L"Box"));
    EXPECT_NE(dynamic_cast<CGRectangle*>(box), nullptr);
    std::vector<CString> questions;
    platform::SetMessageBoxHook([&](const CString& text, const CString&, UINT) {
        questions.push_back(text);
        return IDYES;
    });
    page->NeuesSubmodul();
    EXPECT_TRUE(questions.empty()) << "a name that is not found deletes nothing";
    page->NeuesSubmodul();
    ASSERT_EQ(questions.size(), 1U);
    ASSERT_EQ(page->GraphSubModules().size(), 2U);
    // The internal name is compared in full: Plot_1-A is deleted and Plot_1-A2 stays, although
    // both show the same text to the user.
    EXPECT_EQ(page->GraphSubModules()[0]->Name(), CString(L"Plot_1-A2"));
    page->NeuesSubmodul();
    EXPECT_EQ(page->GraphSubModules().size(), 2U) << "cancelled";
}

// Entry 4 depends on whether the page has siblings, meaning other pages in the same parent module.
TEST_F(GraphMod, TheContextMenuOffersCopyingFromAnotherPageOnlyWithSiblingPages) {
    // The entries as (offset, in front, separator, text).
    auto entries = [this] {
        std::vector<std::string> shown;
        // A separator becomes "-"; any other entry becomes its offset, the word front if it is put
        // in front, and its text, as in "1 front Settings...".
        for (orbelle::ContextMenuEntry const& entry : windows.menuEntries)
            shown.push_back(entry.separator ? std::string("-")
                                            : std::to_string(entry.offset) + (entry.inFront ? " front " : " ") +
                                                  CStringA(entry.text).GetString());
        return shown;
    };
    CLayoutViewContainer* alone = PageFromLines({}, L"Alone");
    CGraphMod* lonely = alone->CreateSubModule(L"CGFrame", L"F", L"F", 12);
    // Returns the highest offset and not the number of entries: it is 5 here too, where entry 4 is
    // left out. The other entries keep their numbers, which ProcessContextMenu relies on.
    EXPECT_EQ(lonely->BuildContextMenu(nullptr), 5);
    EXPECT_EQ(entries(), (std::vector<std::string>{"1 front Settings...", "2 New sub-module...",
                                                   "3 Delete sub-module...", "-", "5 Show registered data sources"}));

    // The common parent makes A and B siblings; the page above was opened without one.
    CModule presentation;
    presentation.Create(L"Presentation", nullptr);
    for (char const* name : {"A", "B"})
        seatest::WriteBytes(PathIn((std::string(name) + ".sea").c_str()), seatest::SeaText({}));
    CLayoutViewContainer* a = OpenPage(PathIn("A.sea"), L"A", &presentation);
    OpenPage(PathIn("B.sea"), L"B", &presentation);
    CGraphMod* held = a->CreateSubModule(L"CGFrame", L"H", L"H", 12);
    EXPECT_EQ(held->BuildContextMenu(nullptr), 5);
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"1 front Settings...", "2 New sub-module...", "3 Delete sub-module...",
                                        "4 Copy Module from...", "-", "5 Show registered data sources"}));
}

// The page list offered, the place of the copy and its settings are checked first through the
// direct call and then through the context menu.
TEST_F(GraphMod, DuplicatingFromASiblingPageOffersThePagesAndCopiesTheChoice) {
    CLayoutViewContainer* alone = PageFromLines({}, L"Alone");
    // A choice is ready, so the null result must come from the missing siblings and not from a
    // cancelled dialog.
    windows.duplicateChoice = alone;
    EXPECT_EQ(alone->GraphmodUebernehmen(), nullptr) << "without sibling pages";
    EXPECT_TRUE(windows.duplicatePages.empty()) << "the dialog is not shown";

    CModule presentation;
    presentation.Create(L"Presentation", nullptr);
    for (char const* name : {"A", "B", "C"})
        seatest::WriteBytes(PathIn((std::string(name) + ".sea").c_str()), seatest::SeaText({}));
    CLayoutViewContainer* a = OpenPage(PathIn("A.sea"), L"A", &presentation);
    CLayoutViewContainer* b = OpenPage(PathIn("B.sea"), L"B", &presentation);
    CLayoutViewContainer* c = OpenPage(PathIn("C.sea"), L"C", &presentation);
    // Name and display text differ on purpose, so that the copy can be checked for both.
    auto* frame = dynamic_cast<CGFrame*>(b->CreateSubModule(L"CGFrame", L"F", L"Frame", 12));
    frame->SetFrameWidth(0.25F);
    frame->CreateSubModule(L"CGLine", L"L", L"L", 12);
    frame->Save();
    CGraphMod* holder = a->CreateSubModule(L"CGFrame", L"Holder", L"Holder", 12);

    windows.duplicateChoice = frame;
    CGraphMod* copy = holder->GraphmodUebernehmen();
    // The page the holder lies on is not offered, only the others, in the order in which they were
    // opened.
    EXPECT_EQ(windows.duplicatePages, (std::vector<CGOutputWndContainer*>{b, c}));
    ASSERT_NE(copy, nullptr);
    // The copy goes under the module that was asked, not directly under its page.
    EXPECT_EQ(copy->ContainerModule(), holder);
    // The frame keeps its name, since no module on page A is called F.
    EXPECT_EQ(copy->Name(), CString(L"F"));
    EXPECT_FLOAT_EQ(dynamic_cast<CGFrame*>(copy)->FrameWidth(), 0.25F);
    ASSERT_EQ(copy->GraphSubModules().size(), 1U);
    // The settings are in the sea of page A, so the copy no longer depends on page B.
    EXPECT_TRUE(a->TheSea()->HasEntry(L"F_CGFrame_Frame"));

    // Entry 4 of the context menu; a cancelled dialog copies nothing.
    windows.duplicateChoice = nullptr;
    c->ProcessContextMenu(4);
    EXPECT_TRUE(c->GraphSubModules().empty());
    windows.duplicateChoice = frame;
    // Called on the page itself, the same entry puts the copy directly under the page.
    c->ProcessContextMenu(4);
    ASSERT_EQ(c->GraphSubModules().size(), 1U);
    EXPECT_EQ(c->GraphSubModules()[0]->UserIfName(), CString(L"Frame"));
    // The pages are taken down before presentation goes out of scope. Each is told first, then
    // taken out of the parent, and only then deleted, so the parent does not keep a pointer to a
    // freed page.
    for (CLayoutViewContainer* page : {a, b, c}) {
        page->PreDestroy();
        presentation.RemoveModule(page);
        delete page;
    }
}

}  // namespace
