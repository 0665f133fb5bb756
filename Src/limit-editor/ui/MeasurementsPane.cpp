/*
 * Keeps a docked list in step with the measurement collection of the attached document and carries
 * out the commands that change it. Commands arrive in OnCmdMsg, which lets PaneCommandState decide
 * whether the id belongs here and is enabled before PaneCommand runs it. The load, query and
 * unload handlers fetch the collection and the archive manager through AcquireCollections, change
 * them, then call RefreshList and RefillContent so that both views match. Rows hold raw pointers
 * to measurements, so a change to the collection has to be followed by a refresh.
 */
#include "limit-editor/ui/MeasurementsPane.h"

#include "limit-editor/KestrimDoc.h"
#include "limit-editor/KestrimStrings.h"
#include "limit-editor/ui/KestrimUiStrings.h"

#include "archive/ArchivInhaltsManager.h"
#include "archive/GtrExtraktor.h"
#include "archive/MessungReferenz.h"
#include "databases/IdentCollectionTable.h"
#include "databases/ResultDbArchiveFileService.h"
#include "databases/ResultDbMainTable.h"
#include "databases/ui/ResultDbQueryDialog.h"
#include "file-services/FileNames.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"
#include "Sibrant/Clavis.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/ContextMenuManager.h"
#include "platform/ui/Dc.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/Icons.h"

#include "result-views/FortschrittAnzeiger.h"

#include <set>
#include <string>

IMPLEMENT_DYNAMIC(CMeasurementsPane, CDockablePane)

BEGIN_MESSAGE_MAP(CMeasurementsPane, CDockablePane)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_SETFOCUS()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMeasurementsPaneMenuButton, CMFCMenuButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnSortClicked)
END_MESSAGE_MAP()

BOOL CMeasurementsPaneMenuButton::OnSortClicked(UINT id) {
    OnMenuClicked(id);
    // A result of 0 means that no entry was chosen. Otherwise the id goes out like a menu command,
    // with 0 in the high word and in lParam: choosing 146 sends WM_COMMAND 146, which ends in
    // OnSort.
    if (m_nMenuResult != 0 && m_pane && m_pane->GetSafeHwnd())
        m_pane->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(m_nMenuResult), 0), 0);
    return TRUE;
}

namespace {

constexpr int kMeasurementColumnWidth = 100;

}  // namespace

CMeasurementsPane::CMeasurementsPane()
    : m_queryDialog(std::make_unique<CResultDbQueryDialog>()),
      m_opener([](CVyrResultDbConnection& connection, const CResultDbConnectionInfo& info) {
          // The default opener; SetResultDbOpener can replace it, so the query must reach the
          // database through m_opener and not through a direct call.
          return connection.OpenResultDb(&info);
      }) {}

// Defined here, where CResultDbQueryDialog is a complete type: the header has just a forward
// declaration, and unique_ptr needs the full type to delete the dialog.
CMeasurementsPane::~CMeasurementsPane() = default;

// Builds the children in order of dependence: list, tool bar, pictures for both, then the sort
// button as a child of the bar, and the layout last. Returning -1 at a failed step makes Windows
// give up creating the pane.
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
    // The columns start without text and UpdateColumnTitles names them, so its array must have as
    // many titles as this loop makes columns.
    for (int column = 0; column < 4; ++column)
        m_list.AddColumn(L"", LVCFMT_LEFT, kMeasurementColumnWidth);
    UpdateColumnTitles();
    // Locked, with tool tips, owned by the pane, its commands not routed through the frame.
    if (!m_toolBar.CreateInPane(this, ToolBarId))
        return -1;
    OnChangeVisualStyle();
    if (!CreateSortButton())
        return -1;
    AdjustLayout();
    return 0;
}

void CMeasurementsPane::OnChangeVisualStyle() {
    // Without the bitmap the list stays without images.
    if (LoadPaneImages(m_images, ImagesBitmap, RGB(255, 0, 0)))
        m_list.SetImageList(&m_images, LVSIL_SMALL);
    // This platform always has the colours of the high-colour pictures.
    if (m_toolBar.GetSafeHwnd())
        m_toolBar.LoadBitmap(ToolBarHiColourId);
}

