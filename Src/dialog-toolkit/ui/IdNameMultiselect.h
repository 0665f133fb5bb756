#pragma once
// Ticking any subset of named items identified by integer ids: a control placed on a dialog as
// an owner-drawn button that makes a check-box list and a row of buttons (select all, deselect
// all, optionally Cancel and OK) inside itself and reports OK, Cancel and item clicks to its
// parent through WM_IDNAME_MULTISELECT_EVENT (1 OK, 2 Cancel, 6 item clicked with its id); and
// a small resizable pop-up dialog that shows only this control. The id -1 stands for all items.

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/ToolTip.h"

#include <map>
#include <set>
#include "dialog-toolkit/FacettaExport.h"

extern FACETTA_EXPORT UINT WM_IDNAME_MULTISELECT_EVENT;

class FACETTA_EXPORT CIdNameMultiselectListCtlr : public CListCtrl {
public:
    // Posted to the parent for a click that hit an item: wParam 6, lParam the item's id.
    static constexpr UINT kItemClicked = WM_APP + 34;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class FACETTA_EXPORT CIdNameMultiselectCtrl : public CButton {
    DECLARE_DYNAMIC(CIdNameMultiselectCtrl)
public:
    enum Event {
        EventOk = 1,
        EventCancel = 2,
        EventItemClicked = 6
    };
    enum : UINT {
        IdList = 32802,
        IdSelectAll = 32803,
        IdDeselectAll = 32804,
        IdCancel = 32805,
        IdOk = 32806
    };

    explicit CIdNameMultiselectCtrl(bool okCancel = false);
    ~CIdNameMultiselectCtrl() override;

    void SetTheMap(const std::map<int, CString>& map) { m_map = map; }
    void AddItem(int id, const CString& name) { m_map.emplace(id, name); }
    void ResetTheMap() { m_map.clear(); }
    const std::map<int, CString>& TheMap() const { return m_map; }
    void SetSelection(const std::set<int>& selection) { m_selection = selection; }
    void SetSelection(int id) { m_selection = {id}; }
    void SetSelectionAll() { m_selection = {-1}; }
    void SetSelectionNone() { m_selection.clear(); }
    const std::set<int>& TheSelection() const { return m_selection; }
    void ShowGroupedSelection(bool on) { m_grouped = on; }
    void ShowIds(bool on) { m_showIds = on; }
    void SortAlphabetically(bool on) { m_sorted = on; }
    void EnableOkCancel(bool on = true) { m_okCancel = on; }
    void SetEmptyMapMessage(const CString& text) { m_emptyText = text; }

    void RefreshContent();
    void RefreshSelection();
    void RetrieveSelection();
    bool SelectionRetrieved() const { return m_retrieved; }
    CString GetName(int id) const;

    bool ChildrenCreated() const { return m_childrenCreated; }
    CIdNameMultiselectListCtlr& List() { return m_list; }
    CButton& Button(UINT id);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    void OnSelectAll();
    void OnDeselectAll();
    void OnCancelButton();
    void OnOkButton();
    LRESULT OnItemClicked(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void CreateChildren(const CRect& area);
    void Layout(const CRect& area);
    void Insert(int id, const CString& name, int start);
    void Notify(int event, LPARAM value);

    std::map<int, CString> m_map;
    std::set<int> m_selection;
    bool m_retrieved = false;
    bool m_okCancel;
    bool m_grouped = true;
    bool m_sorted = false;
    bool m_showIds = false;
    CString m_emptyText;
    bool m_childrenCreated = false;
    CIdNameMultiselectListCtlr m_list;
    CButton m_selectAll;
    CButton m_deselectAll;
    CButton m_cancel;
    CButton m_ok;
    CToolTipCtrl m_tip;
};

class FACETTA_EXPORT CIdNameMultiselectDlg : public CDialogEx {
    DECLARE_DYNAMIC(CIdNameMultiselectDlg)
public:
    static constexpr UINT kTemplateId = 130;
    static constexpr UINT kControlId = 1016;

    explicit CIdNameMultiselectDlg(CWnd* parent = nullptr);
    INT_PTR DoModal() override;

    CRect m_initialRect;
    CIdNameMultiselectCtrl m_control{true};

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnEvent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
