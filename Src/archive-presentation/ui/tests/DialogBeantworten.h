#pragma once
// Answering a modal window that a call opens, by polling until it is the active window (never
// after a fixed wait): by its title or by any mark of the window.

#include "platform/core/Wnd.h"

#include <functional>

namespace pelliontest {

// Runs `ausloesen`; the first active window for which `gesucht` holds gets `antwort`. A popup
// menu or another window still open after 5 s is closed. True when the window was met.
bool FensterBeantworten(std::function<bool(CWnd&)> const& gesucht, std::function<void()> const& ausloesen,
                        std::function<void(CWnd&)> const& antwort);

// The same for the first active window whose title contains `titel`.
bool DialogBeantworten(wchar_t const* titel, std::function<void()> const& ausloesen,
                       std::function<void(CWnd&)> const& antwort);

}  // namespace pelliontest
