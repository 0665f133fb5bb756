#pragma once
// The module dialog "Learn File" of the default learn store: it loads and writes the store's
// learn file (commands 1 and 2), keeps the project's learn files in step with the project
// command, and shows the learned entries: a filter over the six key parts, a table of entries with
// their learn state, pop-up scopes of learned curves and tracks, and a switch that suspends
// learning. Rows name their items by key and are looked up in the store each time they are shown,
// so an item the store drops never leaves a row behind. Main thread only.

#include "archive/LearnFile.h"

#include "module-framework/ui/DialogModule.h"

#include "Dunmere/QtKeys.h"
#include "Dunmere/QtParamInstance.h"
#include "Dunmere/ui/RangeSelectCtrl.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include "Sibrant/VisDataVector.h"

#include <memory>
#include <optional>
#include <vector>

#include "archive/CairnelUiExport.h"

class CnScopeBalloon;
class QEvLearnCurve;
class QEvLearnItemBase;
class QEvLearnSValue;
class CQEvLearnStore;

class CAIRNELUI_EXPORT CQLearnFileDlg : public CModuleDialog {
    DECLARE_DYNCREATE(CQLearnFileDlg)
public:
    static constexpr unsigned kTemplateId = 10000;
    enum : int {
        IdSuspend = 1083,
        IdFilter = 1119,
        IdTable = 1121,
        IdFilterGroup = 1124,
        IdSelectAll = 1126,
        IdSelectionGroup = 1128,
        IdNoData = 1139
    };
    enum Column : int {
        ColumnCycles = 6,
        ColumnFrom = 7,
        ColumnT = 8,
        ColumnMean = 9,
        ColumnSigma = 10
    };
    // Where a row's item lives in the learn store.
    enum class Kind {
        SingleValue,
        ScalarTrack,
        SignalCurve,
        CurveTrack
    };
    struct Row {
        Kind kind = Kind::SingleValue;
        QClavis key;
        QIdx1 track;
        bool visible = false;
        bool selected = false;
    };

    CQLearnFileDlg();
    ~CQLearnFileDlg() override;

    void PostCreate() override;
    void OnUserIfCommand(int command) override;

    // ---- State for the tests ----
    CQLearnFile* File() const { return m_file.get(); }
    bool Loaded() const { return m_loaded; }
    std::vector<Row> const& Rows() const { return m_rows; }
    CXListCtrl& Table() { return m_table; }
    CQuinterRangeSelectCtrl& Filter() { return m_filter; }
    CnScopeBalloon* Scope() const { return m_scope.get(); }
    // A key part's display text: its name (with " (id)" when ids are shown) or "< id >".
    CString PartText(unsigned part, int id) const;
    // The link of a row's numeric column (6, 9 or 10) was clicked.
    void OnLinkClick(int listRow, int column);
    // The project command: 0 when every step succeeded.
    long OnProjectCommand(unsigned long flags, void const* data, wchar_t const* target, void const* userData);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    struct Values {
        QEvLearnItemBase const* item = nullptr;
        QEvLearnSValue const* value = nullptr;
        QEvLearnCurve const* curve = nullptr;
    };
    Values Find(Row const& row) const;
    void FillFilter();
    void CollectRows();
    void ApplyFilter();
    void ShowRow(size_t index);
    void SetNumbers(int listRow, Row const& row);
    void RefreshNumbers();
    void ShowFilterOrNoData();
    void FitColumns();
    void OnTableClick(int listRow);

    std::unique_ptr<CQLearnFile> m_file;
    CQEvLearnStore* m_store = nullptr;
    CQtParamInstance m_params{nullptr};
    bool m_loaded = false;
    std::vector<Row> m_rows;
    int m_lastClicked = -1;
    CQuinterRangeSelectCtrl m_filter;
    CXListCtrl m_table;
    CStatic m_noData;
    std::unique_ptr<CnScopeBalloon> m_scope;
    CVisDataVector m_data;
    int m_curve = -1;
    int m_suspended = 0;
};
