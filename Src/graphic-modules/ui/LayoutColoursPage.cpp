/*
 * Edits a project's colour table, the widths of three line classes and the picture export format,
 * and paints the colour list itself. OnInitDialog() reads the table into two parallel arrays of
 * which the first m_count entries are in use; the button handlers change these copies and set
 * m_tableModified. ApplyTableAndPlots() writes a changed table to the project and then sends a
 * command down the module tree so that the plots read it again. A change of line width takes that
 * path at once, while new, changed and deleted colours wait for the next such call. The list's
 * selection, m_colourIndex and m_choice describe the same entry and are moved together by
 * Select().
 */
#include "graphic-modules/ui/LayoutColoursPage.h"

#include "graphic-modules/GRectangle.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/ui/ElementPages.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/SpinButtonCtrl.h"

#include <algorithm>
#include <string>

namespace {

using FP = CLayoutFarbenPP;
constexpr UINT kColoursLabel = 0xFFFF;
constexpr DWORD kColoursButton = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kColoursEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
// Radio buttons that look like push buttons with an icon: one of the three stays pressed.
constexpr DWORD kLineButton = BS_AUTORADIOBUTTON | BS_PUSHLIKE | BS_ICON | WS_TABSTOP | WS_VISIBLE;
constexpr int kEntryWidth = 30;
constexpr int kEntryHeight = 14;

// DDX_Radio counts from its first button up to the next control with WS_GROUP. The thin, medium
// and thick buttons must therefore stay adjacent and IdForAll must keep its WS_GROUP. The point
// limit and its label are created without WS_VISIBLE and shown in OnInitDialog().
const DialogTemplate kLayoutColoursTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(41132),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kColoursLabel, MAKEINTRESOURCEW(41133), BS_GROUPBOX | WS_VISIBLE, 7, 5, 216, 62},
        {WC_STATIC, kColoursLabel, MAKEINTRESOURCEW(41134), WS_VISIBLE, 14, 19, 24, 10},
        {WC_EDIT, FP::IdIndex, L"", kColoursEdit | ES_NUMBER | ES_READONLY, 40, 17, 24, 12},
        {UPDOWN_CLASS, FP::IdSpin, L"", UDS_ARROWKEYS | WS_VISIBLE, 65, 17, 10, 12},
        {WC_STATIC, kColoursLabel, MAKEINTRESOURCEW(41135), WS_VISIBLE, 80, 19, 26, 10},
        {WC_COMBOBOX, FP::IdColours, L"", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE,
         108, 17, 50, 120},
        {WC_STATIC, kColoursLabel, MAKEINTRESOURCEW(41136), WS_VISIBLE, 14, 35, 24, 10},
        {WC_BUTTON, FP::IdThin, L"", kLineButton | WS_GROUP, 40, 32, 20, 14},
        {WC_BUTTON, FP::IdMedium, L"", kLineButton, 62, 32, 20, 14},
        {WC_BUTTON, FP::IdThick, L"", kLineButton, 84, 32, 20, 14},
        {WC_BUTTON, FP::IdForAll, MAKEINTRESOURCEW(41137), kColoursButton | WS_GROUP, 108, 32, 40, 14},
        {WC_BUTTON, FP::IdNew, MAKEINTRESOURCEW(41138), kColoursButton, 14, 49, 50, 14},
        {WC_BUTTON, FP::IdChange, MAKEINTRESOURCEW(41053), kColoursButton, 68, 49, 50, 14},
        {WC_BUTTON, FP::IdDelete, MAKEINTRESOURCEW(41139), kColoursButton, 122, 49, 50, 14},
        {WC_BUTTON, kColoursLabel, MAKEINTRESOURCEW(41140), BS_GROUPBOX | WS_VISIBLE, 7, 70, 216, 36},
        {WC_STATIC, kColoursLabel, MAKEINTRESOURCEW(41141), WS_VISIBLE, 14, 80, 36, 10},
        {WC_STATIC, kColoursLabel, MAKEINTRESOURCEW(41142), WS_VISIBLE, 56, 80, 36, 10},
        {WC_STATIC, kColoursLabel, MAKEINTRESOURCEW(41143), WS_VISIBLE, 98, 80, 36, 10},
        {WC_STATIC, FP::IdMaxLengthLabel, MAKEINTRESOURCEW(41144), 0, 150, 80, 40, 10},
        {WC_EDIT, FP::IdThinWidth, L"", kColoursEdit, 14, 90, 36, 12},
        {WC_EDIT, FP::IdMediumWidth, L"", kColoursEdit, 56, 90, 36, 12},
        {WC_EDIT, FP::IdThickWidth, L"", kColoursEdit, 98, 90, 36, 12},
        {WC_EDIT, FP::IdMaxLength, L"", WS_BORDER | WS_TABSTOP | ES_NUMBER, 150, 90, 40, 12},
        {WC_BUTTON, kColoursLabel, MAKEINTRESOURCEW(41145), BS_GROUPBOX | WS_VISIBLE, 7, 109, 216, 34},
        {WC_BUTTON, FP::IdWmf, MAKEINTRESOURCEW(41146), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 14,
         121, 90, 10},
        {WC_BUTTON, FP::IdPng, MAKEINTRESOURCEW(41147), BS_AUTORADIOBUTTON | WS_VISIBLE, 110, 121, 90, 10},
    }};
