#include "basic-modules/ui/ParamDbInspectorDlg.h"

#include "basic-modules/StemwoodStrings.h"
#include "basic-modules/ui/StemwoodUiLibrary.h"

#include "file-services/FileNames.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <cmath>
#include <cwchar>

using platform::db::ColumnKind;
using platform::db::Value;

namespace {

using InspectorDlg = CParamDbInspectorDlg;

const DialogTemplate kInspectorTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    400,
    250,
    MAKEINTRESOURCEW(50037),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, InspectorDlg::IdFileLabel, MAKEINTRESOURCEW(50038), WS_VISIBLE, 7, 9, 60, 10},
        {WC_EDIT, InspectorDlg::IdFile, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL, 70, 7, 260, 12},
        {WC_BUTTON, InspectorDlg::IdConnect, MAKEINTRESOURCEW(50039), WS_TABSTOP | WS_VISIBLE, 338, 6, 55, 14},
        {WC_STATIC, InspectorDlg::IdCaption, MAKEINTRESOURCEW(50040), WS_VISIBLE, 7, 28, 250, 10},
        {WC_BUTTON, InspectorDlg::IdOverview, MAKEINTRESOURCEW(50041), WS_TABSTOP, 338, 25, 55, 14},
        {WC_LISTVIEW, InspectorDlg::IdGrid, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | LVS_REPORT, 7, 42, 386, 180},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(50004), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 338, 229, 55, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(50042), WS_TABSTOP, 7, 229, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration g_inspectorTemplate(InspectorDlg::kTemplateId, kInspectorTemplate);

int ColumnTypeOf(const platform::db::ColumnInfo& column) {
    // The ODBC code of a bit column: the drivers' Boolean.
    constexpr int kSqlBit = -7;
    switch (column.kind) {
    case ColumnKind::Integer16:
        return column.sqlType == kSqlBit ? InspectorDlg::TypeBoolean : InspectorDlg::TypeInteger;
    case ColumnKind::Integer32:
    case ColumnKind::Integer64: return InspectorDlg::TypeInteger;
    case ColumnKind::Real32: return InspectorDlg::TypeFloat;
    case ColumnKind::Real64: return InspectorDlg::TypeDouble;
    case ColumnKind::Text: return InspectorDlg::TypeText;
    case ColumnKind::Timestamp: return InspectorDlg::TypeTimestamp;
    default: return InspectorDlg::TypeBytes;
    }
}

bool IsSupported(int type) {
    return type == InspectorDlg::TypeInteger || type == InspectorDlg::TypeFloat || type == InspectorDlg::TypeDouble ||
           type == InspectorDlg::TypeBoolean || type == InspectorDlg::TypeText || type == InspectorDlg::TypeTimestamp;
}

// As "%g", with more digits only where six would not read back as the stored value, so that an
// edit starts from the value itself.
CString DoubleText(double real) {
    CString text;
    for (int digits = 6; digits <= 17; ++digits) {
        text.Format(L"%.*g", digits, real);
        if (!std::isfinite(real) || std::wcstod(text.GetString(), nullptr) == real)
            break;
    }
    return text;
}

// The number of an edited cell; false for a text that is none or not finite (a limit of
// infinity would pass everything).
template <typename Number>
bool ReadNumber(const CString& text, const wchar_t* format, Number& number) {
    return std::swscanf(text.GetString(), format, &number) == 1 && std::isfinite(number);
}

CString CellText(const Value& value, int type, int nameTable, const CVyrDbIdNameService& names) {
    if (value.IsNull())
        return CString();
    CString text;
    int64_t number = 0;
    double real = 0;
    switch (type) {
    case InspectorDlg::TypeInteger:
        value.ToInt64(number);
        if (nameTable >= 0)
            text.Format(L"%s [%d]",
                        names.GetName(static_cast<unsigned>(nameTable), static_cast<int>(number)).GetString(),
                        static_cast<int>(number));
        else
            text.Format(L"%d", static_cast<int>(number));
        return text;
    case InspectorDlg::TypeFloat:
        value.ToDouble(real);
        text.Format(L"%g", real);
        return text;
    case InspectorDlg::TypeDouble: value.ToDouble(real); return DoubleText(real);
    case InspectorDlg::TypeBoolean:
        value.ToInt64(number);
        return StemwoodLoadString(number != 0 ? stemwood_text::CellTrue : stemwood_text::CellFalse);
    case InspectorDlg::TypeText: return CString(value.ToText().c_str());
    case InspectorDlg::TypeTimestamp: return CString(value.ToText().substr(0, 19).c_str());
    default: return StemwoodLoadString(stemwood_text::UnsupportedType);
    }
}

