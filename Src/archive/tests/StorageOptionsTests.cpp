// The storage module's archiving options: extra learn archives after every n-th archive of a
// base type, the countdowns in the status sea, the edits of the options window, the storage
// strategy text, the export of learn data, the settings through the sea, the settings window's
// data and the module's context-menu commands.
#include "StorageTestSupport.h"

#include "archive/ArchiveDialogs.h"
#include "archive/EzakeweStore.h"
#include "archive/GtrExtraktor.h"
#include "archive/StorageDialogDaten.h"
#include "archive/StorageDialogs.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvStoreServer.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/ResourceList.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/Wnd.h"

#include <gtest/gtest.h>

using namespace cairnel_test;

namespace {

// What the storage module asks of its windows.
class RecordingStorageDialogs : public cairnel::StorageDialogs {
public:
    void ShowSettings(CStorageModule&) override { calls.push_back("settings"); }
    void RefreshSettings(CStorageModule&) override { calls.push_back("refresh settings"); }
    void ShowOptions(CStorageModule&) override { calls.push_back("options"); }
    void RefreshOptions(CStorageModule& module) override {
        calls.push_back(module.ArchivInhalt().TestRunning() ? "refresh options (test)" : "refresh options");
    }
    bool AskExportFile(CString& path) override {
        proposed = path;
        if (chosen.IsEmpty())
            return false;
        path = chosen;
        return true;
    }
    int BuildMenu(CMenu*, bool verbose) override {
        calls.push_back(verbose ? "menu verbose" : "menu");
        return 3;
    }
    void SetCommandCheck(CCmdUI*, bool checked) override { calls.push_back(checked ? "checked" : "unchecked"); }
    bool StructureShown(CGtrExtraktor const&) override { return structureShown; }
    void CloseStructure(CGtrExtraktor const&) override { calls.push_back("close structure"); }
    void Forget(CStorageModule const&) override { calls.push_back("forget"); }

