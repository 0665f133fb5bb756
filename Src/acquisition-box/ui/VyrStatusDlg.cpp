// The status window of one box.

#include "acquisition-box/ui/VyrStatusDlg.h"

#include "acquisition-box/ui/FenwickUiLibrary.h"
#include "acquisition-box/ui/StatusImages.h"

#include "acquisition-box/BoxStatusRows.h"
#include "acquisition-box/FenwickStrings.h"
#include "acquisition-box/FenwickUiTextIds.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrBoxModuleInterface.h"

#include "Runcible/CentralMessageService.h"

#include "dialog-toolkit/ui/Edges.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"

namespace {

using Dlg = CVyrStatusDlg;

// Runs the status window of one box from a repeating callback. Open creates the window and
// registers the callback, which runs Refresh: the supplies are read and Fill rebuilds the list
// from the box's status. Update also ends in Fill, but resets the box first. The shared state is
// m_callback, where 0 means that nothing is registered; Close and the destructor both go through
// Unregister, because the callback holds a pointer to this object.
constexpr DWORD kStatusPush = WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kStatusTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    197,
    221,
    MAKEINTRESOURCEW(49021),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_LISTVIEW, Dlg::IdList, L"", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 7, 183,
         186},
        {WC_BUTTON, Dlg::IdUpdate, MAKEINTRESOURCEW(fenwickui_text::Update), kStatusPush, 7, 200, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(fenwickui_text::Close), kStatusPush, 140, 200, 50, 14},
    }};
// Static objects of one file are initialised in the order of their definitions, so the template
// has to stand above this registration, which takes it as an argument.
const platform::ui::DialogTemplateRegistration g_statusTemplate(Dlg::kTemplateId, kStatusTemplate);

}  // namespace

CVyrStatusDlg::CVyrStatusDlg(CVyrBoxModuleInterface& source)
    : CDialog3d(FenwickUiDLL, kTemplateId, nullptr), m_source(source) {}

CVyrStatusDlg::~CVyrStatusDlg() {
    Unregister();
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CVyrStatusDlg::Open() {
    if (GetSafeHwnd() != nullptr) {
        ShowWindow(SW_SHOW);
        SetForegroundWindow();
    } else if (m_source.Box() != nullptr) {
        // A new window is filled at once, so its rows do not depend on the first run of the
        // callback.
        DisplayDialog();
        Fill();
    }
    // Open may be called again while the window is up; the test keeps one callback per dialog.
    if (m_callback == 0)
        m_callback = CCentralMessageService::RegisterRegularCallback([this] { Refresh(); }, kRefreshMs, true);
}

void CVyrStatusDlg::Close() {
    Unregister();
    // The dialog object can outlive its window, and OnInitDialog makes the images anew for each
    // window, so the old list is released here.
    if (m_images.GetSafeHandle() != nullptr)
        m_images.DeleteImageList();
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CVyrStatusDlg::Unregister() {
    if (m_callback != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
    m_callback = 0;
}

void CVyrStatusDlg::Refresh() {
    CVyrBox* box = m_source.Box();
    if (box == nullptr)
        return;
    box->ReadSupplyStatus();
    Fill();
}

void CVyrStatusDlg::Update() {
    CVyrBox* box = m_source.Box();
    if (box == nullptr)
        return;
    {
        CWaitCursor wait;
        // The callback's interval is 0 while the box is reset and returns to kRefreshMs at the end
        // of the block. Without a callback both calls are skipped.
        if (m_callback != 0)
            CCentralMessageService::UpdateRegularCallback(m_callback, 0, true);
        using C = CVyrChangeConsequence;
        // Collected before the reset, so that the settings can be applied again after it. BoxStop
        // is taken out, so the second ApplyConsequence is not asked to stop the box.
        C restore;
        box->CollectConsequences(restore);
        restore.ClearBoxFlag(C::BoxStop);
        C reset;
        reset.SetBoxFlag(C::BoxStop);
        reset.SetBoxFlag(C::BoxReset);
        box->SetChangeConsequence(reset);
        box->ApplyConsequence();
        // The supplies are read between the two applies: after the reset, but before the settings
        // are restored.
        box->ReadSupplyStatus();
        box->SetChangeConsequence(restore);
        box->ApplyConsequence();
        if (m_callback != 0)
            CCentralMessageService::UpdateRegularCallback(m_callback, kRefreshMs, true);
    }
    Fill();
}

BOOL CVyrStatusDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetDlgItemText(IdUpdate, platform::LoadLibraryString(fenwickui_text::Update));
    SetDlgItemText(IDCANCEL, platform::LoadLibraryString(fenwickui_text::Close));
    if (fenwickui::MakeStatusImages(m_images))
        m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_list.SetBkColor(GetSysColor(COLOR_WINDOW));
    m_list.InsertColumn(ColumnName, FenwickLoadString(fenwick_text::StatusName), LVCFMT_LEFT, 170);
    m_list.InsertColumn(ColumnValue, FenwickLoadString(fenwick_text::StatusValue), LVCFMT_RIGHT, 50);
    m_list.InsertColumn(ColumnStatus, FenwickLoadString(fenwick_text::Status), LVCFMT_LEFT, 50);
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdUpdate, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CVyrStatusDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
}

BOOL CVyrStatusDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdUpdate) {
        Update();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CVyrStatusDlg::OnCancel() { Close(); }

void CVyrStatusDlg::Fill() {
    CVyrBox* box = m_source.Box();
    // Without a window, an attached list control or a box nothing is touched, so rows already
    // shown stay as they are.
    if (GetSafeHwnd() == nullptr || m_list.GetSafeHwnd() == nullptr || box == nullptr)
        return;
    m_list.DeleteAllItems();
    int row = 0;
    for (fenwick::StatusRow const& status : fenwick::BoxStatusRows(box->Status())) {
        m_list.InsertItem(row, status.name);
        // Supply rows pass their value itself to the list; the others, such as flags, pass text
        // prepared by BoxStatusRows.
        if (status.supply)
            m_list.SetItemText(row, ColumnValue, status.value);
        else
            m_list.SetItemText(row, ColumnValue, status.text.GetString());
        m_list.SetItemImage(row, ColumnStatus, status.image);
        ++row;
    }
}