void ErrorBox(const CString& text) { AfxMessageBox(text, MB_ICONERROR); }

}  // namespace

CParamDbInspectorDlg::CParamDbInspectorDlg() : CDialog3d(StemwoodUiDLL, kTemplateId, nullptr) {}

CParamDbInspectorDlg::~CParamDbInspectorDlg() {
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    m_connection.CloseConnection();
}

void CParamDbInspectorDlg::Show() {
    if (GetSafeHwnd() != nullptr) {
        UpdateData(FALSE);
        SetForegroundWindow();
        return;
    }
    if (Create(kTemplateId, nullptr))
        ShowWindow(SW_SHOW);
}

BOOL CParamDbInspectorDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdFileLabel, CEdges::TOP_LEFT());
    D3dLayoutChild(IdFile, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdConnect, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdCaption, CEdges::TOP_LEFT());
    D3dLayoutChild(IdOverview, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdGrid, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    m_fileEdit.PrepareFileOpenBrowser(StemwoodLoadString(stemwood_text::DatabaseFileFilter), L"mdb", nullptr);
    m_view = 0;
    m_overview.ShowWindow(SW_HIDE);
    m_grid.SetFullRowSelect();
    return TRUE;
}

void CParamDbInspectorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdFile, m_fileEdit);
    DDX_Text(pDX, IdFile, m_filePath);
    DDX_Control(pDX, IdGrid, m_grid);
    DDX_Control(pDX, IdCaption, m_caption);
    DDX_Control(pDX, IdOverview, m_overview);
}

BOOL CParamDbInspectorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == IdConnect || LOWORD(wParam) == IdOverview)) {
        OnConnect();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

BOOL CParamDbInspectorDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && static_cast<int>(header->idFrom) == IdGrid && header->code == NM_DBLCLK) {
        OnGridDoubleClick();
        return TRUE;
    }
    return CDialog3d::OnNotify(wParam, lParam, pResult);
}

LRESULT CParamDbInspectorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const int row = static_cast<int>(wParam);
    const int column = static_cast<int>(lParam);
    if (message == WM_XLISTCTRL_CHECKBOX_CLICKED) {
        OnCheckboxClicked(row, column);
        return 1;
    }
    if (message == WM_XLISTCTRL_COMBO_SELECTION) {
        OnComboSelection(row, column);
        return 1;
    }
    if (message == WM_XLISTCTRL_EDIT_END) {
        OnEditEnd(row, column);
        return 1;
    }
    if (message == WM_XLISTCTRL_LINK_CLICKED)
        return 1;
    if (message == WM_SIZE) {
        const LRESULT result = CDialog3d::WindowProc(message, wParam, lParam);
        if (m_view == 2 && m_grid.GetSafeHwnd() != nullptr)
            m_grid.AutosizeColumnWidth(-1);
        return result;
    }
    return CDialog3d::WindowProc(message, wParam, lParam);
}

void CParamDbInspectorDlg::Close() {
    m_connection.CloseConnection();
    DestroyWindow();
}

void CParamDbInspectorDlg::OnOK() { Close(); }

void CParamDbInspectorDlg::OnCancel() { Close(); }

void CParamDbInspectorDlg::ClearGrid() {
    m_grid.SetDisplayStyle(LVS_REPORT);
    m_grid.DeleteAllItems();
    for (int column = m_grid.GetColumnCount() - 1; column >= 0; --column)
        m_grid.DeleteColumn(column);
}

void CParamDbInspectorDlg::OnConnect() {
    UpdateData(TRUE);
    ClearGrid();
    m_overview.ShowWindow(SW_HIDE);
    m_rowKeys.clear();
    CString path = m_filePath;
    FileIO::makePathAbsolute(path, CSeaBase::DefaultPath());
    if (!m_connection.OpenAccessDb(path) || !m_connection.StartSession()) {
        ErrorBox(StemwoodLoadString(stemwood_text::OpenDatabaseFailed));
        m_connection.CloseConnection();
        return;
    }
    std::vector<std::wstring> tables;
    if (!m_connection.Database().Tables(tables)) {
        ErrorBox(StemwoodLoadString(stemwood_text::LoadTablesFailed));
        m_connection.CloseConnection();
        return;
    }
    // Table by table, so that a database without one of them still names the others.
    for (unsigned index = 0; index < CVyrDbIdNameService::kTables; ++index)
        m_idNames.RefreshData(index, &m_connection);
    m_grid.InsertColumn(0, StemwoodLoadString(stemwood_text::TableColumn), LVCFMT_LEFT, 100);
    for (size_t i = 0; i < tables.size(); ++i)
        m_grid.InsertItem(static_cast<int>(i), tables[i].c_str());
    m_grid.SetDisplayStyle(LVS_LIST);
    m_connection.EndSession();
    m_view = 1;
    m_caption.SetWindowText(StemwoodLoadString(stemwood_text::TablesInDatabase));
}