    std::vector<std::string> calls;
    CString proposed;
    CString chosen;
    bool structureShown = false;
};

// The archive-structure view.
class RecordingArchiveDialogs : public cairnel::ArchiveDialogs {
public:
    bool AskArchives(CString const&, CString const&, CString const&, bool, std::vector<CString>&) override {
        return false;
    }
    void ShowModuleTree(CStoreModuleTree&, CString const& title) override { trees.push_back(title); }
    std::vector<CString> trees;
};

// A main window that keeps the messages it gets.
class MessageWindow : public CWnd {
public:
    std::vector<UINT> messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_APP)
            messages.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class StorageOptionsTest : public StorageLearnTest {
protected:
    void TearDown() override {
        cairnel::RegisterStorageDialogs(nullptr);
        cairnel::RegisterArchiveDialogs(nullptr);
        StorageLearnTest::TearDown();
    }
    // The module built with its learn stores, entry 1 (S) enabled.
    CArchivInhaltOptionen& OptionsWithEntryEnabled() {
        RegisterLearnStores();
        Build();
        CArchivInhaltOptionen& options = m_storage->ArchivInhalt();
        options.RefreshEntries();
        options.SetEnabled(1, true);
        return options;
    }
    // Entry 1 named S enabled with that cycle count in the settings.
    void EnableInSettings(int cycles) {
        CResourceList list(CSeaBase::ApplicationSea(), L"StoreAdditionalLearning-List");
        CResourceEntry* line = list.AddLineTail();
        line->SetInt(1, 0);
        line->SetString(L"S", 1);
        line->SetBool(true, 2);
        line->SetInt(cycles, 3);
    }
    void RunOf(wchar_t const* baseType, wchar_t const* serial) {
        McSetBaseType(baseType);
        SingleValue(SingleKey(3), 1.5f);
        Run(serial, L"T");
    }
    int Countdown(wchar_t const* baseType) {
        CResourceList list(CSeaBase::StatusSea(), CArchivInhaltOptionen::CountdownListName(baseType));
        CResourceEntry* line = list.GetLineByKey(L"S");
        return line != nullptr ? line->GetInt(1) : -1;
    }
    // The catalogue of the independent reader: "base|serial|verdict|kind" per test.
    std::vector<std::string> Catalogue(std::string const& path) {
        std::vector<std::string> out;
        for (std::vector<std::string> const& fields : ToolCatalogue(path))
            if (fields.size() >= 8)
                out.push_back(fields[2] + "|" + fields[3] + "|" + fields[6] + "|" + fields[7]);
        return out;
    }
};

TEST_F(StorageOptionsTest, ExtraLearnArchiveAfterEveryThirdArchiveOfItsBaseType) {
    RegisterLearnStores();
    EnableInSettings(3);
    // The base type goes into the names of both kinds of archive.
    CSeaBase::ApplicationSea()->LookupSetInt(L"Storage-NamensAufbau", 3 | 32);
    Build();
    // The base types count apart: GBX writes at its first and fourth archive, GBY at its first.
    RunOf(L"GBX", L"1");
    EXPECT_EQ(m_storage->ArchivInhalt().EntryAt(1).counter, 3);
    RunOf(L"GBX", L"2");
    RunOf(L"GBY", L"3");
    RunOf(L"GBX", L"4");
    EXPECT_EQ(Countdown(L"GBX"), 1);
    RunOf(L"GBX", L"5");
    RunOf(L"GBY", L"6");
    EXPECT_EQ(Countdown(L"GBX"), 3);
    EXPECT_EQ(Countdown(L"GBY"), 2);
    EXPECT_EQ(m_reports.Containing(L"Writing extra learn archive").size(), 3u);

    const std::vector<std::string> expected = {"Archive -XtraLearn GBX S.mzq",
                                               "Archive -XtraLearn GBY S.mzq",
                                               "Archive T 1.mzq",
                                               "Archive T 2.mzq",
                                               "Archive T 3.mzq",
                                               "Archive T 4.mzq",
                                               "Archive T 5.mzq",
                                               "Archive T 6.mzq"};
    EXPECT_EQ(Files(), expected);
    // Entry 0 (the default store) is not enabled and writes nothing.
    EXPECT_FALSE(m_storage->ArchivInhalt().EntryAt(0).enabled);
    EXPECT_EQ(m_storage->ArchivInhalt().EntryAt(0).name, CString(L"Default"));

    // Read back: measurements of kind 5, verdict 2, named after the learn procedure's count (10),
    // holding the learned value.
    const std::string gbx = Path("Archive -XtraLearn GBX S.mzq");
    CGtrExtraktor reader;
    reader.Initialisieren(true);
    ASSERT_TRUE(reader.ArchivOeffnen(CString(gbx.c_str()), nullptr));
    ASSERT_EQ(reader.ArchivBesichtigen(), 2);
    CGtrChunkInfo const* first = reader.ErsterEintrag();
    EXPECT_EQ(first->m_serial, CString(L"<10>"));
    EXPECT_EQ(first->m_kind, 5);
    EXPECT_EQ(first->m_verdict, 2);
    EXPECT_EQ(first->m_baseType, CString(L"GBX"));
    ASSERT_TRUE(reader.ChunkExtrahieren(first));
    auto* values = reader.EzakeweChunk();
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->Anzahl(), 1u);
    EXPECT_FLOAT_EQ(values->EintragWert(0), 4.0f);
    reader.ArchivSchliessen();
    const std::vector<std::string> tool = {"GBX|<10>|2|5", "GBX|<10>|2|5"};
    EXPECT_EQ(Catalogue(gbx), tool);
    EXPECT_EQ(Catalogue(Path("Archive -XtraLearn GBY S.mzq")), std::vector<std::string>{"GBY|<10>|2|5"});
    // The test archives keep their own values.
    EXPECT_EQ(Catalogue(Path("Archive T 1.mzq")).size(), 1u);
}

TEST_F(StorageOptionsTest, AnArchiveThatCannotBeOpenedIsTriedAgainAtTheNextArchive) {
    RegisterLearnStores();
    EnableInSettings(5);
    Build();
    // A folder in the way of the extra learn archive.
    std::filesystem::create_directories(m_folder / "Archive -XtraLearn S.mzq");
    RunOf(L"GBX", L"1");
    EXPECT_EQ(m_reports.Containing(L"Failed to open").size(), 1u);
    EXPECT_LT(Countdown(L"GBX"), 1);
    RunOf(L"GBX", L"2");
    EXPECT_EQ(m_reports.Containing(L"Failed to open").size(), 2u);
    std::filesystem::remove(m_folder / "Archive -XtraLearn S.mzq");
    RunOf(L"GBX", L"3");
    EXPECT_EQ(m_reports.Containing(L"Writing extra learn archive").size(), 1u);
    EXPECT_EQ(Countdown(L"GBX"), 5);
    EXPECT_TRUE(std::filesystem::is_regular_file(m_folder / "Archive -XtraLearn S.mzq"));
}

