#pragma once
// Answering a modal window that a call opens, by polling until it is the active window (never
// after a fixed wait): by its title or by any mark of the window.

#include "platform/core/CString.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"
#include "platform/core/Wnd.h"
#include "platform/ui/Window.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace pelliontest {

// Runs `ausloesen`; the first active window for which `gesucht` holds gets `antwort`. A popup
// menu or another window still open after 5 s is closed. True when the window was met.
inline bool FensterBeantworten(std::function<bool(CWnd&)> const& gesucht, std::function<void()> const& ausloesen,
                               std::function<void(CWnd&)> const& antwort) {
    QTimer warten;
    int versuche = 0;
    bool gesehen = false;
    QObject::connect(&warten, &QTimer::timeout, [&] {
        CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
        if (dialog != nullptr && gesucht(*dialog)) {
            gesehen = true;
            warten.stop();
            antwort(*dialog);
        } else if (++versuche == 250) {
            warten.stop();
            if (platform::ui::PopupMenuOpen())
                platform::ui::ChooseFromOpenPopupMenu(0);
            else if (dialog != nullptr)
                dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
        }
    });
    warten.start(20);
    ausloesen();
    platform::ui::PumpPending();
    warten.stop();
    return gesehen;
}

// The same for the first active window whose title contains `titel`.
inline bool DialogBeantworten(wchar_t const* titel, std::function<void()> const& ausloesen,
                              std::function<void(CWnd&)> const& antwort) {
    return FensterBeantworten(
        [titel](CWnd& fenster) {
            CString text;
            fenster.GetWindowText(text);
            return text.Find(titel) >= 0;
        },
        ausloesen, antwort);
}

}  // namespace pelliontest
