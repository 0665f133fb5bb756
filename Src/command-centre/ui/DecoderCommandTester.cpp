#include "command-centre/ui/DecoderCommandTester.h"

#include "command-centre/ui/PluvetUiLibrary.h"
#include "command-centre/ui/internal/DialectWindowHelpers.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using namespace pluvetui::template_styles;

using CT = CDecoderCommandTester;
DialogTemplate TesterTemplate() {
    DialogTemplate dialog{kDialectFrame, 0, 0, 0, 205, 182, MAKEINTRESOURCEW(41707), L"MS Shell Dlg", 8, {}};
    dialog.items.push_back({WC_STATIC, kDialectLabel, MAKEINTRESOURCEW(41702), WS_VISIBLE, 7, 7, 100, 9});
    dialog.items.push_back({WC_EDIT, CT::IdFreeLine, L"", kDialectEdit, 7, 17, 140, 12});
    dialog.items.push_back(
        {WC_BUTTON, CT::IdFreeGo, MAKEINTRESOURCEW(41703), BS_DEFPUSHBUTTON | kDialectButton, 151, 16, 30, 14});
    dialog.items.push_back({WC_BUTTON, CT::IdClear, MAKEINTRESOURCEW(41704), kDialectButton, 185, 16, 13, 14});
    dialog.items.push_back({WC_STATIC, kDialectLabel, MAKEINTRESOURCEW(41705), WS_VISIBLE, 7, 36, 100, 9});
    // The ids run on from the first in step with the row, which Show, Take and OnCommand rely on.
    // For the last row, i = 6, the edit is 1243, its button 1228 and y is 142.
    for (int i = 0; i < 7; ++i) {
        auto const y = static_cast<short>(46 + 16 * i);
        dialog.items.push_back({WC_EDIT, static_cast<UINT>(CT::IdFirstLine + i), L"", kDialectEdit, 7, y, 140, 12});
        dialog.items.push_back({WC_BUTTON, static_cast<UINT>(CT::IdFirstGo + i), MAKEINTRESOURCEW(41703),
                                kDialectButton, 151, static_cast<short>(y - 1), 30, 14});
    }
    dialog.items.push_back({WC_BUTTON, IDOK, MAKEINTRESOURCEW(41706), kDialectButton, 148, 162, 50, 14});
    return dialog;
}
const DialogTemplate kTesterTemplate = TesterTemplate();
const platform::ui::DialogTemplateRegistration g_testerTemplate(CT::kTemplateId, kTesterTemplate);

wchar_t const* const kTesterDefaults[CDecoderCommandTester::kLines] = {
    L"", L"Insert: ", L"Mode: ", L"Mode: ", L"Measure: 1", L"Measure: 0", L"Remove:", L"Reset:"};

CString TesterKey(int line) {
    CString key;
    key.Format(L"DecoderCommandTester-M%d", line);
    return key;
}

}  // namespace

CDecoderCommandTester::CDecoderCommandTester(CVyrDecoder& decoder)
    : CDialectWnd(PluvetUiDLL, kTemplateId), m_decoder(decoder) {
    for (int i = 0; i < kLines; ++i)
        m_lines[static_cast<size_t>(i)] = kTesterDefaults[i];
}

bool CDecoderCommandTester::OpenTester() {
    // Read before the window exists, because OnInitDialog shows the lines. The loop starts at 1:
    // the free line is not stored and keeps its text only as long as this object lives.
    if (!IsWindow())
        if (CResourceSea* application = CSeaBase::ApplicationSea())
            for (int i = 1; i < kLines; ++i)
                application->LookupString(lookup::read, TesterKey(i).GetString(), m_lines[static_cast<size_t>(i)], 0);
    return Open();
}

BOOL CDecoderCommandTester::OnInitDialog() {
    CDialog3d::OnInitDialog();
    Show();
    return TRUE;
}

void CDecoderCommandTester::Show() {
    SetDlgItemText(IdFreeLine, m_lines[0]);
    for (int i = 1; i < kLines; ++i)
        SetDlgItemText(IdFirstLine + i - 1, m_lines[static_cast<size_t>(i)]);
}

void CDecoderCommandTester::Take() {
    GetDlgItemText(IdFreeLine, m_lines[0]);
    for (int i = 1; i < kLines; ++i)
        GetDlgItemText(IdFirstLine + i - 1, m_lines[static_cast<size_t>(i)]);
}

void CDecoderCommandTester::WriteLines() {
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        for (int i = 1; i < kLines; ++i)
            application->LookupSetString(TesterKey(i).GetString(), m_lines[static_cast<size_t>(i)], 0);
}

BOOL CDecoderCommandTester::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialog3d::OnCommand(wParam, lParam);
    int line = -1;
    if (id == IdFreeGo)
        line = 0;
    else if (id >= IdFirstGo && id < IdFirstGo + kLines - 1)
        line = id - IdFirstGo + 1;
    if (line >= 0) {
        Take();
        CString const text = m_lines[static_cast<size_t>(line)];
        m_decoder.ProcessSerialCommand(0, nullptr, text.GetString(), nullptr);
        return TRUE;
    }
    if (id == IdClear) {
        // Without taking the fields first, Show would put older text over fresh edits in the other
        // lines.
        Take();
        m_lines[0].Empty();
        Show();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CDecoderCommandTester::OnOK() {
    Take();
    WriteLines();
    Close();
}

// Stores the lines as last taken, for instance by a Go or the clear button; text typed since then
// is dropped.
void CDecoderCommandTester::OnCancel() {
    WriteLines();
    Close();
}
