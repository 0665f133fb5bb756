/*
 * Shows a resizable dialog with one list row per entry of the state object and three check cells
 * in each row. The state object holds the values: a click is passed to it, and the row's checks
 * are then read back from it. A list row's number is also its index in the state's rows, so the
 * list has to keep that order.
 */
#include "processing-modules/ui/RectifyMuxChannelsDialogWindow.h"
#include "processing-modules/ChannelModuleSupport.h"
#include "processing-modules/TessilStrings.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

// Positions are in dialog units: the list ends at 5 + 128 = 133, the buttons start at 140, and the
// Cancel button ends at 325 like the list.
const DialogTemplate kRectifyDialogTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    330,
    160,
    MAKEINTRESOURCEW(56100),
    nullptr,
    0,
    {
        {WC_LISTVIEW, CRectifyMuxChannelsDialogWindow::IdList, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5,
         5, 320, 128},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(56006), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 5, 140, 55, 14},
        {WC_BUTTON, CRectifyMuxChannelsDialogWindow::IdApply, MAKEINTRESOURCEW(56005), WS_TABSTOP | WS_VISIBLE, 137,
         140, 55, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(56004), WS_TABSTOP | WS_VISIBLE, 270, 140, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration g_rectifyDialogTemplate(CRectifyMuxChannelsDialogWindow::kTemplateId,
                                                                       kRectifyDialogTemplate);

}  // namespace

CRectifyMuxChannelsDialogWindow::CRectifyMuxChannelsDialogWindow(CRectifyMuxChannelsDialog& state)
    : StateDialogWindow(kTemplateId, state) {}

BOOL CRectifyMuxChannelsDialogWindow::OnInitDialog() {
    // The base call comes first because it runs DoDataExchange, which binds m_list to its control;
    // the column calls below need that.
    CDialog3d::OnInitDialog();
    m_list.SetFullRowSelect();
    m_list.InsertColumn(ColumnRectify, Clavis::SensorName(), LVCFMT_LEFT, 165);
    m_list.InsertColumn(ColumnRemoveDc, TessilLoadString(tessil_text::ColumnRemoveDc), LVCFMT_LEFT, 70);
    m_list.InsertColumn(ColumnPeakHold, platform::LoadLibraryString(56141), LVCFMT_LEFT, 70);
    m_list.InsertColumn(ColumnClipPeak, platform::LoadLibraryString(56142), LVCFMT_LEFT, 70);
    m_list.InsertColumn(ColumnClipCenter, platform::LoadLibraryString(56143), LVCFMT_LEFT, 70);
    m_list.m_StateCallback = [this](int row, int column) { OnCheckClicked(row, column); };
    FillRows();
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    CompleteLayoutWithButtonsBelow();
    return TRUE;
}

void CRectifyMuxChannelsDialogWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
}

void CRectifyMuxChannelsDialogWindow::FillRows() {
    if (!m_list.IsWindow())
        return;
    m_list.DeleteAllItems();
    int row = 0;
    for (CRectifyMuxChannelsDialog::Row const& entry : m_state.Rows()) {
        m_list.InsertItem(row, entry.name);
        m_list.SetItemData(row, row);
        m_list.SetItemText(row, ColumnClipPeak, entry.clipPeak, L"%g");
        m_list.SetItemText(row, ColumnClipCenter, entry.clipCenter, L"%g");
        for (int column : {static_cast<int>(ColumnClipPeak), static_cast<int>(ColumnClipCenter)}) {
            m_list.SetEdit(row, column, true);
            // The clip cells get the edit style but are disabled, so their values are shown and
            // cannot be changed here.
            m_list.SetEnabled(row, column, false);
        }
        ShowChecks(row);
        ++row;
    }
}

// The row is used as an index without a check, so callers must pass one that exists in the state's
// rows.
void CRectifyMuxChannelsDialogWindow::ShowChecks(int row) {
    CRectifyMuxChannelsDialog::Row const& entry = m_state.Rows()[static_cast<size_t>(row)];
    m_list.SetCheckbox(row, ColumnRectify, entry.rectify);
    m_list.SetCheckbox(row, ColumnRemoveDc, entry.removeDc);
    m_list.SetCheckbox(row, ColumnPeakHold, entry.peakHold);
}

void CRectifyMuxChannelsDialogWindow::OnCheckClicked(int row, int column) {
    // Columns beyond ColumnPeakHold, such as the clip values, have no check to toggle. The row
    // test protects the indexing in ShowChecks.
    if (row < 0 || row >= static_cast<int>(m_state.Rows().size()) || column > ColumnPeakHold)
        return;
    m_state.OnCheck(static_cast<unsigned>(row), static_cast<unsigned>(column));
    // Rereads all three checks, not just the clicked one, so the row shows whatever the state
    // holds after OnCheck.
    ShowChecks(row);
}
