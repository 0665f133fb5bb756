// The grid pages of the box's settings sheet.

#include "acquisition-box/ui/GridSettingsPrp.h"

#include "acquisition-box/ui/FenwickUiLibrary.h"

#include "acquisition-box/FenwickStrings.h"

#include "module-framework/Module.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CGridSettingsPrp, CPropertyPage3d)
ON_WM_SIZE()
END_MESSAGE_MAP()

CGridSettingsPrp::CGridSettingsPrp(UINT templateId, UINT captionId, Collections* collections,
                                   CString const& columnTitle)
    : CPropertyPage3d(FenwickUiDLL, templateId, FenwickLoadString(captionId)), m_collections(collections),
      m_columnTitle(columnTitle) {
    m_list.m_StateCallback = [this](int row, int column) { OnCellChanged(row, column); };
}

void CGridSettingsPrp::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    if (m_list.GetSafeHwnd() == nullptr)
        DDX_Control(pDX, IdList, m_list);
}

BOOL CGridSettingsPrp::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutComplete();
    Refresh();
    return TRUE;
}

void CGridSettingsPrp::OnSize(UINT type, int cx, int cy) {
    CPropertyPage3d::OnSize(type, cx, cy);
    if (m_list.GetSafeHwnd() != nullptr)
        m_list.AutosizeColumnWidth(-1);
}

bool CGridSettingsPrp::Refresh() {
    Collections const empty;
    Collections const& collections = m_collections != nullptr ? *m_collections : empty;
    m_rows = static_cast<int>(collections.size());
    unsigned widest = 0;
    CGridParamCollection const* widestCollection = nullptr;
    for (CGridParamCollection const* collection : collections)
        if (collection != nullptr && collection->ColumnCount() > widest) {
            widest = collection->ColumnCount();
            widestCollection = collection;
        }
    m_columns = 1 + static_cast<int>(widest);
    bool const anyParameter =
        std::any_of(collections.begin(), collections.end(), [](CGridParamCollection const* collection) {
            return collection != nullptr && !collection->Parameters().empty();
        });
    if (!anyParameter || widestCollection == nullptr || m_list.GetSafeHwnd() == nullptr)
        return false;

    m_list.SetBatchInsertMode(true);
    // Only a grid that was built with as many columns is updated in place.
    int const shownColumns = m_list.GetColumnCount();
    if (m_list.GetItemCount() > 0 && shownColumns > 1 && shownColumns == m_columns) {
        while (m_list.GetItemCount() > m_rows)
            m_list.DeleteItem(m_list.GetItemCount() - 1);
        while (m_list.GetItemCount() < m_rows)
            m_list.InsertItem(m_list.GetItemCount(), L"");
        for (int row = 0; row < m_rows; ++row)
            ShowRow(row);
    } else {
        m_list.DeleteAllItems();
        m_list.DeleteAllColumns();
        m_list.InsertColumn(0, m_columnTitle);
        std::vector<CString> const& titles = widestCollection->ColumnTitles();
        for (int column = 1; column < m_columns; ++column)
            m_list.InsertColumn(column,
                                column - 1 < static_cast<int>(titles.size()) ? titles[column - 1].GetString() : L"");
        for (int row = 0; row < m_rows; ++row) {
            m_list.InsertItem(row, L"");
            ShowRow(row);
        }
        m_list.AutosizeColumnWidth(-1);
    }
    m_list.SetBatchInsertMode(false);
    return true;
}

void CGridSettingsPrp::ShowRow(int row) {
    CGridParamCollection* collection = (*m_collections)[static_cast<size_t>(row)];
    if (collection == nullptr)
        return;
    m_list.SetItemText(row, 0, collection->Title().GetString(), ::GetSysColor(COLOR_WINDOWTEXT),
                       ::GetSysColor(COLOR_BTNFACE));
    std::vector<CGridParameter*> const& parameters = collection->Parameters();
    size_t const shown = std::min<size_t>(parameters.size(), static_cast<size_t>(m_columns - 1));
    for (size_t i = 0; i < shown; ++i) {
        int const column = static_cast<int>(i) + 1;
        CGridParameter const& parameter = *parameters[i];
        switch (parameter.GetKind()) {
        case CGridParameter::List: {
            std::map<int, CString>& entries = m_comboEntries[{row, column}];
            entries.clear();
            int selected = -1;
            CString const text = parameter.ListText();
            for (size_t e = 0; e < parameter.Entries().size(); ++e) {
                entries[static_cast<int>(e)] = parameter.Entries()[e]->text;
                if (parameter.Entries()[e]->text == text)
                    selected = static_cast<int>(e);
            }
            m_list.SetComboBox(row, column, &entries, selected, -1);
            m_list.SetItemText(row, column, selected >= 0 ? text.GetString() : L"");
            break;
        }
        case CGridParameter::Flag:
            m_list.SetCheckbox(row, column, parameter.FlagValue() ? 1 : 0);
            m_list.SetItemText(row, column, L"");
            break;
        case CGridParameter::Integer:
        case CGridParameter::Text:
        case CGridParameter::Real:
            m_list.SetItemText(row, column, parameter.ValueText().GetString());
            m_list.SetEdit(row, column, true);
            break;
        default: m_list.SetItemText(row, column, row); break;
        }
    }
}

void CGridSettingsPrp::OnCellChanged(int row, int column) {
    if (m_collections == nullptr || row < 0 || row >= static_cast<int>(m_collections->size()) || column < 1)
        return;
    CGridParamCollection* collection = (*m_collections)[static_cast<size_t>(row)];
    if (collection == nullptr || static_cast<size_t>(column - 1) >= collection->Parameters().size())
        return;
    CGridParameter& parameter = *collection->Parameters()[static_cast<size_t>(column - 1)];
    bool const redraw = parameter.GetKind() == CGridParameter::Flag
                            ? parameter.SetFlag(m_list.GetCheckbox(row, column) != 0)
                            : parameter.SetText(m_list.GetItemText(row, column));
    if (redraw) {
        m_list.Invalidate();
        for (int r = 0; r < m_rows; ++r)
            ShowRow(r);
    }
    SetModified(TRUE);
    m_modified = true;
}

BOOL CGridSettingsPrp::OnApply() {
    m_modified = false;
    return CPropertyPage3d::OnApply();
}

CVyrChannelSettingsPrp::CVyrChannelSettingsPrp(CModule* container, UINT templateId, UINT captionId,
                                               Collections* collections)
    : CGridSettingsPrp(templateId, captionId, collections, FenwickLoadString(fenwick_text::Channel)),
      m_container(container) {}

BOOL CVyrChannelSettingsPrp::OnApply() {
    if (Modified() && m_container != nullptr)
        m_container->OnDialogNotify(nullptr, 0);
    return CGridSettingsPrp::OnApply();
}

void CVyrChannelSettingsPrp::OnCancel() {
    if (Modified() && m_container != nullptr)
        m_container->OnDialogNotify(nullptr, 1);
    CPropertyPage3d::OnCancel();
}

void CVyrChannelSettingsPrp::RefreshIfOpen() {
    if (GetSafeHwnd() != nullptr)
        Refresh();
}
