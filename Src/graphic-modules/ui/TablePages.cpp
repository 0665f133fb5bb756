#include "graphic-modules/ui/TablePages.h"

#include "graphic-modules/OrbelleStrings.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr UINT kTableLabel = 0xFFFF;
constexpr DWORD kTableEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kTableButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kTableCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kTableSample = BS_OWNERDRAW | WS_DISABLED | WS_VISIBLE;
using TableP = CGTabellenPP;
using ContentP = CGTabelleInhaltPP;

const DialogTemplate kTableTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(41097),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kTableLabel, MAKEINTRESOURCEW(41099), WS_VISIBLE, 7, 9, 40, 10},
        {WC_EDIT, TableP::IdRows, L"", kTableEdit, 50, 7, 40, 12},
        {WC_STATIC, kTableLabel, MAKEINTRESOURCEW(41098), WS_VISIBLE, 100, 9, 40, 10},
        {WC_EDIT, TableP::IdColumns, L"", kTableEdit, 142, 7, 40, 12},
        {WC_BUTTON, TableP::IdLines, MAKEINTRESOURCEW(41116), kTableCheck, 7, 26, 120, 10},
        {WC_BUTTON, TableP::IdHeaderRow, MAKEINTRESOURCEW(41117), kTableCheck, 7, 38, 120, 10},
        {WC_BUTTON, TableP::IdFirstColumn, MAKEINTRESOURCEW(41118), kTableCheck, 7, 50, 120, 10},
        {WC_STATIC, kTableLabel, MAKEINTRESOURCEW(41119), WS_VISIBLE, 7, 67, 50, 10},
        {WC_EDIT, TableP::IdWidth, L"", kTableEdit, 60, 65, 40, 12},
        {WC_BUTTON, TableP::IdGridColour, MAKEINTRESOURCEW(41120), kTableButton, 110, 64, 64, 14},
        {WC_BUTTON, TableP::IdGridSample, L"", kTableSample, 180, 64, 30, 14},
        {WC_BUTTON, TableP::IdTextColour, MAKEINTRESOURCEW(41257), kTableButton, 110, 82, 64, 14},
        {WC_BUTTON, TableP::IdTextSample, L"", kTableSample, 180, 82, 30, 14},
        {WC_BUTTON, TableP::IdHighlightColour, MAKEINTRESOURCEW(41258), kTableButton, 110, 100, 64, 14},
        {WC_BUTTON, TableP::IdHighlightSample, L"", kTableSample, 180, 100, 30, 14},
        {WC_BUTTON, TableP::IdNormalFont, MAKEINTRESOURCEW(41259), kTableButton, 7, 122, 100, 14},
        {WC_BUTTON, TableP::IdHeaderFont, MAKEINTRESOURCEW(41260), kTableButton, 110, 122, 100, 14},
    }};
const platform::ui::DialogTemplateRegistration g_tableTemplate(TableP::kTemplateId, kTableTemplate);

const DialogTemplate kContentTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(41261),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, ContentP::IdRowLabel, MAKEINTRESOURCEW(41262), WS_VISIBLE, 7, 7, 50, 10},
        {TRACKBAR_CLASS, ContentP::IdRowSlider, L"", TBS_VERT | WS_TABSTOP | WS_VISIBLE, 7, 20, 16, 120},
        {WC_STATIC, ContentP::IdColumnLabel, MAKEINTRESOURCEW(41263), WS_VISIBLE, 60, 7, 60, 10},
        {TRACKBAR_CLASS, ContentP::IdColumnSlider, L"", TBS_HORZ | WS_TABSTOP | WS_VISIBLE, 60, 18, 160, 16},
        {WC_BUTTON, kTableLabel, MAKEINTRESOURCEW(41264), BS_GROUPBOX | WS_VISIBLE, 30, 38, 193, 106},
        {WC_STATIC, kTableLabel, MAKEINTRESOURCEW(41265), WS_VISIBLE, 36, 50, 60, 10},
        {WC_EDIT, ContentP::IdText, L"", kTableEdit, 98, 48, 118, 12},
        {WC_COMBOBOX, ContentP::IdAlignment, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, 36, 66, 70, 60},
        {WC_STATIC, kTableLabel, MAKEINTRESOURCEW(41266), WS_VISIBLE, 112, 68, 44, 10},
        {WC_EDIT, ContentP::IdWeight, L"", kTableEdit | ES_NUMBER, 158, 66, 40, 12},
        {WC_BUTTON, ContentP::IdTitle, MAKEINTRESOURCEW(41267), kTableCheck, 36, 86, 80, 10},
        {WC_BUTTON, ContentP::IdHighlight, MAKEINTRESOURCEW(41268), kTableCheck, 36, 100, 80, 10},
        {WC_BUTTON, ContentP::IdSave, MAKEINTRESOURCEW(41269), kTableCheck, 36, 114, 80, 10},
        {WC_BUTTON, ContentP::IdApplyEntry, MAKEINTRESOURCEW(41270), kTableButton, 150, 122, 64, 14},
    }};
