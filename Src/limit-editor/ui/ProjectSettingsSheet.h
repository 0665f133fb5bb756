#pragma once
// The project settings sheet: the snap-to-grid steps per instrument (313), the reference
// measurement options (314) and the two databases with a connection test (312). The pages edit
// the sheet's copy of the values (CProjectSettingsValues); after OK with changes the document
// applies them (CKestrimDoc::ApplyProjectSettings). Main thread only.

#include "dialog-toolkit/ui/PropertySheet3d.h"
#include "dialog-toolkit/ui/XEditBrowseCtrl.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "limit-editor/ProjectSettings.h"

#include "platform/core/CString.h"

#include "limit-editor/ui/KestrimUiExport.h"

class CKestrimDoc;

class KESTRIMUI_EXPORT CProjectSettingsPpEditing : public CMFCPropertyPage {
    DECLARE_DYNAMIC(CProjectSettingsPpEditing)
public:
    enum : UINT {
        IDD = 313,
        IdList = 1015
    };
    CProjectSettingsPpEditing(CKestrimDoc* document, CProjectSettingsValues& values);

    bool Changed() const { return m_values.editingChanged; }
    CXListCtrl& List() { return m_list; }

    BOOL OnInitDialog() override;
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Fill();

    CKestrimDoc* m_document;
    CProjectSettingsValues& m_values;
    CXListCtrl m_list;
};

class KESTRIMUI_EXPORT CProjectSettingsPpMeasurements : public CMFCPropertyPage {
    DECLARE_DYNAMIC(CProjectSettingsPpMeasurements)
public:
    enum : UINT {
        IDD = 314,
        IdMaximum = 1016,
        IdShowLimits = 1057
    };
    CProjectSettingsPpMeasurements(CKestrimDoc* document, CProjectSettingsValues& values);

    // The fields from the sheet's values.
    void Load();
    bool Changed() const { return m_values.measurementsChanged; }

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnReset() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CKestrimDoc* m_document;
    CProjectSettingsValues& m_values;
    int m_maximum = 5;
    int m_showLimits = 1;
    bool m_exchanging = false;
};

class KESTRIMUI_EXPORT CProjectSettingsPpDatabases : public CMFCPropertyPage {
    DECLARE_DYNAMIC(CProjectSettingsPpDatabases)
public:
    enum : UINT {
        IDD = 312,
        IdPathLabel = 1003,
        IdPath = 1004,
        IdDatabaseLabel = 1005,
        IdDatabase = 1006,
        IdUserLabel = 1008,
        IdUser = 1009,
        IdPassword = 1010,
        IdTest = 1011,
        IdServerLabel = 1012,
        IdServer = 1013,
        IdPasswordLabel = 1014,
        IdAutoConnect = 1057,
        IdParamGroup = 1100,
        IdResultGroup = 1101
    };
    CProjectSettingsPpDatabases(CKestrimDoc* document, CProjectSettingsValues& values);

    // Path and connection from the sheet's values, the four strings from the connection.
    void Load();
    // The connection the last test used.
    const CResultDbConnectionInfo& TestedConnection() const { return m_tested; }
    CXEditBrowseCtrl& Browse() { return m_browse; }

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnReset() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void TestConnection();

    CKestrimDoc* m_document;
    CProjectSettingsValues& m_values;
    CResultDbConnectionInfo m_tested;
    CXEditBrowseCtrl m_browse;
    CString m_path;
    CString m_database;
    CString m_server;
    CString m_user;
    CString m_password;
    int m_autoConnect = 0;
    bool m_exchanging = false;
};

class KESTRIMUI_EXPORT CProjectSettingsPropSheet : public CPropertySheet3d {
    DECLARE_DYNAMIC(CProjectSettingsPropSheet)
public:
    explicit CProjectSettingsPropSheet(CKestrimDoc* document);

    // Every page takes its values from the document; earlier change flags are cleared.
    void Load();
    bool HasChanges() const { return m_values.HasChanges(); }
    // Loads, shows the sheet modally and, after OK with changes, has the document apply them.
    // The button that ended the sheet.
    INT_PTR Run();

    CKestrimDoc* Document() const { return m_document; }
    CProjectSettingsValues& Values() { return m_values; }
    CProjectSettingsPpEditing& EditingPage() { return m_editing; }
    CProjectSettingsPpMeasurements& MeasurementsPage() { return m_measurements; }
    CProjectSettingsPpDatabases& DatabasesPage() { return m_databases; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CKestrimDoc* m_document;
    CProjectSettingsValues m_values;
    CProjectSettingsPpEditing m_editing;
    CProjectSettingsPpMeasurements m_measurements;
    CProjectSettingsPpDatabases m_databases;
};
