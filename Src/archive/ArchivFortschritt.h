#pragma once
// The progress window of long archive work (the index assistant, the content manager), shown
// through the hook that the window library of the archive (CairnelUi) fills with the progress
// indicator of the result views. Without a registered implementation no window shows and nothing
// asks to cancel. Main thread only.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <climits>
#include <memory>

#include "archive/CairnelExport.h"

namespace cairnel {

// One progress window, with a Cancel button when it was opened cancellable; hidden until it is
// put on screen.
class CAIRNEL_EXPORT Fortschritt {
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

class CAIRNEL_EXPORT FortschrittFenster {
public:
    virtual ~FortschrittFenster() = default;
    // A new progress window, with a Cancel button when `cancellable`.
    virtual std::unique_ptr<Fortschritt> Neu(bool cancellable) = 0;
};

// Registers the implementation (null removes it).
CAIRNEL_EXPORT void RegisterFortschrittFenster(FortschrittFenster* windows);
CAIRNEL_EXPORT FortschrittFenster* GetFortschrittFenster();

// The sizes from which indexing an archive (entries) and loading curves (candidates) show their
// windows.
constexpr int kIndexFortschrittAb = 10;
constexpr int kLadeFortschrittAb = 100;

// A progress window over a loop of `range` steps: on screen only from `shownFrom` steps on and
// while the hook is filled; gone with this object.
class CAIRNEL_EXPORT CArchivFortschritt {
public:
    // A threshold no loop reaches: no window.
    static constexpr int kNie = INT_MAX;

    CArchivFortschritt(CString const& caption, int range, int shownFrom, bool cancellable = true);
    ~CArchivFortschritt();
    CArchivFortschritt(CArchivFortschritt const&) = delete;
    CArchivFortschritt& operator=(CArchivFortschritt const&) = delete;

    void Schritt(int steps = 1);
    bool AbbruchGewuenscht() const { return m_window && m_window->AbbruchGewuenscht(); }

private:
    std::unique_ptr<Fortschritt> m_window;
};

// The caption of indexing the archive at `path`: "<file name>: Building archive index...".
CAIRNEL_EXPORT CString IndexFortschrittText(CString const& path);

}  // namespace cairnel
