#include "production-database/ui/NameDialog.h"

#include "production-database/HolletLibrary.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"

namespace {

constexpr UINT kTextPrompt = 19;

const DialogTemplate kNameTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    0,
    0,
    186,
    79,
    MAKEINTRESOURCEW(140),
    L"MS Sans Serif",
    8,
    {
        {WC_EDIT, CNameDialog::IdPrompt, L"", WS_BORDER | WS_VISIBLE | ES_READONLY | ES_MULTILINE | ES_CENTER, 7, 7,
         172, 28},
        {WC_EDIT, CNameDialog::IdName, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL, 7, 38, 172, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(141), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 129, 58, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(142), WS_TABSTOP | WS_VISIBLE, 7, 58, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_nameTemplate(CNameDialog::kTemplateId, kNameTemplate);

}  // namespace

CNameDialog::CNameDialog(const CString& initialName, CWnd* parent)
    : CDialog(kTemplateId, parent), m_prompt(HolletLoadString(kTextPrompt)), m_name(initialName) {}

CNameDialog::~CNameDialog() = default;

void CNameDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IdPrompt, m_prompt);
    DDX_Text(pDX, IdName, m_name);
}
