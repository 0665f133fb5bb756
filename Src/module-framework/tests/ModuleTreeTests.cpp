// Module trees built from configuration fixtures with the recording plug-in's classes: the tree
// each line form gives, the order of the life-cycle calls, write-back, and bad lines.

#include "NodaraTestSupport.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/ModuleTreeManager.h"

#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using nodaratest::Fixture;
using nodaratest::RecordedCalls;

// One line per module, indented by depth: name, display name, neutral name (unless left out),
// bitmap id, class.
void Describe(CModule const& module, int depth, bool neutral, std::vector<std::wstring>& out) {
    CString line;
    line.Format(L"%s%s|%s|%s%d|%s", CString(L' ', depth * 2).GetString(), module.Name().GetString(),
                module.UserIfName().GetString(), neutral ? (module.UserIfNameNL() + L"|").GetString() : L"",
                module.BitmapId(), module.ClassName().GetString());
    out.push_back(line.GetString());
    for (POSITION position = module.SubModules().GetHeadPosition(); position != nullptr;)
        Describe(*module.SubModules().GetNextModule(position), depth + 1, neutral, out);
}

std::vector<std::wstring> Describe(CModule const* root, bool neutral = true) {
    std::vector<std::wstring> out;
    if (root != nullptr)
        Describe(*root, 0, neutral, out);
    return out;
}

// Every list of a sea, its name and then its lines, in file order.
std::vector<std::wstring> ModuleLists(CResourceSea& sea) {
    std::vector<std::wstring> lines;
    for (int i = 0; i < sea.NrLines(); ++i) {
        CResourceEntry* entry = sea.GetLineAt(i);
        lines.push_back(entry->Name().GetString());
        for (POSITION position = entry->GetFirstListPosition(); position != nullptr;) {
            CString text;
            entry->NextListenZeile(position)->GetLineValuePart(text);
            lines.push_back(text.GetString());
        }
    }
    return lines;
}

// Every module of the tree holds the manager's dispatcher and the root as its top module.
void ExpectLinked(CModule& module, CModule* root, CCommandDispatcher* dispatcher) {
    EXPECT_EQ(module.TopModule(), root) << module.Name().GetString();
    EXPECT_EQ(module.CommandDispatcher(), dispatcher) << module.Name().GetString();
    for (POSITION position = module.SubModules().GetHeadPosition(); position != nullptr;) {
        CModule* sub = module.SubModules().GetNextModule(position);
        EXPECT_EQ(sub->ContainerModule(), &module);
        ExpectLinked(*sub, root, dispatcher);
    }
}

class ModuleTree : public ::testing::Test {
protected:
    void Load(char const* fixture) { ASSERT_TRUE(sea.Create(Fixture(fixture))); }

    seatest::ReportRecorder reports;
    CResourceSea sea;
    CModuleTreeManager manager;
};

TEST_F(ModuleTree, OneTopLineMakesItsModuleTheRootAndCallsEveryModuleInConfigurationOrder) {
    Load("OneLine.sea");
    EXPECT_EQ(manager.Create(&sea, L"Root.Modules"), 3);
    EXPECT_EQ(Describe(manager.RootModule()), (std::vector<std::wstring>{
                                                  L"Top|Top|Top|0|CRecModule",
                                                  L"  A|Alpha|Alpha|5|CRecModule",
                                                  L"  B|B||0|CRecModule",
                                              }));
    ExpectLinked(*manager.RootModule(), manager.RootModule(), manager.CommandDispatcher());
    manager.DeleteModules();
    EXPECT_EQ(manager.RootModule(), nullptr);

    EXPECT_EQ(RecordedCalls(reports),
              (std::vector<std::wstring>{
                  L"Top Create",      L"A Create",          L"B Create",      L"Top PostCreate",
                  L"A PostCreate",    L"B PostCreate",      L"Top $Create",   L"Top Lookup 1 gain 3",
                  L"A $Create",       L"A Lookup 1 gain 3", L"B $Create",     L"B Lookup 1 gain 3",
                  L"Top $PostCreate", L"A $PostCreate",     L"B $PostCreate", L"Top $Idle",
                  L"A $Idle",         L"B $Idle",           L"Top $Shutdown", L"Top Lookup 2 gain 3",
                  L"A $Shutdown",     L"A Lookup 2 gain 3", L"B $Shutdown",   L"B Lookup 2 gain 3",
                  L"Top deleted",     L"A deleted",         L"B deleted",
              }));
    EXPECT_TRUE(nodaratest::TextsOfStyle(reports, PrWin::StyleAlarm).empty());
}

