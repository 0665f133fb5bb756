#pragma once
// The inspector of the parameter database: connects to the database file, lists its own tables,
// shows one table as a grid and writes every changed cell straight back: Boolean columns through
// check boxes, id columns with a name table through combo boxes of names, numbers and texts by
// in-place editing. A cell is written to the row of its key (SQLite's rowid, else the primary
// key), read when the table was shown, so that rows another writer moved or removed meanwhile
// are never hit; every value is a bound parameter. Modeless; OK and Cancel close the connection.

#include "basic-modules/StemwoodWindows.h"

#include "databases/VyrDbConnection.h"
#include "databases/VyrDbIdNameTable.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"
#include "platform/ui/Button.h"
#include "dialog-toolkit/ui/XEditBrowseCtrl.h"
#include "platform/ui/Static.h"

#include <vector>
#include "basic-modules/StemwoodUiExport.h"

class STEMWOODUI_EXPORT CParamDbInspectorDlg : public CDialog3d, public stemwood::StemwoodDialog {
public:
    static constexpr UINT kTemplateId = 1014;
    enum : int {
        IdGrid = 1000,
        IdFile = 1069,
        IdFileLabel = 1070,
        IdCaption = 1071,
        IdConnect = 1072,
        IdOverview = 1074
    };
    // Column types as the grid tells them apart.
    enum ColumnType : int {
        TypeInteger = 3,
        TypeFloat = 4,
        TypeDouble = 5,
        TypeBoolean = 11,
        TypeBytes = 128,
        TypeText = 130,
        TypeTimestamp = 135
    };

    CParamDbInspectorDlg();
    ~CParamDbInspectorDlg() override;

    void Show() override;
    void SetDatabaseFile(const CString& path) override { m_filePath = path; }

    void OnConnect();
    void OnGridDoubleClick();
    void ShowTable();
    int View() const { return m_view; }
    const CString& TableName() const { return m_tableName; }
    CXListCtrl& Grid() { return m_grid; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnCheckboxClicked(int row, int column);
    void OnComboSelection(int row, int column);
    void OnEditEnd(int row, int column);
    // Writes the value into the cell; the message of text 21 naming `step` when it fails.
    void WriteCell(int row, int column, const platform::db::Value& value, const wchar_t* step);
    bool ReadCell(int row, int column, platform::db::Value& value);
    void Close();
    void ClearGrid();

    CVyrDbConnection m_connection;
    CVyrDbIdNameService m_idNames;
    int m_view = 0;
    CString m_tableName;
    CString m_filePath;
    std::vector<int> m_columnNameTables;
    std::vector<int> m_columnTypes;
    std::vector<CString> m_columnNames;
    std::vector<std::wstring> m_keyColumns;
    std::vector<std::vector<platform::db::Value>> m_rowKeys;
    CXEditBrowseCtrl m_fileEdit;
    CStatic m_caption;
    CButton m_overview;
    CXListCtrl m_grid;
};
