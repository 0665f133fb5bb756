#pragma once
// The settings pages of the box: CGridSettingsPrp shows a list of parameter collections as a
// grid (one row per collection, one column per parameter: combo boxes for lists, check boxes for
// flags, edits for the rest) and hands every edited cell to its parameter; CVyrChannelSettingsPrp
// tells the container of apply and cancel. Main thread.

#include "acquisition-box/GridParameter.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include <map>
#include <vector>
#include "acquisition-box/FenwickUiExport.h"

class CModule;

class FENWICKUI_EXPORT CGridSettingsPrp : public CPropertyPage3d {
public:
    using Collections = std::vector<CGridParamCollection*>;
    // The template of every grid page; the list control on it.
    static constexpr UINT kTemplate = 1026;
    static constexpr int IdList = 1033;

    CGridSettingsPrp(UINT templateId, UINT captionId, Collections* collections, CString const& columnTitle);

    bool Refresh();
    void OnCellChanged(int row, int column);
    BOOL OnApply() override;
    BOOL OnInitDialog() override;

    CXListCtrl& List() { return m_list; }
    bool Modified() const { return m_modified; }
    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void ShowRow(int row);

    CXListCtrl m_list;
    int m_rows = 0;
    int m_columns = 0;
    Collections* m_collections;
    CString m_columnTitle;
    bool m_modified = false;
    std::map<std::pair<int, int>, std::map<int, CString>> m_comboEntries;
};

class FENWICKUI_EXPORT CVyrChannelSettingsPrp : public CGridSettingsPrp {
public:
    CVyrChannelSettingsPrp(CModule* container, UINT templateId, UINT captionId, Collections* collections);

    BOOL OnApply() override;
    void OnCancel() override;
    void RefreshIfOpen();

private:
    CModule* m_container;
};
