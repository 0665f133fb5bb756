/*
 * Lets the user pick a step from a list or by typing, and keeps the typed text, the list entry and
 * the step number in agreement. PreTranslateMessage sees each key before the edit field changes
 * and sets the flag that OnEditChange hands to Complete; the result is then written back to the
 * combo box. OnOK turns the number into the final m_stepName. Stepping without the window works on
 * the same two public members, and the mode table is fetched anew each time it is needed.
 */
#include "main-application/ui/SelectTestStepDlg.h"

#include "platform/core/Resources.h"

#include "main-application/ui/SonvaraStrings.h"

#include "Dunmere/QtParamInstance.h"

#include <cwctype>

namespace {

const DialogTemplate kSelectTestStepTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
    0,
    0,
    0,
    220,
    200,
    MAKEINTRESOURCEW(47045),
    L"Microsoft Sans Serif",
    14,
    {
        {WC_COMBOBOX, CSelectTestStepDlg::kComboId, L"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_SIMPLE, 7, 7, 206,
         160},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(47002), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 7, 178, 60, 16},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(47010), WS_VISIBLE | WS_TABSTOP, 153, 178, 60, 16},
    }};
const platform::ui::DialogTemplateRegistration g_selectTestStepTemplate(CSelectTestStepDlg::kTemplateId,
                                                                        kSelectTestStepTemplate);

// Cell heights of the three fonts, smallest first.
constexpr int kFontHeights[3] = {30, 40, 60};

// Ignores case. An empty typed text matches every entry.
bool BeginsWith(const CString& entry, const CString& typed) {
    return entry.GetLength() >= typed.GetLength() && entry.Left(typed.GetLength()).CompareNoCase(typed) == 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSelectTestStepDlg, CDialog)
ON_CBN_SELCHANGE(CSelectTestStepDlg::kComboId, OnSelChange)
ON_CBN_EDITCHANGE(CSelectTestStepDlg::kComboId, OnEditChange)
END_MESSAGE_MAP()

CSelectTestStepDlg::CSelectTestStepDlg(CWnd* parent) : CDialog(kTemplateId, parent) {
    // The fonts are members because the combo box goes on using the font after SetFont. Index i
    // belongs to kFontHeights[i].
    for (size_t i = 0; i < m_fonts.size(); ++i)
        m_fonts[i].CreateFont(kFontHeights[i], 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0,
                              L"Microsoft Sans Serif");
}

CSelectTestStepDlg::ModeTable CSelectTestStepDlg::Modes() const {
    if (m_modeSource)
        return m_modeSource();
    ModeTable modes;
    const CQtParamInstance instance;
    // The map is keyed by part[0] alone, so of several ids that share it the last one visited
    // gives the name.
    for (const auto& [id, name] : instance.Mode())
        modes[id.part[0]] = name.name;
    return modes;
}

// 8 entries give 60, 9 to 12 give 40, 13 or more give 30. FillCombo maps these values back to a
// font index, so they must match kFontHeights.
int CSelectTestStepDlg::FontHeightFor(int entries) { return entries <= 8 ? 60 : entries <= 12 ? 40 : 30; }

// With the entries "Idle", "Load 10" and "Load 20", typing "i" selects "Idle", "L" is completed to
// "Lo", "Load " stays open because '1' and '2' differ, and "x" is refused. At most one character
// is added for each change. An empty list refuses any text.
CSelectTestStepDlg::TypeAhead CSelectTestStepDlg::Complete(const std::vector<CString>& entries, const CString& typed,
                                                           const CString& previous, bool completionOn) {
    const int count = static_cast<int>(entries.size());
    int first = -1;
    for (int i = 0; i < count && first < 0; ++i)
        if (BeginsWith(entries[static_cast<size_t>(i)], typed))
            first = i;
    if (first < 0)
        return {TypeAhead::Kind::Refused, -1, previous};
    std::vector<int> others;
    for (int step = 1; step < count; ++step) {
        const int i = (first + step) % count;
        if (BeginsWith(entries[static_cast<size_t>(i)], typed))
            others.push_back(i);
    }
    if (others.empty())
        return {TypeAhead::Kind::Selected, first, entries[static_cast<size_t>(first)]};
    const CString& head = entries[static_cast<size_t>(first)];
    const int n = typed.GetLength();
    // The first match may be fully typed while longer ones go on: "Load" beside "Load 10" stays
    // open. The length test also keeps head[n] below inside the text.
    if (!completionOn || head.GetLength() <= n)
        return {TypeAhead::Kind::Open, -1, typed};
    for (int other : others) {
        const CString& entry = entries[static_cast<size_t>(other)];
        // This comparison respects case, unlike BeginsWith, so 'a' against 'A' counts as
        // different.
        if (entry.GetLength() <= n || entry[n] != head[n])
            return {TypeAhead::Kind::Open, -1, typed};
    }
    return {TypeAhead::Kind::Completed, -1, head.Left(n + 1)};
}

