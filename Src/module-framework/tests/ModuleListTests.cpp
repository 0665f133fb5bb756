// Module base and module list: names and display names, searches and their orders, position
// codes, ownership.

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"
#include "module-framework/TrainWires.h"

#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A module named `name` appended below `parent` (created with it as parent).
CModule* Add(CModule& parent, wchar_t const* name, wchar_t const* display = L"", CModule* module = nullptr) {
    if (module == nullptr)
        module = new CModule(display, CModule::kDefaultBitmapId);
    module->Create(name, &parent);
    parent.AddModule(module);
    return module;
}

std::wstring Names(CModuleList const& list) {
    std::wstring names;
    for (POSITION position = list.GetHeadPosition(); position != nullptr;)
        names += list.GetNextModule(position)->Name().GetString() + std::wstring(L" ");
    return names;
}

TEST(ModuleNames, ColonOnEitherSideStandsForOneCharacter) {
    struct Case {
        wchar_t const* module;
        wchar_t const* searched;
        bool matches;
    } const cases[] = {
        {L"Gear", L"Gear", true},   {L"Gear", L"gear", false}, {L"Gear", L"Gea:", true},   {L"Gea:", L"Gear", true},
        {L"Gear", L"::::", true},   {L"Gear", L"Gea", false},  {L"Gear", L"Gear:", false}, {L"", L"", true},
        {L"Gear1", L"Gear:", true}, {L"Gxar", L"G:ar", true},  {L"Gxar", L"G:aX", false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(ModuleNameMatches(c.module, c.searched), c.matches) << c.module << " / " << c.searched;
}

TEST(Module, CreateKeepsAGivenDisplayNameAndLinksToTheParentsTopAndDispatcher) {
    CCommandDispatcher dispatcher;
    CModule root(L"", 0);
    root.ConnectCommandDispatcher(&dispatcher);
    root.Create(L"Root", nullptr);
    EXPECT_EQ(root.TopModule(), &root);
    EXPECT_EQ(root.UserIfName(), L"Root");
    EXPECT_EQ(root.UserIfNameNL(), L"") << "the neutral name is not touched";
    EXPECT_EQ(root.ClassName(), L"CModule");

    CModule* named = Add(root, L"A", L"Alpha");
    EXPECT_EQ(named->UserIfName(), L"Alpha");
    EXPECT_EQ(named->TopModule(), &root);
    EXPECT_EQ(named->ContainerModule(), &root);
    EXPECT_EQ(named->CommandDispatcher(), &dispatcher);

    CModule lone;
    lone.Create(L"Lone", nullptr);
    EXPECT_EQ(lone.CommandDispatcher(), nullptr);
    EXPECT_EQ(lone.BitmapId(), CModule::kDefaultBitmapId);
}

TEST(Module, CurrentUserLevelComesFromTheApplicationSea) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->Delete(L"CurrentUserLevel");
    EXPECT_EQ(CModule::CurrentUserLevel(), 2);
    application->LookupSetInt(L"CurrentUserLevel", 4);
    EXPECT_EQ(CModule::CurrentUserLevel(), 4);
    application->Delete(L"CurrentUserLevel");
}

TEST(Module, InfoTextShowsTheNeutralNameOnlyWhereItDiffers) {
    CModule module(L"Gear", 0);
    module.Create(L"G1", nullptr);
    EXPECT_EQ(module.InfoText(), L"Gear:\n\nClass: CModule\nInstance: G1\nmin. user level: 1");
    module.SetUserIfName(L"Getriebe", L"Gear");
    module.SetMinUserLevel(3);
    EXPECT_EQ(module.InfoText(), L"Getriebe (Gear):\n\nClass: CModule\nInstance: G1\nmin. user level: 3");
}

// Root: A(A1(Deep), A2), B(Bx), C; display names in brackets.
class ModuleSearch : public ::testing::Test {
protected:
    void SetUp() override {
        root.Create(L"Root", nullptr);
        a = Add(root, L"A", L"Shown");
        a1 = Add(*a, L"A1", L"Shown");
        deep = Add(*a1, L"Deep", L"Shown");
        a2 = Add(*a, L"A2");
        b = Add(root, L"B");
        bx = Add(*b, L"Bx", L"Shown");
        wire = Add(root, L"C", L"", new CtOutputWire);
    }

    CModule root;
    CModule *a, *a1, *deep, *a2, *b, *bx, *wire;
};

TEST_F(ModuleSearch, DepthLimitsTheSearchAndOwnEntriesWinOverSubTrees) {
    CModuleList const& top = root.SubModules();
    EXPECT_EQ(top.FindModule(L"", nullptr, -1), nullptr);
    EXPECT_EQ(root.FindModule(L"", nullptr, -1), &root);
    EXPECT_EQ(top.FindModule(L"Deep", nullptr, 0), nullptr);
    EXPECT_EQ(top.FindModule(L"Deep", nullptr, 1), nullptr);
    EXPECT_EQ(top.FindModule(L"Deep", nullptr, 2), deep);
    EXPECT_EQ(top.FindModule(L"A1", nullptr, 1), a1);
    EXPECT_EQ(top.FindModule(L"A:", nullptr, -1), a1) << "the first sub-tree's match wins";
    EXPECT_EQ(top.FindModule(L"B:", nullptr, -1), bx);
    EXPECT_EQ(top.FindModule(L":", nullptr, -1), a);
    EXPECT_EQ(top.FindModule(nullptr, RUNTIME_CLASS(CtOutputWire), -1), wire);
    EXPECT_EQ(top.FindModule(L"A", RUNTIME_CLASS(CtOutputWire), -1), nullptr);
    EXPECT_EQ(root.FindModuleByName(L"Bx"), bx);
    EXPECT_EQ(root.FindModuleByClassName(L"CtOutputWire"), wire);
    EXPECT_EQ(top.FindModuleByClassName(L"CModule", 0), a);
    EXPECT_EQ(top.FindModuleByClassName(L"", -1), nullptr);
}

TEST_F(ModuleSearch, FindModulesListsLevelByLevelWhileDisplayNamesGoInPreOrder) {
    CModuleList found(true);
    EXPECT_EQ(root.FindModules(found, L"::", nullptr, -1), 3u);
    EXPECT_EQ(Names(found), L"A1 A2 Bx ");
    found.RemoveAll();
    EXPECT_EQ(root.SubModules().FindModules(found, L"", RUNTIME_CLASS(CModule), -1), 7u);
    EXPECT_EQ(Names(found), L"A B C A1 A2 Deep Bx ");
    found.RemoveAll();
    EXPECT_EQ(root.SubModules().FindModules(found, L"", nullptr, -1), 0u);
    EXPECT_EQ(root.SubModules().FindModulesByUIName(found, L"Shown", nullptr, -1), 4u);
    EXPECT_EQ(Names(found), L"A A1 Deep Bx ");
    found.RemoveAll();
    EXPECT_EQ(root.SubModules().FindModulesByUIName(found, L"Shown", nullptr, 1), 3u);
    EXPECT_TRUE(root.SubModules().VerifyModule(deep));
    EXPECT_FALSE(a->SubModules().VerifyModule(bx));
}

TEST_F(ModuleSearch, PositionCodesFindEveryModuleAgain) {
    CModuleList const& top = root.SubModules();
    for (CModule* module : {a, a1, deep, a2, b, bx, wire}) {
        CString const code = top.ModulePositionCode(module);
        EXPECT_EQ(top.FindModuleByPositionCode(code), module) << code.GetString();
    }
    EXPECT_EQ(top.ModulePositionCode(deep), L"AAA");
    EXPECT_EQ(top.ModulePositionCode(bx), L"BA");
    CModule stranger;
    EXPECT_EQ(top.ModulePositionCode(&stranger), L"");
    EXPECT_EQ(top.FindModuleByPositionCode(L""), nullptr);
    EXPECT_EQ(top.FindModuleByPositionCode(L"D"), nullptr);

    CModule wide;
    wide.Create(L"Wide", nullptr);
    std::vector<CModule*> modules;
    for (int i = 0; i < 30; ++i)
        modules.push_back(Add(wide, (L"M" + std::to_wstring(i)).c_str()));
    EXPECT_EQ(wide.SubModules().ModulePositionCode(modules[25]), L"Z");
    EXPECT_EQ(wide.SubModules().ModulePositionCode(modules[26]), L"a");
    EXPECT_EQ(wide.SubModules().ModulePositionCode(modules[29]), L"d");
    EXPECT_EQ(wide.SubModules().FindModuleByPositionCode(L"a"), modules[26]);
}

// Counts its deletions.
class CountedModule : public CModule {
public:
    explicit CountedModule(int& deleted) : m_deleted(deleted) {}
    ~CountedModule() override { ++m_deleted; }

private:
    int& m_deleted;
};

TEST(ModuleList, OwningListsDeleteTheWholeSubTreeReferenceListsNothing) {
    int deleted = 0;
    {
        CModuleList references(true);
        {
            CModule root;
            root.Create(L"Root", nullptr);
            CModule* a = Add(root, L"A", L"", new CountedModule(deleted));
            Add(*a, L"A1", L"", new CountedModule(deleted));
            CModule* b = Add(root, L"B", L"", new CountedModule(deleted));
            references.AddModule(a);
            references.AddModule(b);
            root.RemoveModule(b);
            delete b;
            EXPECT_EQ(deleted, 1);
            references.RemoveModule(b);
            references.DeleteAllModules();
            EXPECT_EQ(deleted, 1);
        }
        EXPECT_EQ(deleted, 3);
        references.RemoveAll();
    }
    EXPECT_EQ(deleted, 3);
}

}  // namespace
