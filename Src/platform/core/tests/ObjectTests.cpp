#include "platform/core/Object.h"
#include "platform/testing/BuildPaths.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

// Named for this file: the test program links every area's tests into one binary.
class CObjTestAnimal : public CObject {
    DECLARE_DYNAMIC(CObjTestAnimal)
};

class CObjTestDog : public CObjTestAnimal {
    DECLARE_DYNCREATE(CObjTestDog)

public:
    int m_nLegs = 4;
};

class CObjTestPuppy : public CObjTestDog {
    DECLARE_SERIAL(CObjTestPuppy)

public:
    double m_dAge = 0.5;
};

class CObjTestCat : public CObjTestAnimal {
    DECLARE_DYNCREATE(CObjTestCat)
};

IMPLEMENT_DYNAMIC(CObjTestAnimal, CObject)
IMPLEMENT_DYNCREATE(CObjTestDog, CObjTestAnimal)
IMPLEMENT_SERIAL(CObjTestPuppy, CObjTestDog, 3)
IMPLEMENT_DYNCREATE(CObjTestCat, CObjTestAnimal)

TEST(RuntimeClass, IsKindOfFollowsTheBaseChain) {
    CObjTestPuppy puppy;
    CObjTestCat cat;
    struct Case {
        const CObject* object;
        CRuntimeClass* cls;
        bool expected;
    };
    const Case cases[] = {
        {&puppy, RUNTIME_CLASS(CObjTestPuppy), true},  {&puppy, RUNTIME_CLASS(CObjTestDog), true},
        {&puppy, RUNTIME_CLASS(CObjTestAnimal), true}, {&puppy, RUNTIME_CLASS(CObject), true},
        {&puppy, RUNTIME_CLASS(CObjTestCat), false},   {&puppy, nullptr, false},
        {&cat, RUNTIME_CLASS(CObjTestAnimal), true},   {&cat, RUNTIME_CLASS(CObjTestDog), false},
        {&cat, RUNTIME_CLASS(CObjTestPuppy), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.object->IsKindOf(c.cls) != FALSE, c.expected)
            << c.object->GetRuntimeClass()->m_lpszClassName << " vs " << (c.cls ? c.cls->m_lpszClassName : "null");
    }
}

TEST(RuntimeClass, VirtualGetRuntimeClassNamesTheMostDerivedClass) {
    std::unique_ptr<CObject> object(new CObjTestPuppy);
    EXPECT_EQ(object->GetRuntimeClass(), RUNTIME_CLASS(CObjTestPuppy));
    EXPECT_EQ(CObjTestPuppy::GetThisClass(), RUNTIME_CLASS(CObjTestPuppy));
    EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, "CObjTestPuppy");
    EXPECT_EQ(RUNTIME_CLASS(CObjTestPuppy)->m_pBaseClass, RUNTIME_CLASS(CObjTestDog));
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
}

TEST(RuntimeClass, KeepsSizeAndSchema) {
    EXPECT_EQ(RUNTIME_CLASS(CObjTestPuppy)->m_nObjectSize, static_cast<int>(sizeof(CObjTestPuppy)));
    EXPECT_EQ(RUNTIME_CLASS(CObjTestPuppy)->m_wSchema, 3u);
    EXPECT_EQ(RUNTIME_CLASS(CObjTestDog)->m_wSchema, 0xFFFFu);
    EXPECT_EQ(RUNTIME_CLASS(CObjTestAnimal)->m_wSchema, 0xFFFFu);
}

TEST(RuntimeClass, DynamicDowncastYieldsNullOnMismatch) {
    CObjTestPuppy puppy;
    CObjTestCat cat;
    EXPECT_EQ(DYNAMIC_DOWNCAST(CObjTestDog, &puppy), &puppy);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CObjTestDog, &cat), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CObjTestDog, static_cast<CObject*>(nullptr)), nullptr);
    EXPECT_EQ(STATIC_DOWNCAST(CObjTestAnimal, &cat), &cat);
}

TEST(RuntimeClass, CreatesObjectsByNarrowAndWideName) {
    std::unique_ptr<CObject> byNarrow(CRuntimeClass::CreateObject("CObjTestPuppy"));
    ASSERT_NE(byNarrow, nullptr);
    EXPECT_EQ(byNarrow->GetRuntimeClass(), RUNTIME_CLASS(CObjTestPuppy));
    EXPECT_DOUBLE_EQ(static_cast<CObjTestPuppy*>(byNarrow.get())->m_dAge, 0.5);

    std::unique_ptr<CObject> byWide(CRuntimeClass::CreateObject(L"CObjTestDog"));
    ASSERT_NE(byWide, nullptr);
    EXPECT_EQ(byWide->GetRuntimeClass(), RUNTIME_CLASS(CObjTestDog));
    EXPECT_EQ(static_cast<CObjTestDog*>(byWide.get())->m_nLegs, 4);

    EXPECT_EQ(CRuntimeClass::FromName(L"CObjTestCat"), RUNTIME_CLASS(CObjTestCat));
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
}

