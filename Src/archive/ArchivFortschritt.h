#pragma once
// The progress window of long index work, shown through the hook that the window library of the
// archive (CairnelUi) fills with the progress indicator of the result views. Without a
// registered implementation no window shows and nothing asks to cancel. Main thread only.

#include "platform/core/CString.h"

#include <memory>

#include "archive/CairnelExport.h"

namespace cairnel {

// One progress window with a Cancel button, hidden until it is put on screen.
class CAIRNEL_EXPORT Fortschritt {
public:
    virtual ~Fortschritt() = default;
    virtual void Beschriftung(CString const& text) = 0;
    virtual void BereichIst(int maximum) = 0;
    virtual void Inkrement(int steps) = 0;
    virtual void AufDenSchirm() = 0;
    virtual void Verschwinden() = 0;
    virtual bool AbbruchGewuenscht() const = 0;
};

class CAIRNEL_EXPORT FortschrittFenster {
public:
    virtual ~FortschrittFenster() = default;
    virtual std::unique_ptr<Fortschritt> Neu() = 0;
};

// Registers the implementation (null removes it).
CAIRNEL_EXPORT void RegisterFortschrittFenster(FortschrittFenster* windows);
CAIRNEL_EXPORT FortschrittFenster* GetFortschrittFenster();

// A progress window over a loop of `range` steps: on screen only from `shownFrom` steps on and
// while the hook is filled; gone with this object.
class CAIRNEL_EXPORT CArchivFortschritt {
public:
    CArchivFortschritt(CString const& caption, int range, int shownFrom);
    ~CArchivFortschritt();
    CArchivFortschritt(CArchivFortschritt const&) = delete;
    CArchivFortschritt& operator=(CArchivFortschritt const&) = delete;

    void Schritt(int steps = 1);
    bool AbbruchGewuenscht() const { return m_window && m_window->AbbruchGewuenscht(); }

private:
    std::unique_ptr<Fortschritt> m_window;
};

}  // namespace cairnel