const platform::ui::DialogTemplateRegistration g_contentTemplate(ContentP::kTemplateId, kContentTemplate);

}  // namespace

// ---- Tabelle ----

CGTabellenPP::CGTabellenPP(CGTabelle& table) : CElementPage(kTemplateId), m_table(table) { Fill(); }

void CGTabellenPP::Fill() {
    m_rows = m_table.NrZeilen();
    m_columns = m_table.NrSpalten();
    int const flags = m_table.GridFlags();
    m_lines = flags & 1;
    m_headerRow = (flags >> 1) & 1;
    m_firstColumn = (flags >> 2) & 1;
    m_width = PageNumberText(m_table.GridWidth());
    m_gridColour = m_table.GridColor();
    m_textColour = m_table.TextColor();
    m_highlightColour = m_table.HighlightColor();
    m_normalFont = m_table.NormalFont();
    m_headerFont = m_table.HeaderFont();
    if (GetSafeHwnd() != nullptr) {
        UpdateData(FALSE);
        Invalidate();
    }
}

void CGTabellenPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdRows, m_rows);
    // Counts below 1 are Apply's to refuse, with its own message.
    if (m_rows >= 1)
        DDV_MinMaxInt(pDX, m_rows, 1, CGTabelle::kMaxCount);
    DDX_Text(pDX, IdColumns, m_columns);
    if (m_columns >= 1)
        DDV_MinMaxInt(pDX, m_columns, 1, CGTabelle::kMaxCount);
    DDX_Check(pDX, IdLines, m_lines);
    DDX_Check(pDX, IdHeaderRow, m_headerRow);
    DDX_Check(pDX, IdFirstColumn, m_firstColumn);
    DDX_Text(pDX, IdWidth, m_width);
}

void CGTabellenPP::ChooseColour(COLORREF& colour, int sampleId) {
    CColorDialog dialog(colour, CC_FULLOPEN, this);
    if (dialog.DoModal() != IDOK)
        return;
    colour = dialog.GetColor();
    SetModified(TRUE);
    if (CWnd* sample = GetDlgItem(sampleId))
        sample->Invalidate();
}

void CGTabellenPP::ChooseFont(LOGFONTW& font, LOGFONTW const& stored) {
    LOGFONTW shown = font;
    shown.lfHeight = ScreenHeight(font.lfHeight);
    CFontDialog dialog(&shown, CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT);
    if (dialog.DoModal() != IDOK) {
        font.lfHeight = stored.lfHeight;
        return;
    }
    dialog.GetCurrentFont(&font);
    // Tenths of a point become the negative point height.
    font.lfHeight = dialog.GetSize() / -10;
    SetModified(TRUE);
}

BOOL CGTabellenPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdGridColour: ChooseColour(m_gridColour, IdGridSample); return TRUE;
        case IdTextColour: ChooseColour(m_textColour, IdTextSample); return TRUE;
        case IdHighlightColour: ChooseColour(m_highlightColour, IdHighlightSample); return TRUE;
        case IdNormalFont: ChooseFont(m_normalFont, m_table.NormalFont()); return TRUE;
        case IdHeaderFont: ChooseFont(m_headerFont, m_table.HeaderFont()); return TRUE;
        default: break;
        }
    }
    return CElementPage::OnCommand(wParam, lParam);
}

LRESULT CGTabellenPP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (DrawColourSample(message, wParam, lParam, IdGridSample, m_gridColour) ||
        DrawColourSample(message, wParam, lParam, IdTextSample, m_textColour) ||
        DrawColourSample(message, wParam, lParam, IdHighlightSample, m_highlightColour))
        return TRUE;
    return CElementPage::WindowProc(message, wParam, lParam);
}

