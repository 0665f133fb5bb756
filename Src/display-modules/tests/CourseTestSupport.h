#pragma once
// The test-course tests' fixture: the result-shop fixture's parameter tables and shop, the shop
// registered as the default, a stand-in for the window library, and the module "Course" (shown
// as "Test History") in a created tree.

#include "display-modules/course/TestVerlaufsModul.h"

#include "ResultShopTestSupport.h"

#include "evaluation/QEvStoreServer.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace panorettest {

class StandInCourseView : public panoret::CourseView {
public:
    void TakeSettings(bool colourByGroup, CString const& fontName, int fontSize) override {
        ++taken;
        byGroup = colourByGroup;
        font = fontName;
        size = fontSize;
    }
    void Invalidate() override { ++invalidated; }
    void Update() override { ++updated; }

    int taken = 0, invalidated = 0, updated = 0;
    bool byGroup = false;
    CString font;
    int size = 0;
};

// Every Open hands out the same view, so the view's counters run on when a test closes and reopens
// the window.
class StandInCourseWindows : public panoret::CourseWindows {
public:
    panoret::CourseView* Open(CTestVerlaufsModul&, CString const& title) override {
        // Counted before canOpen is looked at, so a refused attempt shows in opened and titles
        // too.
        ++opened;
        titles.emplace_back(title.GetString());
        if (!canOpen)
            return nullptr;
        open = true;
        return &view;
    }
    void BringToFront(CTestVerlaufsModul&) override { ++broughtToFront; }
    void Close(CTestVerlaufsModul& module) override {
        ++closed;
        // Stands for the frame telling its module while it is being destroyed; without this call
        // the module would go on holding the view.
        module.BeiFrameAbleben();
        open = false;
    }
    void SavePosition(CTestVerlaufsModul&) override { ++saved; }
    void LoadPosition(CTestVerlaufsModul&) override { ++loaded; }
    bool NowExit() const override { return exiting; }
    void SetCheck(CCmdUI*, bool checked) override { lastCheck = checked; }
    void AddMenuItems(CMenu*, CString const& display, CString const& settings) override {
        menu = {display.GetString(), settings.GetString()};
    }
    void ShowOptions(CTestVerlaufsModul&) override { ++options; }
    void Forget(CTestVerlaufsModul const&) override { ++forgotten; }

    StandInCourseView view;
    bool canOpen = true, open = false, exiting = false, lastCheck = false;
    int opened = 0, closed = 0, broughtToFront = 0, saved = 0, loaded = 0, options = 0, forgotten = 0;
    std::vector<std::wstring> titles, menu;
};

class CourseTest : public verdantest::ResultShopTest {
protected:
    void SetUp() override {
        verdantest::ResultShopTest::SetUp();
        m_previousWindows = panoret::GetCourseWindows();
        panoret::RegisterCourseWindows(&windows);
        CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &m_shop);
    }
    void TearDown() override {
        // A test that never called Build has no tree to shut down.
        if (m_root) {
            m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
            m_root.reset();
        }
        CEvStoreServer<CResultShop>::Object().Release(-1);
        // The window library's hook, when the plug-in was loaded before, comes back.
        panoret::RegisterCourseWindows(m_previousWindows);
        verdantest::ResultShopTest::TearDown();
    }
    // The module in a created tree; settings written to the seas before are read.
    void Build() {
        m_root = std::make_unique<CModule>();
        m_root->ConnectCommandDispatcher(&m_dispatcher);
        m_root->Create(L"Root", nullptr);
        // Only valid while m_root holds the tree; after a reset of m_root it must not be used
        // until Build has set it again.
        course = new CTestVerlaufsModul;
        course->SetUserIfName(L"Test History");
        course->Create(L"Course", m_root.get());
        m_root->AddModule(course);
        // The order is fixed: mode 1 announces the creation, PostCreate runs on the tree, then
        // mode 2 follows.
        m_dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        m_root->PostCreate();
        m_dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
    }
    long Command(wchar_t const* command, unsigned long number, wchar_t const* text = nullptr) {
        return m_dispatcher.ProcessCommand(command, number, nullptr, text);
    }

    // Declared before m_root and so destroyed after it: windows and dispatcher outlive the tree
    // even if TearDown did not end it.
    StandInCourseWindows windows;
    panoret::CourseWindows* m_previousWindows = nullptr;
    CCommandDispatcher m_dispatcher;
    std::unique_ptr<CModule> m_root;
    CTestVerlaufsModul* course = nullptr;
};

}  // namespace panorettest
