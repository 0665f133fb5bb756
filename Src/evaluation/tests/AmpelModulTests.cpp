// The traffic-light module in a headless tree: fields and their arrangement from the parameter
// tables, colours from the result shop, the signal-light texts on a capture module behind
// "SerialOutput" under a scripted timer clock, the settings, the context menu and the window
// library's part.
#include "AmpelModulTestSupport.h"

#include "module-framework/ModuleMaker.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace verdantest {

TEST_F(AmpelModulTest, RegisteredByNameAndStartsWithItsDefaults) {
    CModuleRegister search;
    EXPECT_EQ(search.SearchModule(L"CAmpelModul"), RUNTIME_CLASS(CAmpelModul));
    Load("");
    Build();
    EXPECT_EQ(m_ampel->MinUserLevel(), 0);
    EXPECT_TRUE(m_ampel->OnlyAcoustic());
    EXPECT_FALSE(m_ampel->PlaySoundOn());
    EXPECT_EQ(m_ampel->SignalLightMode(), 2);
    EXPECT_TRUE(m_ampel->RowWise());
    EXPECT_EQ(m_ampel->LightState(), CAmpelModul::lightOff);
    CAmpelModul::CDummyWnd const& timerWindow = m_ampel->TimerWindow();
    EXPECT_TRUE(timerWindow.IsWindow());
    EXPECT_EQ(timerWindow.TimerId(), 1u);
    EXPECT_EQ(m_windows.opened, 0) << "closed at the last exit";
    ASSERT_EQ(m_capture->received.size(), 1u);
    EXPECT_EQ(m_capture->received[0].text, L"wr00000");
    EXPECT_EQ(m_capture->textArguments, 0);
    bool stored = false;
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupBool(lookup::readonly, L"Ampel-NurAkustik", stored), 1);
}

