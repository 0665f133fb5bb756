// The special-commands page.

#include "acquisition-box/ui/SpcCommands.h"

#include "acquisition-box/ui/FenwickUiLibrary.h"

#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrCommandIo.h"
#include "acquisition-box/VyrContainer.h"
#include "acquisition-box/VyrSystemLink.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <cwchar>

namespace {

// The page's caption and tab text in the window library's table.
constexpr UINT kCaption = 49005;
// Shared by the push buttons. The check box and the group box spell out their own styles; the
// group box takes no tab stop.
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
// ES_AUTOHSCROLL lets the text scroll in the narrow field; the limit to two characters comes from
// DoDataExchange.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
using P = CSpcCommands;

// A child window without caption bar or border, since the settings sheet holds it as a page. The
// group box covers 7 to 373 across and 45 to 95 down, and the controls of the register read lie
// inside it.
const DialogTemplate kSpcCommandsTemplate{
    WS_CHILD | DS_CONTROL,
    0,
    0,
    0,
    380,
    119,
    MAKEINTRESOURCEW(kCaption),
    nullptr,
    0,
    {
        {WC_BUTTON, P::IdStop, MAKEINTRESOURCEW(49006), kButton, 7, 7, 70, 14},
        {WC_BUTTON, P::IdStart, MAKEINTRESOURCEW(49007), kButton, 7, 25, 70, 14},
        {WC_BUTTON, P::IdFpgaReboot, MAKEINTRESOURCEW(49008), kButton, 84, 7, 70, 14},
        {WC_BUTTON, P::IdReconnect, MAKEINTRESOURCEW(49009), kButton, 84, 25, 70, 14},
        {WC_BUTTON, P::IdStatus, MAKEINTRESOURCEW(49010), kButton, 161, 7, 70, 14},
        {WC_BUTTON, P::IdCheckStructure, MAKEINTRESOURCEW(49011), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, 100,
         120, 10},
        {WC_BUTTON, P::IdGroup, MAKEINTRESOURCEW(49012), BS_GROUPBOX | WS_VISIBLE, 7, 45, 366, 50},
        {WC_STATIC, P::IdModuleLabel, MAKEINTRESOURCEW(49013), WS_VISIBLE, 14, 59, 30, 8},
        {WC_EDIT, P::IdModule, L"", kEdit, 46, 57, 20, 12},
        {WC_STATIC, P::IdRegisterLabel, MAKEINTRESOURCEW(49014), WS_VISIBLE, 74, 59, 36, 8},
        {WC_EDIT, P::IdRegister, L"", kEdit, 112, 57, 20, 12},
        {WC_BUTTON, P::IdReadRegister, MAKEINTRESOURCEW(49015), kButton, 300, 56, 66, 14},
        {WC_STATIC, P::IdHexLabel, MAKEINTRESOURCEW(49016), WS_VISIBLE, 300, 76, 20, 8},
        {WC_STATIC, P::IdResult, L"", WS_VISIBLE, 14, 76, 280, 16},
    }};
// Makes the template available under IDD, the id that the constructor passes to the base page.
const platform::ui::DialogTemplateRegistration g_spcCommandsTemplate(P::IDD, kSpcCommandsTemplate);

// Reads the leading hexadecimal digits and keeps the low byte: 1F gives 31, 1g gives 1, and both
// g1 and an empty text give 0. A minus sign is accepted by wcstoul and wraps round, so -1 gives
// 255.
int Hex(CString const& text) {
    wchar_t* end = nullptr;
    unsigned long const value = std::wcstoul(text.GetString(), &end, 16);
    return end == text.GetString() ? 0 : static_cast<int>(value & 0xFF);
}

}  // namespace

// The container may be null; the commands that use it test for that and then do nothing.
CSpcCommands::CSpcCommands(CVyrContainer* container)
    : CPropertyPage3d(FenwickUiDLL, IDD, platform::LoadLibraryString(kCaption)), m_container(container) {}

// Each length check stands directly after the exchange of its own field, as MFC requires, because
// a failed check goes back to the control exchanged last.
void CSpcCommands::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdRegister, m_register);
    DDV_MaxChars(pDX, m_register, 2);
    DDX_Text(pDX, IdModule, m_module);
    DDV_MaxChars(pDX, m_module, 2);
    DDX_Check(pDX, IdCheckStructure, m_check);
}

BOOL CSpcCommands::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    for (int id : {IdStop, IdStart, IdFpgaReboot, IdReconnect, IdStatus, IdModuleLabel, IdRegisterLabel})
        D3dLayoutChild(id, CEdges::TOP_LEFT());
    // The check box lies below the group box and follows the bottom edge, so it stays clear of the
    // box when that grows.
    D3dLayoutChild(IdCheckStructure, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdGroup, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdReadRegister, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdHexLabel, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdResult, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutComplete();
    // Carries the fields to the controls; in this direction DDV_MaxChars also limits the edits to
    // two typed characters.
    UpdateData(FALSE);
    return TRUE;
}

// Takes module and register from the edits, reads up to 64 bytes and lists them in hexadecimal:
// the bytes 10 and 255 appear as 0a ff. Without a container the count is 0 and the result line is
// emptied, so no older result stays on view.
void CSpcCommands::ReadRegister() {
    UpdateData(TRUE);
    uint8_t buffer[64] = {};
    int const count = m_container != nullptr
                          ? CVyrCommandIo(m_container).ReadRegister(Hex(m_module), Hex(m_register), buffer, 64)
                          : 0;
    CString text;
    // The second bound keeps the loop inside the buffer whatever count comes back; a count of zero
    // or less gives an empty text.
    for (int i = 0; i < count && i < 64; ++i) {
        CString byte;
        byte.Format(L"%02x ", buffer[i]);
        text += byte;
    }
    SetDlgItemText(IdResult, text);
}

BOOL CSpcCommands::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Edits send their notifications through WM_COMMAND too, so everything but a click goes on to
    // the base page.
    if (HIWORD(wParam) != BN_CLICKED)
        return CPropertyPage3d::OnCommand(wParam, lParam);
    // Both targets are looked up anew for each click, and either may be null. The button then has
    // no effect, but the command still counts as handled.
    fenwick::BoxSystemLink* system = fenwick::GetBoxSystemLink();
    CVyrBox* box = m_container != nullptr ? m_container->Box() : nullptr;
    switch (LOWORD(wParam)) {
    case IdStop:
        if (system != nullptr)
            system->StopConversion();
        return TRUE;
    case IdStart:
        if (system != nullptr)
            system->StartConversion();
        return TRUE;
    case IdReadRegister: ReadRegister(); return TRUE;
    case IdFpgaReboot:
        if (box != nullptr)
            box->FpgaReboot();
        return TRUE;
    case IdReconnect:
        if (box != nullptr)
            box->ReconnectCommand();
        return TRUE;
    case IdCheckStructure:
        // An automatic check box has already changed its state when the click arrives, so this
        // reads the new state into m_check.
        UpdateData(TRUE);
        if (m_container != nullptr)
            m_container->SetVerbose(m_check != 0);
        return TRUE;
    case IdStatus:
        if (m_container != nullptr)
            m_container->ShowBoxStatus();
        return TRUE;
    // Clicks on other controls belong to the base page.
    default: return CPropertyPage3d::OnCommand(wParam, lParam);
    }
}
