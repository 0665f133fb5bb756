/*
 * Gives modules of the tree open database connections from one set of settings, and deals with the
 * operator when connecting fails. Create makes the settings and then the accessor on them; it must
 * run before GetOpenConnection, which throws without an accessor. What was already reported is
 * carried from call to call in m_lastConnectSucceeded and m_reportedVersion, so a lasting failure
 * does not raise an alarm at each attempt. Other modules reach theirs through
 * GetDatabaseSettingsModule, which ends the program when there is none.
 */
#include "production-database/DatabaseSettingsModule.h"

#include "production-database/HolletWindows.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "legacy/NtServiceInfoHub.h"
#include "module-framework/TestRunState.h"
#include "platform/core/MessageBox.h"

#include <cstdlib>
#include <exception>
#include <mutex>
#include <vector>

IMPLEMENT_DYNCREATE(CDatabaseSettingsModule, CModule)

namespace {

// Every settings object any instance made, so that they outlive the accessors made from them.
std::vector<shared_ptr_vanterholm<CDatabaseConnectionData>>& KeptSettings() {
    static std::vector<shared_ptr_vanterholm<CDatabaseConnectionData>> kept;
    return kept;
}
std::mutex g_keptMutex;

// Sets the flag when the function it guards returns normally.
class SuccessMark {
public:
    explicit SuccessMark(bool& flag) : m_flag(flag), m_exceptions(std::uncaught_exceptions()) {}
    ~SuccessMark() {
        // A higher count than at the start means the guarded function is being left by a new
        // exception, and the flag stays as it was. Comparing counts, not testing for zero, also
        // works when the function runs while another exception is unwinding.
        if (std::uncaught_exceptions() == m_exceptions)
            m_flag = true;
    }
    SuccessMark(const SuccessMark&) = delete;
    SuccessMark& operator=(const SuccessMark&) = delete;

private:
    bool& m_flag;
    int m_exceptions;
};

// A service has no desktop: the operator is asked only in an interactive program.
bool MayAskOperator() { return AppIsInteractive::Get() && !CNtServiceInfoHub::IsService(); }

}  // namespace

CDatabaseSettingsModule::CDatabaseSettingsModule() = default;

CDatabaseSettingsModule::~CDatabaseSettingsModule() = default;

void CDatabaseSettingsModule::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    const CString settingsName = name + L"_DBSettings";
    // On a repeated Create the old accessor goes before the settings it was made from are
    // replaced.
    m_accessor.reset();
    m_settings = shared_ptr_vanterholm<CDatabaseConnectionData>(new CDatabaseConnectionData(settingsName));
    {
        std::lock_guard<std::mutex> lock(g_keptMutex);
        KeptSettings().push_back(m_settings);
    }
    m_accessor = std::make_unique<CDatabaseAccessor>(*m_settings);
}

CDatabaseConnectionData& CDatabaseSettingsModule::GetSettings() {
    ASSERT(m_settings.get() != NULL);
    return *m_settings;
}

// The returned connection is made before the mark is destroyed, so the flag turns true after a
// successful open and keeps its value when the open throws.
COpenConnection CDatabaseSettingsModule::ReturnConnAndLogSuccess() {
    SuccessMark mark(m_lastConnectSucceeded);
    return m_accessor->GetOpenConnection();
}

// Remembers the settings version that failed; an edit raises the version above it and so makes the
// next failure news again.
void CDatabaseSettingsModule::NoteFailure() {
    m_lastConnectSucceeded = false;
    m_reportedVersion = GetSettings().Version();
}

COpenConnection CDatabaseSettingsModule::GetOpenConnection() {
    if (!m_accessor)
        throw CDatabaseAccessorException(Name() + L": settings module not created");
    try {
        return ReturnConnAndLogSuccess();
    } catch (const CDatabaseAccessorException& failure) {
        // After a reported failure at version 3, another failure at version 3 is passed on without
        // an alarm or a dialog. Version 4, or a success in between, brings both back.
        if (!m_lastConnectSucceeded && GetSettings().Version() <= m_reportedVersion) {
            NoteFailure();
            throw;
        }
        PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm, L"%s: Keine Verbindung zur Datenbank: %s\n",
                      Name().GetString(), failure.ErrorMessage().GetString());
        if (!MayAskOperator()) {
            NoteFailure();
            throw;
        }
    }
    // Each round tries to connect and, on failure, shows the dialog, so changed settings are
    // tested at once. Cancelling or having no windows ends the loop.
    while (!m_accessor->AttemptOpenSqlConnection()) {
        // Named, so that the operator knows which settings cannot be asked for.
        hollet::HolletWindows* windows = hollet::HolletWindowsOrReport(Name().GetString());
        if (windows == nullptr || windows->RunConnectionDialog(GetSettings()) != IDOK)
            break;
    }
    // Noted before the last attempt: if that throws, the failure already counts as reported; if it
    // succeeds, the mark in ReturnConnAndLogSuccess sets the flag back to true.
    NoteFailure();
    return ReturnConnAndLogSuccess();
}

CDatabaseSettingsModule& CDatabaseSettingsModule::GetDatabaseSettingsModule(CModule& module) {
    // Starts with the module itself, so a settings module finds itself. The IsKindOf test is what
    // permits the static_cast.
    for (CModule* candidate = &module; candidate != nullptr; candidate = candidate->ContainerModule())
        if (candidate->IsKindOf(RUNTIME_CLASS(CDatabaseSettingsModule)))
            return *static_cast<CDatabaseSettingsModule*>(candidate);
    const wchar_t* name = module.Name().GetString();
    PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm,
                  L"%s: Ein Vorfahr dieses Moduls muss ein CDatabaseSettingsModule sein. Die Konfiguration wird "
                  L"entsprechend erweitert.",
                  name);
    UpdateConfigFile(module);
    // The seas are saved here because std::exit below does not return to the caller and does not
    // destroy objects on the stack.
    if (CResourceSea* sea = CSeaBase::ApplicationSea())
        sea->UpdateIfPossible();
    if (CResourceSea* sea = CSeaBase::PreferenceSea())
        sea->UpdateIfPossible();
    PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm,
                  L"%s: Die Konfiguration wurde erweitert, das Programm wird jetzt kontrolliert abstürzen. Bitte "
                  L"starten Sie die Applikation anschließend neu.",
                  name);
    // A supervisor must not read this end as a normal one.
    std::exit(kMissingAncestorExitCode);
}

void CDatabaseSettingsModule::UpdateConfigFile(CModule& module) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm,
                  L"%s: automatisches Update der Konfiguration fehlgeschlagen. Bitte die Konfiguration von Hand ändern",
                  module.Name().GetString());
}

void CDatabaseSettingsModule::OnPopupDialog() {
    // Before Create there are no settings to edit, and the command does nothing.
    if (m_settings.get() == nullptr)
        return;
    if (hollet::HolletWindows* windows = hollet::HolletWindowsOrReport(L"CDatabaseSettingsModule"))
        windows->RunConnectionDialog(GetSettings());
}

// Commands up to 1 open the dialog; higher numbers are ignored.
void CDatabaseSettingsModule::OnUserIfCommand(int n) {
    if (n <= 1)
        OnPopupDialog();
}

void CDatabaseSettingsModule::OnUpdateUserIfCommand(int, CCmdUI*) {}
