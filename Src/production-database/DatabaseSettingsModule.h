#pragma once
// A module of the tree that owns one set of connection settings ("<module name>_DBSettings") and
// the accessor built on them. Collectors find the nearest one among their ancestors and take
// settings and connections from it. A failure to connect is reported once per version of the
// settings (editing them reports the next failure again); in an interactive program that is no
// service the operator is offered the connection dialog until a connection works or the dialog is
// cancelled. Settings objects live until the program ends (a process-wide list keeps them).
//
// Threads: the main thread.

#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseConnectionData.h"

#include "legacy/shared_ptr_vanterholm.h"
#include "module-framework/Module.h"

#include <memory>
#include "production-database/HolletExport.h"

class HOLLET_EXPORT CDatabaseSettingsModule : public CModule {
    DECLARE_DYNCREATE(CDatabaseSettingsModule)
public:
    CDatabaseSettingsModule();
    ~CDatabaseSettingsModule() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int n) override;
    void OnUpdateUserIfCommand(int n, CCmdUI* ui) override;

    CDatabaseConnectionData& GetSettings();
    // An open connection; a failure throws CDatabaseAccessorException (reported as above).
    COpenConnection GetOpenConnection();

    // The nearest module of this class from the module itself upwards. Without one the program
    // reports it, saves the application and preference seas and ends with exit code 1.
    static CDatabaseSettingsModule& GetDatabaseSettingsModule(CModule& module);
    // The exit code of that end.
    static constexpr int kMissingAncestorExitCode = 1;

private:
    COpenConnection ReturnConnAndLogSuccess();
    void NoteFailure();
    static void UpdateConfigFile(CModule& module);

    shared_ptr_vanterholm<CDatabaseConnectionData> m_settings;
    std::unique_ptr<CDatabaseAccessor> m_accessor;
    bool m_lastConnectSucceeded = true;
    int m_reportedVersion = -1;
};