TEST_F(AmpelModulTest, FieldsFollowTheModeTableHiddenModesAndAcousticUse) {
    // Mode 1 hidden; 2 without a property record (counts as measuring); 3 measuring; 4 shifting;
    // 5 neither; 6 measuring but without quantities.
    Load("<TModeProperty>: {\n\t1 -1 1025 -1 0\n\t3 -1 1 -1 0\n\t4 -1 128 -1 0\n\t5 -1 256 -1 0\n"
         "\t6 -1 1 -1 0\n}\n");
    auto& quantities = const_cast<CQUniqueTable<QClavis, QVIpParamAndStore>&>(m_instance.IpParamAndStore());
    for (int mode : {1, 2, 3, 4, 5})
        quantities.insert({QClavis(mode, 1001, 1, 5, 150, -1), QVIpParamAndStore{}});
    Build();
    Command(mcInsertCandidate, 0);
    EXPECT_EQ(Modes(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(m_ampel->ShownModes(), (std::set<int>{2, 3, 4}));
    for (verdan::AmpelField const& field : m_ampel->Results()) {
        EXPECT_FALSE(field.measured);
        EXPECT_EQ(field.colour, QuarnDefs::color_grey);
    }
    EXPECT_EQ(m_ampel->Results().front().name, CString(L"Two"));
    EXPECT_TRUE(m_ampel->RowWise()) << "Two and Three begin alike";

    m_ampel->ProcessContextMenu(CAmpelModul::menuOnlyAcoustic);
    EXPECT_EQ(Modes(), (std::vector<int>{2, 3, 4})) << "takes effect at the next insert";
    Command(mcInsertCandidate, 0);
    EXPECT_EQ(Modes(), (std::vector<int>{2, 3, 4, 5, 6}));
}

TEST_F(AmpelModulTest, ArrangementByTheFirstTwoNames) {
    struct Case {
        char const* properties;  // modes hidden before the insert
        bool rowWise;
    } const cases[] = {
        {"", false},                                      // One, Two
        {"\t1 -1 1024 -1 0\n", true},                     // Two, Three
        {"\t1 -1 1024 -1 0\n\t2 -1 1024 -1 0\n", false},  // Three, Four
        {"\t1 -1 1024 -1 0\n\t2 -1 1024 -1 0\n\t3 -1 1024 -1 0\n\t4 -1 1024 -1 0\n\t5 -1 1024 -1 0\n",
         false},  // Six alone
    };
    SetApplication(L"Ampel-NurAkustik", 0);
    for (Case const& c : cases) {
        Load(std::string("<TModeProperty>: {\n") + c.properties + "}\n");
        if (!m_root)
            Build();
        Command(mcInsertCandidate, 0);
        EXPECT_EQ(m_ampel->RowWise(), c.rowWise) << c.properties;
    }
}

TEST_F(AmpelModulTest, AllModesHiddenLeaveTheListEmptyAndTheViewAlone) {
    SetApplication(L"Ampel-NurAkustik", 0);
    Load("");
    Build();
    m_ampel->OnPopupDialog();
    Command(mcInsertCandidate, 0);
    ASSERT_EQ(m_ampel->Results().size(), 6u);
    Load("<TModeProperty>: {\n\t1 -1 1024 -1 0\n\t2 -1 1024 -1 0\n\t3 -1 1024 -1 0\n\t4 -1 1024 -1 0\n"
         "\t5 -1 1024 -1 0\n\t6 -1 1024 -1 0\n}\n");
    int const shownBefore = m_windows.shown;
    Command(mcInsertCandidate, 0);
    EXPECT_TRUE(m_ampel->Results().empty());
    EXPECT_EQ(m_windows.shown, shownBefore + 1) << "only the emptied list goes to the view";
    EXPECT_EQ(m_windows.shownCount, 0u);
}

TEST_F(AmpelModulTest, ColoursFromTheShopAndTheYellowOfTheCurrentMode) {
    SetApplication(L"Ampel-NurAkustik", 0);
    Load("");
    Build();
    Command(mcInsertCandidate, 0);
    MakeGood();
    MakeBad();
    Command(mcSetNormalMode, 2);
    auto colourOf = [this](int mode) {
        for (verdan::AmpelField const& field : m_ampel->Results())
            if (field.mode == mode)
                return field.colour;
        return -1;
    };
    EXPECT_EQ(colourOf(2), QuarnDefs::color_yellow);
    EXPECT_EQ(colourOf(1), QuarnDefs::color_grey) << "only the yellow entry takes its result colour";
    Command(mcSetNormalMode, 3);
    EXPECT_EQ(colourOf(3), QuarnDefs::color_yellow);
    EXPECT_EQ(colourOf(2), QuarnDefs::color_grey);
    Command(mcSetNormalMode, -1);
    EXPECT_EQ(colourOf(3), QuarnDefs::color_green) << "the end of a mode marks nothing";
    for (verdan::AmpelField const& field : m_ampel->Results())
        EXPECT_NE(field.colour, QuarnDefs::color_yellow);

    Command(mcRefreshReport, 0);
    std::vector<AmpelColourRow> const expected = {
        {1, L"One", false, QuarnDefs::color_red},    {2, L"Two", false, QuarnDefs::color_grey},
        {3, L"Three", true, QuarnDefs::color_green}, {4, L"Four", false, QuarnDefs::color_grey},
        {5, L"Five", false, QuarnDefs::color_grey},  {6, L"Six", false, QuarnDefs::color_grey},
    };
    ASSERT_EQ(m_ampel->Results().size(), expected.size());
    auto field = m_ampel->Results().begin();
    for (AmpelColourRow const& row : expected) {
        EXPECT_EQ(field->mode, row.mode);
        EXPECT_EQ(field->name, row.name);
        EXPECT_EQ(field->measured, row.measured) << row.mode;
        EXPECT_EQ(field->colour, row.colour) << row.mode;
        ++field;
    }
}

TEST_F(AmpelModulTest, WithoutAShopOnlyTheCurrentModeIsMarked) {
    SetApplication(L"Ampel-NurAkustik", 0);
    Load("");
    CEvStoreServer<CResultShop>::Object().Release(-1);
    Build();
    Command(mcInsertCandidate, 0);
    Command(mcSetNormalMode, 1);
    Command(mcSetNormalMode, 2);
    EXPECT_EQ(m_ampel->Results().front().colour, QuarnDefs::color_yellow);
    Command(mcRefreshReport, 0);
    EXPECT_EQ(m_ampel->Results().front().colour, QuarnDefs::color_yellow);
    EXPECT_FALSE(m_ampel->Results().front().measured);
    m_capture->received.clear();
    Command(mcEndOfTest, 0);
    EXPECT_TRUE(m_capture->received.empty()) << "no verdict to show";
    EXPECT_EQ(m_ampel->LightState(), CAmpelModul::lightOff);
}

TEST_F(AmpelModulTest, SignalLightPatternsByModeAndVerdict) {
    struct Case {
        int lightMode;
        bool good;
        std::vector<AmpelSignal> signals;  // after "wr00000" at creation, times from the end of test
        int finalState;
    } const cases[] = {
        {1, true, {{L"wr10000", 0}}, CAmpelModul::lightGood},
        {0, false, {{L"wr01000", 0}}, CAmpelModul::lightBad},
        {2, true, {{L"wr10000", 0}}, CAmpelModul::lightGood},
        {2, false, {{L"wr01100", 0}, {L"wr01000", 1500}}, CAmpelModul::lightBad},
        {3, true, {{L"wr10100", 0}, {L"wr10000", 500}}, CAmpelModul::lightGood},
        {7, false, {{L"wr01100", 0}, {L"wr01000", 1500}}, CAmpelModul::lightBad},
    };
    for (Case const& c : cases) {
        SetApplication(L"SignalLight_Mode", c.lightMode);
        Load("");
        Build();
        if (c.good)
            MakeGood();
        else
            MakeBad();
        Command(mcInsertCandidate, 0);
        ULONGLONG const start = g_ampelModulClockMs;
        m_capture->received.clear();
        Command(mcEndOfTest, 0);
        Advance(499);
        Advance(1);
        Advance(999);
        Advance(1);
        Advance(5000);
        std::vector<AmpelSignal> got = m_capture->received;
        for (AmpelSignal& signal : got)
            signal.at -= start;
        EXPECT_EQ(got, c.signals) << c.lightMode << " " << c.good;
        EXPECT_EQ(m_ampel->LightState(), c.finalState);
        m_capture->received.clear();
        Command(mcEndOfTest, 0);
        EXPECT_TRUE(m_capture->received.empty()) << "the light already shows a result";
        TearDown();
        SetUp();
    }
}

TEST_F(AmpelModulTest, NoVerdictOrNoWireSendsNothing) {
    Load("");
    Build();
    m_capture->received.clear();
    Command(mcEndOfTest, 0);
    EXPECT_TRUE(m_capture->received.empty()) << "not evaluated";
    EXPECT_EQ(m_ampel->LightState(), CAmpelModul::lightOff);
    TearDown();
    SetUp();
    Load("");
    Build(false);
    MakeBad();
    Command(mcEndOfTest, 0);
    EXPECT_EQ(m_ampel->LightState(), CAmpelModul::lightOff);
}

TEST_F(AmpelModulTest, EveryInsertSwitchesTheLightOff) {
    SetApplication(L"Ampel-NurAkustik", 0);
    Load("");
    Build();
    MakeBad();
    Command(mcInsertCandidate, 0);
    m_capture->received.clear();
    Command(mcEndOfTest, 0);
    Advance(700);
    // An insert during the timed pattern: off at once, and the pattern does not come back.
    Command(mcInsertCandidate, 0);
    EXPECT_EQ(m_ampel->LightState(), CAmpelModul::lightOff);
    Advance(2000);
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"wr01100", L"wr00000"}));
    // The next object is good and gets its own verdict.
    Sequencer().OnInsertCandidate();
    MakeGood();
    Command(mcEndOfTest, 0);
    EXPECT_EQ(Texts().back(), L"wr10000");
    // A type with every mode hidden still switches the light off.
    Load("<TModeProperty>: {\n\t1 -1 1024 -1 0\n\t2 -1 1024 -1 0\n\t3 -1 1024 -1 0\n\t4 -1 1024 -1 0\n"
         "\t5 -1 1024 -1 0\n\t6 -1 1024 -1 0\n}\n");
    Command(mcInsertCandidate, 0);
    EXPECT_EQ(Texts().back(), L"wr00000");
    EXPECT_EQ(m_ampel->LightState(), CAmpelModul::lightOff);
    size_t const count = m_capture->received.size();
    Command(mcInsertCandidate, 0);
    EXPECT_EQ(m_capture->received.size(), count) << "a light that is off gets nothing more";
}