TEST_F(StorageOptionsTest, EntriesFollowTheLearnStores) {
    // Eighteen lines: only the first sixteen are read.
    {
        CResourceList list(CSeaBase::ApplicationSea(), L"StoreAdditionalLearning-List");
        for (int i = 0; i < 18; ++i) {
            CResourceEntry* line = list.AddLineTail();
            line->SetInt(17 - i, 0);
            CString name;
            name.Format(L"L%d", 17 - i);
            line->SetString(name, 1);
            line->SetBool(true, 2);
            line->SetInt(7, 3);
        }
    }
    Build();
    CArchivInhaltOptionen& options = m_storage->ArchivInhalt();
    EXPECT_EQ(options.EntryCount(), 0u);
    Command(mcSetSpecialMode, 4);
    CResourceList written(CSeaBase::ApplicationSea(), L"StoreAdditionalLearning-List");
    // The lines of entries 17 and 16 came first and name no entry; those of entries 1 and 0 came
    // last and were not read.
    EXPECT_EQ(written.NrElements(), 16u);
    EXPECT_EQ(written.GetLineByKey(17), nullptr);
    ASSERT_NE(written.GetLineByKey(15), nullptr);
    EXPECT_EQ(written.GetLineByKey(15)->GetString(1), CString(L"L15"));
    EXPECT_EQ(written.GetLineByKey(2)->GetString(1), CString(L"L2"));
    EXPECT_EQ(written.GetLineByKey(1)->GetString(1), CString(L""));

    // A store whose name differs from the entry starts anew with its learn procedure's count;
    // an entry without a store becomes "—" and is disabled.
    RegisterLearnStores();
    options.RefreshEntries();
    ASSERT_EQ(options.EntryCount(), 2u);
    EXPECT_EQ(options.EntryAt(1).name, CString(L"S"));
    EXPECT_FALSE(options.EntryAt(1).enabled);
    EXPECT_EQ(options.EntryAt(1).cycles, 10);
    EXPECT_EQ(options.EntryAt(1).counter, 1);
    CEvStoreServer<CQEvLearnStore>::Object().Release(1);
    options.RefreshEntries();
    EXPECT_EQ(options.EntryAt(1).name, CString(L"\u2014"));
    EXPECT_FALSE(options.EntryAt(1).enabled);
}

TEST_F(StorageOptionsTest, CellEditsKeepNumbersOfAtLeastOne) {
    CArchivInhaltOptionen& options = OptionsWithEntryEnabled();
    ASSERT_TRUE(options.SetCounter(1, L"8"));
    struct Case {
        wchar_t const* text;
        bool cycles;
        bool taken;
        int cyclesAfter;
        int counterAfter;
    };
    const Case cases[] = {
        {L"0", true, false, 10, 8},    {L"-4", true, false, 10, 8},
        {L"abc", false, false, 10, 8}, {L"5", true, true, 5, 5},  // the counter is lowered to the cycles
        {L"12", true, true, 12, 5},                               // but not raised
        {L"3", false, true, 12, 3},    {L"0", false, false, 12, 3},
    };
    for (Case const& c : cases) {
        const bool taken = c.cycles ? options.SetCycles(1, c.text) : options.SetCounter(1, c.text);
        EXPECT_EQ(taken, c.taken) << AsciiText(c.text);
        EXPECT_EQ(options.EntryAt(1).cycles, c.cyclesAfter) << AsciiText(c.text);
        EXPECT_EQ(options.EntryAt(1).counter, c.counterAfter) << AsciiText(c.text);
    }
    // Written to the status sea at once, after the comment line.
    EXPECT_EQ(Countdown(L"GBX"), 3);
    CResourceEntry* list = nullptr;
    CSeaBase::StatusSea()->LookupEntry(list, lookup::readonly, CArchivInhaltOptionen::CountdownListName(L"GBX"));
    ASSERT_NE(list, nullptr);
    // The comment line, the default store's line and S's line.
    ASSERT_EQ(list->NListLines(), 3);
    EXPECT_TRUE(list->GetListenZeile(list->GetFirstListPosition())->IsComment());
    // A base type seen for the first time starts at 1.
    McSetBaseType(L"NEW");
    options.RefreshEntries();
    EXPECT_EQ(options.EntryAt(1).counter, 1);
    McSetBaseType(L"GBX");
    options.RefreshEntries();
    EXPECT_EQ(options.EntryAt(1).counter, 3);
    // A base type that a sea name cannot hold keeps its counters under a cleaned name.
    EXPECT_EQ(CArchivInhaltOptionen::CountdownListName(L"G:B;X{}\"\n"),
              CString(L"StoreAdditionalLearning-CountdownFor-G_B_X____"));
    McSetBaseType(L"G:B");
    options.RefreshEntries();
    ASSERT_TRUE(options.SetCounter(1, L"6"));
    options.SetCounter(1, L"2");
    options.RefreshEntries();
    EXPECT_EQ(options.EntryAt(1).counter, 2);
    EXPECT_TRUE(CResourceList(CSeaBase::StatusSea(), L"StoreAdditionalLearning-CountdownFor-G_B").GetLineByKey(L"S"));
    McSetBaseType(L"GBX");
}

