/*
 * Connects the controls for a carrier interval, its inside or outside choice and a result key to
 * the module's dialog state. The bounds and the choice travel through DoDataExchange, while the
 * key control is filled and read by separate calls next to UpdateData. Refresh therefore has to
 * push both parts to the screen, and ReadControls has to collect both. The received signals are
 * only displayed and never read back.
 */
#include "processing-modules/ui/ModulationsSpektrumDialogWindow.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

// Labels and group boxes; the code needs their ids only to place them and to lay them out on
// resizing.
enum : UINT {
    IdSpektrumRangeGroup = 2124,
    IdSpektrumRangeHint = 2176,
    IdSpektrumKeyGroup = 2125,
    IdSpektrumReceivedGroup = 2062,
    IdSpektrumDescription = 2175
};

const DialogTemplate kModulationsSpektrumTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    220,
    262,
    MAKEINTRESOURCEW(56042),
    nullptr,
    0,
    {
        {WC_STATIC, IdSpektrumDescription, MAKEINTRESOURCEW(56043), WS_VISIBLE, 5, 5, 210, 18},
        {WC_BUTTON, IdSpektrumRangeGroup, MAKEINTRESOURCEW(56044), BS_GROUPBOX | WS_VISIBLE, 5, 26, 210, 78},
        {WC_EDIT, CModulationsSpektrumDlgWindow::IdLower, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 12, 40, 90, 12},
        {WC_EDIT, CModulationsSpektrumDlgWindow::IdUpper, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 118, 40, 90, 12},
        {WC_STATIC, IdSpektrumRangeHint, MAKEINTRESOURCEW(56045), WS_VISIBLE, 12, 56, 196, 10},
        {WC_BUTTON, CModulationsSpektrumDlgWindow::IdInside, MAKEINTRESOURCEW(56046),
         BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 12, 70, 196, 10},
        {WC_BUTTON, CModulationsSpektrumDlgWindow::IdOutside, MAKEINTRESOURCEW(56047), BS_AUTORADIOBUTTON | WS_VISIBLE,
         12, 84, 196, 10},
        {WC_BUTTON, IdSpektrumKeyGroup, MAKEINTRESOURCEW(56048), BS_GROUPBOX | WS_VISIBLE, 5, 108, 210, 50},
        {WC_LISTVIEW, CModulationsSpektrumDlgWindow::IdResultKey, L"",
         LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 12, 120, 196, 32},
        {WC_BUTTON, IdSpektrumReceivedGroup, MAKEINTRESOURCEW(56049), BS_GROUPBOX | WS_VISIBLE, 5, 162, 210, 74},
        {WC_LISTBOX, CModulationsSpektrumDlgWindow::IdReceived, L"",
         WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | WS_VISIBLE, 12, 174, 196, 56},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(56006), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 5, 242, 55, 14},
        {WC_BUTTON, CModulationsSpektrumDlgWindow::IdApply, MAKEINTRESOURCEW(56050), WS_TABSTOP | WS_VISIBLE, 82, 242,
         55, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(56051), WS_TABSTOP | WS_VISIBLE, 160, 242, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration g_modulationsSpektrumTemplate(CModulationsSpektrumDlgWindow::kTemplateId,
                                                                             kModulationsSpektrumTemplate);

}  // namespace

CModulationsSpektrumDlgWindow::CModulationsSpektrumDlgWindow(CModulationsSpektrumDlg& state)
    : StateDialogWindow(kTemplateId, state) {}

void CModulationsSpektrumDlgWindow::FillReceived() {
    tessilui::FillListBox(*this, IdReceived, m_state.ReceivedLines());
}

void CModulationsSpektrumDlgWindow::Refresh() {
    // Covers the bounds and the radio buttons only. The key and the received lines are not part of
    // the data exchange and are filled by the two calls below.
    UpdateData(FALSE);
    m_resultKey.fill(m_state.values.result_key);
    FillReceived();
}

BOOL CModulationsSpektrumDlgWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    tessilui::ShowInstrumentAndParameter(m_resultKey);
    m_resultKey.fill(m_state.values.result_key);
    FillReceived();
    // These controls sit above the received signals and follow the width only, so the extra height
    // of a taller window is left to the received group and its list box.
    for (int id :
         {static_cast<int>(IdSpektrumDescription), static_cast<int>(IdSpektrumRangeGroup), static_cast<int>(IdLower),
          static_cast<int>(IdUpper), static_cast<int>(IdSpektrumRangeHint), static_cast<int>(IdInside),
          static_cast<int>(IdOutside), static_cast<int>(IdSpektrumKeyGroup), static_cast<int>(IdResultKey)})
        D3dLayoutChild(id, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdSpektrumReceivedGroup, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdReceived, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    CompleteLayoutWithButtonsBelow();
    return TRUE;
}

void CModulationsSpektrumDlgWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    // DDX_Radio works on an int, so the state's bool is converted before the exchange when showing
    // and after it when saving. Moving either conversion to the other side of DDX_Radio would use
    // the previous value of m_exclude.
    if (!pDX->m_bSaveAndValidate)
        m_exclude = m_state.values.exclude ? 1 : 0;
    DDX_Control(pDX, IdResultKey, m_resultKey);
    // The bounds are exchanged with the state itself, without a member in between as the radio
    // choice has.
    DDX_Text(pDX, IdLower, m_state.values.lower);
    DDX_Text(pDX, IdUpper, m_state.values.upper);
    // Names the first button of the group, the one with WS_GROUP, and counts from there: 0 is
    // IdInside, 1 is IdOutside. An exclude of true thus becomes 1 and checks IdOutside. With no
    // button checked the value is -1, which is saved as exclude = false.
    DDX_Radio(pDX, IdInside, m_exclude);
    if (pDX->m_bSaveAndValidate)
        m_state.values.exclude = m_exclude == 1;
}

void CModulationsSpektrumDlgWindow::ReadControls() {
    UpdateData(TRUE);
    tessilui::TakeInstrumentAndParameter(m_resultKey, m_state.values.result_key);
}
