#pragma once
// A settings window whose number fields pass the dialog-data checks before anything is taken: a
// field that is refused is told in the user's language, Apply hands nothing on and OK keeps the
// window open for the correction. Main thread only.

#include "processing-modules/ui/ProcModuleDialogWindow.h"

#include "platform/ui/Dialog.h"

#include <cfloat>

namespace ostrelui {

class CheckedDialogWindow : public CProcModuleDialogWindow {
protected:
    using CProcModuleDialogWindow::CProcModuleDialogWindow;

    // The checks run in the window's data exchange; the controls are taken only when all passed.
    void ReadControls() final {
        m_read = UpdateData(TRUE) != FALSE;
        if (m_read)
            TakeControls();
    }
    virtual void TakeControls() = 0;
    void StateApply() final {
        if (m_read)
            ApplyState();
    }
    virtual void ApplyState() = 0;
    void OnOK() override {
        ReadControls();
        if (!m_read)
            return;
        StateOk();
        Close();
    }

private:
    bool m_read = true;
};

// A float field that takes a finite number from `low` to `high` only.
inline void ExchangeNumber(CDataExchange* pDX, int id, float& value, float low = -FLT_MAX, float high = FLT_MAX) {
    DDX_Text(pDX, id, value);
    DDV_MinMaxFloat(pDX, value, low, high);
}

}  // namespace ostrelui
