/*
 * Tests loading texts from a module's string table and the scoped switch of the current resource
 * module. Each test registers small tables under made-up handles of its own, which vanish again
 * when the test ends. Two lookups must be kept apart: LoadStringW and HasString search the
 * manager's own module, whereas the FormatString calls go by the current resource module.
 * CSwitchResourceDefault changes that module while it lives and puts the saved one back when
 * destroyed.
 */
#include "Fundrel/LibMgr.h"

#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// A string table registered for a made-up module handle for the test's lifetime.
class FakeLibrary {
public:
    // Registration returns 0 on success. Two libraries alive at the same time need different
    // handles, since the handle is the key they are registered and removed under.
    FakeLibrary(uintptr_t handle, const std::string& table) : m_module(reinterpret_cast<HINSTANCE>(handle)) {
        EXPECT_EQ(platform::RegisterStringTable(m_module, L"FakeLibrary", table.data(), table.size()), 0);
    }
    ~FakeLibrary() { platform::UnregisterStringTable(m_module); }
    HINSTANCE Module() const { return m_module; }

private:
    HINSTANCE m_module;
};

// One record of the table: decimal id, tab, UTF-8 text, line feed.
std::string Line(unsigned int id, const std::string& text) { return std::to_string(id) + "\t" + text + "\n"; }

// Ids 32..47 form block 3; 48..63 block 4 (absent below).
std::string LibraryTable() {
    // Id 35 has an empty text and id 36 no line at all. The lengths 254, 255, 256 and 600 lie
    // around and well beyond 256, where a fixed buffer would start to cut.
    return Line(32, "Resampling-Kanal %1") + Line(33, "a, %1, b") + Line(34, "%2 then %1") + Line(35, "") +
           Line(40, std::string(254, 'a')) + Line(41, std::string(255, 'b')) + Line(42, std::string(256, 'c')) +
           Line(43, std::string(600, 'd')) + Line(44, "gr\xc3\xbc\xc3\x9f");
}

TEST(LibMgr, LoadsTextsOfItsOwnModuleWholeAtAnyLength) {
    FakeLibrary library(0x7100, LibraryTable());
    CLibMgr mgr(library.Module());
    EXPECT_EQ(mgr.LoadStringW(32), CString(L"Resampling-Kanal %1"));
    EXPECT_EQ(mgr.LoadStringW(44), CString(L"gr\u00fc\u00df"));
    const struct {
        unsigned int id;
        int length;
        wchar_t ch;
    } lengths[] = {{40, 254, L'a'}, {41, 255, L'b'}, {42, 256, L'c'}, {43, 600, L'd'}};
    for (const auto& c : lengths)
        EXPECT_EQ(mgr.LoadStringW(c.id), CString(std::wstring(static_cast<size_t>(c.length), c.ch))) << c.id;
}

TEST(LibMgr, MissingBlockMissingTextAndEmptyTextAllThrow) {
    FakeLibrary library(0x7200, LibraryTable());
    CLibMgr mgr(library.Module());
    // Three ways to have no text: 50 lies in a block that does not exist, 36 is missing from an
    // existing block, and 35 is there but empty. HasString and LoadStringW treat them alike.
    for (unsigned int id : {50u, 36u, 35u}) {
        EXPECT_FALSE(mgr.HasString(id)) << id;
        try {
            mgr.LoadStringW(id);
            // Reached only if nothing was thrown. The try block is used so that the message can be
            // checked along with the type.
            ADD_FAILURE() << "no exception for " << id;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "String-Resource not found");
        }
    }
    EXPECT_TRUE(mgr.HasString(32));
    EXPECT_TRUE(mgr.HasString(43));
}

TEST(LibMgr, TextsAreLookedUpInTheGivenModuleOnly) {
    FakeLibrary mine(0x7300, Line(60, "mine"));
    // Registered last, so a lookup that fell back to the most recently loaded library would find
    // id 61 here.
    FakeLibrary other(0x7400, Line(61, "other"));
    CLibMgr mgr(mine.Module());
    EXPECT_FALSE(mgr.HasString(61));
    EXPECT_THROW(mgr.LoadStringW(61), std::invalid_argument);
}

