/*
 * Lets the user edit the customer query's settings object in a dialog whose template is built in
 * code. Opening copies the settings into the members and from there into the controls; OK takes
 * the same way back. In between only the members and controls change, so cancelling leaves the
 * settings as they were. The settings object is reached through a plain pointer and has to outlive
 * the dialog.
 */
#include "archive-presentation/ui/database/DravikSettingsDialog.h"

#include "archive-presentation/database/DravikQuerySettings.h"
#include "archive-presentation/ui/PellionUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

namespace {

constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_VISIBLE;
constexpr DWORD kGruppe = BS_GROUPBOX | WS_VISIBLE;
// WS_GROUP in the common edit style matters for the radio buttons: the edit IdLadenMax behind them
// starts a new group and so ends theirs.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE | WS_GROUP;
constexpr DWORD kKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kStandard = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

// Texts of the window library's string table.
wchar_t const* T(unsigned id) { return MAKEINTRESOURCEW(id); }

using D = CDravikSettingsDialog;
// The order of the entries is the tab order and also sets the radio group. It begins at IdExakt,
// which carries WS_GROUP, and runs up to IdLadenMax, so IdSchnell has to stay between the two.
const DialogTemplate kVorlage{
    kPopup,
    0,
    0,
    0,
    290,
    236,
    T(13701),
    nullptr,
    0,
    {
        {WC_BUTTON, 1701, T(13702), kGruppe, 7, 7, 276, 44},
        {WC_BUTTON, D::IdAutoQuery, T(13703), kCheck | WS_GROUP, 14, 19, 260, 10},
        {WC_STATIC, D::IdNachText, T(13704), WS_VISIBLE, 14, 34, 130, 10},
        {WC_EDIT, D::IdTimeout, L"", kEdit, 146, 32, 50, 13},
        {WC_STATIC, D::IdMsText, MAKEINTRESOURCEW(42084), WS_VISIBLE, 200, 34, 30, 10},
        {WC_BUTTON, 1702, T(13705), kGruppe, 7, 56, 276, 30},
        {WC_STATIC, 1703, T(13706), WS_VISIBLE, 14, 70, 140, 10},
        {WC_EDIT, D::IdDisplayMax, L"", kEdit, 156, 68, 50, 13},
        {WC_STATIC, 1704, T(13707), WS_VISIBLE, 210, 70, 70, 10},
        {WC_BUTTON, 1705, T(13708), kGruppe, 7, 91, 276, 86},
        {WC_BUTTON, D::IdExakt, T(13709), kRadio | WS_GROUP | WS_TABSTOP, 14, 104, 200, 10},
        {WC_BUTTON, D::IdSchnell, T(13710), kRadio, 14, 117, 200, 10},
        {WC_STATIC, 1706, T(13711), WS_VISIBLE, 14, 134, 140, 18},
        {WC_EDIT, D::IdLadenMax, L"", kEdit, 156, 134, 50, 13},
        {WC_STATIC, 1707, T(13712), WS_VISIBLE, 210, 136, 70, 18},
        {WC_BUTTON, D::IdBasistypen, T(13713), kCheck | WS_GROUP, 14, 158, 260, 10},
        {WC_BUTTON, 1708, T(13714), kGruppe, 7, 182, 276, 30},
        {WC_BUTTON, D::IdSchliessen, T(13715), kCheck | WS_GROUP | BS_MULTILINE, 14, 194, 264, 14},
        {WC_BUTTON, IDOK, T(13716), kStandard, 172, 216, 50, 14},
        {WC_BUTTON, IDCANCEL, T(13717), kKnopf, 232, 216, 50, 14},
    }};
// Has to stay below kVorlage: objects of one source file at namespace scope are initialised in the
// order of their definition, and the registration takes the finished template.
const platform::ui::DialogTemplateRegistration g_vorlage(D::kTemplateId, kVorlage);

}  // namespace

BEGIN_MESSAGE_MAP(CDravikSettingsDialog, CDialog3d)
ON_BN_CLICKED(IdAutoQuery, OnAutoQuery)
END_MESSAGE_MAP()

CDravikSettingsDialog::CDravikSettingsDialog(CDravikQuerySettings* settings, CWnd* parent)
    : CDialog3d(PellionUiDLL, kTemplateId, parent), m_settings(settings) {}

CDravikSettingsDialog::~CDravikSettingsDialog() = default;

void CDravikSettingsDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdDisplayMax, m_displayMax);
    DDX_Check(pDX, IdAutoQuery, m_autoQuery);
    // Transfers the index within the group, not a control id: 0 is IdExakt, 1 is IdSchnell.
    // Another radio button put between them would shift the numbers that OnInitDialog and OnOK
    // use.
    DDX_Radio(pDX, IdExakt, m_queryMode);
    DDX_Text(pDX, IdTimeout, m_timeout);
    DDX_Text(pDX, IdLadenMax, m_ladenMax);
    DDX_Check(pDX, IdSchliessen, m_schliessen);
    DDX_Check(pDX, IdBasistypen, m_basistypen);
}

BOOL CDravikSettingsDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // The members get their values only after the base call, so the explicit UpdateData(FALSE)
    // below is needed to show them.
    m_displayMax = m_settings->m_autoDisplayMax.Value();
    m_autoQuery = m_settings->m_autoQuery.Value() ? 1 : 0;
    m_timeout = m_settings->m_autoQueryTimeout.Value();
    m_queryMode = m_settings->m_quickAndDirtyQueries.Value() ? 1 : 0;
    m_basistypen = m_settings->m_queryForBaseTypes.Value() ? 1 : 0;
    m_ladenMax = m_settings->m_protokollwerteLadenMax.Value();
    m_schliessen = m_settings->m_autoCloseQueryDialog.Value() ? 1 : 0;
    UpdateData(FALSE);
    // Reads the check box itself, so it has to follow the transfer; before it, the time-out
    // controls would be set by the old state of the box.
    OnAutoQuery();
    return TRUE;
}

void CDravikSettingsDialog::OnAutoQuery() {
    // The check box alone: a bad number elsewhere must not stop the controls following it.
    auto* check = static_cast<CButton*>(GetDlgItem(IdAutoQuery));
    m_autoQuery = check != nullptr && check->GetCheck() == BST_CHECKED ? 1 : 0;
    // The edit and the two texts around it are greyed together. A disabled time-out edit still
    // takes part in the transfer on OK, so its number has to be valid even then.
    for (int id : {int(IdTimeout), int(IdNachText), int(IdMsText)})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(m_autoQuery != 0);
}

void CDravikSettingsDialog::OnOK() {
    // A failed transfer may already have changed some members, but the settings are written only
    // once all edits have been read.
    if (!UpdateData(TRUE))
        return;
    m_settings->m_autoDisplayMax = m_displayMax;
    m_settings->m_autoQuery = m_autoQuery != 0;
    m_settings->m_autoQueryTimeout = m_timeout;
    m_settings->m_quickAndDirtyQueries = m_queryMode == 1;
    m_settings->m_queryForBaseTypes = m_basistypen != 0;
    m_settings->m_protokollwerteLadenMax = m_ladenMax;
    m_settings->m_autoCloseQueryDialog = m_schliessen != 0;
    EndDialog(IDOK);
}
