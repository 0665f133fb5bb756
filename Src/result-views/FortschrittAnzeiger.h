#pragma once
// The progress indicator of long work: a small modeless dialog with a label, a bar and (for
// CFortschrittAnzeiger2 by default) a Cancel button. Its window lives on the GUI thread and is
// driven by commands: from another thread they are queued (show, hide and quit wait for their
// answer); when the caller keeps the GUI thread busy itself, every call lets the dialog repaint
// and take the Cancel click before it returns. The indicator belongs to the thread that made it.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "result-views/RavelinExport.h"

class _CFortschrittAnzeiger_Thread;

class RAVELIN_EXPORT CFortschrittAnzeiger2 {
public:
    // Waits until the dialog exists (hidden).
    explicit CFortschrittAnzeiger2(bool abbrechbar = true);
    // Closes the dialog; does not wait for it to be gone.
    virtual ~CFortschrittAnzeiger2();
    CFortschrittAnzeiger2(const CFortschrittAnzeiger2&) = delete;
    CFortschrittAnzeiger2& operator=(const CFortschrittAnzeiger2&) = delete;

    void AufDenSchirm();
    void Verschwinden();
    void Beschriftung(CString text);
    void BereichIst(int maximum) { BereichIst(0, maximum); }
    void BereichIst(int minimum, int maximum);
    void Fortschritt(int position);
    void Inkrement(int schritte);
    CFortschrittAnzeiger2& operator++() {
        Inkrement(1);
        return *this;
    }
    CFortschrittAnzeiger2& operator++(int) {
        Inkrement(1);
        return *this;
    }
    CFortschrittAnzeiger2& operator+=(int n) {
        Inkrement(n);
        return *this;
    }
    // True from a click on Cancel until the next AufDenSchirm.
    bool AbbruchGewuenscht() const;

    // The dialog's window (null once it is gone), for owners that place or inspect it.
    HWND DialogWindow() const;

private:
    void SendCommand(int code, int argument, bool send);

    _CFortschrittAnzeiger_Thread* m_thread;
};

// The same indicator without a Cancel button.
class RAVELIN_EXPORT CFortschrittAnzeiger : public CFortschrittAnzeiger2 {
public:
    CFortschrittAnzeiger() : CFortschrittAnzeiger2(false) {}
};
