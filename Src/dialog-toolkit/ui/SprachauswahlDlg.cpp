#include "dialog-toolkit/ui/SprachauswahlDlg.h"

#include "dialog-toolkit/ui/FacettaLibrary.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/Resources.h"
#include "platform/core/UiLanguage.h"

IMPLEMENT_DYNAMIC(CSprachauswahlDlg, CDialogEx)

namespace {

struct Language {
    const wchar_t* text;
    WORD id;
};

const Language kLanguages[] = {
    {L"(Windows)", 1024},
    {L"Deutsch", 1031},
    {L"English", 1033},
    {L"\u4E2D\u6587 (Chinese)", 2052},
    {L"\u010Cesk\u00FD (Czech)", 1029},
    {L"Espa\u00F1ol", 3082},
    {L"Fran\u00E7ais", 1036},
    {L"Italiano", 1040},
    {L"\u65E5\u672C\u8A9E (Japanese)", 1041},
    {L"\uD55C\uAE00 (Korean)", 1042},
    {L"Magyar (Hungarian)", 1038},
    {L"Portugu\u00EAs", 2070},
    {L"Polski", 1045},
    {L"Rom\u00E2n\u0103 (Romanian)", 1048},
    {L"\u0420\u0443\u0441\u0441\u043A\u0438\u0439 (Russian)", 1049},
};

enum : UINT {
    IdPrompt = 1045,
    IdNote = 1046
};

const DialogTemplate kTemplate{
    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    149,
    115,
    MAKEINTRESOURCEW(340),
    L"MS Shell Dlg",
    8,
    {
        {WC_STATIC, IdPrompt, MAKEINTRESOURCEW(341), WS_VISIBLE, 7, 7, 135, 18},
        {WC_COMBOBOX, CSprachauswahlDlg::kLanguageList, L"", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 7, 29,
         135, 120},
        {WC_STATIC, IdNote, MAKEINTRESOURCEW(342), WS_VISIBLE, 7, 48, 135, 36},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(11), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 31, 94, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(12), WS_TABSTOP | WS_VISIBLE, 92, 94, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_template(CSprachauswahlDlg::kTemplateId, kTemplate);

}  // namespace

CSprachauswahlDlg::CSprachauswahlDlg(WORD languageId, CWnd* parent)
    : CDialogEx(kTemplateId, parent), m_languageId(languageId) {}

INT_PTR CSprachauswahlDlg::DoModal() {
    CSwitchResourceDefault resources(FacettaInstance());
    return CDialogEx::DoModal();
}

BOOL CSprachauswahlDlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    m_changed = false;
    m_list.SubclassDlgItem(kLanguageList, this);
    for (const Language& language : kLanguages)
        SpracheAufnehmen(language.text, language.id);
    int selected = -1;
    for (int i = 0; i < m_list.GetCount(); ++i)
        if (m_list.GetItemData(i) == m_languageId)
            selected = i;
    m_list.SetCurSel(selected);
    return TRUE;
}

void CSprachauswahlDlg::SpracheAufnehmen(const wchar_t* text, WORD languageId) {
    const int index = m_list.AddString(text);
    m_list.SetItemData(index, languageId);
}

void CSprachauswahlDlg::OnOK() {
    m_changed = false;
    const int selected = m_list.m_hWnd ? m_list.GetCurSel() : -1;
    if (selected >= 0) {
        const WORD id = static_cast<WORD>(m_list.GetItemData(selected));
        m_changed = id != m_languageId;
        m_languageId = id;
        if (m_changed)
            SetThreadUILanguage(id);
    }
    CDialogEx::OnOK();
}