bool CMeasurementsPane::CreateSortButton() {
    if (!m_sortMenu.LoadMenu(SortMenuId) || !m_sortMenu.GetSubMenu(0))
        return false;
    // PlaceSortButton takes its position from the bar's own button of this command, so a bar
    // without that button has no place to offer.
    if (m_toolBar.CommandToIndex(CmdSortButton) < 0)
        return false;
    // The button gets just the popup's handle. The popup stays part of m_sortMenu, which
    // OnContextMenu uses as well.
    m_sortButton.m_hMenu = m_sortMenu.GetSubMenu(0)->m_hMenu;
    m_sortButton.SetPane(this);
    // The 16 by 16 size is provisional; PlaceSortButton sets the real one.
    if (!m_sortButton.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 16, 16), &m_toolBar,
                             CmdSortButton))
        return false;
    PlaceSortButton();
    ShowSortImage();
    return true;
}

void CMeasurementsPane::PlaceSortButton() {
    const int index = m_toolBar.CommandToIndex(CmdSortButton);
    if (!m_sortButton.GetSafeHwnd() || index < 0)
        return;
    // The menu button covers the bar's own button of the command.
    CRect place;
    m_toolBar.GetItemRect(index, &place);
    CRect now;
    m_sortButton.GetWindowRect(&now);
    m_toolBar.ScreenToClient(&now);
    // Both rectangles are in the bar's client coordinates. OnPaint comes here too, so without the
    // comparison a repaint would move the button even when it already sits right.
    if (!place.IsRectEmpty() && place != now)
        m_sortButton.MoveWindow(&place);
}

void CMeasurementsPane::ShowSortImage() {
    if (!m_sortButton.GetSafeHwnd())
        return;
    // The sort command doubles as the resource id of its picture: command 147 shows bitmap 147. A
    // further sort command therefore needs a bitmap of the same number.
    m_sortButton.SetImage(::LoadBitmapW(platform::ThisLibrary(), MAKEINTRESOURCEW(m_sortCommand)));
    m_sortButton.Invalidate();
    m_toolBar.Invalidate();
    m_toolBar.UpdateWindow();
}

void CMeasurementsPane::OnContextMenu(CWnd* pWnd, CPoint point) {
    if (pWnd != &m_list) {
        CDockablePane::OnContextMenu(pWnd, point);
        return;
    }
    // (-1, -1) comes from the keyboard: the mark stays.
    if (point != CPoint(-1, -1)) {
        CPoint inList = point;
        m_list.ScreenToClient(&inList);
        const int row = m_list.HitTest(inList);
        // A click beside the rows gives -1 and leaves the mark where it was.
        if (row >= 0)
            m_list.SetSelectionMark(row);
    }
    m_list.SetFocus();
    if (CMenu* popup = m_sortMenu.GetSubMenu(0))
        platform::ui::ContextMenuManager().ShowPopupMenu(popup->m_hMenu, point.x, point.y, this);
}

void CMeasurementsPane::UpdateColumnTitles() {
    if (!m_list.GetSafeHwnd())
        return;
    const CString titles[] = {platform::LoadLibraryString(kestrimui::kTimeStampTitle),
                              platform::LoadLibraryString(kestrimui::kSerialTitle), Clavis::TypeName(),
                              platform::LoadLibraryString(kestrimui::kBaseTypeTitle)};
    for (int column = 0; column < 4; ++column) {
        // pszText is not const, so the title is copied to a local string that lends its buffer for
        // the call. The mask names the text alone, which keeps the column's width and alignment.
        CString title = titles[column];
        LVCOLUMNW entry{};
        entry.mask = LVCF_TEXT;
        entry.pszText = title.GetBuffer();
        m_list.SetColumn(column, &entry);
        title.ReleaseBuffer();
    }
}