// Neighbours follow the order of the map, so numbers may have gaps. With steps 10, 20 and 30,
// forward from 30 gives 10 and backward from 10 gives 30. When the result is false, number and
// name are left unchanged.
bool CSelectTestStepDlg::Step(const ModeTable& modes, bool forward, int& number, CString& name) {
    if (modes.empty())
        return false;
    ModeTable::const_iterator step;
    if (number < 1)
        step = forward ? modes.begin() : std::prev(modes.end());
    else {
        const auto current = modes.find(number);
        if (current == modes.end())
            return false;
        if (forward)
            step = std::next(current) == modes.end() ? modes.begin() : std::next(current);
        else
            step = current == modes.begin() ? std::prev(modes.end()) : std::prev(current);
    }
    number = step->first;
    name = step->second;
    return true;
}

bool CSelectTestStepDlg::Step(bool forward) { return Step(Modes(), forward, m_stepNumber, m_stepName); }

void CSelectTestStepDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kComboId, m_combo);
    DDX_CBString(pDX, kComboId, m_comboText);
}

BOOL CSelectTestStepDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Must follow the base call, whose data exchange binds m_combo to its window.
    FillCombo();
    return TRUE;
}

void CSelectTestStepDlg::FillCombo() {
    m_combo.ResetContent();
    int selection = -1;
    const bool showIds = CQtParamInstance::ShowIdsInDialogs();
    const ModeTable modes = Modes();
    // The number the name has in the mode table: its first step of that name.
    m_stepNumber = -1;
    if (!m_stepName.IsEmpty())
        for (const auto& [number, name] : modes)
            if (name == m_stepName) {
                m_stepNumber = number;
                break;
            }
    if (modes.empty()) {
        // The placeholder carries 0, which the empty table does not hold, so choosing it and
        // pressing OK gives an empty name.
        const int entry = m_combo.AddString(SonvaraLoadString(sonvara_text::NoTypeLoaded));
        m_combo.SetItemData(entry, 0);
    }
    for (const auto& [number, name] : modes) {
        CString text = name;
        if (showIds)
            text.Format(L"%s [%d]", name.GetString(), number);
        const int entry = m_combo.AddString(text);
        // The step number travels with the entry, so the handlers need not parse it out of a text
        // such as "Load 10 [20]".
        m_combo.SetItemData(entry, static_cast<DWORD_PTR>(number));
        if (number == m_stepNumber)
            selection = entry;
    }
    if (selection >= 0)
        m_combo.SetCurSel(selection);
    m_comboText = m_stepName;
    const int height = FontHeightFor(m_combo.GetCount());
    m_fontIndex = height == 60 ? 2 : height == 40 ? 1 : 0;
    m_combo.SetFont(&m_fonts[static_cast<size_t>(m_fontIndex)], TRUE);
    // A stored name that the table no longer holds is still shown in the edit field, without a
    // selected entry.
    if (selection < 0)
        m_combo.SetWindowText(m_comboText);
}

void CSelectTestStepDlg::OnSelChange() {
    const int selection = m_combo.GetCurSel();
    if (selection >= 0) {
        m_combo.GetLBText(selection, m_comboText);
        m_stepNumber = static_cast<int>(m_combo.GetItemData(selection));
    } else {
        m_comboText.Empty();
        m_stepNumber = -1;
    }
}

void CSelectTestStepDlg::OnEditChange() {
    // Must be taken before GetWindowText overwrites the member; it is the text that comes back
    // when the input is refused.
    const CString previous = m_comboText;
    m_combo.GetWindowText(m_comboText);
    // The old number no longer fits the edited text. Just the Selected case below sets a new one.
    m_stepNumber = -1;
    std::vector<CString> entries;
    for (int i = 0; i < m_combo.GetCount(); ++i) {
        CString text;
        m_combo.GetLBText(i, text);
        entries.push_back(text);
    }
    const TypeAhead result = Complete(entries, m_comboText, previous, m_completion);
    switch (result.kind) {
    case TypeAhead::Kind::Refused:
        m_comboText = result.text;
        m_combo.SetWindowText(m_comboText);
        if (!m_comboText.IsEmpty())
            m_combo.SetEditSel(m_comboText.GetLength(), m_comboText.GetLength());
        break;
    case TypeAhead::Kind::Selected:
        m_combo.SetCurSel(result.entry);
        m_comboText = result.text;
        m_stepNumber = static_cast<int>(m_combo.GetItemData(result.entry));
        break;
    case TypeAhead::Kind::Completed:
        m_comboText = result.text;
        m_combo.SetWindowText(m_comboText);
        // Puts the caret at the end so that the next key continues the text.
        m_combo.SetEditSel(m_comboText.GetLength(), m_comboText.GetLength());
        break;
    case TypeAhead::Kind::Open: break;
    }
}

BOOL CSelectTestStepDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN)
        m_completion = pMsg->wParam != VK_DELETE && pMsg->wParam != VK_BACK;
    return CDialog::PreTranslateMessage(pMsg);
}

void CSelectTestStepDlg::OnOK() {
    // Typing may have left no number; the entry selected in the list then decides, if there is
    // one.
    if (m_stepNumber == -1) {
        const int selection = m_combo.GetCurSel();
        if (selection >= 0)
            m_stepNumber = static_cast<int>(m_combo.GetItemData(selection));
    }
    if (m_stepNumber != -1) {
        const ModeTable modes = Modes();
        const auto found = modes.find(m_stepNumber);
        // The name comes from the table and not from the edit field, which may show the number in
        // brackets or an unfinished text.
        m_stepName = found != modes.end() ? found->second : CString();
    } else
        m_stepName.Empty();
    EndDialog(IDOK);
}