TEST_F(ModuleTree, SeveralTopLinesHangBelowAMadeRootWithEveryLineForm) {
    Load("SeveralLines.sea");
    EXPECT_EQ(manager.Create(&sea, L"Root.Modules"), 7);
    EXPECT_EQ(Describe(manager.RootModule()), (std::vector<std::wstring>{
                                                  L"Root|Base|Base|0|CModule",
                                                  L"  Gear1|Gear one|GearNL|4|CRecModule",
                                                  L"    Gear1Sub|Sub of gear|Sub of gear|2|CRecModule",
                                                  L"  Gear2|Gear2||0|CRecModule",
                                                  L"  Group|Gruppe|Gruppe|0|CModule",
                                                  L"    G1|G1|G1|1|CRecModule",
                                                  L"    G2|G2||3|CRecModule",
                                              }));
    ExpectLinked(*manager.RootModule(), manager.RootModule(), manager.CommandDispatcher());
    EXPECT_EQ(manager.FindModule(L"G2"), manager.RootModule()->SubModules().FindModuleByName(L"G2"));
    EXPECT_EQ(manager.FindModule(L"Root"), manager.RootModule());
    manager.DeleteModules();
}

TEST_F(ModuleTree, MissingKeyGivesALoneRootAndTheLifeCycleStillRuns) {
    EXPECT_EQ(manager.Create(&sea, L"Root.Modules"), 1);
    ASSERT_NE(manager.RootModule(), nullptr);
    EXPECT_EQ(manager.RootModule()->Name(), L"Root");
    EXPECT_TRUE(manager.RootModule()->SubModules().IsEmpty());
    EXPECT_EQ(manager.CommandDispatcher()->NrClients(L"RepaintTree"), 1);
    EXPECT_EQ(manager.CommandDispatcher()->NrClients(L"AddModuleToTreeView"), 1);
    EXPECT_EQ(manager.CommandDispatcher()->NrClients(L"RemoveModuleFromTreeView"), 1);
    manager.DeleteModules();
}

TEST_F(ModuleTree, SingleLineThatCannotBeMadeLeavesABareRoot) {
    sea.AddListLine(L"Root.Modules", L"CNoSuchClass Top");
    sea.AddListLine(L"Top.Modules", L"CRecModule Child");
    EXPECT_EQ(manager.Create(&sea, L"Root.Modules"), 1);
    EXPECT_EQ(Describe(manager.RootModule()), std::vector<std::wstring>{L"Root|Base|Base|0|CModule"});
    EXPECT_EQ(reports.Containing(L"'CNoSuchClass' konnte nicht gefunden werden").size(), 1u);
    EXPECT_TRUE(RecordedCalls(reports).empty());
    manager.DeleteModules();
}

