#pragma once
// CMeasurementsPane: the reference measurements the document holds, one row each (time stamp,
// serial number, type, bench), with a count row from five on. It loads archives (chosen in the
// archive dialog, the folder remembered, or dropped on the frame), unloads them all and keeps
// the sort command the user chose; the archive content pane is filled again after each change.
// Main thread only.

#include "limit-editor/ui/ClavisPane.h"
#include "limit-editor/ui/ViewList.h"

#include "databases/ResultDbConnectionInfo.h"
#include "databases/ResultDbQueryInfo.h"

#include "platform/ui/DockablePane.h"
#include "platform/ui/MFCMenuButton.h"
#include "platform/ui/Menu.h"

#include <functional>
#include <memory>
#include "limit-editor/ui/KestrimUiExport.h"

class CMessungReferenzSammlung;
class CArchivInhaltsManager;
class CFortschrittAnzeiger2;
class CResultDbQueryDialog;

// The sort button of the pane's tool bar: menu 173's popup, the current sort command's image, its
// choice sent to the pane.
class KESTRIMUI_EXPORT CMeasurementsPaneMenuButton : public CMFCMenuButton {
public:
    void SetPane(CWnd* pane) { m_pane = pane; }

protected:
    BOOL OnSortClicked(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pane = nullptr;
};

class KESTRIMUI_EXPORT CMeasurementsPane : public CDockablePane {
    DECLARE_DYNAMIC(CMeasurementsPane)
public:
    enum Command : UINT {
        CmdLoadArchive = 143,
        CmdSortButton = 144,
        CmdGroupByType = 145,
        CmdSortAlphabetically = 146,
        CmdSortByType = 147,
        CmdSortByAccess = 148,
        CmdQueryResultDb = 32811,
        CmdUnloadArchives = 32827
    };
    static constexpr UINT kListId = 2;
    // Tool bar 171 (its images 171, high colour 172), the sort menu 173.
    static constexpr UINT ToolBarId = 171;
    static constexpr UINT ToolBarHiColourId = 172;
    static constexpr UINT SortMenuId = 173;
    // The list's small images, 16 pixels wide, red the mask.
    static constexpr UINT ImagesBitmap = 178;
    static constexpr const wchar_t* kFolderKey = L"ArchivStandardOrdner";
    // From this many measurements on, a count row follows.
    static constexpr int kCountRowAbove = 4;
    // A query of more rows than this shows its progress.
    static constexpr unsigned kProgressAbove = 10;
    // Opens the result database the settings name; the server connection by default.
    using ResultDbOpener = std::function<bool(CVyrResultDbConnection&, const CResultDbConnectionInfo&)>;
    using ProgressObserver = std::function<void(CFortschrittAnzeiger2&)>;

    CMeasurementsPane();
    ~CMeasurementsPane() override;

    void AttachDocument(CKestrimDoc* document) { m_document = document; }
    // The archive content pane that follows every change.
    void SetArchiveContentPane(CArchivContentPane* pane) { m_contentPane = pane; }
    bool AcquireCollections();
    void RefreshList();
    void LoadArchives();
    // False without document, or when the archive gave no measurement.
    bool AddArchive(const CString& path);
    void OnUnloadArchives();
    void SetResultDbConnection(const CResultDbConnectionInfo& info);
    void SetQueryInfo(const CResultDbQueryInfo& info);
    const CResultDbQueryInfo& QueryInfo() const { return m_queryInfo; }
    void OnQueryResultDb();
    void SetResultDbOpener(ResultDbOpener opener) { m_opener = std::move(opener); }
    // Sees the query's progress indicator once its range is set.
    void SetProgressObserver(ProgressObserver observer) { m_progressObserver = std::move(observer); }
    CResultDbQueryDialog& QueryDialog() { return *m_queryDialog; }
    void OnSort(UINT id);
    UINT SortCommand() const { return m_sortCommand; }
    void UpdateColumnTitles();
    // False for an id that is not one of the pane's commands.
    bool PaneCommand(UINT id);
    // The command's state; false for an id that is not the pane's.
    bool PaneCommandState(UINT id, bool& enabled, bool& checked);
    CViewList& List() { return m_list; }
    CPaneToolBar& ToolBar() { return m_toolBar; }
    CMeasurementsPaneMenuButton& SortButton() { return m_sortButton; }
    void AdjustLayout() override;
    // The list's images and the tool bar's locked images loaded again.
    void OnChangeVisualStyle();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnSetFocus(CWnd* pOldWnd);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    DECLARE_MESSAGE_MAP()

private:
    void RefillContent();
    // The sort button over the tool bar's first place, with the current sort command's image.
    bool CreateSortButton();
    void PlaceSortButton();
    void ShowSortImage();

    CPaneToolBar m_toolBar;
    CMeasurementsPaneMenuButton m_sortButton;
    CMenu m_sortMenu;
    CViewList m_list;
    CImageList m_images;
    UINT m_sortCommand = CmdGroupByType;
    CKestrimDoc* m_document = nullptr;
    CMessungReferenzSammlung* m_collection = nullptr;
    CArchivInhaltsManager* m_manager = nullptr;
    CArchivContentPane* m_contentPane = nullptr;
    CResultDbConnectionInfo m_connectionInfo;
    CResultDbQueryInfo m_queryInfo;
    std::unique_ptr<CResultDbQueryDialog> m_queryDialog;
    ResultDbOpener m_opener;
    ProgressObserver m_progressObserver;
};
