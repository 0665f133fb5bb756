#pragma once
// The modal dialog on one set of connection settings (dialog 3001): login, connection options
// one per line, time-outs, and a test of the connection on a copy of the edited values with a
// test time-out of its own. The settings change only on Apply; a number field that holds no
// integer keeps the dialog open and changes nothing. Main thread.

#include "production-database/ui/HolletUiExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"

class CDatabaseConnectionData;

class HOLLETUI_EXPORT CDatabaseConnectionDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 3001;
    enum : int {
        IdTest = 3,
        IdUserName = 3010,
        IdPassword = 3011,
        IdOptions = 3012,
        IdConnectionTimeout = 3013,
        IdCommandTimeout = 3014,
        IdTestTimeout = 3021,
        IdPrompt = 3032,
        IdSecondsLabel = 3033,
        IdUserLabel = 3034,
        IdPasswordLabel = 3035,
        IdOptionsLabel = 3036,
        IdConnectionTimeoutLabel = 3037,
        IdCommandTimeoutLabel = 3038
    };

    explicit CDatabaseConnectionDialog(CDatabaseConnectionData& settings, CWnd* parent = nullptr);
    ~CDatabaseConnectionDialog() override;

    // The connection string with one option per line.
    static CString OptionLines(const CString& connectionString);

    int m_commandTimeout = 0;
    CString m_options;
    int m_connectionTimeout = 0;
    int m_testTimeout = 3;
    CString m_password;
    CString m_userName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnTest();
    // False (the target unchanged) when a field does not hold its value.
    bool WriteSettingsObject(CDatabaseConnectionData& target);
    void FitLabelsToLanguage();
    void SetupLayout();

    CDatabaseConnectionData& m_settings;
};
