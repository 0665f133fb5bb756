#include "limit-editor/ui/MeasurementsPane.h"

#include "limit-editor/KestrimDoc.h"
#include "limit-editor/ui/KestrimUiStrings.h"

#include "archive/ArchivInhaltsManager.h"
#include "archive/GtrExtraktor.h"
#include "archive/MessungReferenz.h"
#include "file-services/FileNames.h"

#include "Bellcove/SeaBase.h"
#include "Sibrant/Clavis.h"

#include "platform/core/LibraryStrings.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Icons.h"

IMPLEMENT_DYNAMIC(CMeasurementsPane, CDockablePane)

BEGIN_MESSAGE_MAP(CMeasurementsPane, CDockablePane)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

namespace {

constexpr int kMeasurementColumnWidth = 100;

}  // namespace

CMeasurementsPane::CMeasurementsPane() = default;

CMeasurementsPane::~CMeasurementsPane() = default;

int CMeasurementsPane::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDockablePane::OnCreate(lpCreateStruct) == -1)
        return -1;
    constexpr DWORD kStyle =
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER;
    if (!m_list.Create(kStyle, CRect(0, 0, 0, 0), this, kListId)) {
        TRACE(L"Failed to create Measurements List View\n");
        return -1;
    }
    m_list.SetFullRowSelect();
    m_list.SetWithGridlines();
    for (int column = 0; column < 4; ++column)
        m_list.AddColumn(L"", LVCFMT_LEFT, kMeasurementColumnWidth);
    UpdateColumnTitles();
    AdjustLayout();
    return 0;
}

void CMeasurementsPane::UpdateColumnTitles() {
    if (!m_list.GetSafeHwnd())
        return;
    const CString titles[] = {platform::LoadLibraryString(kestrimui::kTimeStampTitle),
                              platform::LoadLibraryString(kestrimui::kSerialTitle), Clavis::TypeName(),
                              platform::LoadLibraryString(kestrimui::kBaseTypeTitle)};
    for (int column = 0; column < 4; ++column) {
        CString title = titles[column];
        LVCOLUMNW entry{};
        entry.mask = LVCF_TEXT;
        entry.pszText = title.GetBuffer();
        m_list.SetColumn(column, &entry);
        title.ReleaseBuffer();
    }
}

void CMeasurementsPane::AdjustLayout() {
    if (!GetSafeHwnd() || !m_list.GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(1, 1);
    m_list.MoveWindow(&client);
    m_list.AutosizeColumnWidth(-1);
}

void CMeasurementsPane::OnSize(UINT nType, int cx, int cy) {
    CDockablePane::OnSize(nType, cx, cy);
    AdjustLayout();
}

void CMeasurementsPane::OnPaint() {
    CPaintDC dc(this);
    if (!m_list.GetSafeHwnd())
        return;
    CRect frame;
    m_list.GetWindowRect(&frame);
    ScreenToClient(&frame);
    frame.InflateRect(1, 1);
    dc.Draw3dRect(&frame, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DSHADOW));
}

void CMeasurementsPane::OnSetFocus(CWnd* pOldWnd) {
    CDockablePane::OnSetFocus(pOldWnd);
    if (m_list.GetSafeHwnd())
        m_list.SetFocus();
}

bool CMeasurementsPane::AcquireCollections() {
    if (!m_document)
        return false;
    m_collection = &m_document->References();
    m_manager = &m_document->ArchiveContents();
    return true;
}

void CMeasurementsPane::RefreshList() {
    m_list.DeleteAllItems();
    if (!AcquireCollections())
        return;
    for (unsigned i = 0; i < m_collection->Anzahl(); ++i) {
        CMessungReferenz* measurement = m_collection->Messung(i);
        const int row = m_list.AddItem(measurement->ZeitText());
        m_list.SetItemDataPtr(row, measurement);
        m_list.SetItemText(row, 1, measurement->Seriennummer());
        m_list.SetItemText(row, 2, measurement->TypName());
        // The fourth column shows the bench, as the original list did.
        m_list.SetItemText(row, 3, measurement->PrfstdName());
    }
    const int rows = m_list.GetItemCount();
    if (rows > kCountRowAbove) {
        CString count;
        count.Format(L"%d", rows);
        const int row = m_list.AddItem(count);
        m_list.SetItemData(row, -1);
        m_list.SetItemText(row, 1, platform::LoadLibraryString(kestrimui::kEntriesText));
    }
    m_list.Invalidate();
}

