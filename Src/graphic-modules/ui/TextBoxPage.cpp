#include "graphic-modules/ui/TextBoxPage.h"

#include "graphic-modules/OrbelleStrings.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GdiClasses.h"

namespace {

constexpr UINT kTextPageLabel = 0xFFFF;

const DialogTemplate kTextBoxTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(41277),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kTextPageLabel, MAKEINTRESOURCEW(41278), BS_GROUPBOX | WS_VISIBLE, 7, 5, 216, 80},
        {WC_EDIT, CGTextBoxPP::IdText, L"",
         WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, 14, 18, 202,
         48},
        {WC_BUTTON, CGTextBoxPP::IdClearable, MAKEINTRESOURCEW(41279), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 14,
         70, 150, 10},
        {WC_BUTTON, kTextPageLabel, MAKEINTRESOURCEW(41280), BS_GROUPBOX | WS_VISIBLE, 7, 90, 216, 50},
        {WC_COMBOBOX, CGTextBoxPP::IdAlignment, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, 14, 104, 70, 60},
        {WC_BUTTON, CGTextBoxPP::IdFont, MAKEINTRESOURCEW(41289), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 90, 103, 50,
         14},
        {WC_BUTTON, CGTextBoxPP::IdSample, L"", BS_OWNERDRAW | WS_DISABLED | WS_VISIBLE, 146, 104, 14, 12},
        {WC_BUTTON, CGTextBoxPP::IdColour, MAKEINTRESOURCEW(41281), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 164, 103,
         50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_textBox(CGTextBoxPP::kTemplateId, kTextBoxTemplate);

}  // namespace

CGTextBoxPP::CGTextBoxPP(CGTextBox& box) : CColourElementPage(kTemplateId), m_box(box) { Fill(); }

void CGTextBoxPP::Fill() {
    ShowColour(m_box.TextColor());
    m_text = m_box.Text();
    m_font = m_box.Font();
    m_clearable = m_box.Clearable();
    m_loadedAlignment = m_box.Alignment();
    m_alignmentIndex = m_loadedAlignment <= 2 ? static_cast<int>(m_loadedAlignment) : -1;
    m_textChanged = m_fontChanged = m_colourChanged = false;
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

BOOL CGTextBoxPP::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IdAlignment))) {
        combo->ResetContent();
        for (unsigned int item : {orbelle_text::TextFlushLeft, orbelle_text::TextCentre, orbelle_text::TextFlushRight})
            combo->AddString(OrbelleLoadString(item));
        combo->SetCurSel(m_alignmentIndex);
    }
    return result;
}

void CGTextBoxPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IdAlignment, m_alignmentIndex);
    DDX_Text(pDX, IdText, m_text);
    DDX_Check(pDX, IdClearable, m_clearable);
}

BOOL CGTextBoxPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == EN_CHANGE && id == IdText)
        m_textChanged = true;
    if (HIWORD(wParam) == BN_CLICKED && id == IdColour) {
        // Taken on Apply whether the dialog was left with OK or not.
        m_colourChanged = true;
        SetModified(TRUE);
    }
    if (HIWORD(wParam) == BN_CLICKED && id == IdFont) {
        LOGFONTW font = m_font;
        font.lfHeight = ScreenHeight(font.lfHeight);
        CFontDialog dialog(&font, CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT);
        if (dialog.DoModal() == IDOK) {
            dialog.GetCurrentFont(&m_font);
            // The dialog's size in tenths of a point becomes the negative point height.
            m_font.lfHeight = dialog.GetSize() / -10;
        } else {
            m_font = m_box.Font();
        }
        m_fontChanged = true;
        SetModified(TRUE);
        return TRUE;
    }
    return CColourElementPage::OnCommand(wParam, lParam);
}

BOOL CGTextBoxPP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    if (m_colourChanged)
        m_box.SetTextColor(Colour());
    if (m_fontChanged && m_font.lfHeight != 0)
        m_box.SetTextFont(m_font);
    m_box.SetClearable(m_clearable);
    unsigned int const alignment = m_alignmentIndex >= 0 && m_alignmentIndex <= 2 ? m_alignmentIndex : 0;
    if (alignment != m_loadedAlignment)
        m_box.SetAlignment(alignment);
    if (m_textChanged)
        m_box.SetTextStr(m_text);
    m_box.Invalidate(1);
    m_box.LookupParams(lookup::write);
    Fill();
    return CElementPage::OnApply();
}

void CGTextBoxPP::OnReset() {
    Fill();
    CElementPage::OnReset();
}