TEST_F(StorageOptionsTest, StrategyTextInHexOrDecimal) {
    struct Case {
        wchar_t const* text;
        bool taken;
        unsigned strategy;
    };
    McSetSpeicherstrategie(5);
    for (Case c : {Case{L"0x1f", true, 31}, Case{L"31", true, 31}, Case{L"  0x2", true, 2}, Case{L"zz", false, 2},
                   Case{L"", false, 2}}) {
        EXPECT_EQ(CArchivInhaltOptionen::SetStrategyText(c.text), c.taken) << AsciiText(c.text);
        EXPECT_EQ(McGetSpeicherstrategie(), c.strategy) << AsciiText(c.text);
    }
    McSetSpeicherstrategie(31);
    EXPECT_EQ(CArchivInhaltOptionen::StrategyText(), CString(L"0x1f"));
}

TEST_F(StorageOptionsTest, ExtraFileNamesFollowTheComposition) {
    Build();
    Command(mcInsertCandidate, 0, L"T");
    const CString folder = m_storage->Directory();
    m_storage->NamensAufbau(3);
    EXPECT_EQ(m_storage->BuildExtraFileName(L"-XtraLearn", L"S"), folder + L"Archive -XtraLearn S.mzq");
    // Without the base name the word is left out; bit 5 stands for the base type here.
    m_storage->NamensAufbau(2 | 32 | 64);
    EXPECT_EQ(m_storage->BuildExtraFileName(L"-XtraLearn", L"S"), folder + L"P7 GBX S.mzq");
    m_storage->NamensAufbau(1 | 4);
    const CString timed = m_storage->BuildExtraFileName(L"-X", L"S");
    EXPECT_EQ(timed.Left(folder.GetLength() + 13), folder + L"Archive -X S ");
    EXPECT_EQ(timed.Right(4), CString(L".mzq"));
    EXPECT_EQ(m_storage->ArchivPfad(), CString(L""));
}

TEST_F(StorageOptionsTest, ExportWritesTheCurrentLearnData) {
    Build();
    McSetType(L"A/B");
    // No current learn store: nothing is written.
    const CString path = CString((m_folder / "export.mzq").c_str());
    EXPECT_FALSE(m_storage->ArchivInhalt().ExportLearnDataTo(path));
    CEvStoreServer<CQEvLearnStore>::Object().RegisterDefault(nullptr, m_learn.get());
    RecordingStorageDialogs dialogs;
    cairnel::RegisterStorageDialogs(&dialogs);
    // Cancelled: nothing.
    EXPECT_FALSE(m_storage->ArchivInhalt().ExportLearnData());
    EXPECT_EQ(dialogs.proposed, CString(L"LearnData A-B.mzq"));
    dialogs.chosen = path;
    EXPECT_TRUE(m_storage->ArchivInhalt().ExportLearnData());
    CGtrExtraktor reader;
    reader.Initialisieren(true);
    ASSERT_TRUE(reader.ArchivOeffnen(path, nullptr));
    ASSERT_EQ(reader.ArchivBesichtigen(), 1);
    EXPECT_EQ(reader.ErsterEintrag()->m_serial, CString(L"LearnData"));
    EXPECT_EQ(reader.ErsterEintrag()->m_typeName, CString(L"A/B"));
    reader.ArchivSchliessen();
    // A file that cannot be opened is reported as a warning.
    std::filesystem::create_directories(m_folder / "blocked.mzq");
    EXPECT_FALSE(m_storage->ArchivInhalt().ExportLearnDataTo(CString((m_folder / "blocked.mzq").c_str())));
    const auto failed = m_reports.Containing(L"Failed to open");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].style, PrWin::StyleWarning);
}

