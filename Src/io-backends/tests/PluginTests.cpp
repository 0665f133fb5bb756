// The four plug-ins load by name and bring their module classes.

#include "IoRig.h"

#include "plc-port/BufferManager.h"

#include "module-framework/ModuleMaker.h"

#include <gtest/gtest.h>

namespace {

// The lookup comes after the loading, because it is the loaded plug-ins that bring the classes. A
// failed load ends the test before any lookup.
TEST(Plugins, EachLoadsByNameAndRegistersItsClasses) {
    ASSERT_TRUE(iotest::LoadPlugins());
    CModuleRegister const search;
    for (wchar_t const* name : {L"CBufferManagerAddi", L"CBufferManagerPCI1500", L"CBufferManagerCifx",
                                L"CBufferManagerCif", L"CCifxPortModule", L"CCifPortModule"}) {
        CRuntimeClass* runtimeClass = search.SearchModule(name);
        ASSERT_NE(runtimeClass, nullptr) << name;
        EXPECT_TRUE(runtimeClass->IsDerivedFrom(RUNTIME_CLASS(CModule))) << name;
        // The name gives the expected kind: "CBufferManagerCif" must derive from CBufferManager,
        // "CCifPortModule" must not.
        bool const image = std::wstring(name).find(L"BufferManager") != std::wstring::npos;
        EXPECT_EQ(runtimeClass->IsDerivedFrom(RUNTIME_CLASS(CBufferManager)), image) << name;
    }
}

}  // namespace
