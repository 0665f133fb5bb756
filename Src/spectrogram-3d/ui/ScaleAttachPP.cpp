/*
 * Shows and edits how the visualiser's three axes are tied to axes of other plots. The rows in
 * m_rows are a working copy: Refresh loads them from the visualiser and passes them to the
 * controls, OnCommand and OnApply read the controls back, and OnApply hands the rows to the
 * visualiser and has it write its parameters. Row index 0 to 2 is cast straight to the
 * visualiser's Axis, and the columns of kRowIds tie the template, the controls and the rows
 * together, so their order must stay the same in all three.
 */
#include "spectrogram-3d/ui/ScaleAttachPP.h"

#include "platform/core/LibraryStrings.h"

#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "graphic-modules/ui/ElementPages.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace trivolt {

namespace {

constexpr DWORD kAttachEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kAttachRadio = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kAttachCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr UINT kAttachLabel = 0xFFFF;
constexpr auto const& kAttachIds = CGScaleAttachPP::kRowIds;

// One table row in dialog units; r picks the ids from kRowIds and top is the upper edge, so row 1
// at 42 has its label at 44, level with the text of the controls beside it. The combo box's height
// of 80 includes its dropped-down list.
#define SONVARA_ATTACH_ROW(r, name, top)                                                                               \
    {WC_STATIC, kAttachLabel, name, WS_VISIBLE, 7, top + 2, 40, 10},                                                   \
        {WC_COMBOBOX, kAttachIds[r][0], L"", kAttachCombo, 50, top, 80, 80},                                           \
        {WC_BUTTON, kAttachIds[r][1], MAKEINTRESOURCEW(45131), kAttachRadio | (r == 0 ? WS_GROUP : 0), 135, top, 20,   \
         10},                                                                                                          \
        {WC_BUTTON, kAttachIds[r][2], MAKEINTRESOURCEW(45132), kAttachRadio, 157, top, 20, 10},                        \
        {WC_BUTTON, kAttachIds[r][3], MAKEINTRESOURCEW(45133), kAttachRadio, 179, top, 20, 10},                        \
        {WC_EDIT, kAttachIds[r][4], L"", kAttachEdit, 205, top, 40, 12}, {                                             \
        WC_EDIT, kAttachIds[r][5], L"", kAttachEdit, 250, top, 40, 12                                                  \
    }

const DialogTemplate kAttachTemplate{WS_CHILD | WS_CAPTION,
                                     0,
                                     0,
                                     0,
                                     300,
                                     90,
                                     MAKEINTRESOURCEW(45083),
                                     L"Microsoft Sans Serif",
                                     8,
                                     {
                                         {WC_STATIC, kAttachLabel, MAKEINTRESOURCEW(45084), WS_VISIBLE, 50, 8, 80, 10},
                                         {WC_STATIC, kAttachLabel, MAKEINTRESOURCEW(45085), WS_VISIBLE, 135, 8, 65, 10},
                                         {WC_STATIC, kAttachLabel, MAKEINTRESOURCEW(45086), WS_VISIBLE, 205, 8, 45, 10},
                                         {WC_STATIC, kAttachLabel, MAKEINTRESOURCEW(45087), WS_VISIBLE, 250, 8, 45, 10},
                                         SONVARA_ATTACH_ROW(0, MAKEINTRESOURCEW(45140), 24),
                                         SONVARA_ATTACH_ROW(1, MAKEINTRESOURCEW(45141), 42),
                                         SONVARA_ATTACH_ROW(2, MAKEINTRESOURCEW(45142), 60),
                                     }};
#undef SONVARA_ATTACH_ROW
// Registers the template under the number the constructor gives to the base class; the two must
// agree for the page to find its controls.
const platform::ui::DialogTemplateRegistration g_attachTemplate(CGScaleAttachPP::kTemplateId, kAttachTemplate);

}  // namespace

// No window exists yet, so this Refresh fills just m_rows; Rows() is therefore valid before the
// page is first shown.
CGScaleAttachPP::CGScaleAttachPP(CGArrayVisualizer& owner)
    : CPropertyPage3d(TrivoltDLL, kTemplateId, 0U), m_owner(owner) {
    Refresh();
}

// Overwrites m_rows from the visualiser, so edits that were not applied are dropped. The lists are
// filled before the values are shown, and Enable comes last because it goes by the modules just
// loaded.
void CGScaleAttachPP::Refresh() {
    for (size_t row = 0; row < 3; ++row) {
        CGArrayVisualizer::Attachment const& a = m_owner.Attached(static_cast<CGArrayVisualizer::Axis>(row));
        // Row holds the offset before the factor, and this initialiser goes by position: swapping
        // the two fields would compile without an error.
        m_rows[row] = Row{a.module, a.axis, a.offset, a.factor};
    }
    if (GetSafeHwnd() == nullptr)
        return;
    FillLists();
    MembersToControls();
    Enable();
}

