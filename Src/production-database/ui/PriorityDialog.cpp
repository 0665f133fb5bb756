#include "production-database/ui/PriorityDialog.h"

#include "production-database/PriorityModule.h"
#include "production-database/ui/HolletUiLibrary.h"

#include "platform/core/HookRegistration.h"
#include "platform/core/Resources.h"
#include "platform/core/Thread.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Static.h"

#include <set>
#include <vector>

namespace {

const DialogTemplate kPriorityTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    0,
    0,
    206,
    62,
    MAKEINTRESOURCEW(54100),
    L"MS Sans Serif",
    8,
    {
        {WC_STATIC, CPriorityDialog::IdLabel, MAKEINTRESOURCEW(54101), WS_VISIBLE, 7, 7, 192, 10},
        {WC_COMBOBOX, CPriorityDialog::IdPriorities, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 7,
         19, 192, 80},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(54102), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 95, 41, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(54103), WS_TABSTOP | WS_VISIBLE, 149, 41, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_priorityTemplate(CPriorityDialog::kTemplateId, kPriorityTemplate);

struct Choice {
    wchar_t const* text;
    int priority;
};
const Choice kChoices[] = {{L"THREAD_PRIORITY_HIGHEST", THREAD_PRIORITY_HIGHEST},
                           {L"THREAD_PRIORITY_ABOVE_NORMAL", THREAD_PRIORITY_ABOVE_NORMAL},
                           {L"THREAD_PRIORITY_NORMAL", THREAD_PRIORITY_NORMAL},
                           {L"THREAD_PRIORITY_BELOW_NORMAL", THREAD_PRIORITY_BELOW_NORMAL},
                           {L"THREAD_PRIORITY_LOWEST", THREAD_PRIORITY_LOWEST}};

// The dialogs whose windows are open.
std::set<CPriorityDialog*>& OpenDialogs() {
    static std::set<CPriorityDialog*> dialogs;
    return dialogs;
}

class HolletUiPriorityWindows : public hollet::PriorityWindows {
public:
    bool ShowPriorityDialog(int priority, IntCallback& callback) override {
        return (new CPriorityDialog(priority, &callback, nullptr))->Open();
    }
    void ClosePriorityDialogs(IntCallback& callback) override {
        for (CPriorityDialog* dialog : CPriorityDialog::DialogsOn(callback))
            dialog->DestroyWindow();
    }
};

platform::HookRegistration<
    HolletUiPriorityWindows,
    platform::HookFunctions<hollet::PriorityWindows, hollet::RegisterPriorityWindows, hollet::GetPriorityWindows>>
    g_priorityWindows;

}  // namespace

BEGIN_MESSAGE_MAP(CPriorityDialog, CDialog)
ON_CBN_SELCHANGE(CPriorityDialog::IdPriorities, OnSelectionChanged)
END_MESSAGE_MAP()

CPriorityDialog::CPriorityDialog(int priority, IntCallback* callback, CWnd* parent)
    : CDialog(kTemplateId, parent), m_priority(priority), m_callback(callback) {}

CPriorityDialog::~CPriorityDialog() = default;

std::vector<CPriorityDialog*> CPriorityDialog::DialogsOn(IntCallback const& callback) {
    std::vector<CPriorityDialog*> found;
    for (CPriorityDialog* dialog : OpenDialogs())
        if (dialog->Callback() == &callback)
            found.push_back(dialog);
    return found;
}

bool CPriorityDialog::Open() {
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(HolletUiDLL.hResource);
    const bool made = Create(kTemplateId, nullptr) != FALSE;
    AfxSetResourceHandle(previous);
    if (!made) {
        delete this;
        return false;
    }
    OpenDialogs().insert(this);
    ShowWindow(SW_SHOW);
    return true;
}

BOOL CPriorityDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_priorities.SubclassDlgItem(IdPriorities, this);
    int current = -1;
    for (Choice const& choice : kChoices) {
        const int item = m_priorities.AddString(choice.text);
        m_priorities.SetItemData(item, static_cast<DWORD_PTR>(static_cast<LPARAM>(choice.priority)));
        if (choice.priority == m_priority && current < 0)
            current = item;
    }
    // None of the five (a stored 15, say): nothing is chosen.
    m_priorities.SetCurSel(current);
    EnableOk();
    return TRUE;
}

void CPriorityDialog::EnableOk() {
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(m_priorities.GetCurSel() >= 0);
}

void CPriorityDialog::OnSelectionChanged() { EnableOk(); }

void CPriorityDialog::OnOK() {
    const int item = m_priorities.GetCurSel();
    // Nothing chosen (a stored priority none of the five): OK is disabled, and does nothing.
    if (item < 0)
        return;
    m_priority = static_cast<int>(static_cast<LPARAM>(m_priorities.GetItemData(item)));
    if (m_callback)
        m_callback->Call(m_priority);
    DestroyWindow();
}

void CPriorityDialog::OnCancel() { DestroyWindow(); }

void CPriorityDialog::PostNcDestroy() {
    OpenDialogs().erase(this);
    delete this;
}
