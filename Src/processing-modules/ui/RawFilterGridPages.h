#pragma once
// The Filter and Filter group pages of the raw filter editor: their property grid, the rows of
// every working filter or group, and what every edit of them does to the editor's copies.
// Main thread only.

#include "processing-modules/ui/RawFilterDialog.h"
#include "processing-modules/ui/RawFilterGridRows.h"

#include "platform/ui/PropertyGrid.h"

#include "processing-modules/TessilUiExport.h"

class CRawFilterGridCtrlCarrierPP;

// The grid asks its page first about a double click.
class TESSILUI_EXPORT CRawFilterPropertyGridCtrl : public CMFCPropertyGridCtrl {
public:
    explicit CRawFilterPropertyGridCtrl(CRawFilterGridCtrlCarrierPP& page) : m_page(page) {}

protected:
    void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CRawFilterGridCtrlCarrierPP& m_page;
};

class TESSILUI_EXPORT CRawFilterGridCtrlCarrierPP : public CRawFilterPPBase {
public:
    enum : int {
        IdFrame = 2134,
        IdNew = 2136,
        IdDelete = 2099
    };
    CRawFilterGridCtrlCarrierPP(UINT templateId, CRawFilterDialog& dialog);

    BOOL OnInitDialog() override;
    // False: the rename is refused.
    virtual bool RenameItem(CString const&, CString const&) { return false; }
    // False: the grid does its own double-click handling.
    virtual bool OnGridDoubleClick() { return false; }
    CRawFilterPropertyGridCtrl& Grid() { return m_grid; }
    CRawFilterEditor& EditorOf() { return Editor(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CStatic m_frame;
    CRawFilterPropertyGridCtrl m_grid;
};

class TESSILUI_EXPORT CRawFilterFilterPP : public CRawFilterGridCtrlCarrierPP {
public:
    enum : int {
        IDD = 2026,
        IdKind = 2137
    };
    explicit CRawFilterFilterPP(CRawFilterDialog& dialog);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnFiltersChanged(SFilterEvent const& event) override;
    bool RenameItem(CString const& from, CString const& to) override;
    void OnNewFilter();
    void OnDeleteFilter();
    void OnFilterTypeSelected();
    bool OnFilterFileChanged(CMFCPropertyGridProperty* row);
    bool OnOrderSourceChanged(CMFCPropertyGridProperty* row);
    bool OnLimitChanged(CMFCPropertyGridProperty* row);
    // The group row of a filter, appended to the grid.
    CMFCPropertyGridProperty* AddFilterRows(Filter::CFilter const& filter);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void AddOrderSourceRows(CMFCPropertyGridProperty* row, Filter::CFilter const& filter);
    void FillRows();

    CButton m_new;
    CComboBox m_kind;
};

class TESSILUI_EXPORT CRawFilterGroupPP : public CRawFilterGridCtrlCarrierPP, public CStandaloneFrameUser {
public:
    enum : int {
        IDD = 2035,
        IdFilters = 2135,
        IdAdd = 2095
    };
    explicit CRawFilterGroupPP(CRawFilterDialog& dialog);
    ~CRawFilterGroupPP() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnFiltersChanged(SFilterEvent const& event) override;
    void OnGroupsChanged(SFilterEvent const& event) override;
    bool RenameItem(CString const& from, CString const& to) override;
    bool OnGridDoubleClick() override;
    void OnOptionsChanged();
    void OnNewGroup();
    void OnDeleteGroupItem();
    void OnAddFilters();
    bool OnEntryActiveChanged(CMFCPropertyGridProperty* row);
    void ShowSelectedGroup();
    void FillFilterList();
    void FillGroupRows();
    CXListCtrl& FilterList() { return m_filters; }
    CResponseBalloon& Balloon() { return m_balloon; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CXListCtrl m_filters;
    CResponseBalloon m_balloon;
    int m_optionSlot = -1;
};
