#pragma once
// A window that stands beside a scope's panes (or deeper) in tests and records the mouse
// messages that reach it.

#include "platform/core/Wnd.h"
#include "platform/ui/Window.h"

#include <utility>
#include <vector>

class MouseWitness : public CWnd {
public:
    // Made as a small hidden child of parent.
    bool Make(CWnd* parent, UINT id) {
        return parent && CreateEx(0, L"STATIC", L"", WS_CHILD, CRect(0, 0, 5, 5), parent, id);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
            messages.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // wParam and lParam of each message of the kind, in order.
    std::vector<std::pair<WPARAM, LPARAM>> Seen(UINT message) const {
        std::vector<std::pair<WPARAM, LPARAM>> found;
        for (Message const& m : messages)
            if (m.message == message)
                found.emplace_back(m.wParam, m.lParam);
        return found;
    }

    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Message> messages;
};