// Offers the same plots in all three lists. The plot pointers are kept as item data and stay owned
// elsewhere, which is why the lists are rebuilt on each Refresh.
void CGScaleAttachPP::FillLists() {
    CObList plots;
    m_owner.FindGraphMods(kPlotModules, &plots, 1, &m_owner);
    for (size_t row = 0; row < 3; ++row) {
        auto* list = static_cast<CComboBox*>(GetDlgItem(kRowIds[row][0]));
        if (list == nullptr)
            continue;
        list->ResetContent();
        // The combo style has no sorting, so this entry stays at index 0 and means "not attached";
        // OnCommand relies on that when it tests for an index above 0.
        list->SetItemDataPtr(list->AddString(platform::LoadLibraryOwnString(trivolt_text::NoPlot)), nullptr);
        // When the row's module is not among the plots found, the list shows entry 0 while m_rows
        // keeps the module.
        int selected = 0;
        for (POSITION position = plots.GetHeadPosition(); position != nullptr;) {
            auto* plot = dynamic_cast<CGraphMod*>(plots.GetNext(position));
            if (plot == nullptr)
                continue;
            int const index = list->AddString(plot->Name());
            list->SetItemDataPtr(index, plot);
            if (plot == m_rows[row].module)
                selected = index;
        }
        list->SetCurSel(selected);
    }
}

// Columns 1 to 5, the radios and the two numbers, have a meaning only with a module chosen; column
// 0, the list itself, stays usable.
void CGScaleAttachPP::Enable() {
    for (size_t row = 0; row < 3; ++row) {
        BOOL const on = m_rows[row].module != nullptr ? TRUE : FALSE;
        for (size_t c = 1; c < 6; ++c)
            if (CWnd* control = GetDlgItem(kRowIds[row][c]))
                control->EnableWindow(on);
    }
}

void CGScaleAttachPP::MembersToControls() {
    for (size_t row = 0; row < 3; ++row) {
        // CheckRadioButton works on an id range, so the three radio ids of a row must be
        // consecutive. Axis 2 of row 1 gives column 3, id 1249; the remainder brings an axis of 3
        // or more back into the row.
        CheckRadioButton(kRowIds[row][1], kRowIds[row][3], kRowIds[row][1 + static_cast<size_t>(m_rows[row].axis % 3)]);
        SetDlgItemText(kRowIds[row][4], PageNumberText(m_rows[row].factor));
        SetDlgItemText(kRowIds[row][5], PageNumberText(m_rows[row].offset));
    }
}

// The module is not read here: OnCommand stores it when a list entry is chosen. With no radio
// checked the row keeps its axis.
void CGScaleAttachPP::ControlsToMembers() {
    for (size_t row = 0; row < 3; ++row) {
        for (int axis = 0; axis < 3; ++axis)
            if (IsDlgButtonChecked(kRowIds[row][1 + static_cast<size_t>(axis)]) == BST_CHECKED)
                m_rows[row].axis = axis;
        CString text;
        GetDlgItemText(kRowIds[row][4], text);
        ParsePageNumber(text, m_rows[row].factor);
        GetDlgItemText(kRowIds[row][5], text);
        ParsePageNumber(text, m_rows[row].offset);
    }
}

BOOL CGScaleAttachPP::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    Refresh();
    return TRUE;
}

// The attachments may have changed while another page was in front, so they are loaded anew on
// each activation.
BOOL CGScaleAttachPP::OnSetActive() {
    Refresh();
    return CPropertyPage3d::OnSetActive();
}

BOOL CGScaleAttachPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == BN_CLICKED) {
        // A click takes over all the controls, so numbers typed before it are in m_rows too.
        // Typing alone just marks the page as modified; its text is read at the next click or in
        // OnApply.
        if (HIWORD(wParam) == BN_CLICKED && GetSafeHwnd() != nullptr)
            ControlsToMembers();
        SetModified(TRUE);
    }
    BOOL const handled = CPropertyPage3d::OnCommand(wParam, lParam);
    int const id = LOWORD(wParam);
    // The base class has already seen the command; a choice in one of the three lists is reported
    // as handled whatever the base returned.
    if (HIWORD(wParam) == CBN_SELENDOK)
        for (size_t row = 0; row < 3; ++row)
            if (id == kRowIds[row][0]) {
                auto* list = static_cast<CComboBox*>(GetDlgItem(id));
                int const selected = list != nullptr ? list->GetCurSel() : 0;
                // Entry 0 and "no selection" (-1) both detach the row.
                m_rows[row].module = selected > 0 ? static_cast<CGraphMod*>(list->GetItemDataPtr(selected)) : nullptr;
                Enable();
                SetModified(TRUE);
                return TRUE;
            }
    return handled;
}

BOOL CGScaleAttachPP::OnApply() {
    if (GetSafeHwnd() != nullptr)
        ControlsToMembers();
    for (size_t row = 0; row < 3; ++row) {
        Row& r = m_rows[row];
        // A factor of 0 would map the whole axis onto one point, so it is replaced by 1;
        // MembersToControls below then shows the value actually used.
        if (r.factor == 0.0F)
            r.factor = 1.0F;
        m_owner.Attach(static_cast<CGArrayVisualizer::Axis>(row),
                       CGArrayVisualizer::Attachment{r.module, r.axis, r.factor, r.offset});
    }
    // Redraw and saving come after the loop, once all three axes are attached.
    m_owner.Invalidate(0);
    m_owner.LookupParams(lookup::write);
    if (GetSafeHwnd() != nullptr)
        MembersToControls();
    return CPropertyPage3d::OnApply();
}

}  // namespace trivolt
