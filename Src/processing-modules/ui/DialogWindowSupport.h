#pragma once
// What the windows of the processing modules share: one window per dialog state, made at its
// first show and ended with the state; a window over one state that hands its buttons on to it;
// a list box filled from a state's lines; and result keys edited in their instrument and parameter
// parts. Main thread only.

#include "processing-modules/ui/ProcModuleDialogWindow.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/ui/ListBox.h"

#include <map>
#include <memory>
#include <vector>

class CClavis;
class CQuinterCtrl;

namespace tessilui {

class DialogWindowMap {
public:
    template <class Window, class State>
    Window& WindowFor(State& state) {
        std::unique_ptr<CDialog3d>& window = m_windows[&state];
        if (!window)
            window = std::make_unique<Window>(state);
        return static_cast<Window&>(*window);
    }

    CDialog3d* Find(void const* dialog) const {
        auto const found = m_windows.find(dialog);
        return found != m_windows.end() ? found->second.get() : nullptr;
    }

    // The window closes now; the object goes with the next call, since it may be the one whose
    // own OK or Cancel asked for this.
    void Forget(void const* dialog) {
        auto const found = m_windows.find(dialog);
        if (found == m_windows.end())
            return;
        std::unique_ptr<CDialog3d> window = std::move(found->second);
        m_windows.erase(found);
        if (window && window->IsWindow())
            window->DestroyWindow();
        m_retired.clear();
        m_retired.push_back(std::move(window));
    }

private:
    std::map<void const*, std::unique_ptr<CDialog3d>> m_windows;
    std::vector<std::unique_ptr<CDialog3d>> m_retired;
};

// A settings window over a module's dialog state: titled as the state, Apply, OK and Cancel handed
// on to the state's OnApply (a state without one has nothing to apply), OnOK and OnCancel. A
// window overrides only the steps its state takes otherwise.
template <class State>
class StateDialogWindow : public CProcModuleDialogWindow {
protected:
    StateDialogWindow(UINT templateId, State& state)
        : CProcModuleDialogWindow(templateId, state.DialogTitle()), m_state(state) {}

    CString StateTitle() const override { return m_state.DialogTitle(); }
    void StateApply() override {
        if constexpr (requires(State & s) { s.OnApply(); })
            m_state.OnApply();
    }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

    State& m_state;
};

// The list box's lines become the given ones.
inline void FillListBox(CWnd& window, int id, std::vector<CString> const& lines) {
    auto* list = static_cast<CListBox*>(window.GetDlgItem(id));
    if (list == nullptr)
        return;
    list->ResetContent();
    for (CString const& line : lines)
        list->AddString(line);
}

// The key control shows the instrument and parameter parts of a result key only.
void ShowInstrumentAndParameter(CQuinterCtrl& control);
// The instrument and parameter edited in the control into the key. Without parameter tables the
// control has nothing to choose from: false, and the key stays.
bool TakeInstrumentAndParameter(CQuinterCtrl const& control, CClavis& key);

}  // namespace tessilui