const platform::ui::DialogTemplateRegistration g_layoutColoursTemplate(FP::kTemplateId, kLayoutColoursTemplate);

// A 24 x 14 icon: a black line of `thickness` rows across the middle.
std::string LineIconXpm(int thickness) {
    // The header text below repeats these sizes as 24 14, followed by 2 colours and 1 character
    // per pixel, so all of them must change together.
    constexpr int kWidth = 24;
    constexpr int kHeight = 14;
    std::string xpm = "/* XPM */\nstatic char* icon[] = {\n\"24 14 2 1\",\n\"  c None\",\n\"# c #000000\",\n";
    // Centres the line: thickness 1 fills row 6, thickness 3 rows 5 to 7, thickness 5 rows 4 to 8.
    int const top = (kHeight - thickness) / 2;
    for (int y = 0; y < kHeight; ++y) {
        std::string row(kWidth, ' ');
        // Two columns stay blank at each end, so the line is 20 of the 24 columns long.
        if (y >= top && y < top + thickness)
            std::fill(row.begin() + 2, row.end() - 2, '#');
        // Every row but the last takes a comma, as in a C array.
        xpm += "\"" + row + "\"" + (y + 1 < kHeight ? ",\n" : "\n");
    }
    return xpm + "};\n";
}

// The registrations below receive a raw pointer and a size, so these strings live at file scope
// and are built before them.
std::string const g_thinXpm = LineIconXpm(1);
std::string const g_mediumXpm = LineIconXpm(3);
std::string const g_thickXpm = LineIconXpm(5);
const platform::ui::ImageResourceRegistration g_thinIcon(platform::ui::ImageResourceKind::Icon, FP::kThinIcon,
                                                         g_thinXpm.data(), g_thinXpm.size());
const platform::ui::ImageResourceRegistration g_mediumIcon(platform::ui::ImageResourceKind::Icon, FP::kMediumIcon,
                                                           g_mediumXpm.data(), g_mediumXpm.size());
const platform::ui::ImageResourceRegistration g_thickIcon(platform::ui::ImageResourceKind::Icon, FP::kThickIcon,
                                                          g_thickXpm.data(), g_thickXpm.size());

// Walks the tree depth first: a plot gets the command before its own submodules are visited. The
// module passed in at the top is not sent the command itself.
void SendToPlots(CGraphMod& module, CGraphModCommand& command) {
    for (CGraphMod* sub : module.GraphSubModules()) {
        if (auto* plot = dynamic_cast<CGSigCurvePlot*>(sub))
            plot->ProcessGMCommand(&command, nullptr);
        SendToPlots(*sub, command);
    }
}

}  // namespace

// The colour table is not read here, so ColourCount() is 0 until OnInitDialog() has run.
CLayoutFarbenPP::CLayoutFarbenPP(CLayoutViewContainer& page)
    : CPropertyPage3d(OrbelleUiDLL, kTemplateId, 0U), m_page(page) {
    Fill();
}

