/*
 * Lays out the alignment dialog as a template in memory and carries values between its controls
 * and an element. The constructor copies the element's alignment into m_values, the data exchange
 * moves m_values to and from the controls, and Apply hands them to the element. The action boxes
 * decide which number fields can be edited, so the enabling is worked out again after each click
 * on one and after each refill. The enabling reads the controls, not m_values, and therefore has
 * to follow any refill.
 */
#include "graphic-modules/ui/AusrichtenDialog.h"

#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using Align = CAusrichtenDialog;
constexpr DWORD kAlignCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kAlignEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
// The 16-bit form of -1, the usual id of controls that are not looked up, here the labels and
// group boxes.
constexpr UINT kAlignLabel = 0xFFFF;

// Positions and sizes are in dialog units. The order of the entries is also the tab order, so
// moving a line changes how the keyboard walks through the fields.
const DialogTemplate kAlignTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    250,
    150,
    MAKEINTRESOURCEW(41000),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kAlignLabel, MAKEINTRESOURCEW(41001), BS_GROUPBOX | WS_VISIBLE, 7, 5, 236, 60},
        {WC_STATIC, kAlignLabel, MAKEINTRESOURCEW(41002), WS_VISIBLE, 14, 18, 40, 10},
        {WC_EDIT, Align::IdTop, L"", kAlignEdit, 56, 16, 40, 12},
        {WC_STATIC, kAlignLabel, MAKEINTRESOURCEW(41003), WS_VISIBLE, 14, 32, 40, 10},
        {WC_EDIT, Align::IdLeft, L"", kAlignEdit, 56, 30, 40, 12},
        {WC_STATIC, kAlignLabel, MAKEINTRESOURCEW(41004), WS_VISIBLE, 14, 46, 40, 10},
        {WC_EDIT, Align::IdCenterX, L"", kAlignEdit, 56, 44, 40, 12},
        {WC_STATIC, kAlignLabel, MAKEINTRESOURCEW(41005), WS_VISIBLE, 126, 18, 50, 10},
        {WC_EDIT, Align::IdCenterY, L"", kAlignEdit, 180, 16, 40, 12},
        {WC_STATIC, kAlignLabel, MAKEINTRESOURCEW(41006), WS_VISIBLE, 126, 32, 50, 10},
        {WC_EDIT, Align::IdRight, L"", kAlignEdit, 180, 30, 40, 12},
        {WC_STATIC, kAlignLabel, MAKEINTRESOURCEW(41007), WS_VISIBLE, 126, 46, 50, 10},
        {WC_EDIT, Align::IdBottom, L"", kAlignEdit, 180, 44, 40, 12},
        {WC_BUTTON, kAlignLabel, MAKEINTRESOURCEW(41008), BS_GROUPBOX | WS_VISIBLE, 7, 68, 236, 52},
        {WC_BUTTON, Align::IdAlignRight, MAKEINTRESOURCEW(41009), kAlignCheck, 14, 80, 100, 10},
        {WC_BUTTON, Align::IdAlignBottom, MAKEINTRESOURCEW(41010), kAlignCheck, 126, 80, 100, 10},
        {WC_BUTTON, Align::IdCenterHorizontally, MAKEINTRESOURCEW(41011), kAlignCheck, 14, 93, 100, 10},
        {WC_BUTTON, Align::IdCenterVertically, MAKEINTRESOURCEW(41012), kAlignCheck, 126, 93, 100, 10},
        {WC_BUTTON, Align::IdAdjustWidth, MAKEINTRESOURCEW(41013), kAlignCheck, 14, 106, 100, 10},
        {WC_BUTTON, Align::IdAdjustHeight, MAKEINTRESOURCEW(41014), kAlignCheck, 126, 106, 100, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41015), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 79, 128, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41016), WS_TABSTOP | WS_VISIBLE, 136, 128, 50, 14},
        {WC_BUTTON, Align::IdApply, MAKEINTRESOURCEW(41017), WS_TABSTOP | WS_VISIBLE, 193, 128, 50, 14},
    }};
// Registers the template while static objects are set up, so it can be found by its id before any
// dialog is constructed. It has to stay below kAlignTemplate, since objects in one source file are
// initialised from top to bottom.
const platform::ui::DialogTemplateRegistration g_alignTemplate(Align::kTemplateId, kAlignTemplate);

}  // namespace

