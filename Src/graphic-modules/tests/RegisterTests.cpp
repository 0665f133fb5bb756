// The class names the library registers: those of the graphic-module table whose classes exist
// here are creatable by name and answer their type words; the rest come with later issues.

#include "graphic-modules/GBmp.h"
#include "graphic-modules/GColoredBar.h"
#include "graphic-modules/GDateTextBox.h"
#include "graphic-modules/GFrame.h"
#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GLine.h"
#include "graphic-modules/GMultiValueDisplay.h"
#include "graphic-modules/GScaleGrid.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTabelle.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/GTextBoxGrid.h"
#include "graphic-modules/GTextBoxNumeric.h"
#include "graphic-modules/GWmf.h"
#include "graphic-modules/LayoutViewContainer.h"

#include "module-framework/ModuleMaker.h"

#include <gtest/gtest.h>

namespace {

// One row of the expected register: the name looked up, the class that must come back, and the two
// words an object of that class must give about itself. Name and class are separate columns
// because two names may lead to one class, as "CGPicture" and "CGBmp" both do.
struct Registered {
    const wchar_t* name;
    CRuntimeClass* runtimeClass;
    // What a created object reports, which is not always the name it was found by: "CGKeysTextBox"
    // reports "CGTextBox", and the H, LR and UD bars report "CGColoredBar".
    const wchar_t* moduleName;
    // Compared as a whole word, so one bit more or less in a class fails its row. It is unsigned
    // because 0x80002008 does not fit a signed 32-bit int.
    unsigned int dataSource;
};

TEST(OrbelleRegister, ListsTheClassesOfThisLibraryWithTheirTypeWords) {
    const Registered here[] = {
        {L"CGRectangle", RUNTIME_CLASS(CGRectangle), L"CGRectangle", 0},
        {L"CGFrame", RUNTIME_CLASS(CGFrame), L"CGFrame", 0},
        {L"CGLine", RUNTIME_CLASS(CGLine), L"CGLine", 0},
        {L"CGOutputWndContainer", RUNTIME_CLASS(CGOutputWndContainer), L"Output Window", 0},
        {L"CLayoutViewContainer", RUNTIME_CLASS(CLayoutViewContainer), L"Layout View", 0},
        {L"CGScaleGrid", RUNTIME_CLASS(CGScaleGrid), L"CGScaleGrid", 0x2000},
        {L"CGTextBox", RUNTIME_CLASS(CGTextBox), L"CGTextBox", 1},
        {L"CGSigCurvePlot", RUNTIME_CLASS(CGSigCurvePlot), L"CGSigCurvePlot", 0x80002008},
        {L"CGKeysTextBox", RUNTIME_CLASS(CGKeysTextBox), L"CGTextBox", 3},
        {L"CGTextBoxNumeric", RUNTIME_CLASS(CGTextBoxNumeric), L"CGTextBoxNumeric", 0x801},
        {L"CGTextBoxGrid", RUNTIME_CLASS(CGTextBoxGrid), L"CGTextBoxGrid", 1},
        {L"CGTextBoxGridGroup", RUNTIME_CLASS(CGTextBoxGridGroup), L"CGTextBoxGridGroup", 1},
        {L"CGMultiValueDisplay", RUNTIME_CLASS(CGMultiValueDisplay), L"CGMultiValueDisplay", 0x400},
        {L"CGTabelle", RUNTIME_CLASS(CGTabelle), L"CGTabelle", 512},
        {L"CGDateTextBox", RUNTIME_CLASS(CGDateTextBox), L"CGDateTextBox", 1},
        {L"CGColoredBar", RUNTIME_CLASS(CGColoredBar), L"CGColoredBar", 256},
        {L"CGColoredHBar", RUNTIME_CLASS(CGColoredHBar), L"CGColoredBar", 256},
        {L"CGColoredLRBar", RUNTIME_CLASS(CGColoredLRBar), L"CGColoredBar", 256},
        {L"CGColoredUDBar", RUNTIME_CLASS(CGColoredUDBar), L"CGColoredBar", 256},
        {L"CGBmp", RUNTIME_CLASS(CGBmp), L"CGBmp", 128},
        {L"CGPicture", RUNTIME_CLASS(CGBmp), L"CGBmp", 128},
        {L"CGWmf", RUNTIME_CLASS(CGWmf), L"CGWmf", 64},
    };
    // Nothing is registered by the test itself; the names must already be known when the register
    // is first asked.
    CModuleRegister search;
    for (const Registered& entry : here) {
        // Compares addresses, so an alias has to yield the very same runtime class. The name is
        // narrowed because a narrow stream would print a wide pointer as an address.
        EXPECT_EQ(search.SearchModule(entry.name), entry.runtimeClass) << CStringA(entry.name).GetString();
        // The caller owns what CreateObject returns. The holder also frees it when the assertion
        // below leaves the test early.
        std::unique_ptr<CObject> object(entry.runtimeClass->CreateObject());
        auto* mod = dynamic_cast<CGraphMod*>(object.get());
        // Stops here because the next lines call through the pointer; a failed creation and an
        // object that is no CGraphMod both end as null.
        ASSERT_NE(mod, nullptr);
        EXPECT_EQ(mod->ModuleName(), CString(entry.moduleName));
        EXPECT_EQ(mod->SupportedDataSource(), entry.dataSource);
    }
    // The common base class is not to be had by name, and a name without an entry gives null.
    EXPECT_EQ(search.SearchModule(L"CGraphMod"), nullptr);
}

// The value generator is a window: its name is the window library's to register, not the engine's.
TEST(OrbelleRegister, LeavesTheWindowLibrarysNamesToIt) {
    const wchar_t* const later[] = {L"CMurelViewValueGen"};
    CModuleRegister search;
    for (const wchar_t* name : later)
        EXPECT_EQ(search.SearchModule(name), nullptr) << CStringA(name).GetString();
}

}  // namespace