void CParamDbInspectorDlg::OnGridDoubleClick() {
    if (m_view != 1)
        return;
    const int selected = m_grid.GetNextItem(-1, LVNI_SELECTED);
    m_tableName = selected >= 0 ? m_grid.GetItemText(selected, 0) : CString();
    if (!m_tableName.IsEmpty())
        ShowTable();
}

void CParamDbInspectorDlg::ShowTable() {
    ClearGrid();
    m_rowKeys.clear();
    m_columnNames.clear();
    m_columnTypes.clear();
    m_columnNameTables.clear();
    CString failed;
    StemwoodFormatString(failed, stemwood_text::OpenTableFailed, m_tableName);
    platform::db::Connection& database = m_connection.Database();
    std::vector<std::wstring> keys;
    platform::db::Statement rows;
    std::wstring select = L"SELECT ";
    if (m_connection.StartSession() && database.RowKey(m_tableName.GetString(), keys))
        for (const std::wstring& key : keys)
            select += L"[" + key + L"], ";
    select += L"* FROM [" + std::wstring(m_tableName.GetString()) + L"]";
    if (!keys.empty()) {
        select += L" ORDER BY ";
        for (size_t i = 0; i < keys.size(); ++i)
            select += (i > 0 ? L", [" : L"[") + keys[i] + L"]";
    }
    if (!m_connection.SessionOpen() || !database.QueryBracketed(rows, select) || rows.ColumnCount() <= keys.size()) {
        m_connection.EndSession();
        ErrorBox(failed);
        return;
    }
    m_keyColumns.assign(keys.begin(), keys.end());
    const size_t first = keys.size();
    for (size_t i = first; i < rows.ColumnCount(); ++i) {
        const platform::db::ColumnInfo& info = rows.Columns()[i];
        const CString name(info.name.c_str());
        const int type = ColumnTypeOf(info);
        m_columnNames.push_back(name);
        m_columnTypes.push_back(type);
        m_columnNameTables.push_back(CVyrDbIdNameService::GetNameMatch(name));
        CString header = name;
        if (!IsSupported(type))
            header.Format(L"%s (%d)", name.GetString(), type);
        m_grid.InsertColumn(static_cast<int>(i - first), header, LVCFMT_LEFT, 100);
    }
    m_grid.SetBatchInsertMode(true);
    while (rows.Fetch() == platform::db::FetchResult::Row) {
        const int row = m_grid.GetItemCount();
        std::vector<Value>& key = m_rowKeys.emplace_back();
        for (size_t i = 0; i < first; ++i)
            key.push_back(rows.Cell(i));
        for (size_t i = first; i < rows.ColumnCount(); ++i) {
            const int column = static_cast<int>(i - first);
            const int type = m_columnTypes[static_cast<size_t>(column)];
            const int nameTable = m_columnNameTables[static_cast<size_t>(column)];
            const CString text = CellText(rows.Cell(i), type, nameTable, m_idNames);
            if (column == 0)
                m_grid.InsertItem(row, text);
            else
                m_grid.SetItemText(row, column, text);
            int64_t number = 0;
            rows.Cell(i).ToInt64(number);
            if (type == TypeBoolean) {
                m_grid.SetCheckbox(row, column, number != 0 ? 1 : 0);
            } else if (type == TypeInteger && nameTable >= 0) {
                m_grid.SetComboBox(row, column, &m_idNames.IdNameTable(static_cast<unsigned>(nameTable)).TheMap(),
                                   static_cast<int>(number), -1);
            } else {
                m_grid.SetEdit(row, column, true);
            }
        }
    }
    m_grid.SetBatchInsertMode(false);
    m_connection.EndSession();
    m_grid.AutosizeColumnWidth(-1);
    m_view = 2;
    m_overview.ShowWindow(SW_SHOW);
    CString caption;
    StemwoodFormatString(caption, stemwood_text::ContentOfTable, m_tableName);
    m_caption.SetWindowText(caption);
}