// A display name left empty in the configuration becomes the module name; the neutral name
// stays empty and reads back as the display name, so the neutral names are compared once the
// tree has been written: from then on the lists write back unchanged.
TEST_F(ModuleTree, WrittenBackTreeReadsBackTheSame) {
    Load("SeveralLines.sea");
    int const count = manager.Create(&sea, L"Root.Modules");
    std::vector<std::wstring> const before = Describe(manager.RootModule(), false);

    seatest::TempFolder folder;
    CResourceSea written;
    ASSERT_TRUE(written.Create(folder.File("written.sea")));
    EXPECT_EQ(manager.WriteBack(&written, L"Root.Modules"), count);
    EXPECT_FALSE(written.HasEntry(L"Gear2.Modules")) << "a module without sub-modules has no list of its own";
    EXPECT_TRUE(written.HasEntry(L"Group.Modules"));
    written.UpdateFile();
    manager.DeleteModules();

    CResourceSea reread;
    ASSERT_TRUE(reread.Create(folder.File("written.sea")));
    CModuleTreeManager second;
    EXPECT_EQ(second.Create(&reread, L"Root.Modules"), count);
    EXPECT_EQ(Describe(second.RootModule(), false), before);
    CResourceSea again;
    EXPECT_EQ(second.WriteBack(&again, L"Root.Modules"), count);
    second.DeleteModules();

    CModuleTreeManager thirdManager;
    thirdManager.Create(&again, L"Root.Modules");
    CResourceSea rewritten;
    thirdManager.WriteBack(&rewritten, L"Root.Modules");
    EXPECT_EQ(ModuleLists(rewritten), ModuleLists(again));
    // The made root is named Root: its own list is the top list, so the top list holds its
    // three modules and no line of its own.
    EXPECT_EQ(ModuleLists(again).size(), 9u);
    thirdManager.DeleteModules();
}

TEST_F(ModuleTree, ASubListWhoseKeyIsTooLongIsNotWrittenAndNamedOnce) {
    CCommandDispatcher dispatcher;
    for (int length : {191, 192}) {
        SCOPED_TRACE(length);
        CString const name(L'n', length);
        CString const key = name + L".Modules";
        CModule top;
        top.ConnectCommandDispatcher(&dispatcher);
        top.Create(name, nullptr);
        auto* child = new CModule;
        child->Create(L"Child", &top);
        top.AddModule(child);
        CResourceSea written;
        written.AddListLine(key, L"CModule Stored");
        size_t const before = nodaratest::TextsOfStyle(reports, PrWin::StyleAlarm).size();
        int const count = CModuleMaker::WriteBack(&written, L"Root.Modules", &top);
        std::vector<std::wstring> const alarms = nodaratest::TextsOfStyle(reports, PrWin::StyleAlarm);
        CResourceList list(&written, key);
        ASSERT_TRUE(list.GotoHead());
        if (length == 191) {
            // 199 characters and the terminator fit.
            EXPECT_EQ(count, 2);
            EXPECT_EQ(list.GetCurrentLine()->GetString(1), L"Child");
            EXPECT_EQ(alarms.size(), before);
        } else {
            EXPECT_EQ(count, 1);
            EXPECT_EQ(list.GetCurrentLine()->GetString(1), L"Stored") << "the list stored before stays";
            ASSERT_EQ(alarms.size(), before + 1);
            EXPECT_NE(alarms.back().find(std::wstring(L"'") + key.GetString() + L"'"), std::wstring::npos);
        }
    }
}

