/*
 * Connects the dialog object to the window library through one registered pointer, which is null
 * until RegisterPluvarWindows is called. ShowFor keeps the library's answer in m_created, and
 * Close asks for the window's removal only when that is set.
 */
#include "parallel-plc/ParIoDlg.h"

#include "parallel-plc/ParIoModule.h"

#include "Bellcove/PrWin.h"

#include <atomic>

namespace pluvar {

namespace {

std::atomic<PluvarWindows*>& RegisteredWindows() {
    static std::atomic<PluvarWindows*> windows{nullptr};
    return windows;
}

}  // namespace

void RegisterPluvarWindows(PluvarWindows* windows) { RegisteredWindows() = windows; }
PluvarWindows* GetPluvarWindows() { return RegisteredWindows().load(); }

}  // namespace pluvar

CParIoDlg::~CParIoDlg() { Close(); }

void CParIoDlg::ShowFor(CParIoModule* owner) {
    m_owner = owner;
    pluvar::PluvarWindows* windows = pluvar::GetPluvarWindows();
    if (windows == nullptr) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no window library loaded (PluvarUi)\n", m_title);
        return;
    }
    m_created = windows->ShowParIoDlg(*this);
}

void CParIoDlg::OnApply() {
    if (m_owner != nullptr)
        m_owner->ApplyDialogValue();
}

void CParIoDlg::OnOK() {
    OnApply();
    Close();
}

void CParIoDlg::OnCancel() { Close(); }

void CParIoDlg::Close() {
    if (m_created)
        if (pluvar::PluvarWindows* windows = pluvar::GetPluvarWindows())
            windows->CloseParIoDlg(*this);
    // Clearing the flag makes a second Close harmless, such as the destructor's after OnOK.
    m_created = false;
}