TEST_F(StorageOptionsTest, OptionsRoundTripThroughTheSea) {
    CArchivInhaltOptionen& options = OptionsWithEntryEnabled();
    options.SetCycles(1, L"4");
    options.FileNameExt(L"-Extra");
    CStorageModule::Options& held = m_storage->ArchivOptionen();
    held = {1, 0, 1, 3, 1, 1};
    Command(mcSetSpecialMode, 4);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    EXPECT_EQ(sea->LookupGetInt(L"Storage-Optionen", 0, -1), 1);
    EXPECT_EQ(sea->LookupGetInt(L"Storage-Optionen", 2, -1), 0);
    for (auto [index, value] : {std::pair{0u, 1}, {1u, 3}, {2u, 1}, {3u, 1}})
        EXPECT_EQ(sea->LookupGetInt(L"Storage-HistoryArchivieren", index, -1), value) << index;
    EXPECT_EQ(sea->LookupGetString(L"StoreAdditionalLearning-FileNameExt", 0, L""), CString(L"-Extra"));

    // A second module reads it all back.
    m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
    m_root.reset();
    Build();
    CStorageModule::Options const& read = m_storage->ArchivOptionen();
    EXPECT_EQ(read.storeAll, 1);
    EXPECT_EQ(read.nanWarnings, 0);
    EXPECT_EQ(read.history, 1);
    EXPECT_EQ(read.historyDepth, 3u);
    EXPECT_EQ(read.historyByCounter, 1);
    EXPECT_EQ(read.spectrogramHistory, 1);
    EXPECT_EQ(m_storage->ArchivInhalt().FileNameExt(), CString(L"-Extra"));
    m_storage->ArchivInhalt().RefreshEntries();
    EXPECT_TRUE(m_storage->ArchivInhalt().EntryAt(1).enabled);
    EXPECT_EQ(m_storage->ArchivInhalt().EntryAt(1).cycles, 4);
}

TEST_F(StorageOptionsTest, SettingsDataAppliedToTheModule) {
    Build();
    McSetSerial(L"4711");
    McSetType(L"T7");
    Command(mcInsertCandidate, 0, L"T7");
    m_storage->BuildFileName(false);
    CStorageDialogDaten data;
    data.Refresh(*m_storage);
    EXPECT_EQ(data.bits, 3u);
    EXPECT_EQ(data.checked[CStorageDialogDaten::PartBase], 1);
    EXPECT_EQ(data.checked[CStorageDialogDaten::PartSerial], 1);
    EXPECT_EQ(data.checked[CStorageDialogDaten::PartTime], 0);
    EXPECT_EQ(data.shown[CStorageDialogDaten::PartBench], CString(L"P7"));
    EXPECT_EQ(data.shown[CStorageDialogDaten::PartBaseType], CString(L"GBX"));
    EXPECT_EQ(data.shown[CStorageDialogDaten::PartType], CString(L"T7"));
    EXPECT_EQ(data.shown[CStorageDialogDaten::PartSerial], CString(L"4711"));
    EXPECT_EQ(data.shown[CStorageDialogDaten::PartTime], McGetInsertCandidateTime());
    EXPECT_EQ(data.shown[CStorageDialogDaten::PartMode], CString(L""));

    // Neither serial number nor time stamp: the time stamp comes back.
    data.checked[CStorageDialogDaten::PartSerial] = 0;
    data.checked[CStorageDialogDaten::PartBench] = 1;
    data.maxSize = 12;
    data.errorCode = 77;
    data.reportExceeded = 1;
    m_storage->FehlerGemeldet(true);
    data.Apply(*m_storage);
    EXPECT_EQ(m_storage->NamensAufbau(), 1u | 4u | 64u);
    EXPECT_EQ(data.checked[CStorageDialogDaten::PartTime], 1);
    EXPECT_FALSE(m_storage->FehlerGemeldet());
    EXPECT_EQ(m_storage->MaxDirSize(), 12u);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    EXPECT_EQ(sea->LookupGetInt(L"Storage-NamensAufbau", 0, 0), 69);
    EXPECT_EQ(sea->LookupGetInt(L"Storage-MaxDirSize", 2, 0), 77);
    EXPECT_EQ(sea->LookupGetInt(L"Storage-MaxDirSize", 1, 0), 1);

    // The error codes of the database, and an unknown one at the end.
    const auto items = CStorageDialogDaten::ErrorCodeItems(m_instance, 77);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].first, CString(L"0: \u2014"));
    EXPECT_EQ(items[1], std::make_pair(CString(L"1: System error"), 1));
    EXPECT_EQ(items[2], std::make_pair(CString(L"12: Level too high"), 12));
    EXPECT_EQ(items[3], std::make_pair(CString(L"77: (?)"), 77));
    EXPECT_EQ(CStorageDialogDaten::ErrorCodeItems(m_instance, 12).size(), 3u);
}