TEST(LibMgr, FormatStringFillsNumberedInsertsFromTheCurrentResourceModule) {
    FakeLibrary library(0x7500, LibraryTable());
    // Makes the library current and also offers the manager's own methods, so the calls below go
    // through it.
    CSwitchResourceDefault use(library.Module());
    EXPECT_EQ(use.FormatString(33, L"x"), CString(L"a, x, b"));
    EXPECT_EQ(use.FormatString(32, L"3"), CString(L"Resampling-Kanal 3"));
    // Inserts are filled by number and not by their place in the text.
    EXPECT_EQ(use.FormatString2(34, L"first", L"second"), CString(L"second then first"));
    // A missing text gives an empty result here, while LoadStringW throws.
    EXPECT_TRUE(use.FormatString(50, L"x").IsEmpty());
    EXPECT_TRUE(use.FormatString2(50, L"x", L"y").IsEmpty());
}

TEST(LibMgr, TheCurrentResourceModuleDecidesBetweenEqualIds) {
    FakeLibrary first(0x7600, Line(70, "first %1"));
    FakeLibrary second(0x7700, Line(70, "second %1"));
    // Bound to the first library, yet its FormatString results change with the current resource
    // module.
    CLibMgr plain(first.Module());
    EXPECT_EQ(plain.FormatString(70, L"!"), CString(L"second !")) << "most recently loaded library";
    CSwitchResourceDefault use(first.Module());
    EXPECT_EQ(use.FormatString(70, L"!"), CString(L"first !"));
    EXPECT_EQ(plain.FormatString(70, L"!"), CString(L"first !")) << "the switch holds for everyone";
}

TEST(SwitchResourceDefault, NestedSwitchesRestoreInReverseOrder) {
    FakeLibrary outer(0x7800, Line(80, "outer"));
    FakeLibrary inner(0x7900, Line(80, "inner"));
    HINSTANCE program = AfxGetResourceHandle();
    {
        CSwitchResourceDefault a(outer.Module());
        EXPECT_EQ(AfxGetResourceHandle(), outer.Module());
        {
            CSwitchResourceDefault b(inner.Module());
            EXPECT_EQ(AfxGetResourceHandle(), inner.Module());
        }
        // Each switch restores what was current when it was made, so they have to end in reverse
        // order, which nested scopes ensure.
        EXPECT_EQ(AfxGetResourceHandle(), outer.Module());
    }
    EXPECT_EQ(AfxGetResourceHandle(), program);
}

TEST(SwitchResourceDefault, ANullModuleSwitchesNothingButStillRestores) {
    FakeLibrary library(0x7a00, Line(90, "text"));
    HINSTANCE program = AfxGetResourceHandle();
    {
        CSwitchResourceDefault none(nullptr);
        EXPECT_EQ(AfxGetResourceHandle(), program);
        // Changed behind the back of the switch object. Its destructor still puts back the handle
        // saved at construction, although it never switched anything itself.
        AfxSetResourceHandle(library.Module());
    }
    EXPECT_EQ(AfxGetResourceHandle(), program);
}

TEST(SwitchResourceDefault, ACopySwitchesNothingAndRestoresTheSavedModule) {
    FakeLibrary library(0x7b00, Line(91, "text"));
    HINSTANCE program = AfxGetResourceHandle();
    {
        CSwitchResourceDefault original(library.Module());
        {
            CSwitchResourceDefault copy(original);
            EXPECT_EQ(AfxGetResourceHandle(), library.Module());
            EXPECT_EQ(copy.LoadStringW(91), CString(L"text"));
        }
        // The copy took over the saved program handle and restored that, not the library that was
        // current when the copy was made. From here on the original's switch has no effect,
        // although the object still lives.
        EXPECT_EQ(AfxGetResourceHandle(), program);
    }
    EXPECT_EQ(AfxGetResourceHandle(), program);
}

}  // namespace
