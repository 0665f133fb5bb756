/*
 * Carries a priority setting to the thread that creates the module and lets a dialog change it
 * later. The dialog comes from a registered window object and reports back through m_callback,
 * which ends in ApplyPriority.
 */
#include "production-database/PriorityModule.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "module-framework/ModuleMaker.h"

#include "platform/core/ThreadScheduling.h"

#include <atomic>

IMPLEMENT_DYNCREATE(CPriorityModule, CSpecialModeClient)

namespace {

const CModuleRegister g_registration(RUNTIME_CLASS(CPriorityModule), L"CPriorityModule");

// A local static is set up on first use, so a library may register its windows while it is being
// loaded, whatever the order of static objects.
std::atomic<hollet::PriorityWindows*>& RegisteredPriorityWindows() {
    static std::atomic<hollet::PriorityWindows*> windows{nullptr};
    return windows;
}

}  // namespace

void hollet::RegisterPriorityWindows(PriorityWindows* windows) { RegisteredPriorityWindows() = windows; }

hollet::PriorityWindows* hollet::GetPriorityWindows() { return RegisteredPriorityWindows().load(); }

CPriorityModule::CPriorityModule() = default;

CPriorityModule::~CPriorityModule() {
    // An open dialog would call a module that is gone.
    if (hollet::PriorityWindows* windows = hollet::GetPriorityWindows())
        windows->ClosePriorityDialogs(m_callback);
}

void CPriorityModule::Create(CString const& name, CModule* parent) { CSpecialModeClient::Create(name, parent); }

long CPriorityModule::OnSpecialCreate() {
    // Read first, so that the thread's present priority is the value LookupInt starts from.
    m_priority = platform::CurrentThreadSchedulingPriority();
    LookupParams(1);
    ApplyToThread();
    return 0;
}

void CPriorityModule::LookupParams(int mode) {
    // Without an application sea m_priority simply keeps its value.
    if (CResourceSea* sea = CSeaBase::ApplicationSea())
        sea->LookupInt(mode, Name() + L"_Priority", m_priority);
}

void CPriorityModule::ApplyPriority(int priority) {
    m_priority = priority;
    ApplyToThread();
    // Runs even when the thread refused the priority, since ApplyToThread only reports that; the
    // operator's choice is stored either way.
    LookupParams(2);
}

void CPriorityModule::ApplyToThread() {
    CString error;
    if (!platform::SetCurrentThreadSchedulingPriority(m_priority, error))
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: the main thread's priority stays as it is, %d was refused: %s\n", Name().GetString(),
                      m_priority, error.GetString());
}

void CPriorityModule::OnPopupDialog() {
    hollet::PriorityWindows* windows = hollet::GetPriorityWindows();
    if (windows == nullptr) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no window library loaded (HolletUi)\n",
                      Name().GetString());
        return;
    }
    windows->ShowPriorityDialog(m_priority, m_callback);
}
