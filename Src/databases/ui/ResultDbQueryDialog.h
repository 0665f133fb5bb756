#pragma once
// CResultDbQueryDialog: the window in which a user states which measurements of the result
// database a query returns. While the criteria are edited it counts the matching measurements on
// the server, the requery delay after the last change, and shows them in a preview list (all of
// them up to the list threshold, else one row with a link that fills the whole list). It hands
// back a CResultDbQueryInfo. Modal (DoModal), modeless (AufDenSchirm, Schliessen, the apply
// callback) or as the child of CResultDbQueryPane, where OK and Cancel are hidden.
//
// Threads: the user-interface thread; the timed count runs from the central message service's
// regular callback on it.

#include "databases/IdentCollectionTable.h"
#include "databases/ResultDbConnectionInfo.h"
#include "databases/ResultDbQueryInfo.h"
#include "databases/VyrDbIdNameTable.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XEditBrowseCtrl.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/DockablePane.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/MFCButton.h"
#include "platform/ui/ToolTip.h"

#include <functional>
#include <map>

#include "databases/ui/FenmarkUiExport.h"

class FENMARKUI_EXPORT CResultDbQueryDialog : public CDialog3d {
    DECLARE_DYNAMIC(CResultDbQueryDialog)
public:
    static constexpr UINT kTemplateId = 1001;
    enum : int {
        IdApply = 1000,
        IdTimeSelection = 1002,
        IdCountLabel = 1003,
        IdCount = 1004,
        IdDate1Label = 1005,
        IdDate2Label = 1006,
        IdDate1 = 1007,
        IdTime1 = 1008,
        IdDate2 = 1009,
        IdTime2 = 1010,
        IdTypes = 1014,
        IdBenches = 1016,
        IdSerial = 1018,
        IdStandardInfo = 1021,
        IdResults = 1023,
        IdModes = 1027,
        IdKinds = 1029,
        IdAdditionalInfo = 1032,
        IdCondition = 1033,
        IdDetails = 1035,
        IdAiKey1 = 1036,
        IdAiKey2 = 1037,
        IdAiText1 = 1038,
        IdAiText2 = 1039,
        IdOptions = 1040,
        IdProperties = 1041,
        IdMatchCount = 1044,
        IdUpdate = 1045,
        IdPreview = 1046,
        IdRepetition = 1047
    };

    explicit CResultDbQueryDialog(CWnd* parent = nullptr);
    ~CResultDbQueryDialog() override;

    INT_PTR DoModal() override;
    void AufDenSchirm();
    void Schliessen();
    void LookupSettings(const wchar_t* name, int mode);
    void SetQueryInfo(const CResultDbQueryInfo& info);
    const CResultDbQueryInfo& GetQueryInfo() const { return m_queryInfo; }
    void QueryInfoAktualisieren();
    bool InitIdNameTables(const CResultDbConnectionInfo& info);
    void ResetDbConnection();
    void RegisterOnApplyCallback(std::function<int()> callback) { m_onApply = std::move(callback); }

    // The regular callback: runs the count once the requery delay has passed after a request.
    void CmsCallback();
    void RequeryAnfordern();
    void OnBnClickedUpdateAnzahl();
    void ErgebnisListeFuellen(bool fillAnyway, bool rebuildColumns);
    void UpdateDateTimeControls();
    void FilterInfoTexteAnpassen();
    void FilterControlsAusblenden();
    void OnApply();
    // The base's layout, then the preview list's columns fitted to their contents. Size changes
    // of the window reach the base's handler, not this one.
    void OnSize(UINT type, int cx, int cy);

    CXListCtrl& PreviewList() { return m_preview; }
    CXEditBrowseCtrl& TypeSelector() { return m_types; }
    CXEditBrowseCtrl& KindSelector() { return m_kinds; }
    const CIdentCollectionTable& PreviewTable() const { return m_previewTable; }
    bool RequeryPending() const { return m_requeryPending; }
    int RequeryDelay() const { return m_requeryDelay; }
    unsigned ListThreshold() const { return m_listThreshold; }
    const CString& StandardFilterInfo() const { return m_standardInfo; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT OnListHyperlinkEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnSelectorCompleted(WPARAM wParam, LPARAM lParam);
    // The clock of the timed count, in milliseconds.
    virtual DWORD TickCount() const;
    void OnOptionen();
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    void FillAddInfoCombo(CComboBoxX& combo, int key);
    void OnChangeFilterSelection(CXEditBrowseCtrl& selector);
    void FillSelector(CXEditBrowseCtrl& selector, const CVyrDbIdNameTable& table);
    int SelectedData(CComboBox& combo, int fallback) const;
    void ClosePreview();
    void LayOutControls();

    bool m_shown = false;
    bool m_modal = false;
    std::function<int()> m_onApply;
    CResultDbQueryInfo m_queryInfo;
    CResultDbConnectionInfo m_connectionInfo;
    CVyrDbConnection m_connection;
    CVyrDbIdNameTable m_typeNames;
    CVyrDbIdNameTable m_baseTypeNames;
    CVyrDbIdNameTable m_benchNames;
    bool m_connectionInfoSet = false;
    bool m_nameTablesReady = false;
    CIdentCollectionTable m_previewTable{L"TmpQueryPreview"};
    bool m_queryByBaseTypes = false;
    unsigned m_listThreshold = 200;
    int m_listColumns = 15;
    bool m_detailsShown = true;
    unsigned m_callbackId = 0;
    bool m_requeryPending = false;
    int m_requeryDelay = 700;
    DWORD m_requeryTime = 0;
    int m_count = 1;
    CTime m_date1, m_date2, m_time1, m_time2;
    CString m_serial;
    int m_detailsCheck = 0;
    CString m_standardInfo;
    CString m_additionalInfo;
    std::map<int, CString> m_aiKeys;
    CString m_aiTexts[2];
    bool m_noMatch[2] = {false, false};
    CString m_condition;
    CString m_matchCount;

    CComboBoxX m_timeSelection;
    CComboBoxX m_repetition;
    CComboBoxX m_aiKey[2];
    CXEditBrowseCtrl m_types, m_benches, m_results, m_modes, m_kinds, m_properties;
    CXListCtrl m_preview;
    CMFCButton m_detailsButton;
    CToolTipCtrl m_tips;
    // Background of an additional filter's value text that matched no stored value.
    CBrush m_warningBrush;
    // How far the rows below the filters move when the details are hidden (screen pixels).
    int m_detailHeight = 0;
};

// The query dialog as a dockable pane.
class FENMARKUI_EXPORT CResultDbQueryPane : public CDockablePane {
    DECLARE_DYNAMIC(CResultDbQueryPane)
public:
    CResultDbQueryPane();
    ~CResultDbQueryPane() override;

    const CResultDbQueryInfo& GetQueryInfo() const { return m_dialog.GetQueryInfo(); }
    void SetQueryInfo(const CResultDbQueryInfo& info) { m_dialog.SetQueryInfo(info); }
    CResultDbQueryDialog& Dialog() { return m_dialog; }

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CResultDbQueryDialog m_dialog;
};
