#pragma once
// The progress window of long work in windowless libraries (archive indexing, audio export),
// shown through a hook that the result views (Ravelin) fill with their progress indicator when
// they load. Without them no window shows and nothing asks to cancel. Main thread only.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <climits>
#include <memory>

#include "result-views/RavelinEngineExport.h"

namespace ravelin {

// One progress window, with a Cancel button when it was opened cancellable; hidden until it is
// put on screen.
class RAVELINENGINE_EXPORT Fortschritt {
public:
    virtual ~Fortschritt() = default;
    virtual void Beschriftung(CString const& text) = 0;
    virtual void BereichIst(int maximum) = 0;
    virtual void Inkrement(int steps) = 0;
    virtual void AufDenSchirm() = 0;
    virtual void Verschwinden() = 0;
    // True once the user asked to cancel.
    virtual bool AbbruchGewuenscht() const = 0;
    // Its window, for owners that place or inspect it; null when it has none.
    virtual HWND Fenster() const { return nullptr; }
};

class RAVELINENGINE_EXPORT FortschrittFenster {
public:
    virtual ~FortschrittFenster() = default;
    // A new progress window, with a Cancel button when `cancellable`.
    virtual std::unique_ptr<Fortschritt> Neu(bool cancellable) = 0;
};

// Registers the implementation (null removes it).
RAVELINENGINE_EXPORT void RegisterFortschrittFenster(FortschrittFenster* windows);
RAVELINENGINE_EXPORT FortschrittFenster* GetFortschrittFenster();

// A progress window over a loop of `range` steps: on screen only from `shownFrom` steps on and
// while the hook is filled; gone with this object.
class RAVELINENGINE_EXPORT CFortschrittBereich {
public:
    // A threshold no loop reaches: no window.
    static constexpr int kNie = INT_MAX;

    CFortschrittBereich(CString const& caption, int range, int shownFrom, bool cancellable = true);
    ~CFortschrittBereich();
    CFortschrittBereich(CFortschrittBereich const&) = delete;
    CFortschrittBereich& operator=(CFortschrittBereich const&) = delete;

    void Schritt(int steps = 1);
    bool AbbruchGewuenscht() const { return m_window && m_window->AbbruchGewuenscht(); }
    bool Sichtbar() const { return m_window != nullptr; }

private:
    std::unique_ptr<Fortschritt> m_window;
};

}  // namespace ravelin