// Loads the widths, the point limit and the export format; the colour table is read in
// OnInitDialog(). The controls follow only when the window exists.
void CLayoutFarbenPP::Fill() {
    CResourceSea* project = m_page.TheProjectSea();
    CGRectangle::LookupLinewidthValues(project, m_widths, &m_maxLength, lookup::readonly);
    for (int i = 0; i < 3; ++i)
        m_widthTexts[i] = PageNumberText(m_widths[i]);
    if (project != nullptr)
        m_exportFormat = project->LookupGetInt(L"GraphicsExportFormat", 0, m_exportFormat);
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

BOOL CLayoutFarbenPP::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    for (int id : {IdMaxLengthLabel, IdMaxLength})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(SW_SHOW);
    CResourceSea* project = m_page.TheProjectSea();
    m_count = 0;
    CGRectangle::LookupColorTable(project, m_colours, m_lines, m_count, kMaxColours, lookup::readonly);
    Fill();
    // The arrays now equal the stored table, so there is nothing to write back.
    m_tableModified = false;
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IdSpin)))
        spin->SetRange32(0, m_count - 1);
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IdColours))) {
        combo->ResetContent();
        // DrawEntry() paints from the arrays by item index, so what counts here is one item per
        // colour, in array order.
        for (int i = 0; i < m_count; ++i) {
            CString label;
            label.Format(L"%03d", i);
            combo->AddString(label);
        }
        // Index -1 sets the height of the closed selection field, index 0 that of the items in the
        // list.
        combo->SetItemHeight(-1, kEntryHeight);
        combo->SetItemHeight(0, kEntryHeight);
    }
    // m_colourIndex may come from an earlier showing with a longer table; for an empty table it
    // becomes 0.
    m_colourIndex = std::clamp(m_colourIndex, 0, std::max(0, m_count - 1));
    if (m_count > 0)
        m_choice = std::clamp(m_lines[m_colourIndex], 1, 3) - 1;
    // Fill() has already sent the members once, but before the index and the choice were settled,
    // so they go to the controls again.
    UpdateData(FALSE);
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IdColours)))
        combo->SetCurSel(m_count > 0 ? m_colourIndex : -1);
    // The order matches the consecutive ids IdThin, IdMedium and IdThick, which the loop reaches
    // as IdThin + i.
    unsigned int const icons[] = {kThinIcon, kMediumIcon, kThickIcon};
    for (int i = 0; i < 3; ++i)
        if (auto* button = static_cast<CButton*>(GetDlgItem(IdThin + i)))
            button->SetIcon(::LoadIconW(OrbelleUiDLL.hModule, MAKEINTRESOURCE(icons[i])));
    m_tips.Create(this);
    m_tips.Activate(TRUE);
    // The fourth button is IdThin + 3, which is IdForAll; the tip texts are the strings 54 to 57.
    for (int i = 0; i < 4; ++i)
        m_tips.AddTool(GetDlgItem(IdThin + i), OrbelleLoadString(54U + static_cast<unsigned int>(i)));
    // Without a project the table can be edited too. The width edits and the export format are not
    // affected by this switch.
    bool const editable = project == nullptr || project->LookupGetInt(L"SaveLayouts", 0, 1) != 0;
    for (int id : {IdNew, IdChange, IdDelete, IdThin, IdMedium, IdThick, IdForAll})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(editable ? TRUE : FALSE);
    return TRUE;
}

// The colour arrays are not exchanged here; their handlers change them directly. m_choice counts
// from 0, whereas the line indices in m_lines count from 1.
void CLayoutFarbenPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdIndex, m_colourIndex);
    DDX_Radio(pDX, IdThin, m_choice);
    DDX_Text(pDX, IdThinWidth, m_widthTexts[0]);
    DDX_Text(pDX, IdMediumWidth, m_widthTexts[1]);
    DDX_Text(pDX, IdThickWidth, m_widthTexts[2]);
    DDX_Text(pDX, IdMaxLength, m_maxLength);
    DDX_Radio(pDX, IdWmf, m_exportFormat);
}

// Gives -1 when the list is missing, has no selection, or its selection lies beyond the table.
// Callers test for a negative result before they index the arrays.
int CLayoutFarbenPP::SelectedEntry() const {
    auto const* combo = static_cast<CComboBox const*>(GetDlgItem(IdColours));
    int const selected = combo != nullptr ? combo->GetCurSel() : -1;
    return selected >= 0 && selected < m_count ? selected : -1;
}

// The entry becomes the selection and its line index the line-width choice.
void CLayoutFarbenPP::Select(int index) {
    // The index must lie within 0 and m_count - 1; it is used without a test.
    m_colourIndex = index;
    // Line index 1 to 3 becomes choice 0 to 2; a stored 0 is treated as 1 and gives choice 0.
    m_choice = std::clamp(m_lines[index], 1, 3) - 1;
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IdColours)))
        combo->SetCurSel(index);
    // UpdateData(TRUE) reads m_colourIndex back from this edit, so an old number left here would
    // return with the next transfer.
    SetDlgItemInt(IdIndex, static_cast<UINT>(index), FALSE);
    CheckRadioButton(IdThin, IdThick, IdThin + m_choice);
}

