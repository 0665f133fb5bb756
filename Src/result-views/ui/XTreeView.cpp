#include "result-views/ui/XTreeView.h"

#include "result-views/ui/DiggerFrameWnd.h"
#include "result-views/ui/RavelinLibrary.h"

#include "Fundrel/LibMgr.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CXTreeView, CTreeView)

BEGIN_MESSAGE_MAP(CXTreeView, CTreeView)
ON_WM_CREATE()
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnTvnSelchanged)
END_MESSAGE_MAP()

namespace {
void Leeren(CXTreeView::ItemData& data) { data = CXTreeView::ItemData(); }
}  // namespace

CXTreeView::CXTreeView() = default;

CXTreeView::~CXTreeView() {
    AllesInDenVorrat();
    for (ItemData* data : m_Vorrat)
        delete data;
}

int CXTreeView::OnCreate(LPCREATESTRUCT lpcs) {
    CSwitchResourceDefault resources(RavelinInstance());
    constexpr DWORD kStyles = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_SINGLEEXPAND;
    lpcs->style |= kStyles;
    ModifyStyle(0, kStyles);
    return CTreeView::OnCreate(lpcs) == -1 ? -1 : 0;
}

CXTreeView::ItemData* CXTreeView::NeuesItemData() {
    ItemData* data = nullptr;
    if (m_Vorrat.empty()) {
        data = new ItemData;
    } else {
        data = m_Vorrat.front();
        m_Vorrat.pop_front();
        Leeren(*data);
    }
    m_InUse.push_back(data);
    return data;
}

void CXTreeView::AllesInDenVorrat() { m_Vorrat.splice(m_Vorrat.end(), m_InUse); }

HTREEITEM CXTreeView::CreateTreeItem(const wchar_t* text, HTREEITEM parent, int image, int selectedImage) {
    ItemData* data = NeuesItemData();
    return GetTreeCtrl().InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, image,
                                    selectedImage, 0, 0, reinterpret_cast<LPARAM>(data), parent ? parent : TVI_ROOT,
                                    TVI_LAST);
}

CXTreeView::ItemData* CXTreeView::GetItemData(HTREEITEM item) const {
    return reinterpret_cast<ItemData*>(GetTreeCtrl().GetItemData(item));
}

void CXTreeView::SetItemData(HTREEITEM item, int first, int second, const int* clavis) {
    ItemData* data = GetItemData(item);
    if (!data)
        return;
    data->nFirst = first;
    data->nSecond = second;
    std::copy(clavis, clavis + 6, data->clavis);
}

const int* CXTreeView::GetItemClavis(HTREEITEM item, int& first, int& second) const {
    const ItemData* data = GetItemData(item);
    if (!data)
        return nullptr;
    first = data->nFirst;
    second = data->nSecond;
    return data->clavis;
}

void CXTreeView::DeleteTreeItem(HTREEITEM item) {
    ItemData* data = GetItemData(item);
    GetTreeCtrl().DeleteItem(item);
    const auto found = std::find(m_InUse.begin(), m_InUse.end(), data);
    if (found != m_InUse.end())
        m_Vorrat.splice(m_Vorrat.end(), m_InUse, found);
}

void CXTreeView::ResetTreeView() {
    GetTreeCtrl().DeleteAllItems();
    AllesInDenVorrat();
}

void CXTreeView::OnTvnSelchanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 1;
    if (m_Frame)
        m_Frame->OnTreeItemChanged(reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem);
}
