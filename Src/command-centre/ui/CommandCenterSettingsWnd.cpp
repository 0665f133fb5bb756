/*
 * Edits the centre's core options in a modeless window and mirrors its sequencer log. On opening,
 * the option values are read from the centre into members and reach the controls through the data
 * exchange, and the list is filled from the centre's stored log. Apply runs the exchange the other
 * way and calls the centre's setters, so an edit has no effect before Apply or OK. While the
 * window is open, AddLogLine appends new lines. The centre is held by reference and must outlive
 * the window.
 */
#include "command-centre/ui/CommandCenterSettingsWnd.h"

#include "command-centre/centre/CommandCenter.h"
#include "command-centre/ui/PluvetUiLibrary.h"

#include "dialog-toolkit/ui/Edges.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr DWORD kCentreSettingsCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;

using S = CCommandCenterSettingsWnd;

// WS_GROUP on the first radio button opens the group and on the log label ends it, so the three
// buttons exclude one another and DDX_Radio counts just these.
const DialogTemplate kCentreSettingsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    260,
    220,
    MAKEINTRESOURCEW(41535),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, S::IdOptions, MAKEINTRESOURCEW(41536), BS_GROUPBOX | WS_VISIBLE, 7, 4, 246, 40},
        {WC_BUTTON, S::IdVerbose, MAKEINTRESOURCEW(41537), kCentreSettingsCheck, 14, 16, 150, 10},
        {WC_BUTTON, S::IdNilEntry, MAKEINTRESOURCEW(41538), kCentreSettingsCheck, 14, 29, 150, 10},
        {WC_BUTTON, S::IdDoubleInsertGroup, MAKEINTRESOURCEW(41539), BS_GROUPBOX | WS_VISIBLE, 7, 48, 246, 50},
        {WC_BUTTON, S::IdDoubleInsertError, MAKEINTRESOURCEW(41540),
         BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 14, 60, 60, 10},
        {WC_BUTTON, S::IdDoubleInsertIgnore, MAKEINTRESOURCEW(41541), BS_AUTORADIOBUTTON | WS_VISIBLE, 14, 72, 50, 10},
        {WC_BUTTON, S::IdDoubleInsertCancel, MAKEINTRESOURCEW(41542), BS_AUTORADIOBUTTON | WS_VISIBLE, 14, 84, 95, 10},
        {WC_STATIC, S::IdLogLabel, MAKEINTRESOURCEW(41543), WS_VISIBLE | WS_GROUP, 7, 104, 80, 10},
        {WC_BUTTON, S::IdDebugOutput, MAKEINTRESOURCEW(41544), kCentreSettingsCheck, 133, 103, 120, 10},
        {WC_LISTBOX, S::IdLog, L"",
         WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, 7, 116, 246, 78},
        {WC_BUTTON, S::IdApply, MAKEINTRESOURCEW(41545), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 200, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 203, 200, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_centreSettingsTemplate(CCommandCenterSettingsWnd::kTemplateId,
                                                                        kCentreSettingsTemplate);

// Mirrors the centre's log: never more than its 121 lines.
constexpr int kCentreSettingsLogLimit = static_cast<int>(CCommandCenter::kTsoLogLines) - 1;

}  // namespace

CCommandCenterSettingsWnd::CCommandCenterSettingsWnd(CCommandCenter& centre)
    : CDialog3d(PluvetUiDLL, kTemplateId), m_centre(centre) {}

CCommandCenterSettingsWnd::~CCommandCenterSettingsWnd() { Close(); }

// A window already open is raised without reading the centre's values again, so edits not yet
// applied stay in the controls.
bool CCommandCenterSettingsWnd::Open() {
    if (IsWindow()) {
        BringWindowToTop();
        return true;
    }
    return DisplayDialog() != 0 && IsWindow();
}

void CCommandCenterSettingsWnd::Close() {
    if (IsWindow())
        DestroyWindow();
}

BOOL CCommandCenterSettingsWnd::OnInitDialog() {
    // Set before the base call, whose data exchange puts the members into the controls; assigned
    // later, they would not show.
    m_verbose = m_centre.VerboseSetting(0);
    m_debugOutput = m_centre.VerboseSetting(1);
    m_nilEntry = m_centre.Options();
    // The enum value doubles as the radio index, so the enum and the buttons in the template must
    // keep the same order.
    m_doubleInsert = static_cast<int>(m_centre.DoubleInsertOption());
    CDialog3d::OnInitDialog();
    SetWindowText(m_centre.SettingsTitle());
    D3dLayoutChild(IdLogLabel, CEdges::TOP_LEFT());
    D3dLayoutChild(IdDebugOutput, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdLog, CEdges::LEFT_RIGHT() | CEdges::TOP_BOTTOM());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    // m_log is attached to its list box by the data exchange, so lines can go in only from here
    // on.
    for (CString const& line : m_centre.TsoLog())
        m_log.AddString(line);
    return TRUE;
}

void CCommandCenterSettingsWnd::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdLog, m_log);
    DDX_Check(pDX, IdDebugOutput, m_debugOutput);
    DDX_Check(pDX, IdVerbose, m_verbose);
    DDX_Check(pDX, IdNilEntry, m_nilEntry);
    DDX_Radio(pDX, IdDoubleInsertError, m_doubleInsert);
}

void CCommandCenterSettingsWnd::AddLogLine(CString const& line) {
    if (!IsWindow())
        return;
    // With the limit at 120, a list of 121 lines loses its oldest before the new one goes in and
    // stays at 121.
    if (m_log.GetCount() > kCentreSettingsLogLimit)
        m_log.DeleteString(0);
    m_log.AddString(line);
}

void CCommandCenterSettingsWnd::Apply() {
    UpdateData(TRUE);
    m_centre.SetVerboseSetting(0, m_verbose);
    m_centre.SetVerboseSetting(1, m_debugOutput);
    m_centre.SetOptions(m_nilEntry);
    // DDX_Radio yields -1 when no button is checked; the centre then keeps its present option.
    if (m_doubleInsert >= CCommandCenter::DoubleInsertError && m_doubleInsert <= CCommandCenter::DoubleInsertCancel)
        m_centre.SetDoubleInsertOption(static_cast<CCommandCenter::DoubleInsert>(m_doubleInsert));
    m_centre.RefreshDisplays(1);
}

// Apply comes first because it reads the controls, which Close destroys.
void CCommandCenterSettingsWnd::OnOK() {
    Apply();
    Close();
}

BOOL CCommandCenterSettingsWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdApply) {
        Apply();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}