// Keeps a reference, so the element must outlive the dialog. m_values is filled here, before any
// window exists, ready for the first exchange.
CAusrichtenDialog::CAusrichtenDialog(CGRectangle& element, CWnd* parent)
    : CDialog3d(OrbelleUiDLL, kTemplateId, parent), m_element(element), m_values(element.AlignmentFromElement()) {}

BOOL CAusrichtenDialog::OnInitDialog() {
    // The base class fills the controls from m_values. UpdateEnabling reads the check boxes and so
    // has to come after it.
    CDialog3d::OnInitDialog();
    UpdateEnabling();
    return TRUE;
}

// Serves both directions: UpdateData(TRUE) reads the controls into m_values, UpdateData(FALSE)
// writes them back. Disabled fields take part too. Text that is no number makes the reading fail.
void CAusrichtenDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdTop, m_values.top);
    DDX_Text(pDX, IdLeft, m_values.left);
    DDX_Text(pDX, IdCenterX, m_values.centerX);
    DDX_Text(pDX, IdCenterY, m_values.centerY);
    DDX_Text(pDX, IdRight, m_values.right);
    DDX_Text(pDX, IdBottom, m_values.bottom);
    DDX_Check(pDX, IdAlignRight, m_values.alignRight);
    DDX_Check(pDX, IdAlignBottom, m_values.alignBottom);
    DDX_Check(pDX, IdCenterHorizontally, m_values.centerHorizontally);
    DDX_Check(pDX, IdCenterVertically, m_values.centerVertically);
    DDX_Check(pDX, IdAdjustWidth, m_values.adjustWidth);
    DDX_Check(pDX, IdAdjustHeight, m_values.adjustHeight);
}

// Asks the check boxes directly, because m_values does not follow a click until the next exchange.
void CAusrichtenDialog::UpdateEnabling() {
    auto const checked = [this](int id) { return IsDlgButtonChecked(id) != 0; };
    bool const adjustWidth = checked(IdAdjustWidth);
    bool const adjustHeight = checked(IdAdjustHeight);
    // A field is open when an action needs it. Adjusting the height needs top and bottom, aligning
    // at the bottom just the bottom. With no box checked, all six fields are disabled.
    std::pair<int, bool> const rules[] = {
        {IdTop, adjustHeight},
        {IdBottom, adjustHeight || checked(IdAlignBottom)},
        {IdLeft, adjustWidth},
        {IdRight, adjustWidth || checked(IdAlignRight)},
        {IdCenterY, checked(IdCenterVertically)},
        {IdCenterX, checked(IdCenterHorizontally)},
    };
    for (auto const& [id, on] : rules)
        if (CWnd* edit = GetDlgItem(id))
            edit->EnableWindow(on ? TRUE : FALSE);
}

BOOL CAusrichtenDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    // Relies on the six action boxes having the consecutive ids 1235 to 1240, so an id given to
    // another control must stay out of that range. The boxes toggle themselves, so their new state
    // can already be read here.
    if (HIWORD(wParam) == BN_CLICKED && id >= IdAlignRight && id <= IdAlignBottom) {
        UpdateEnabling();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && id == IdApply) {
        if (Apply()) {
            // Reads the element again, so the fields show where it ended up. The enabling comes
            // last because the refill changes the boxes it reads.
            m_values = m_element.AlignmentFromElement();
            UpdateData(FALSE);
            UpdateEnabling();
        }
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

// Stops at the first failure: either a field could not be read, and the element is not touched, or
// the element refused the values and the error box appears. Both callers use the result to decide
// whether to go on.
bool CAusrichtenDialog::Apply() {
    if (!UpdateData(TRUE))
        return false;
    if (!m_element.ApplyAlignment(m_values)) {
        AfxMessageBox(OrbelleLoadString(orbelle_text::NotPossible), MB_OK | MB_ICONERROR);
        return false;
    }
    UpdateData(FALSE);
    return true;
}

// Does not call the base class, which would close the dialog in any case. After a failure it stays
// open for corrections.
void CAusrichtenDialog::OnOK() {
    if (Apply())
        EndDialog(IDOK);
}