void CMeasurementsPane::RefillContent() {
    if (m_contentPane && m_contentPane->GetSafeHwnd())
        m_contentPane->Refill();
}

bool CMeasurementsPane::AddArchive(const CString& path) {
    if (!AcquireCollections())
        return false;
    const unsigned before = m_collection->Anzahl();
    const bool indexed = m_manager->ArchivIndizieren(path);
    m_manager->ReferenzIdsAbgleichen();
    RefreshList();
    RefillContent();
    // Only an archive that brought measurements counts: a failed one's folder is not remembered.
    return indexed && m_collection->Anzahl() > before;
}

void CMeasurementsPane::LoadArchives() {
    if (!AcquireCollections())
        return;
    CResourceSea* sea = CSeaBase::ApplicationSea();
    CString folder;
    if (sea)
        sea->LookupString(lookup::readonly, kFolderKey, folder);
    CStringList paths;
    if (!CGtrExtraktor::ArchivDateinamenFragenMultiselect(paths, folder))
        return;
    bool last = false;
    CString lastPath;
    {
        CWaitCursor wait;
        for (POSITION pos = paths.GetHeadPosition(); pos;) {
            lastPath = paths.GetNext(pos);
            last = AddArchive(lastPath);
        }
    }
    if (last && sea) {
        CString folderOfLast = FileIO::getFilePath(lastPath);
        sea->LookupString(lookup::write, kFolderKey, folderOfLast);
    }
}

void CMeasurementsPane::OnUnloadArchives() {
    if (!AcquireCollections())
        return;
    m_collection->Neustart(false);
    m_manager->Neustart(true);
    RefreshList();
    RefillContent();
}

void CMeasurementsPane::OnSort(UINT id) {
    if (id < CmdGroupByType || id > CmdSortByAccess || id == m_sortCommand)
        return;
    // The rows keep the collection's order: only the command changes.
    m_sortCommand = id;
}

bool CMeasurementsPane::PaneCommand(UINT id) {
    switch (id) {
    case CmdLoadArchive: LoadArchives(); return true;
    case CmdUnloadArchives:
        if (AcquireCollections() && m_collection->Anzahl() > 0)
            OnUnloadArchives();
        return true;
    case CmdGroupByType:
    case CmdSortAlphabetically:
    case CmdSortByType:
    case CmdSortByAccess: OnSort(id); return true;
    default: return false;
    }
}

bool CMeasurementsPane::PaneCommandState(UINT id, bool& enabled, bool& checked) {
    checked = false;
    switch (id) {
    case CmdLoadArchive: enabled = true; return true;
    case CmdQueryResultDb: enabled = m_document && m_document->ResultDbConnectionInfo().IsValid(); return true;
    case CmdUnloadArchives: enabled = AcquireCollections() && m_collection->Anzahl() > 0; return true;
    case CmdGroupByType:
    case CmdSortAlphabetically:
    case CmdSortByType:
    case CmdSortByAccess:
        enabled = true;
        checked = id == m_sortCommand;
        return true;
    default: return false;
    }
}

BOOL CMeasurementsPane::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (nCode == CN_UPDATE_COMMAND_UI && pExtra) {
        bool enabled = false, checked = false;
        if (PaneCommandState(nID, enabled, checked)) {
            auto* state = static_cast<CCmdUI*>(pExtra);
            state->Enable(enabled);
            state->SetCheck(checked ? 1 : 0);
            return TRUE;
        }
    } else if (nCode == CN_COMMAND && !pHandlerInfo) {
        bool enabled = false, checked = false;
        if (nID != CmdQueryResultDb && PaneCommandState(nID, enabled, checked)) {
            if (enabled)
                PaneCommand(nID);
            return TRUE;
        }
    }
    return CDockablePane::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
