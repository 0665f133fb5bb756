/*
 * Lets a test answer a window that blocks the call opening it: a timer polls for the active window
 * from within that window's own event loop. DialogBeantworten only adds a title match and leaves
 * the rest to FensterBeantworten.
 */
#include "archive-presentation/ui/tests/DialogBeantworten.h"

#include "platform/core/CString.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <QObject>
#include <QTimer>

namespace pelliontest {

bool FensterBeantworten(std::function<bool(CWnd&)> const& gesucht, std::function<void()> const& ausloesen,
                        std::function<void(CWnd&)> const& antwort) {
    QTimer warten;
    int versuche = 0;
    bool gesehen = false;
    QObject::connect(&warten, &QTimer::timeout, [&] {
        CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
        if (dialog != nullptr && gesucht(*dialog)) {
            gesehen = true;
            // Stopped before the answer, which may run an event loop itself and would otherwise be
            // called again by the timer.
            warten.stop();
            antwort(*dialog);
        } else if (++versuche == 250) {
            // 250 misses at 20 ms make the 5 s; closing what is open lets ausloesen return.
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

bool DialogBeantworten(wchar_t const* titel, std::function<void()> const& ausloesen,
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
