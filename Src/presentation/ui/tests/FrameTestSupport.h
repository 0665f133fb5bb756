#pragma once
// The main frame over an engine with the recording presentation, for the tests of the frame's
// commands: made and started on a project, destroyed and shut down at the end.

#include "presentation/ui/MainFrm.h"

#include "EngineTestSupport.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Menu.h"

#include <memory>
#include <string>
#include <vector>

namespace revoraraduzotest {

// An icon's pixels drawn on white, row by row (icons loaded twice are two handles of one
// picture); empty without an icon.
inline std::vector<COLORREF> IconPixels(HICON icon, int size = 16) {
    std::vector<COLORREF> pixels;
    if (icon == nullptr)
        return pixels;
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&memory, size, size);
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, size, size, RGB(255, 255, 255));
    ::DrawIcon(memory.m_hDC, 0, 0, icon);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels.push_back(memory.GetPixel(x, y));
    memory.SelectObject(old);
    return pixels;
}

// The menu's texts by position: popups as "title:" followed by their items, "-" a separator.
inline std::vector<std::wstring> MenuTexts(HMENU menu) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        ::GetMenuString(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        HMENU const sub = ::GetSubMenu(menu, i);
        if (sub == nullptr) {
            texts.emplace_back(text[0] != 0 ? text : L"-");
            continue;
        }
        texts.push_back(std::wstring(text) + L":");
        for (std::wstring const& item : MenuTexts(sub))
            texts.push_back(L"  " + item);
    }
    return texts;
}

// The popups' titles among MenuTexts (the lines without indent).
inline std::vector<std::wstring> PopupTitles(std::vector<std::wstring> const& texts) {
    std::vector<std::wstring> titles;
    for (std::wstring const& t : texts)
        if (!t.empty() && t.front() != L' ')
            titles.push_back(t);
    return titles;
}

class FrameEngineTest : public EngineTest {
protected:
    void TearDown() override { Schliessen(); }
    void Machen(std::vector<CString> const& arguments, CRect const& rect = CRect(0, 0, 500, 300)) {
        m_engine = Engine();
        m_frame = new CMainFrame(*m_engine);
        ASSERT_TRUE(m_frame->Erstellen(L"Revoraraduzo", rect));
        ASSERT_EQ(m_engine->StartUp(arguments), CRevoraraduzoEngine::Start::Running);
    }
    void Schliessen() {
        if (m_frame != nullptr && ::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        m_frame = nullptr;
        if (m_engine)
            m_engine->ShutDown();
        m_engine.reset();
    }

    std::unique_ptr<CRevoraraduzoEngine> m_engine;
    CMainFrame* m_frame = nullptr;
};

}  // namespace revoraraduzotest