BOOL CGTabellenPP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    if (m_rows < 1 || m_columns < 1) {
        AfxMessageBox(OrbelleLoadString(orbelle_text::RowsColumnsPositive), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    float width = -1.0F;
    if (!ParsePageNumber(m_width, width) || width < 0.0F) {
        AfxMessageBox(OrbelleLoadString(orbelle_text::LineWidthNumber), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_table.SetzeGroesse(m_rows, m_columns);
    m_table.SetGridWidth(width);
    m_table.SetColors(m_textColour, m_gridColour, m_highlightColour);
    m_table.SetFonts(m_normalFont, m_headerFont);
    m_table.SetGridFlags((m_lines != 0 ? 1 : 0) | (m_headerRow != 0 ? 2 : 0) | (m_firstColumn != 0 ? 4 : 0));
    m_table.Invalidate(1);
    m_table.LookupParams(lookup::write);
    return CElementPage::OnApply();
}

void CGTabellenPP::OnReset() {
    Fill();
    CElementPage::OnReset();
}

// ---- Inhalt ----

CGTabelleInhaltPP::CGTabelleInhaltPP(CGTabelle& table) : CElementPage(kTemplateId), m_table(table) {}

BOOL CGTabelleInhaltPP::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IdAlignment)))
        for (unsigned item : {orbelle_text::AlignLeft, orbelle_text::AlignCentred, orbelle_text::AlignRight})
            combo->AddString(OrbelleLoadString(item));
    return result;
}

BOOL CGTabelleInhaltPP::OnSetActive() {
    BOOL const active = CElementPage::OnSetActive();
    m_row = std::clamp(m_row, 0, m_table.NrZeilen() - 1);
    m_column = std::clamp(m_column, 0, m_table.NrSpalten() - 1);
    for (auto [id, count, position] : {std::tuple<int, int, int>{IdRowSlider, m_table.NrZeilen(), m_row},
                                       {IdColumnSlider, m_table.NrSpalten(), m_column}})
        if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(id))) {
            slider->SetRange(0, count - 1, TRUE);
            slider->SetPos(position);
        }
    ShowCell();
    return active;
}

void CGTabelleInhaltPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdText, m_text);
    DDX_CBIndex(pDX, IdAlignment, m_alignment);
    DDX_Text(pDX, IdWeight, m_weight);
    DDX_Check(pDX, IdTitle, m_title);
    DDX_Check(pDX, IdHighlight, m_highlight);
    DDX_Check(pDX, IdSave, m_save);
}

void CGTabelleInhaltPP::ShowCell() {
    CGTabellenEintrag* entry = m_table.FindeEintrag(m_row, m_column);
    if (entry != nullptr) {
        m_text = entry->Text();
        m_title = entry->Titel();
        m_highlight = entry->Hervorgehoben();
        m_save = entry->Speichern();
        m_alignment = static_cast<int>(entry->Eingenschaften() & CGTabellenEintrag::kAlignment);
        m_weight = m_table.Breiten()[std::min(m_column, CGTabelle::kWeights - 1)];
    } else {
        m_text.Empty();
        m_title = m_highlight = m_save = 0;
        m_alignment = 0;
        m_weight = 0;
    }
    if (GetSafeHwnd() == nullptr)
        return;
    UpdateData(FALSE);
    CString number;
    number.Format(L"%d", m_row);
    SetDlgItemText(IdRowLabel, OrbelleFormatString(orbelle_text::TableRowLabel, number));
    number.Format(L"%d", m_column);
    SetDlgItemText(IdColumnLabel, OrbelleFormatString(orbelle_text::TableColumnLabel, number));
}

void CGTabelleInhaltPP::TakeEntry() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return;
    if (m_text.IsEmpty()) {
        if (CGTabellenEintrag* entry = m_table.FindeEintrag(m_row, m_column))
            entry->WirdGueltig(0);
    } else {
        CGTabellenEintrag* entry = m_table.TabellenEintrag(m_row, m_column, 1);
        entry->Eintragen(m_text);
        entry->WirdTitel(m_title);
        entry->Hervorheben(m_highlight);
        entry->SollSpeichern(m_save);
        entry->Ausrichtung(std::clamp(m_alignment, 0, 2));
        m_table.Breiten()[std::min(m_column, CGTabelle::kWeights - 1)] = m_weight;
        m_table.BreitenNormalisieren();
    }
    m_table.Invalidate(1);
}

BOOL CGTabelleInhaltPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdApplyEntry) {
        TakeEntry();
        return TRUE;
    }
    return CElementPage::OnCommand(wParam, lParam);
}

LRESULT CGTabelleInhaltPP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message == WM_HSCROLL || message == WM_VSCROLL) && lParam != 0) {
        CWnd* control = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
        int const id = control != nullptr ? control->GetDlgCtrlID() : 0;
        auto* slider = id == IdRowSlider || id == IdColumnSlider ? static_cast<CSliderCtrl*>(GetDlgItem(id)) : nullptr;
        if (slider != nullptr) {
            (id == IdRowSlider ? m_row : m_column) = slider->GetPos();
            ShowCell();
            return 0;
        }
    }
    return CElementPage::WindowProc(message, wParam, lParam);
}