bool CParamDbInspectorDlg::ReadCell(int row, int column, Value& value) {
    std::wstring sql = L"SELECT [" + std::wstring(m_columnNames[static_cast<size_t>(column)].GetString()) +
                       L"] FROM [" + m_tableName.GetString() + L"] WHERE ";
    for (size_t i = 0; i < m_keyColumns.size(); ++i)
        sql += (i > 0 ? L" AND [" : L"[") + m_keyColumns[i] + L"] = ?";
    platform::db::Statement rows;
    if (!m_connection.StartSession())
        return false;
    const bool found = m_connection.Database().QueryBracketed(rows, sql, m_rowKeys[static_cast<size_t>(row)]) &&
                       rows.Fetch() == platform::db::FetchResult::Row;
    if (found)
        value = rows.Cell(0);
    m_connection.EndSession();
    return found;
}

void CParamDbInspectorDlg::WriteCell(int row, int column, const Value& value, const wchar_t* step) {
    CString failed;
    failed.Format(StemwoodLoadString(stemwood_text::ChangeFailed), m_tableName.GetString(),
                  m_columnNames[static_cast<size_t>(column)].GetString(), row, step);
    if (m_keyColumns.empty()) {
        CString text;
        StemwoodFormatString(text, stemwood_text::OpenTableFailed, m_tableName);
        ErrorBox(text);
        return;
    }
    std::wstring sql = L"UPDATE [" + std::wstring(m_tableName.GetString()) + L"] SET [" +
                       m_columnNames[static_cast<size_t>(column)].GetString() + L"] = ? WHERE ";
    std::vector<Value> values{value};
    for (size_t i = 0; i < m_keyColumns.size(); ++i) {
        sql += (i > 0 ? L" AND [" : L"[") + m_keyColumns[i] + L"] = ?";
        values.push_back(m_rowKeys[static_cast<size_t>(row)][i]);
    }
    platform::db::Connection& database = m_connection.Database();
    const bool done = m_connection.StartSession() && database.ExecuteBracketed(sql, values);
    m_connection.EndSession();
    if (!done) {
        CVyrDbConnection::PrintLastError(nullptr);
        ErrorBox(failed);
    }
}

void CParamDbInspectorDlg::OnCheckboxClicked(int row, int column) {
    if (m_view != 2 || row < 0 || row >= static_cast<int>(m_rowKeys.size()) || column < 0 ||
        column >= static_cast<int>(m_columnTypes.size()) || m_columnTypes[static_cast<size_t>(column)] != TypeBoolean)
        return;
    // The database's own Boolean: -1 true, 0 false.
    WriteCell(row, column, Value(m_grid.GetCheckbox(row, column) != 0 ? -1 : 0), L"Update()");
}

void CParamDbInspectorDlg::OnComboSelection(int row, int column) {
    if (m_view != 2 || row < 0 || row >= static_cast<int>(m_rowKeys.size()) || column < 0 ||
        column >= static_cast<int>(m_columnTypes.size()) || m_columnTypes[static_cast<size_t>(column)] != TypeInteger ||
        m_columnNameTables[static_cast<size_t>(column)] < 0)
        return;
    const int chosen = m_grid.GetComboCurSel(row, column);
    if (chosen < 0)
        return;
    Value stored;
    int32_t current = 0;
    if (ReadCell(row, column, stored) && stored.ToInt32(current) && current == chosen)
        return;
    WriteCell(row, column, Value(chosen), L"Update()");
}

void CParamDbInspectorDlg::OnEditEnd(int row, int column) {
    if (m_view != 2 || row < 0 || row >= static_cast<int>(m_rowKeys.size()) || column < 0 ||
        column >= static_cast<int>(m_columnTypes.size()))
        return;
    const int type = m_columnTypes[static_cast<size_t>(column)];
    const CString text = m_grid.GetItemText(row, column);
    if (type == TypeInteger) {
        int number = 0;
        if (std::swscanf(text.GetString(), L"%d", &number) == 1)
            WriteCell(row, column, Value(number), L"Update()");
    } else if (type == TypeFloat) {
        float number = 0;
        if (ReadNumber(text, L"%f", number))
            WriteCell(row, column, Value(static_cast<double>(number)), L"Update()");
    } else if (type == TypeDouble) {
        double number = 0;
        if (ReadNumber(text, L"%lf", number))
            WriteCell(row, column, Value(number), L"Update()");
    } else if (type == TypeText) {
        WriteCell(row, column, Value(std::wstring(text.GetString())), L"SetString()");
    } else {
        CString number;
        number.Format(L"%d", type);
        CString message;
        StemwoodFormatString(message, stemwood_text::CannotSetType, number);
        ErrorBox(message);
    }
}
