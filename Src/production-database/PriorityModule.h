#pragma once
// A module that gives the program's main thread its scheduling priority from a setting
// ("<module name>_Priority" in the application sea, a Windows thread priority; created with the
// priority the main thread has at start) and lets the operator change it in a modeless dialog
// (from HolletUi through the priority window hook). On this system the priority is the main
// thread's nice value; raising it needs CAP_SYS_NICE: without it the refusal is reported once
// and the setting is kept as stored.
//
// Threads: the main thread (creation, dialog and callback).

#include "module-framework/LifeCycleClient.h"

#include "production-database/HolletExport.h"

// A call-back with one integer.
class HOLLET_EXPORT IntCallback {
public:
    virtual ~IntCallback() = default;
    virtual void Call(int value) = 0;
};

class CPriorityModule;

// Calls a member of the priority module with the integer.
class HOLLET_EXPORT PriorityCallback : public IntCallback {
public:
    using Member = void (CPriorityModule::*)(int);
    PriorityCallback(CPriorityModule* target, Member member) : m_target(target), m_member(member) {}
    void Call(int value) override { (m_target->*m_member)(value); }

private:
    CPriorityModule* m_target;
    Member m_member;
};

class HOLLET_EXPORT CPriorityModule : public CSpecialModeClient {
    DECLARE_DYNCREATE(CPriorityModule)
public:
    CPriorityModule();
    ~CPriorityModule() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    long OnSpecialCreate() override;
    void LookupParams(int mode) override;

    // Stores the priority, applies it to the calling (main) thread and writes the setting.
    void ApplyPriority(int priority);
    int Priority() const { return m_priority; }
    IntCallback& Callback() { return m_callback; }

private:
    void ApplyToThread();

    int m_priority = 0;
    PriorityCallback m_callback{this, &CPriorityModule::ApplyPriority};
};

namespace hollet {

// The priority dialog's window, filled by HolletUi when it loads; without it the dialog is
// reported as missing and nothing opens. Main thread.
class HOLLET_EXPORT PriorityWindows {
public:
    virtual ~PriorityWindows() = default;
    // Opens a modeless priority dialog on the current priority; OK calls the callback.
    virtual bool ShowPriorityDialog(int priority, IntCallback& callback) = 0;
    // Closes every open dialog on that callback (its module is going).
    virtual void ClosePriorityDialogs(IntCallback& callback) = 0;
};

HOLLET_EXPORT void RegisterPriorityWindows(PriorityWindows* windows);
HOLLET_EXPORT PriorityWindows* GetPriorityWindows();

}  // namespace hollet
