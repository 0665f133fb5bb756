#pragma once
// A scope in a window for tests: a top-level host window holding either a document view that
// records the scope's notifications or a plain child window (which receives none).

#include "plot/ui/Scope.h"

#include "platform/ui/UiTesting.h"
#include "platform/ui/View.h"

#include <memory>
#include <tuple>
#include <vector>

using ScopeMessage = std::tuple<unsigned, uintptr_t, intptr_t>;

// Records the scope's messages (33268 ... 33277) that reach the window.
template <class Base>
class Recording : public Base {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= 33268 && message <= 33277)
            messages.emplace_back(message, static_cast<uintptr_t>(wParam), static_cast<intptr_t>(lParam));
        return Base::WindowProc(message, wParam, lParam);
    }
    std::vector<ScopeMessage> messages;
};

class PlainView : public CView {
public:
    void OnDraw(CDC*) override {}
};
using RecordingView = Recording<PlainView>;
using RecordingWnd = Recording<CWnd>;

// The host window and the scope's parent inside it (500 x 300 at the origin).
class ScopeHost {
public:
    explicit ScopeHost(bool view = true) {
        platform::ui::StartForTests();
        frame.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr);
        if (view) {
            m_view = new RecordingView;  // deletes itself with its window
            m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 300), &frame, 1);
            parent = m_view;
        } else {
            plain = std::make_unique<RecordingWnd>();
            plain->CreateEx(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 300), &frame, 1);
            parent = plain.get();
        }
    }
    ~ScopeHost() { frame.DestroyWindow(); }

    // Delivers what was posted and hands it over.
    std::vector<ScopeMessage> Messages() {
        platform::ui::PumpPending();
        std::vector<ScopeMessage> taken;
        taken.swap(m_view ? m_view->messages : plain->messages);
        return taken;
    }

    CWnd frame;
    std::unique_ptr<RecordingWnd> plain;
    CWnd* parent = nullptr;

private:
    RecordingView* m_view = nullptr;
};