TEST_F(ModuleTree, BadLinesAreReportedWithListLineAndNameAndTheRestIsBuilt) {
    Load("BadLines.sea");
    manager.Create(&sea, L"Root.Modules");
    EXPECT_EQ(Describe(manager.RootModule()), (std::vector<std::wstring>{
                                                  L"Root|Base|Base|0|CModule",
                                                  L"  First|First||0|CRecModule",
                                                  L"  Outdated|Old one|Old one|6|CRecModule",
                                                  L"  Last|Last||0|CRecModule",
                                              }));
    auto const alarms = nodaratest::TextsOfStyle(reports, PrWin::StyleAlarm);
    auto contains = [&](std::wstring const& fragment) {
        for (auto const& text : alarms)
            if (text.find(fragment) != std::wstring::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(contains(L"Interner Fehler:  Die Modul-Klasse 'CNoSuchClass' konnte nicht gefunden werden!\n"));
    EXPECT_TRUE(contains(L"Internal error, Module Maker:  failed to create CRecFailingModule! (Broken Broken one) "
                         L"set-up failed\n"));
    EXPECT_EQ(alarms.size(), 2u) << "one report per line not made";
    EXPECT_EQ(reports
                  .Containing(L"Configuration outdated:  Class 'CRecModule' is no longer a CModuleDialog! "
                              L"(Outdated Old one)\n")
                  .size(),
              1u);
    // The malformed line is kept out of the list by the sea, which names it with its line.
    EXPECT_EQ(
        reports.Containing(L"Syntax error in line 7: String value not terminated ('\"' missing)\n\t\"unterminated")
            .size(),
        1u);
    for (auto const& call : RecordedCalls(reports))
        EXPECT_EQ(call.find(L"GhostChild"), std::wstring::npos) << "the sub-list of a line not made is skipped";
    // The failed module withdrew its registration when it was deleted: the broadcasts reached
    // only the living modules.
    EXPECT_EQ(manager.CommandDispatcher()->NrClients(L"SetSpecialMode"), 3);
    manager.DeleteModules();
}

TEST_F(ModuleTree, ModuleWhoseCreateStepFailsIsReportedAndTheOthersGoOn) {
    sea.AddListLine(L"Root.Modules", L"CRecModule Before");
    sea.AddListLine(L"Root.Modules", L"CRecFailingStartModule Faulty");
    sea.AddListLine(L"Root.Modules", L"CRecModule After");
    EXPECT_EQ(manager.Create(&sea, L"Root.Modules"), 4);
    EXPECT_EQ(
        reports.Containing(L"Modul 'Faulty' (CRecFailingStartModule): $Create fehlgeschlagen: no parameters\n").size(),
        1u);
    auto const calls = RecordedCalls(reports);
    EXPECT_NE(std::find(calls.begin(), calls.end(), L"After Lookup 1 gain 3"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), L"Faulty $Idle"), calls.end());
    manager.DeleteModules();
}

TEST_F(ModuleTree, ASettingTooLongForTheStoreFailsOnlyItsModuleWithOneMessage) {
    // A file line holds up to 8191 characters, a rebuilt line 4096: the store throws on reading.
    std::wstring const value(5000, L'x');
    CSeaBase::ApplicationSea()->SetLine(L"LongC-Line", value.c_str());
    CSeaBase::ApplicationSea()->SetLine(L"LongS-Line", value.c_str());
    sea.AddListLine(L"Root.Modules", L"CRecModule Before");
    sea.AddListLine(L"Root.Modules", L"CRecLongLineModule LongC");
    sea.AddListLine(L"Root.Modules", L"CRecLongLineModule LongS");
    sea.AddListLine(L"Root.Modules", L"CRecModule After");
    EXPECT_EQ(manager.Create(&sea, L"Root.Modules"), 4) << "the module whose set-up failed is left out";
    std::vector<std::wstring> const alarms = nodaratest::TextsOfStyle(reports, PrWin::StyleAlarm);
    ASSERT_EQ(alarms.size(), 2u);
    EXPECT_EQ(alarms[0].rfind(L"Internal error, Module Maker:  failed to create CRecLongLineModule! (LongC ) ", 0), 0u)
        << platform::ToUtf8(CString(alarms[0].c_str()));
    EXPECT_EQ(alarms[1].rfind(L"Modul 'LongS' (CRecLongLineModule): $Create fehlgeschlagen: ", 0), 0u);
    EXPECT_NE(alarms[1].find(L"LongS-Line"), std::wstring::npos) << "names the setting";
    auto const calls = RecordedCalls(reports);
    EXPECT_NE(std::find(calls.begin(), calls.end(), L"After Lookup 1 gain 3"), calls.end());
    manager.DeleteModules();
    CSeaBase::ApplicationSea()->Delete(L"LongC-Line");
    CSeaBase::ApplicationSea()->Delete(L"LongS-Line");
}

TEST_F(ModuleTree, MakeModulesReturnsTheLastLinesModuleOrNull) {
    Load("BadLines.sea");
    CCommandDispatcher dispatcher;
    {
        CModule parent;
        parent.ConnectCommandDispatcher(&dispatcher);
        parent.Create(L"P", nullptr);
        CModule* last = CModuleMaker::MakeModules(&sea, L"Root.Modules", &parent, nullptr);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->Name(), L"Last");
        EXPECT_EQ(parent.SubModules().GetCount(), 3);
    }
    sea.AddListLine(L"Root.Modules", L"CNoSuchClass Tail");
    CModule parent;
    parent.ConnectCommandDispatcher(&dispatcher);
    parent.Create(L"P", nullptr);
    EXPECT_EQ(CModuleMaker::MakeModules(&sea, L"Root.Modules", &parent, nullptr), nullptr);
    EXPECT_EQ(parent.SubModules().GetCount(), 3) << "earlier lines are still made and linked";
    EXPECT_EQ(CModuleMaker::MakeModules(&sea, L"Nothing.Modules", &parent, nullptr), nullptr);
}