TEST_F(StorageOptionsTest, ContextMenuCommands) {
    Build();
    // Without windows: no entries, nothing opens, both reported.
    EXPECT_EQ(m_storage->BuildContextMenu(nullptr), 0);
    m_storage->ProcessContextMenu(2);
    EXPECT_EQ(m_reports.Containing(L"no window library loaded (CairnelUi)").size(), 2u);
    RecordingStorageDialogs dialogs;
    RecordingArchiveDialogs archive;
    cairnel::RegisterStorageDialogs(&dialogs);
    cairnel::RegisterArchiveDialogs(&archive);
    int token = 0;
    CMenu* menu = reinterpret_cast<CMenu*>(&token);
    EXPECT_EQ(m_storage->BuildContextMenu(menu), 3);
    m_storage->ProcessContextMenu(4);
    EXPECT_TRUE(m_storage->Verbose());
    EXPECT_EQ(m_storage->BuildContextMenu(menu), 3);
    m_storage->ProcessContextMenu(2);
    m_storage->ProcessContextMenu(1);
    ASSERT_EQ(archive.trees.size(), 1u);
    EXPECT_EQ(archive.trees[0], CString(L"Archive Structure"));
    // The module's own command opens the structure view, or closes it when it is open.
    m_storage->OnUserIfCommand(0);
    EXPECT_EQ(archive.trees.size(), 2u);
    dialogs.structureShown = true;
    m_storage->OnUserIfCommand(1);
    m_storage->OnUpdateUserIfCommand(0, reinterpret_cast<CCmdUI*>(&token));
    m_storage->OnUserIfCommand(2);
    EXPECT_EQ(archive.trees.size(), 2u);
    const std::vector<std::string> calls = {"menu",    "refresh settings", "menu verbose",
                                            "options", "close structure",  "checked"};
    EXPECT_EQ(dialogs.calls, calls);

    // The test comment is asked by the main window.
    MessageWindow main;
    ASSERT_TRUE(main.CreateEx(0, L"Static", L"main", 0, CRect(0, 0, 10, 10), nullptr, 0));
    AfxSetMainWnd(&main);
    m_storage->ProcessContextMenu(3);
    MSG message;
    while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessage(&message);
    AfxSetMainWnd(nullptr);
    EXPECT_EQ(main.messages, std::vector<UINT>{32873u});
    main.DestroyWindow();

    // A double click ends a suspension and shows the settings.
    dialogs.calls.clear();
    m_storage->OnPopupDialog();
    EXPECT_EQ(dialogs.calls, std::vector<std::string>{"settings"});
}

TEST_F(StorageOptionsTest, TheOptionsKnowWhileATestRuns) {
    RecordingStorageDialogs dialogs;
    cairnel::RegisterStorageDialogs(&dialogs);
    Build();
    CArchivInhaltOptionen const& options = m_storage->ArchivInhalt();
    Command(mcInsertCandidate, 0, L"T");
    EXPECT_TRUE(options.TestRunning());
    Command(mcAbortTestRun);
    EXPECT_FALSE(options.TestRunning());
    SingleValue(SingleKey(3), 1.0f);
    Run(L"1", L"T");
    EXPECT_FALSE(options.TestRunning());
    // Insert, abort; insert, the archive's extra learn archives, the archive, the removal.
    const std::vector<std::string> calls = {"refresh options (test)", "refresh options",  "refresh options (test)",
                                            "refresh options (test)", "refresh settings", "refresh options"};
    EXPECT_EQ(dialogs.calls, calls);
    // Not active: nothing is told at the insert.
    m_storage->Aktiv(false);
    dialogs.calls.clear();
    Command(mcInsertCandidate, 0, L"T");
    EXPECT_FALSE(options.TestRunning());
    EXPECT_TRUE(dialogs.calls.empty());
}

}  // namespace