void CLayoutFarbenPP::NewColour() {
    // A full table is left as it is, since the arrays have room for exactly kMaxColours entries.
    if (m_count >= kMaxColours) {
        CString limit;
        limit.Format(L"%d", kMaxColours);
        AfxMessageBox(OrbelleFormatString(orbelle_text::TooManyColours, limit), MB_OK | MB_ICONSTOP);
        return;
    }
    m_colours[m_count] = RGB(0, 0, 0);
    m_lines[m_count] = 1;
    ++m_count;
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IdColours)))
        combo->AddString(OrbelleLoadString(orbelle_text::NewColour));
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IdSpin)))
        spin->SetRange32(0, m_count - 1);
    // The list item must exist before this call, because ChangeColour() finds its entry through
    // the list's selection.
    Select(m_count - 1);
    // Cancelling the colour dialog keeps the new entry in black, and so the modified flags are set
    // afterwards in either case.
    ChangeColour();
    SetModified(TRUE);
    m_tableModified = true;
}

void CLayoutFarbenPP::ChangeColour() {
    int const entry = SelectedEntry();
    if (entry < 0)
        return;
    CColorDialog dialog(m_colours[entry], CC_FULLOPEN | CC_RGBINIT, this);
    if (dialog.DoModal() == IDOK) {
        m_colours[entry] = dialog.GetColor();
        SetModified(TRUE);
        m_tableModified = true;
        // The list knows nothing of the arrays and has to be told to paint again.
        if (CWnd* combo = GetDlgItem(IdColours))
            combo->Invalidate();
    }
    SetFocus();
}

void CLayoutFarbenPP::DeleteColour() {
    int const entry = SelectedEntry();
    if (entry < 0)
        return;
    // Closes the gap in both arrays: with 5 entries, deleting 1 moves entries 2 to 4 to places 1
    // to 3. Copying forwards is correct because the target starts before the source.
    std::copy(m_colours + entry + 1, m_colours + m_count, m_colours + entry);
    std::copy(m_lines + entry + 1, m_lines + m_count, m_lines + entry);
    --m_count;
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IdColours))) {
        // m_count is already lowered, so this removes the last item. The items only stand for
        // positions, and the arrays have moved up beneath them.
        combo->DeleteString(static_cast<UINT>(m_count));
        combo->SetCurSel(entry < m_count ? entry : -1);
        combo->Invalidate();
    }
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IdSpin)))
        spin->SetRange32(0, std::max(0, m_count - 1));
    // The following entry has moved into this place and becomes the selection. If the last entry
    // was deleted nothing is selected, and SelectedEntry() gives -1.
    if (entry < m_count)
        Select(entry);
    SetModified(TRUE);
    m_tableModified = true;
}

void CLayoutFarbenPP::SetLineWidth() {
    // Brings the button just clicked into m_choice, which is compared and stored below.
    UpdateData(TRUE);
    int const entry = SelectedEntry();
    // Pressing the width that the entry already has writes nothing and sends nothing to the plots.
    if (entry < 0 || m_lines[entry] == m_choice + 1)
        return;
    m_lines[entry] = m_choice + 1;
    m_tableModified = true;
    SetModified(TRUE);
    Invalidate();
    // Writes the whole table, so colour changes still waiting go to the project as well.
    ApplyTableAndPlots();
}

void CLayoutFarbenPP::SetLineWidthForAll() {
    UpdateData(TRUE);
    std::fill(m_lines, m_lines + m_count, m_choice + 1);
    m_tableModified = true;
    SetModified(TRUE);
    Invalidate();
    ApplyTableAndPlots();
}

// The plots read the widths and the colour table again; the table is written first.
void CLayoutFarbenPP::ApplyTableAndPlots() {
    CResourceSea* project = m_page.TheProjectSea();
    // Without a project the flag stays set, since nothing was written.
    if (m_tableModified && project != nullptr) {
        CGRectangle::LookupColorTable(project, m_colours, m_lines, m_count, kMaxColours, lookup::write);
        m_tableModified = false;
    }
    // Sent even when the table is unchanged, because OnApply() may have written other widths or
    // another point limit.
    CGraphModCommand command(L"SetPlotLineWidths", 0);
    SendToPlots(m_page, command);
    m_page.Invalidate(1);
}