TEST(ModuleRegister, NamesAreFoundExactlyAndTheFirstRegistrationWins) {
    std::wstring const name99(99, L'N');
    std::wstring const name100(100, L'M');
    CModuleRegister first(RUNTIME_CLASS(CModule), L"CDuplicateName");
    CModuleRegister second(RUNTIME_CLASS(CCommandDispatcherEntry), L"CDuplicateName");
    CModuleRegister exact(RUNTIME_CLASS(CModule), name99.c_str());
    CModuleRegister cut(RUNTIME_CLASS(CModule), name100.c_str());
    CModuleRegister search;
    EXPECT_EQ(search.SearchModule(L"CDuplicateName"), RUNTIME_CLASS(CModule));
    EXPECT_EQ(search.SearchModule(L"cduplicatename"), nullptr);
    EXPECT_EQ(search.SearchModule(name99.c_str()), RUNTIME_CLASS(CModule));
    EXPECT_EQ(search.SearchModule(name100.c_str()), nullptr);
    EXPECT_EQ(search.SearchModule(name100.substr(0, 99).c_str()), RUNTIME_CLASS(CModule));
    EXPECT_NE(search.SearchModule(L"CRecModule"), nullptr) << "registered by the loaded plug-in";
}

TEST(ModuleRegister, ARecordThatGoesLeavesTheList) {
    CModuleRegister search;
    {
        CModuleRegister temporary(RUNTIME_CLASS(CModule), L"CShortLived");
        EXPECT_EQ(search.SearchModule(L"CShortLived"), RUNTIME_CLASS(CModule));
    }
    EXPECT_EQ(search.SearchModule(L"CShortLived"), nullptr);
    CModuleRegister after(RUNTIME_CLASS(CModule), L"CAfterwards");
    EXPECT_EQ(search.SearchModule(L"CAfterwards"), RUNTIME_CLASS(CModule)) << "the tail was kept right";
}

TEST(ModuleRegister, RecordsListEveryLinkedRecordInOrderOfRegistrationOnly) {
    auto const names = [] {
        std::vector<std::wstring> found;
        for (CModuleRegister const* record : CModuleRegister::Records())
            found.emplace_back(record->ClassName());
        return found;
    };
    std::vector<std::wstring> const before = names();
    EXPECT_NE(std::find(before.begin(), before.end(), L"CRecSink"), before.end()) << "registered by the plug-in";
    EXPECT_NE(std::find(before.begin(), before.end(), L"CtInputWire"), before.end()) << "registered by the framework";
    CModuleRegister search;
    std::wstring const long100(100, L'L');
    {
        CModuleRegister first(RUNTIME_CLASS(CModule), L"CListedFirst");
        CModuleRegister cut(RUNTIME_CLASS(CCommandDispatcherEntry), long100.c_str());
        std::vector<CModuleRegister const*> const records = CModuleRegister::Records();
        ASSERT_EQ(records.size(), before.size() + 2) << "an unlinked search record is never listed";
        EXPECT_STREQ(records[before.size()]->ClassName(), L"CListedFirst");
        EXPECT_EQ(records[before.size()]->RuntimeClass(), RUNTIME_CLASS(CModule));
        EXPECT_EQ(records.back()->ClassName(), long100.substr(0, 99));
        EXPECT_EQ(records.back()->RuntimeClass(), RUNTIME_CLASS(CCommandDispatcherEntry));
        for (CModuleRegister const* record : records)
            EXPECT_NE(search.SearchModule(record->ClassName()), nullptr) << platform::ToUtf8(record->ClassName());
    }
    EXPECT_EQ(names(), before) << "records that go leave the enumeration";
}

}  // namespace