void CMeasurementsPane::AdjustLayout() {
    // A size message can arrive while the pane is still being created, before the list exists.
    if (!GetSafeHwnd() || !m_list.GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int barHeight = m_toolBar.GetSafeHwnd() ? m_toolBar.CalcFixedLayout(FALSE, TRUE).cy : 0;
    if (m_toolBar.GetSafeHwnd())
        m_toolBar.SetWindowPos(nullptr, client.left, client.top, client.Width(), barHeight,
                               SWP_NOACTIVATE | SWP_NOZORDER);
    PlaceSortButton();
    client.top += barHeight;
    // Leaves one pixel around the list for the line that OnPaint draws. With a client area of 200
    // by 300 and a bar 26 high, the list runs from (1, 27) to (199, 299).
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
    // The bar places its buttons when it is first laid out on screen.
    PlaceSortButton();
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

// Reads both pointers from the document anew, so they follow a change made by AttachDocument. On
// false they keep their former values, so the caller must leave without using them.
bool CMeasurementsPane::AcquireCollections() {
    if (!m_document)
        return false;
    m_collection = &m_document->References();
    m_manager = &m_document->ArchiveContents();
    return true;
}

void CMeasurementsPane::RefreshList() {
    // Cleared before the document is checked, so a pane without a document shows an empty list and
    // not the former rows.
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
    // The count is taken before its own row is added: 4 measurements give 4 rows, 5 give a sixth
    // row that reads 5.
    if (rows > kCountRowAbove) {
        CString count;
        count.Format(L"%d", rows);
        const int row = m_list.AddItem(count);
        // The value -1 stands where the other rows keep a measurement pointer, so code that reads
        // item data has to rule it out before using the pointer.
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
    // Runs whatever the indexing returned, and before the two views are filled. With 7
    // measurements before and 9 after a successful indexing the result is true; with 7 after, it
    // is false.
    m_manager->ReferenzIdsAbgleichen();
    RefreshList();
    RefillContent();
    // Only an archive that brought measurements counts: a failed one's folder is not remembered.
    return indexed && m_collection->Anzahl() > before;
}

void CMeasurementsPane::LoadArchives() {
    if (!AcquireCollections())
        return;
    // The resource sea can be null. The dialog then starts with an empty folder and nothing is
    // stored afterwards.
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
            // Overwritten in each round, so the last path alone decides whether a folder is
            // stored, and it is that path's folder.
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
    // The old rows still carry pointers from before the restart, so the list is rebuilt before
    // anything else can read them.
    RefreshList();
    RefillContent();
}

void CMeasurementsPane::SetResultDbConnection(const CResultDbConnectionInfo& info) {
    m_connectionInfo = info;
    // Empty settings are stored too, which turns the query command off through IsValid, but the
    // dialog's name tables are not set up from them.
    if (!m_connectionInfo.IsEmpty())
        m_queryDialog->InitIdNameTables(m_connectionInfo);
}

void CMeasurementsPane::SetQueryInfo(const CResultDbQueryInfo& info) { m_queryInfo = info; }

void CMeasurementsPane::OnQueryResultDb() {
    if (!AcquireCollections())
        return;
    // The dialog opens with the former query, and m_queryInfo is replaced on OK alone, so Cancel
    // keeps the former one.
    m_queryDialog->SetQueryInfo(m_queryInfo);
    if (m_queryDialog->DoModal() != IDOK)
        return;
    m_queryInfo = m_queryDialog->GetQueryInfo();

    // Released in reverse: the tables before the connection that holds them.
    CVyrResultDbConnection connection;
    if (!m_opener(connection, m_connectionInfo)) {
        AfxMessageBox(platform::LoadLibraryString(kestrim::kResultDbAccessFailed), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CIdentCollectionTable idents;
    CResultDbMainTable rows;
    // If the ident table cannot be made or filled, rows stays empty. The loop below then does
    // nothing, and the sorting and refreshing still run.
    if (idents.Create(&connection) && m_queryInfo.CollectMatchingIdents(&idents))
        rows.ReadData(idents);

    CFortschrittAnzeiger2 progress;
    progress.BereichIst(static_cast<int>(rows.Count()));
    progress.Beschriftung(platform::LoadLibraryString(kestrim::kLoadingContents));
    // Ten rows run without a window, eleven show it. The range is set before the observer is
    // called.
    if (rows.Count() > kProgressAbove)
        progress.AufDenSchirm();
    if (m_progressObserver)
        m_progressObserver(progress);

    CResultDbIdNameService& names = m_document->ResultDbNames();
    // The name tables are read once, ahead of the loop that turns the ids of the rows into names.
    names.ReadData(&connection);
    CResultDbArchiveFileService& files = m_document->ArchiveFiles();
    std::set<std::wstring> notFound;
    for (unsigned i = 0; i < rows.Count(); ++i) {
        const CResultDbMainTableEntry& row = *rows.Entry(i);
        CMessungReferenz* measurement = m_collection->NeueMessung();
        measurement->EigenschaftenSetzen(static_cast<int64_t>(row.m_time.GetTime()), row.m_serial,
                                         names.GetName(CResultDbIdNameService::Types, row.m_type),
                                         names.GetName(CResultDbIdNameService::BaseTypes, row.m_baseType),
                                         names.GetName(CResultDbIdNameService::Benches, row.m_bench),
                                         names.GetName(CResultDbIdNameService::Factories, row.m_factory));
        measurement->ErgebnisSetzen(row.m_result, row.m_testKind, static_cast<int32_t>(row.m_property));
        CString path;
        // An archive that is not found costs only its own measurements, with a line each; the
        // user is asked for the folder of each archive once.
        const bool known = files.GetArchiveInfo(&connection, row.m_ident, -1);
        const std::wstring name = known ? files.ArchivName() : L"";
        // The order of the tests matters. GetArchiveInfo sets up the service for this row, a name
        // already in notFound stops before the user is asked, and the path request comes last. If
        // three rows share an archive and the request fails for the first, the other two are
        // dropped without a question.
        if (!known || notFound.count(name) > 0 || !files.ArchivPfadNachfragen(path)) {
            m_collection->MessungEntfernen(measurement);
            if (known) {
                notFound.insert(name);
                // The library text is a format string that takes ident, serial number and archive
                // name in this order; the other message takes the first two. A translation has to
                // keep the order.
                PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                              platform::LoadLibraryString(kestrimui::kNamedArchiveNotFound).GetString(), row.m_ident,
                              static_cast<const wchar_t*>(row.m_serial), name.c_str());
            } else {
                PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                              platform::LoadLibraryString(kestrimui::kArchiveNotFound).GetString(), row.m_ident,
                              static_cast<const wchar_t*>(row.m_serial));
            }
            // Skipped rows count as well, otherwise the indicator would not reach the range set
            // from rows.Count().
            progress++;
            continue;
        }
        // Path, archive id and start position belong to the row last passed to GetArchiveInfo, so
        // they are read before the next round.
        const int archive = m_collection->ArchivEintragen(path, files.ArchivId());
        measurement->HerkunftSetzen(row.m_ident, archive, files.StartImFile());
        m_manager->MessungIndizieren(measurement);
        progress++;
    }
    m_collection->Sortieren(1, -1);
    m_manager->ReferenzIdsAbgleichen();
    progress.Verschwinden();
    RefreshList();
    RefillContent();
}

void CMeasurementsPane::OnSort(UINT id) {
    // The range test relies on the four sort commands having consecutive ids, 145 to 148. Choosing
    // the current one again changes nothing.
    if (id < CmdGroupByType || id > CmdSortByAccess || id == m_sortCommand)
        return;
    // The rows keep the collection's order: only the command and the button's image change.
    m_sortCommand = id;
    ShowSortImage();
}

bool CMeasurementsPane::PaneCommand(UINT id) {
    switch (id) {
    case CmdLoadArchive: LoadArchives(); return true;
    case CmdQueryResultDb:
        // Checked here too, because PaneCommand is public and can be called without asking
        // PaneCommandState. The result is true even when nothing was done: it says that the id
        // belongs to the pane.
        if (m_connectionInfo.IsValid())
            OnQueryResultDb();
        return true;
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

// On false, enabled is left untouched, so callers set it beforehand. CmdSortButton is not among
// the cases and goes on to the base class.
bool CMeasurementsPane::PaneCommandState(UINT id, bool& enabled, bool& checked) {
    checked = false;
    switch (id) {
    case CmdLoadArchive: enabled = true; return true;
    case CmdQueryResultDb: enabled = m_connectionInfo.IsValid(); return true;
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
        // A non-null pHandlerInfo means that the framework is just asking who would handle the
        // command, so that request must not run it.
        bool enabled = false, checked = false;
        if (PaneCommandState(nID, enabled, checked)) {
            // A disabled command is used up without being run, so it does not travel on to another
            // target.
            if (enabled)
                PaneCommand(nID);
            return TRUE;
        }
    }
    return CDockablePane::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
