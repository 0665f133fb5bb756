#pragma once
// The small dialogs of the result database's query side: the query options, the connection
// settings (with a test of them) and the archive search paths. FenmarkUi fills the library's
// window hook with them and the folder picker while it is loaded.

#include "databases/ResultDbConnectionInfo.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/core/List.h"
#include "platform/ui/Controls.h"

#include "databases/ui/FenmarkUiExport.h"

// "Abfrage-Optionen": how the query dialog queries and which columns its list shows.
class FENMARKUI_EXPORT CResultDbQueryOptionsDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1006;
    enum : int {
        IdTimeShift = 1041,
        IdBaseTypes = 1042,
        IdThreshold = 1048,
        IdTypeColumn = 1049,
        IdBenchColumn = 1050,
        IdVerdictColumn = 1051,
        IdRepetitionColumn = 1052,
        IdDelay = 1053,
        IdKindColumn = 1054,
        IdSerialColumn = 1055
    };

    explicit CResultDbQueryOptionsDialog(CWnd* parent = nullptr);
    INT_PTR DoModal() override;

    int m_queryByBaseTypes = FALSE;
    float m_requeryDelay = 0.0f;
    UINT m_listThreshold = 200;
    int m_serialColumn = FALSE;
    int m_typeColumn = TRUE;
    int m_benchColumn = TRUE;
    int m_verdictColumn = TRUE;
    int m_repetitionColumn = TRUE;
    int m_kindColumn = FALSE;
    int m_timeShift = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// "Result Data Base Connection": the four texts of a login, with "Test connection".
class FENMARKUI_EXPORT CResultDbConnectionDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1010;
    enum : int {
        IdDatabase = 1006,
        IdUser = 1009,
        IdPassword = 1010,
        IdTest = 1011,
        IdServer = 1013
    };

    CResultDbConnectionDialog(const CResultDbConnectionInfo* info, CWnd* parent = nullptr);
    const CResultDbConnectionInfo& Info() const { return m_info; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

public:
    // "Test connection".
    void OnTestConnection();

private:
    CResultDbConnectionInfo m_info;
    CString m_server;
    CString m_database;
    CString m_user;
    CString m_password;
};

// "Archiv-Suchpfade organisieren": the ordered folders in which archives are searched; an
// entry is edited in the field below the list and taken with "Neu" or chosen with "...".
class FENMARKUI_EXPORT CArchiveSearchPathsDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1012;
    enum : int {
        IdList = 1050,
        IdEntry = 1051,
        IdBrowse = 1052,
        IdNew = 1053,
        IdRemove = 1054,
        IdUp = 1055,
        IdDown = 1056
    };

    CArchiveSearchPathsDialog(const CStringList* paths, CWnd* parent = nullptr);
    CStringList& SearchPaths() { return m_paths; }

    // The control's handlers, for the buttons and for tests.
    void OnBrowse();
    void OnNew();
    void OnRemove();
    void OnMove(int step);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CStringList m_paths{10};
    CListBox m_list;
};