TEST_F(AmpelModulTest, SettingsAreReadWrittenAndRemoved) {
    SetApplication(L"Ampel-NurAkustik", 0);
    SetApplication(L"Ampel-TonAbspielen", 1);
    SetApplication(L"SignalLight_Mode", 3);
    Load("");
    Build();
    EXPECT_FALSE(m_ampel->OnlyAcoustic());
    EXPECT_TRUE(m_ampel->PlaySoundOn());
    EXPECT_EQ(m_ampel->SignalLightMode(), 3);
    m_ampel->ProcessContextMenu(CAmpelModul::menuOnlyAcoustic);
    m_ampel->Lookup(lookup::write);
    bool onlyAcoustic = false;
    CSeaBase::ApplicationSea()->LookupBool(lookup::readonly, L"Ampel-NurAkustik", onlyAcoustic);
    EXPECT_TRUE(onlyAcoustic);
    m_ampel->Lookup(lookup::remove);
    int mode = -5;
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupInt(lookup::readonly, L"SignalLight_Mode", mode), 0);
    EXPECT_EQ(mode, -5);
}

TEST_F(AmpelModulTest, WindowOpenStateFollowsThePreferenceSea) {
    SetApplication(L"Ampel-NurAkustik", 0);
    bool open = true;
    CSeaBase::PreferenceSea()->LookupBool(lookup::write, L"Ampel-BeimStartOffen", open);
    Load("");
    Build();
    EXPECT_EQ(m_windows.opened, 1) << "open at the last exit";
    EXPECT_TRUE(m_ampel->Results().empty());
    Command(mcInsertCandidate, 0);
    EXPECT_EQ(m_windows.shownList, &m_ampel->Results()) << "the view reads the module's list";
    EXPECT_EQ(m_windows.shownCount, 6u);

    m_ampel->OnPopupDialog();
    EXPECT_EQ(m_windows.broughtToFront, 1);
    m_ampel->OnUpdateUserIfCommand(0, nullptr);
    EXPECT_TRUE(m_windows.lastCheck);

    Command(mcPreferencesChanging, 0);
    EXPECT_EQ(m_windows.saved, 1);
    Command(mcPreferencesChanging, 1);
    EXPECT_EQ(m_windows.loaded, 1);
    open = false;
    CSeaBase::PreferenceSea()->LookupBool(lookup::write, L"Ampel-BeimStartOffen", open);
    Command(mcPreferencesChanging, 1);
    EXPECT_EQ(m_windows.closed, 1);
    Command(mcPreferencesChanging, 0);
    CSeaBase::PreferenceSea()->LookupBool(lookup::readonly, L"Ampel-BeimStartOffen", open);
    EXPECT_FALSE(open);
    Command(mcPreferencesChanging, 7);

    m_ampel->OnUserIfCommand(0);
    EXPECT_TRUE(m_windows.open);
    EXPECT_EQ(m_windows.opened, 2);
    m_ampel->OnUserIfCommand(0);
    EXPECT_FALSE(m_windows.open);

    // Closed by the user: stays closed; open at exit: reopens.
    open = true;
    CSeaBase::PreferenceSea()->LookupBool(lookup::write, L"Ampel-BeimStartOffen", open);
    m_ampel->FrameClosing();
    CSeaBase::PreferenceSea()->LookupBool(lookup::readonly, L"Ampel-BeimStartOffen", open);
    EXPECT_FALSE(open);
    m_windows.exiting = true;
    m_ampel->FrameClosing();
    CSeaBase::PreferenceSea()->LookupBool(lookup::readonly, L"Ampel-BeimStartOffen", open);
    EXPECT_TRUE(open);

    m_windows.canOpen = false;
    m_ampel->OnPopupDialog();
    EXPECT_FALSE(m_windows.open);
    int const shown = m_windows.shown;
    Command(mcRefreshReport, -1);
    EXPECT_EQ(m_windows.shown, shown) << "no view after a failed creation";
}