BOOL CLayoutFarbenPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    UINT const code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case IdNew: NewColour(); return TRUE;
        case IdChange: ChangeColour(); return TRUE;
        case IdDelete: DeleteColour(); return TRUE;
        case IdThin:
        case IdMedium:
        case IdThick: SetLineWidth(); return TRUE;
        case IdForAll: SetLineWidthForAll(); return TRUE;
        // These two break instead of returning, so the base class sees the click as well.
        case IdWmf:
        case IdPng: SetModified(TRUE); break;
        default: break;
        }
    }
    if (id == IdColours && code == CBN_SELCHANGE) {
        if (int const entry = SelectedEntry(); entry >= 0)
            Select(entry);
        return TRUE;
    }
    // The three width edits and the point limit have consecutive ids, 1340 to 1343.
    if (code == EN_CHANGE && id >= IdThinWidth && id <= IdMaxLength)
        SetModified(TRUE);
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

BOOL CLayoutFarbenPP::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    // The result 1 keeps the spin from changing its own position; m_colourIndex alone says where
    // the page stands.
    if (header != nullptr && header->idFrom == IdSpin && header->code == UDN_DELTAPOS) {
        auto const* delta = reinterpret_cast<NMUPDOWN const*>(lParam);
        // The wider type keeps the sum from overflowing before the range test. With 5 entries, a
        // step from 4 to 5 is ignored.
        long long const next = static_cast<long long>(m_colourIndex) + delta->iDelta;
        if (next >= 0 && next < m_count)
            Select(static_cast<int>(next));
        *pResult = 1;
        return TRUE;
    }
    return CPropertyPage3d::OnNotify(wParam, lParam, pResult);
}

LRESULT CLayoutFarbenPP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // An owner-drawn combo box of fixed height asks for its item size while it is being created,
    // before OnInitDialog() runs, so the answer cannot depend on the page's data.
    if (message == WM_MEASUREITEM && wParam == IdColours && lParam != 0) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measure->itemWidth = kEntryWidth;
        measure->itemHeight = kEntryHeight;
        return TRUE;
    }
    if (message == WM_DRAWITEM && wParam == IdColours && lParam != 0) {
        DrawEntry(*reinterpret_cast<DRAWITEMSTRUCT const*>(lParam));
        return TRUE;
    }
    return CPropertyPage3d::WindowProc(message, wParam, lParam);
}

// A bar of 3k pixels at each side and the band between them 2 (3 - k) pixels short at top and
// bottom, k the entry's line index.
void CLayoutFarbenPP::DrawEntry(DRAWITEMSTRUCT const& draw) const {
    // An empty selection field arrives as itemID -1, which is the largest UINT and is turned away
    // by the same comparison.
    if (draw.itemID >= static_cast<UINT>(m_count))
        return;
    int const entry = static_cast<int>(draw.itemID);
    int const k = std::clamp(m_lines[entry], 1, 3);
    CDC* dc = CDC::FromHandle(draw.hDC);
    CRect box(draw.rcItem);
    box.DeflateRect(1, 1);
    CBrush brush(m_colours[entry]);
    dc->FillRect(CRect(box.left, box.top, box.left + 3 * k, box.bottom), &brush);
    dc->FillRect(CRect(box.right - 3 * k, box.top, box.right, box.bottom), &brush);
    // An item 14 pixels high leaves a box of 12 after the deflation, so the band is 4, 8 or 12
    // pixels high for k = 1, 2 or 3.
    dc->FillRect(CRect(box.left, box.top + 2 * (3 - k), box.right, box.bottom - 2 * (3 - k)), &brush);
    if ((draw.itemState & ODS_FOCUS) != 0)
        dc->DrawFocusRect(&draw.rcItem);
}

BOOL CLayoutFarbenPP::OnApply() {
    UpdateData(TRUE);
    for (int i = 0; i < 3; ++i)
        ParsePageNumber(m_widthTexts[i], m_widths[i]);
    CResourceSea* project = m_page.TheProjectSea();
    // The widths and the limit are stored before ApplyTableAndPlots(), whose command makes the
    // plots read them.
    CGRectangle::LookupLinewidthValues(project, m_widths, &m_maxLength, lookup::write);
    m_page.LookupData(lookup::write);
    if (project != nullptr)
        project->LookupSetInt(L"GraphicsExportFormat", m_exportFormat);
    ApplyTableAndPlots();
    return CPropertyPage3d::OnApply();
}

void CLayoutFarbenPP::OnReset() {
    Fill();
    CPropertyPage3d::OnReset();
}
