#include "module-framework/ui/CommandViewer.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/ui/internal/ModelessDialog.h"
#include "module-framework/ui/NodaraUiLibrary.h"

#include "Bellcove/PrWin.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CCommandViewerModule, CModule)

namespace {

enum : UINT {
    IdShowGroup = 1012,
    IdSendGroup = 1013,
    IdCommandLabel = 1014,
    IdNumberLabel = 1015,
    IdTextLabel = 1016
};

const DialogTemplate kViewerTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    250,
    150,
    MAKEINTRESOURCEW(55900),
    nullptr,
    0,
    {
        {WC_BUTTON, IdShowGroup, MAKEINTRESOURCEW(55901), BS_GROUPBOX | WS_VISIBLE, 5, 5, 140, 52},
        {WC_BUTTON, CCommandViewerDialog::IdLevelNothing, MAKEINTRESOURCEW(55902),
         BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 12, 16, 120, 10},
        {WC_BUTTON, CCommandViewerDialog::IdLevelCommands, MAKEINTRESOURCEW(55903), BS_AUTORADIOBUTTON | WS_VISIBLE, 12,
         28, 120, 10},
        {WC_BUTTON, CCommandViewerDialog::IdLevelClients, MAKEINTRESOURCEW(55904), BS_AUTORADIOBUTTON | WS_VISIBLE, 12,
         40, 120, 10},
        {WC_BUTTON, CCommandViewerDialog::IdPrintAll, MAKEINTRESOURCEW(55905), WS_GROUP | WS_TABSTOP | WS_VISIBLE, 155,
         10, 90, 14},
        {WC_BUTTON, IdSendGroup, MAKEINTRESOURCEW(55906), BS_GROUPBOX | WS_VISIBLE, 5, 62, 240, 62},
        {WC_STATIC, IdCommandLabel, MAKEINTRESOURCEW(55907), WS_VISIBLE, 12, 74, 60, 10},
        {WC_COMBOBOX, CCommandViewerDialog::IdCommand, L"",
         CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 12, 85, 110, 120},
        {WC_STATIC, IdNumberLabel, MAKEINTRESOURCEW(55908), WS_VISIBLE, 127, 74, 40, 10},
        {WC_COMBOBOX, CCommandViewerDialog::IdNumber, L"",
         CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 127, 85, 40, 80},
        {WC_STATIC, IdTextLabel, MAKEINTRESOURCEW(55909), WS_VISIBLE, 172, 74, 60, 10},
        {WC_COMBOBOX, CCommandViewerDialog::IdText, L"", CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE,
         172, 85, 66, 80},
        {WC_BUTTON, CCommandViewerDialog::IdSend, MAKEINTRESOURCEW(55910), WS_TABSTOP | WS_VISIBLE, 188, 104, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(55911), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 195, 130, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_viewerTemplate(CCommandViewerDialog::kTemplateId, kViewerTemplate);

CComboBox* Combo(CWnd& dialog, int id) { return static_cast<CComboBox*>(dialog.GetDlgItem(id)); }

// The index of the entry equal to `text` (case-sensitive), added when there is none.
int EntryOf(CComboBox& box, const CString& text) {
    for (int i = 0; i < box.GetCount(); ++i) {
        CString entry;
        box.GetLBText(i, entry);
        if (entry == text)
            return i;
    }
    return box.AddString(text);
}

}  // namespace

// ---- CCommandViewerDialog ----

CCommandViewerDialog::CCommandViewerDialog(CWnd* parent) : CDialog3d(NodaraUiDLL, kTemplateId, parent) {
    SetDialogTitle(platform::LoadLibraryOwnString(55900));
}

CCommandViewerDialog::~CCommandViewerDialog() { Close(); }

void CCommandViewerDialog::Show() {
    if (m_dispatcher)
        m_traceLevel = m_dispatcher->Verbose();
    if (IsDialogOpen()) {
        UpdateData(FALSE);
        return;
    }
    modeless::Open(*this, m_open);
}

BOOL CCommandViewerDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    if (CComboBox* commands = Combo(*this, IdCommand); commands && m_dispatcher) {
        m_dispatcher->BuildCmdList();
        const CStringList& names = m_dispatcher->CommandList();
        for (POSITION position = names.GetHeadPosition(); position;)
            commands->AddString(names.GetNext(position));
    }
    if (CWnd* number = GetDlgItem(IdNumber))
        number->SetWindowText(L"0");
    if (CWnd* text = GetDlgItem(IdText))
        text->SetWindowText(L"NULL");
    return TRUE;
}

void CCommandViewerDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Radio(pDX, IdLevelNothing, m_traceLevel);
}

void CCommandViewerDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (m_dispatcher)
        m_dispatcher->Verbose(m_traceLevel);
    Close();
}

void CCommandViewerDialog::OnCancel() { Close(); }

void CCommandViewerDialog::Close() { modeless::Close(*this, m_open); }

BOOL CCommandViewerDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IdPrintAll) {
            if (m_dispatcher)
                m_dispatcher->Printout();
            return TRUE;
        }
        if (LOWORD(wParam) == IdSend) {
            Send();
            return TRUE;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CCommandViewerDialog::Send() {
    CComboBox* commands = Combo(*this, IdCommand);
    CComboBox* numbers = Combo(*this, IdNumber);
    CComboBox* texts = Combo(*this, IdText);
    if (!commands || !numbers || !texts)
        return;
    CString command;
    if (commands->GetCurSel() >= 0)
        commands->GetLBText(commands->GetCurSel(), command);
    CString numberText;
    CString text;
    numbers->GetWindowText(numberText);
    texts->GetWindowText(text);

    long number = 0;
    if (!numberText.IsEmpty()) {
        numbers->SetCurSel(EntryOf(*numbers, numberText));
        number = std::wcstol(numberText.GetString(), nullptr, 10);
    }
    texts->SetCurSel(EntryOf(*texts, text));
    if (command.IsEmpty())
        return;
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"Sending: %s, %d, NULL, %s\n", command.GetString(),
                  static_cast<int>(number), text.GetString());
    if (m_dispatcher)
        m_dispatcher->ProcessCommand(command, static_cast<unsigned long>(number), nullptr,
                                     text == L"NULL" ? nullptr : text.GetString());
}

// ---- CCommandViewerModule ----

CCommandViewerModule::CCommandViewerModule() : m_dialog(new CCommandViewerDialog) {
    SetUserIfName(CString());
    SetBitmapId(12);
}

CCommandViewerModule::~CCommandViewerModule() { delete m_dialog; }

void CCommandViewerModule::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    m_dialog->SetDialogTitle(UserIfName());
}

void CCommandViewerModule::OnPopupDialog() {
    m_dialog->SetDispatcher(CommandDispatcher());
    m_dialog->Show();
}