TEST(RuntimeClass, NamesThatDoNotMatchExactlyAreNotFound) {
    const char* names[] = {"cobjtestdog", "CObjTestDo", "CObjTestDog ", "", "CNoSuchClass"};
    for (const char* name : names) {
        EXPECT_EQ(CRuntimeClass::FromName(name), nullptr) << name;
        EXPECT_EQ(CRuntimeClass::CreateObject(name), nullptr) << name;
    }
    EXPECT_EQ(CRuntimeClass::FromName(static_cast<LPCSTR>(nullptr)), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(static_cast<LPCWSTR>(nullptr)), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(L"CObjTest\u00e9Dog"), nullptr);
}

TEST(RuntimeClass, ClassWithoutCreationIsFoundButNotCreated) {
    EXPECT_EQ(CRuntimeClass::FromName("CObjTestAnimal"), RUNTIME_CLASS(CObjTestAnimal));
    EXPECT_EQ(CRuntimeClass::CreateObject("CObjTestAnimal"), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

TEST(RuntimeClass, RegistrationEndsWithItsObjectAndUncoversAnEarlierClassOfTheSameName) {
    static const CRuntimeClass shadow = {"CObjTestDog", 1, 0xFFFF, nullptr, RUNTIME_CLASS(CObject)};
    CRuntimeClass* pShadow = const_cast<CRuntimeClass*>(&shadow);
    static const CRuntimeClass fresh = {"CObjTestFresh\u00e9", 1, 0xFFFF, nullptr, RUNTIME_CLASS(CObject)};
    CRuntimeClass* pFresh = const_cast<CRuntimeClass*>(&fresh);
    {
        AFX_CLASSINIT shadowInit(pShadow);
        AFX_CLASSINIT freshInit(pFresh);
        EXPECT_EQ(CRuntimeClass::FromName("CObjTestDog"), pShadow);
        EXPECT_EQ(CRuntimeClass::FromName(L"CObjTestFresh\u00e9"), pFresh);
    }
    EXPECT_EQ(CRuntimeClass::FromName("CObjTestDog"), RUNTIME_CLASS(CObjTestDog));
    EXPECT_EQ(CRuntimeClass::FromName(L"CObjTestFresh\u00e9"), nullptr);
}

TEST(RuntimeClass, PluginClassesAreCreatableByNameOnlyWhileLoaded) {
    EXPECT_EQ(CRuntimeClass::FromName(L"CPluginGadget"), nullptr);

    void* plugin = dlopen(platform::testing::BinPath(PLATFORM_TEST_PLUGIN).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << dlerror();

    CRuntimeClass* gadget = CRuntimeClass::FromName(L"CPluginGadget");
    ASSERT_NE(gadget, nullptr);
    std::unique_ptr<CObject> special(CRuntimeClass::CreateObject(L"CPluginSpecialGadget"));
    ASSERT_NE(special, nullptr);
    EXPECT_STREQ(special->GetRuntimeClass()->m_lpszClassName, "CPluginSpecialGadget");
    EXPECT_TRUE(special->IsKindOf(gadget));
    EXPECT_TRUE(special->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(special->IsKindOf(RUNTIME_CLASS(CObjTestAnimal)));
    ASSERT_NE(CRuntimeClass::FromName("CPluginAbstract"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CPluginAbstract"), nullptr);
    special.reset();

    ASSERT_EQ(dlclose(plugin), 0);
    ASSERT_EQ(dlopen(platform::testing::BinPath(PLATFORM_TEST_PLUGIN).c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "plug-in stayed loaded";
    EXPECT_EQ(CRuntimeClass::FromName(L"CPluginGadget"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CPluginSpecialGadget"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject(L"CPluginSpecialGadget"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CObjTestDog"), RUNTIME_CLASS(CObjTestDog));

    // Loading it again registers its classes again.
    plugin = dlopen(platform::testing::BinPath(PLATFORM_TEST_PLUGIN).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << dlerror();
    std::unique_ptr<CObject> again(CRuntimeClass::CreateObject("CPluginGadget"));
    EXPECT_NE(again, nullptr);
    again.reset();
    dlclose(plugin);
}