TEST_F(AmpelModulTest, ContextMenuTextsChecksAndCommands) {
    Load("");
    Build();
    m_ampel->BuildContextMenu(nullptr);
    ASSERT_EQ(m_windows.menu.size(), 3u);
    EXPECT_EQ(m_windows.menu[0].text, CString(L"Test Step Result Window"));
    EXPECT_EQ(m_windows.menu[0].offset, 1);
    EXPECT_TRUE(m_windows.menu[0].inFront);
    EXPECT_EQ(m_windows.menu[1].text, CString(L"Show only acoustic modes in use"));
    EXPECT_EQ(m_windows.menu[1].offset, 2);
    EXPECT_TRUE(m_windows.menu[1].checked);
    EXPECT_FALSE(m_windows.menu[1].inFront);
    EXPECT_EQ(m_windows.menu[2].text, CString(L"Play sound on measurement finished"));
    EXPECT_EQ(m_windows.menu[2].offset, 3);
    EXPECT_FALSE(m_windows.menu[2].checked);
    m_ampel->ProcessContextMenu(CAmpelModul::menuWindow);
    EXPECT_EQ(m_windows.opened, 1);
    m_ampel->ProcessContextMenu(CAmpelModul::menuOnlyAcoustic);
    m_ampel->BuildContextMenu(nullptr);
    EXPECT_FALSE(m_windows.menu[1].checked);
    m_ampel->ProcessContextMenu(9);
    EXPECT_EQ(m_windows.opened, 1);
}

TEST_F(AmpelModulTest, AModuleThatEndsLeavesItsWindow) {
    Load("");
    Build();
    m_ampel->OnPopupDialog();
    m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
    m_root.reset();
    EXPECT_EQ(m_windows.forgotten, 1);
}

}  // namespace verdantest
