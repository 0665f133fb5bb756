/*
 * Lays out a resizable dialog from a template registered at start-up and ties its four controls to
 * the window's edges once it is created. The document pointer is only kept for callers, and the
 * buttons have no handlers here, so they act as the base dialog defines.
 */
#include "limit-editor/ui/SignalsAndChannelsManager.h"

#include "limit-editor/ui/KestrimUiStrings.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

IMPLEMENT_DYNAMIC(CSignalsAndChannelsManager, CDialog3d)

namespace {

using Signals = CSignalsAndChannelsManager;

constexpr DWORD kSignalsButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

// WS_THICKFRAME gives the border that can be dragged. The boxes span 7 to 147 and 153 to 293 of
// 300 units, leaving a gap of 6 and margins of 7.
const DialogTemplate kSignalsAndChannelsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    300,
    180,
    MAKEINTRESOURCEW(kestrimui::kSignalsCaption),
    L"MS Shell Dlg",
    8,
    {
        {WC_BUTTON, Signals::IdSignals, MAKEINTRESOURCEW(kestrimui::kSignalsGroup), BS_GROUPBOX | WS_VISIBLE, 7, 7, 140,
         144},
        {WC_BUTTON, Signals::IdChannels, MAKEINTRESOURCEW(kestrimui::kChannelsGroup), BS_GROUPBOX | WS_VISIBLE, 153, 7,
         140, 144},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(52000), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 239, 159, 54, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(52007), kSignalsButton, 7, 159, 54, 14},
    }};
const platform::ui::DialogTemplateRegistration g_signalsAndChannelsTemplate(Signals::IDD, kSignalsAndChannelsTemplate);

}  // namespace

CSignalsAndChannelsManager::CSignalsAndChannelsManager(CKestrimDoc* document)
    : CDialog3d(NO_DLL, IDD), m_document(document) {}

BOOL CSignalsAndChannelsManager::OnInitDialog() {
    // Creates the layout's starting point: the children must exist before they are tied to edges.
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdSignals, CEdges::LEFT_HALF() | CEdges::TOP_BOTTOM());
    D3dLayoutChild(IdChannels, CEdges::RIGHT_HALF() | CEdges::TOP_BOTTOM());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    // Comes after all four children have been given their edges.
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}
