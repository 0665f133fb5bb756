/*
 * Four property pages and one dialog edit the scaling, attachment, axis, grid and label settings
 * of a CGScaleGrid. Each page keeps a reference to its grid: Fill copies the grid's state into
 * members, DoDataExchange moves those members to and from the controls, and OnApply hands them
 * back to the grid. Nothing the user edits reaches the grid before OnApply, and OnReset simply
 * fills again. The attach page also holds an optional pointer to the scale page, whose locks and
 * values it refreshes, so that page must be built first and stay alive as long. The dialog
 * templates are built and registered during static initialisation, and the pages and the dialog
 * name them by id.
 */
#include "graphic-modules/ui/ScalePages.h"

#include "graphic-modules/OrbelleUiTextIds.h"

#include "graphic-modules/GAutoscaler.h"
#include "graphic-modules/OrbelleStrings.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "graphic-modules/ui/OrbelleUiImages.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/Static.h"
#include "platform/ui/ToolTip.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr DWORD kScaleEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kScaleCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kScaleRadio = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;
// There is no CBS_SORT here, so items keep the order in which they are added. CLabelFormatDlg uses
// the item index as the format value, and the attach page counts on its empty choice being item 0.
constexpr DWORD kScaleCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
// A colour swatch: painted by its page with the colour it shows.
constexpr DWORD kScaleSwatch = BS_OWNERDRAW | WS_DISABLED | WS_VISIBLE;
// Shared by captions and group boxes, which the pages never look up by id. A control that needs
// DDX or GetDlgItem must have an id of its own.
constexpr UINT kScalePageLabel = 0xFFFF;

// Registrations keep a pointer to their template: each template is an object of its own.
DialogTemplate Page(wchar_t const* title, std::vector<DialogItemTemplate> items) {
    // WS_CHILD lets the property sheet host the page. Positions and sizes are dialog units, which
    // scale with the font given here, so a change of font or font size also changes the size of
    // every control on the page.
    return DialogTemplate{WS_CHILD | WS_CAPTION, 0, 0, 0, 230, 150, title, L"Microsoft Sans Serif", 8,
                          std::move(items)};
}

// Returns a short because the item lists use brace initialisation, which does not accept a
// narrowing from a computed int. With y = 72 and d = 15 the control lands at 87.
short At(int y, int d) { return static_cast<short>(y + d); }

// One axis's group of the scale page, from its top.
std::vector<DialogItemTemplate> ScaleAxis(int y, wchar_t const* title, int start, int end, int step, int autoscale,
                                          int finer, int lock) {
    // The offsets are relative to y, so the same layout serves both axes. Edits sit two units
    // above their captions (13 against 15) because they are 12 high and the captions 10, which
    // lines up the text.
    return {
        {WC_BUTTON, kScalePageLabel, title, BS_GROUPBOX | WS_VISIBLE, 7, At(y, 0), 216, 62},
        {WC_STATIC, kScalePageLabel, MAKEINTRESOURCEW(orbelleui_text::Min), WS_VISIBLE, 14, At(y, 15), 40, 10},
        {WC_EDIT, static_cast<UINT>(start), L"", kScaleEdit, 60, At(y, 13), 55, 12},
        {WC_STATIC, kScalePageLabel, MAKEINTRESOURCEW(orbelleui_text::Max), WS_VISIBLE, 14, At(y, 30), 40, 10},
        {WC_EDIT, static_cast<UINT>(end), L"", kScaleEdit, 60, At(y, 28), 55, 12},
        {WC_STATIC, kScalePageLabel, MAKEINTRESOURCEW(orbelleui_text::TickStep), WS_VISIBLE, 14, At(y, 45), 70, 10},
        {WC_EDIT, static_cast<UINT>(step), L"", kScaleEdit, 90, At(y, 43), 55, 12},
        {WC_BUTTON, static_cast<UINT>(finer), L"", BS_PUSHBUTTON | BS_ICON | WS_TABSTOP | WS_VISIBLE, 150, At(y, 43),
         14, 12},
        {WC_BUTTON, static_cast<UINT>(autoscale), MAKEINTRESOURCEW(orbelleui_text::AutoScale), kScaleCheck, 130,
         At(y, 15), 60, 10},
        {WC_STATIC, static_cast<UINT>(lock), L"", SS_ICON, 200, At(y, 15), 16, 16},
    };
}

// Joins the X and Y groups into one item list. A group is 62 high, so X covers 5 to 67 and Y
// covers 72 to 134, inside the page height of 150. A taller group means moving the second start
// too.
DialogTemplate ScaleTemplate() {
    std::vector<DialogItemTemplate> items =
        ScaleAxis(5, MAKEINTRESOURCEW(orbelleui_text::XAxis), CGScalePP::IdXStart, CGScalePP::IdXEnd,
                  CGScalePP::IdXStep, CGScalePP::IdXAutoscale, CGScalePP::IdXFiner, CGScalePP::IdXLock);
    std::vector<DialogItemTemplate> const y =
        ScaleAxis(72, MAKEINTRESOURCEW(orbelleui_text::YAxis), CGScalePP::IdYStart, CGScalePP::IdYEnd,
                  CGScalePP::IdYStep, CGScalePP::IdYAutoscale, CGScalePP::IdYFiner, CGScalePP::IdYLock);
    items.insert(items.end(), y.begin(), y.end());
    return Page(MAKEINTRESOURCEW(orbelleui_text::ScaleCaption), std::move(items));
}
// Must stay a named object at namespace scope and be defined before g_scale. Objects in one source
// file are initialised in the order of their definitions, so the template is complete when the
// registration takes it. The other template and registration pairs follow the same order.
const DialogTemplate kScaleTemplate = ScaleTemplate();
const platform::ui::DialogTemplateRegistration g_scale(CGScalePP::kTemplateId, kScaleTemplate);

// The three axis radio buttons take the ids axisX, axisX + 1 and axisX + 2, so these ids must be
// consecutive and free. WS_GROUP on the first radio opens the group and WS_GROUP on the auto
// position box closes it. DDX_Radio relies on those borders to turn the choice into 0, 1 or 2.
std::vector<DialogItemTemplate> AttachAxis(int y, wchar_t const* title, int source, int axisX, int factor, int offset,
                                           int autoPos, int drawn) {
    return {
        {WC_BUTTON, kScalePageLabel, title, BS_GROUPBOX | WS_VISIBLE, 7, At(y, 0), 216, 64},
        {WC_STATIC, kScalePageLabel, MAKEINTRESOURCEW(orbelleui_text::LikeModule), WS_VISIBLE, 14, At(y, 14), 45, 10},
        {WC_COMBOBOX, static_cast<UINT>(source), L"", kScaleCombo, 62, At(y, 12), 100, 80},
        {WC_BUTTON, static_cast<UINT>(drawn), MAKEINTRESOURCEW(orbelleui_text::DrawAxis), kScaleCheck, 166, At(y, 14),
         50, 10},
        {WC_STATIC, kScalePageLabel, MAKEINTRESOURCEW(orbelleui_text::UsingAxis), WS_VISIBLE, 14, At(y, 29), 45, 10},
        {WC_BUTTON, static_cast<UINT>(axisX), MAKEINTRESOURCEW(orbelleui_text::AxisX), kScaleRadio | WS_GROUP, 62,
         At(y, 29), 20, 10},
        {WC_BUTTON, static_cast<UINT>(axisX + 1), MAKEINTRESOURCEW(orbelleui_text::AxisY), kScaleRadio, 84, At(y, 29),
         20, 10},
        {WC_BUTTON, static_cast<UINT>(axisX + 2), MAKEINTRESOURCEW(orbelleui_text::AxisZ), kScaleRadio, 106, At(y, 29),
         20, 10},
        {WC_BUTTON, static_cast<UINT>(autoPos), MAKEINTRESOURCEW(orbelleui_text::AutoPosition), kScaleCheck | WS_GROUP,
         140, At(y, 29), 70, 10},
        {WC_STATIC, kScalePageLabel, MAKEINTRESOURCEW(orbelleui_text::AdjustmentFactor), WS_VISIBLE, 14, At(y, 45), 60,
         10},
        {WC_EDIT, static_cast<UINT>(factor), L"", kScaleEdit, 76, At(y, 43), 40, 12},
        {WC_STATIC, kScalePageLabel, MAKEINTRESOURCEW(orbelleui_text::ShiftedBy), WS_VISIBLE, 122, At(y, 45), 40, 10},
        {WC_EDIT, static_cast<UINT>(offset), L"", kScaleEdit, 164, At(y, 43), 40, 12},
    };
}

// Same construction as ScaleTemplate, with groups 64 high: X covers 5 to 69 and Y covers 74 to
// 138.
DialogTemplate AttachTemplate() {
    std::vector<DialogItemTemplate> items = AttachAxis(
        5, MAKEINTRESOURCEW(orbelleui_text::XAxis), CGScaleAttachPP::IdXSource, CGScaleAttachPP::IdXAxisX,
        CGScaleAttachPP::IdXFactor, CGScaleAttachPP::IdXOffset, CGScaleAttachPP::IdXAutoPos, CGScaleAttachPP::IdXDrawn);
    std::vector<DialogItemTemplate> const y = AttachAxis(
        74, MAKEINTRESOURCEW(orbelleui_text::YAxis), CGScaleAttachPP::IdYSource, CGScaleAttachPP::IdYAxisX,
        CGScaleAttachPP::IdYFactor, CGScaleAttachPP::IdYOffset, CGScaleAttachPP::IdYAutoPos, CGScaleAttachPP::IdYDrawn);
    items.insert(items.end(), y.begin(), y.end());
    return Page(MAKEINTRESOURCEW(orbelleui_text::AttachCaption), std::move(items));
}
const DialogTemplate kAttachTemplate = AttachTemplate();
const platform::ui::DialogTemplateRegistration g_attach(CGScaleAttachPP::kTemplateId, kAttachTemplate);

// The swatches are owner-drawn and disabled, so they only show a colour. The push button beside
// each one opens the colour dialog.
const DialogTemplate kGridTemplate =
    Page(MAKEINTRESOURCEW(orbelleui_text::AxisCaption),
         {
             {WC_BUTTON, kScalePageLabel, MAKEINTRESOURCEW(orbelleui_text::AxisGroup), BS_GROUPBOX | WS_VISIBLE, 7, 5,
              216, 70},
             {WC_STATIC, kScalePageLabel, MAKEINTRESOURCEW(orbelleui_text::AxisLineWidth), WS_VISIBLE, 14, 20, 50, 10},
             {WC_EDIT, CGGridPP::IdAxisWidth, L"", kScaleEdit, 70, 18, 40, 12},
             {WC_STATIC, kScalePageLabel, MAKEINTRESOURCEW(orbelleui_text::TickLength), WS_VISIBLE, 116, 20, 55, 10},
             {WC_EDIT, CGGridPP::IdTickLength, L"", kScaleEdit, 174, 18, 40, 12},
             {WC_BUTTON, CGGridPP::IdExtraX, MAKEINTRESOURCEW(orbelleui_text::AtX), kScaleCheck, 14, 38, 40, 10},
             {WC_EDIT, CGGridPP::IdExtraXPos, L"", kScaleEdit, 56, 36, 40, 12},
             {WC_BUTTON, CGGridPP::IdExtraY, MAKEINTRESOURCEW(orbelleui_text::AtY), kScaleCheck, 116, 38, 40, 10},
             {WC_EDIT, CGGridPP::IdExtraYPos, L"", kScaleEdit, 158, 36, 40, 12},
             {WC_BUTTON, kScalePageLabel, MAKEINTRESOURCEW(orbelleui_text::GridGroup), BS_GROUPBOX | WS_VISIBLE, 7, 80,
              216, 50},
             {WC_BUTTON, CGGridPP::IdShowGrid, MAKEINTRESOURCEW(orbelleui_text::ShowGrid), kScaleCheck, 14, 94, 60, 10},
             {WC_BUTTON, CGGridPP::IdForeground, MAKEINTRESOURCEW(orbelleui_text::GridForeground), kScaleCheck, 80, 94,
              80, 10},
             {WC_STATIC, kScalePageLabel, MAKEINTRESOURCEW(orbelleui_text::GridLineWidth), WS_VISIBLE, 14, 112, 50, 10},
             {WC_EDIT, CGGridPP::IdGridWidth, L"", kScaleEdit, 70, 110, 40, 12},
             {WC_BUTTON, CGGridPP::IdAxisSwatch, L"", kScaleSwatch, 14, 56, 14, 12},
             {WC_BUTTON, CGGridPP::IdAxisColour, MAKEINTRESOURCEW(orbelleui_text::Colour),
              BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 32, 55, 50, 14},
             {WC_BUTTON, CGGridPP::IdGridSwatch, L"", kScaleSwatch, 116, 111, 14, 12},
             {WC_BUTTON, CGGridPP::IdGridColour, MAKEINTRESOURCEW(orbelleui_text::Colour),
              BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 134, 110, 50, 14},
         });
const platform::ui::DialogTemplateRegistration g_grid(CGGridPP::kTemplateId, kGridTemplate);

// WS_GROUP marks where each set of radio buttons begins and ends. The Y group box carries it to
// close the X densities, and the X unit edit carries it to close the Y densities. Without these
// two flags a radio group would run on into the controls that follow. The item order matters for
// the same reason.
const DialogTemplate kLabelsTemplate = Page(
    MAKEINTRESOURCEW(orbelleui_text::LabellingCaption),
    {
        {WC_BUTTON, kScalePageLabel, MAKEINTRESOURCEW(orbelleui_text::XLabels), BS_GROUPBOX | WS_VISIBLE, 7, 5, 105,
         70},
        {WC_BUTTON, CGTicksNLabelsPP::IdBelow, MAKEINTRESOURCEW(orbelleui_text::Below), kScaleCheck, 14, 18, 40, 10},
        {WC_BUTTON, CGTicksNLabelsPP::IdAbove, MAKEINTRESOURCEW(orbelleui_text::Above), kScaleCheck, 60, 18, 40, 10},
        {WC_BUTTON, CGTicksNLabelsPP::IdXDensity, L"1/1", kScaleRadio | WS_GROUP, 14, 34, 30, 10},
        {WC_BUTTON, CGTicksNLabelsPP::IdXDensity + 1, L"1/2", kScaleRadio, 14, 46, 30, 10},
        {WC_BUTTON, CGTicksNLabelsPP::IdXDensity + 3, L"1/4", kScaleRadio, 14, 58, 30, 10},
        {WC_BUTTON, kScalePageLabel, MAKEINTRESOURCEW(orbelleui_text::YLabels), BS_GROUPBOX | WS_VISIBLE | WS_GROUP,
         118, 5, 105, 70},
        {WC_BUTTON, CGTicksNLabelsPP::IdLeft, MAKEINTRESOURCEW(orbelleui_text::Left), kScaleCheck, 125, 18, 40, 10},
        {WC_BUTTON, CGTicksNLabelsPP::IdRight, MAKEINTRESOURCEW(orbelleui_text::Right), kScaleCheck, 170, 18, 40, 10},
        {WC_BUTTON, CGTicksNLabelsPP::IdYDensity, L"1/1", kScaleRadio | WS_GROUP, 125, 34, 30, 10},
        {WC_BUTTON, CGTicksNLabelsPP::IdYDensity + 1, L"1/2", kScaleRadio, 125, 46, 30, 10},
        {WC_BUTTON, CGTicksNLabelsPP::IdYDensity + 2, L"1/4", kScaleRadio, 125, 58, 30, 10},
        {WC_EDIT, CGTicksNLabelsPP::IdXUnit, L"", WS_BORDER | WS_DISABLED | WS_GROUP, 14, 80, 40, 12},
        {WC_EDIT, CGTicksNLabelsPP::IdYUnit, L"", WS_BORDER | WS_DISABLED, 60, 80, 40, 12},
        {WC_BUTTON, CGTicksNLabelsPP::IdFont, MAKEINTRESOURCEW(orbelleui_text::Font),
         BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 14, 100, 50, 14},
        {WC_BUTTON, CGTicksNLabelsPP::IdFormat, MAKEINTRESOURCEW(orbelleui_text::Format),
         BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 70, 100, 50, 14},
        {WC_BUTTON, CGTicksNLabelsPP::IdSwatch, L"", kScaleSwatch, 130, 101, 14, 12},
        {WC_BUTTON, CGTicksNLabelsPP::IdColour, MAKEINTRESOURCEW(orbelleui_text::Colour),
         BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 150, 100, 50, 14},
    });
const platform::ui::DialogTemplateRegistration g_labels(CGTicksNLabelsPP::kTemplateId, kLabelsTemplate);

CString Number(float value) { return PageNumberText(value); }

}  // namespace

// ---- Scaling ----

CGScalePP::CGScalePP(CGScaleGrid& grid) : CElementPage(kTemplateId), m_grid(grid) { Fill(); }

// Loads the page from the grid. It also works before the window exists, as in the constructor: the
// members are set then and the controls receive them later through the data exchange.
void CGScalePP::Fill() {
    CGScaleGrid::AxisState const x = m_grid.XAxis();
    CGScaleGrid::AxisState const y = m_grid.YAxis();
    // The order is X start, end, step, then Y start, end, step, and DoDataExchange, OnCommand and
    // OnApply index the arrays by it. A mirrored X axis shows its bounds swapped: min 2, max 10
    // and mirrored gives start 10 and end 2. Y has no such case.
    double const values[6] = {
        x.mirrored != 0 ? x.max : x.min, x.mirrored != 0 ? x.min : x.max, x.step, y.min, y.max, y.step};
    for (int i = 0; i < 6; ++i) {
        m_values[i] = static_cast<float>(values[i]);
        m_texts[i] = Number(m_values[i]);
    }
    m_xAutoscale = x.autoscale;
    m_yAutoscale = y.autoscale;
    // An axis is locked when it takes its scaling from a source or is not drawn. CGScaleAttachPP
    // uses the same condition for its own, possibly unapplied, choices.
    SetLocks(x.source != nullptr || x.visible == 0, y.source != nullptr || y.visible == 0);
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

// The base call comes first, so that the controls are set up before the icons and tips are
// attached. Each lookup is checked, so a control dropped from the template is skipped.
BOOL CGScalePP::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    for (int id : {IdXFiner, IdYFiner})
        if (auto* button = static_cast<CButton*>(GetDlgItem(id)))
            button->SetIcon(orbelle_images::Icon(orbelle_images::FinerStepIcon));
    for (int id : {IdXLock, IdYLock})
        if (auto* picture = static_cast<CStatic*>(GetDlgItem(id)))
            picture->SetIcon(orbelle_images::Icon(orbelle_images::LockIcon));
    // The tooltip window has to exist before AddTool can register controls with it.
    m_tips.Create(this);
    m_tips.Activate(TRUE);
    for (auto [id, text] : {std::pair<int, unsigned int>{IdXFiner, orbelle_text::CalculateValue},
                            {IdYFiner, orbelle_text::CalculateValue},
                            {IdXLock, orbelle_text::ScalingAttached},
                            {IdYLock, orbelle_text::ScalingAttached}})
        if (CWnd* control = GetDlgItem(id))
            m_tips.AddTool(control, OrbelleLoadString(text));
    return result;
}

// A tooltip control sees mouse messages only when they are relayed to it. The handle check covers
// messages that arrive before OnInitDialog has created the tips.
BOOL CGScalePP::PreTranslateMessage(MSG* msg) {
    if (m_tips.GetSafeHwnd() != nullptr)
        m_tips.RelayEvent(msg);
    return CElementPage::PreTranslateMessage(msg);
}

// CGScaleAttachPP calls this too, even while this page has no window. The flags are kept either
// way, and OnSetActive runs Enable once the page is shown.
void CGScalePP::SetLocks(bool x, bool y) {
    m_xLocked = x;
    m_yLocked = y;
    if (GetSafeHwnd() != nullptr)
        Enable();
}

// Brings visibility and enabling in line with the locks and the autoscale boxes. It reads the
// boxes from the controls and not from m_xAutoscale and m_yAutoscale, so it reacts to a click at
// once, without a data exchange. It needs a window.
void CGScalePP::Enable() {
    bool const boxes = m_grid.AutoscaleCheckboxesShown() != 0;
    auto show = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(on ? SW_SHOW : SW_HIDE);
    };
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
    };
    // A locked axis shows the lock picture and hides its autoscale box. The box is also hidden on
    // both axes when the grid does not show autoscale boxes at all.
    show(IdXAutoscale, boxes && !m_xLocked);
    show(IdYAutoscale, boxes && !m_yLocked);
    show(IdXLock, m_xLocked);
    show(IdYLock, m_yLocked);
    bool const xAuto = IsDlgButtonChecked(IdXAutoscale) != 0;
    bool const yAuto = IsDlgButtonChecked(IdYAutoscale) != 0;
    // Autoscaling closes start and end but leaves the step open for editing. The finer-step button
    // depends on the lock alone.
    enable(IdXStart, !xAuto);
    enable(IdXEnd, !xAuto);
    enable(IdYStart, !yAuto);
    enable(IdYEnd, !yAuto);
    enable(IdXFiner, !m_xLocked);
    enable(IdYFiner, !m_yLocked);
}

BOOL CGScalePP::OnSetActive() {
    Fill();
    BOOL const active = CElementPage::OnSetActive();
    // Needed although Fill already reaches Enable through SetLocks: that earlier call runs before
    // UpdateData(FALSE) has written the autoscale boxes, so it still sees their former state.
    Enable();
    return active;
}

void CGScalePP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    // The ids must stay in the same order as m_texts and m_values. The numbers are exchanged as
    // text and converted in Parse, so DDX itself does not reject a malformed number.
    int const ids[6] = {IdXStart, IdXEnd, IdXStep, IdYStart, IdYEnd, IdYStep};
    for (int i = 0; i < 6; ++i)
        DDX_Text(pDX, ids[i], m_texts[i]);
    DDX_Check(pDX, IdXAutoscale, m_xAutoscale);
    DDX_Check(pDX, IdYAutoscale, m_yAutoscale);
}

// Reads the controls and converts all six texts, going on after a bad one. Good entries are
// rewritten in the page's number format, while a bad entry keeps what the user typed so that it
// can be corrected. Returns true only if all six converted.
bool CGScalePP::Parse() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return false;
    bool all = true;
    for (int i = 0; i < 6; ++i) {
        if (!ParsePageNumber(m_texts[i], m_values[i]))
            all = false;
        else
            m_texts[i] = Number(m_values[i]);
    }
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
    return all;
}

BOOL CGScalePP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IdXFiner || id == IdYFiner)) {
        if (Parse()) {
            // Index of the axis's first value: 0 for X and 3 for Y. The step is therefore
            // m_values[2] or m_values[5].
            int const first = id == IdXFiner ? 0 : 3;
            CGAutoscaler::SetFinerScaling(m_values[first], m_values[first + 1], m_values[first + 2]);
            // Only the step text is rebuilt after the call, so start and end stay on screen as
            // Parse formatted them.
            m_texts[first + 2] = Number(m_values[first + 2]);
            UpdateData(FALSE);
        }
        SetModified(TRUE);
        return TRUE;
    }
    BOOL const handled = CElementPage::OnCommand(wParam, lParam);
    // Runs after the base class has handled the click. The box is an auto check box and has
    // already toggled itself, so Enable reads its new state.
    if (HIWORD(wParam) == BN_CLICKED && (id == IdXAutoscale || id == IdYAutoscale))
        Enable();
    return handled;
}

// Validates first and changes the ranges only when everything is usable. X may run backwards, so
// only equal ends are refused, while Y must rise. Both steps must be above zero. For example, X
// from 10 to 2 with step 1 is accepted, but the same entry for Y shows the message and returns
// FALSE.
BOOL CGScalePP::OnApply() {
    bool const parsed = Parse();
    float const xStart = m_values[0], xEnd = m_values[1], xStep = m_values[2];
    float const yStart = m_values[3], yEnd = m_values[4], yStep = m_values[5];
    // The flag is cleared before validation, so a refused apply leaves it false and not at the
    // value of an earlier apply.
    m_grid.SetScaleChangeApplied(false);
    if (!parsed || xStart == xEnd || yStart >= yEnd || xStep <= 0 || yStep <= 0) {
        AfxMessageBox(OrbelleLoadString(orbelle_text::InvalidScaling), MB_OK | MB_ICONEXCLAMATION);
        if (GetSafeHwnd() != nullptr)
            SetFocus();
        return FALSE;
    }
    // These states must be fetched before SetRanges, because the comparison below needs the ranges
    // as they were before this apply.
    CGScaleGrid::AxisState const x = m_grid.XAxis();
    CGScaleGrid::AxisState const y = m_grid.YAxis();
    double const xmin = std::min(xStart, xEnd);
    double const xmax = std::max(xStart, xEnd);
    // Compares the ordered bounds, not the start and end as typed, because the grid keeps min, max
    // and a separate mirrored flag.
    if (xmin != x.min || xmax != x.max || yStart != y.min || yEnd != y.max || xStep != x.step || yStep != y.step)
        m_grid.SetScaleChangeApplied(true);
    // The direction of X travels in the flag: start 10 and end 2 become 2, 10 and mirrored 1,
    // which Fill later turns back into start 10 and end 2.
    m_grid.SetRanges(xmin, xmax, xStep, xStart > xEnd ? 1 : 0, yStart, yEnd, yStep);
    m_grid.SetAutoscaleFlags(m_xAutoscale, m_yAutoscale);
    m_grid.LookupParams(lookup::write);
    m_grid.Invalidate(1);
    m_grid.CallUpdateAttachedScales();
    return CElementPage::OnApply();
}

void CGScalePP::OnReset() {
    Fill();
    CElementPage::OnReset();
}

// ---- Attach Scaling ----

CGScaleAttachPP::CGScaleAttachPP(CGScaleGrid& grid, CGScalePP* scalePage)
    : CElementPage(kTemplateId), m_grid(grid), m_scalePage(scalePage) {
    // With no window yet, this call already passes the locks on to the scale page, so that page is
    // right even if the attach page is never opened.
    Fill();
}

// Loads the attachment from the grid. With a window the combos are filled first, then the controls
// are written, and Enable comes last and passes the locks on. Without one, only the locks are
// passed on.
void CGScaleAttachPP::Fill() {
    CGScaleGrid::AxisState const x = m_grid.XAxis();
    CGScaleGrid::AxisState const y = m_grid.YAxis();
    m_xSource = x.source;
    m_ySource = y.source;
    m_xDrawn = x.visible;
    m_yDrawn = y.visible;
    m_xSourceAxis = x.sourceAxis;
    m_ySourceAxis = y.sourceAxis;
    m_xFactor = Number(x.factor);
    m_xOffset = Number(x.offset);
    m_yFactor = Number(y.factor);
    m_yOffset = Number(y.offset);
    m_xAutoPosition = x.autoPosition;
    m_yAutoPosition = y.autoPosition;
    if (GetSafeHwnd() != nullptr) {
        FillCombos();
        UpdateData(FALSE);
        Enable();
    } else if (m_scalePage != nullptr) {
        m_scalePage->SetLocks(m_xSource != nullptr || m_xDrawn == 0, m_ySource != nullptr || m_yDrawn == 0);
    }
}

// Rebuilds both source lists from the modules the grid finds. Each item carries its module pointer
// as item data, and the first carries null, which means not attached.
void CGScaleAttachPP::FillCombos() {
    CObList grids;
    m_grid.FindGraphMods(CGScaleGrid::kDataSourceKind, &grids, 1, &m_grid);
    for (auto [id, source] : {std::pair<int, CGraphMod*>{IdXSource, m_xSource}, {IdYSource, m_ySource}}) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
        if (combo == nullptr)
            continue;
        // This runs again on every Fill, so the old items must go first or the list would grow
        // with duplicates.
        combo->ResetContent();
        combo->SetItemDataPtr(combo->AddString(OrbelleLoadString(orbelle_text::NoPlot)), nullptr);
        // Item 0 is the empty choice and stays selected unless the current source turns up in the
        // list.
        int selected = 0;
        for (POSITION position = grids.GetHeadPosition(); position != nullptr;) {
            auto* grid = dynamic_cast<CGraphMod*>(grids.GetNext(position));
            if (grid == nullptr)
                continue;
            int const index = combo->AddString(grid->UserIfName());
            // Stored as a CGraphMod pointer because OnCommand casts the item data back to exactly
            // that type. A pointer kept as void* must come back as the type it went in as.
            combo->SetItemDataPtr(index, grid);
            if (grid == source)
                selected = index;
        }
        combo->SetCurSel(selected);
    }
}

// Derives the state of the controls from the members, not from the controls, so pending choices
// must be in the members before it is called. It finishes by passing the pending locks to the
// scale page.
void CGScaleAttachPP::Enable() {
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
    };
    auto show = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(on ? SW_SHOW : SW_HIDE);
    };
    for (int axis = 0; axis < 2; ++axis) {
        bool const source = (axis == 0 ? m_xSource : m_ySource) != nullptr;
        bool const drawn = (axis == 0 ? m_xDrawn : m_yDrawn) != 0;
        int const first = axis == 0 ? IdXAxisX : IdYAxisX;
        // The axis choice, factor and offset matter only for an axis that is both attached and
        // drawn. Auto position needs just the source, and the source list needs just the drawn
        // state.
        for (int i = 0; i < 3; ++i)
            enable(first + i, source && drawn);
        enable(axis == 0 ? IdXFactor : IdYFactor, source && drawn);
        enable(axis == 0 ? IdXOffset : IdYOffset, source && drawn);
        enable(axis == 0 ? IdXAutoPos : IdYAutoPos, source);
        enable(axis == 0 ? IdXSource : IdYSource, drawn);
    }
    bool showX = true;
    bool showY = true;
    // In this mode a draw box appears only if the axis follows the matching axis of another
    // CGScaleGrid: X must follow axis 0 and Y axis 1. The dynamic_cast gives null both for no
    // source and for a source of another kind, so either hides the box.
    if (m_grid.Zweidimensional() != 0) {
        showX = m_xSourceAxis == 0 && dynamic_cast<CGScaleGrid*>(m_xSource) != nullptr;
        showY = m_ySourceAxis == 1 && dynamic_cast<CGScaleGrid*>(m_ySource) != nullptr;
    }
    show(IdXDrawn, showX);
    show(IdYDrawn, showY);
    // The draw boxes take no part in DoDataExchange, so their marks are set here. This also puts
    // the mark back when OnCommand has refused a click, since an auto check box toggles itself
    // first.
    CheckDlgButton(IdXDrawn, m_xDrawn != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdYDrawn, m_yDrawn != 0 ? BST_CHECKED : BST_UNCHECKED);
    if (m_scalePage != nullptr)
        m_scalePage->SetLocks(m_xSource != nullptr || m_xDrawn == 0, m_ySource != nullptr || m_yDrawn == 0);
}

BOOL CGScaleAttachPP::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    FillCombos();
    Enable();
    return result;
}

BOOL CGScaleAttachPP::OnSetActive() {
    Fill();
    return CElementPage::OnSetActive();
}

void CGScaleAttachPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    // DDX_Radio yields the position within the group, so 0, 1 and 2 stand for the X, Y and Z
    // buttons.
    DDX_Radio(pDX, IdXAxisX, m_xSourceAxis);
    DDX_Radio(pDX, IdYAxisX, m_ySourceAxis);
    DDX_Text(pDX, IdXFactor, m_xFactor);
    DDX_Text(pDX, IdXOffset, m_xOffset);
    DDX_Text(pDX, IdYFactor, m_yFactor);
    DDX_Text(pDX, IdYOffset, m_yOffset);
    DDX_Check(pDX, IdXAutoPos, m_xAutoPosition);
    DDX_Check(pDX, IdYAutoPos, m_yAutoPosition);
}

BOOL CGScaleAttachPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    if (code == BN_CLICKED && (id == IdXDrawn || id == IdYDrawn)) {
        // At least one axis stays drawn.
        int& mine = id == IdXDrawn ? m_xDrawn : m_yDrawn;
        int const other = id == IdXDrawn ? m_yDrawn : m_xDrawn;
        // Switching on is always allowed, switching off only while the other axis is drawn. With X
        // drawn and Y not, a click on X leaves m_xDrawn at 1, whereas a click on Y sets m_yDrawn
        // to 1.
        if (mine == 0 || other != 0)
            mine = mine != 0 ? 0 : 1;
        SetModified(TRUE);
        Enable();
        return TRUE;
    }
    if (code == CBN_SELENDOK && (id == IdXSource || id == IdYSource)) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
        int const selected = combo->GetCurSel();
        // GetCurSel is negative when nothing is selected, which counts as not attached, just like
        // the first item.
        auto* grid = selected >= 0 ? static_cast<CGraphMod*>(combo->GetItemDataPtr(selected)) : nullptr;
        (id == IdXSource ? m_xSource : m_ySource) = grid;
        SetModified(TRUE);
        Enable();
        return TRUE;
    }
    BOOL const handled = CElementPage::OnCommand(wParam, lParam);
    if (code == BN_CLICKED && ((id >= IdXAxisX && id < IdXAxisX + 3) || (id >= IdYAxisX && id < IdYAxisX + 3))) {
        // Enable looks at the source axis members, so the new radio choice has to be read from the
        // controls before it runs.
        UpdateData(TRUE);
        Enable();
    }
    return handled;
}

// Turns the page into attachment settings and settles conflicting entries before handing them
// over. The results of the number parsing are not checked, so unlike the scale page this one shows
// no message for a malformed number.
BOOL CGScaleAttachPP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    float xFactor = 1, xOffset = 0, yFactor = 1, yOffset = 0;
    ParsePageNumber(m_xFactor, xFactor);
    ParsePageNumber(m_xOffset, xOffset);
    ParsePageNumber(m_yFactor, yFactor);
    ParsePageNumber(m_yOffset, yOffset);
    // A factor of zero is replaced by 1 for either axis.
    if (xFactor == 0)
        xFactor = 1;
    if (yFactor == 0)
        yFactor = 1;
    // Only one axis can use auto position. If both boxes are ticked, Y keeps it and X loses it.
    if (m_yAutoPosition != 0)
        m_xAutoPosition = 0;
    // An attached axis that is not drawn takes its source's scaling unaltered, with factor 1 and
    // offset 0, whatever the edits say.
    if (m_xSource != nullptr && m_xDrawn == 0) {
        xFactor = 1;
        xOffset = 0;
    }
    if (m_ySource != nullptr && m_yDrawn == 0) {
        yFactor = 1;
        yOffset = 0;
    }
    m_grid.SetAttachFields(m_xSource, m_xSourceAxis, xFactor, xOffset, m_xAutoPosition, m_ySource, m_ySourceAxis,
                           yFactor, yOffset, m_yAutoPosition, m_xDrawn, m_yDrawn);
    // Has to follow SetAttachFields, because the scale page reads its ranges and locks back from
    // the grid.
    if (m_scalePage != nullptr)
        m_scalePage->Fill();
    m_grid.Invalidate(1);
    m_grid.LookupParams(lookup::write);
    m_grid.LookupScaleAttachParams(lookup::write);
    // Shows the settled values in place of the typed ones, for example 1 after a factor of 0 was
    // entered.
    Fill();
    return CElementPage::OnApply();
}

void CGScaleAttachPP::OnReset() {
    Fill();
    CElementPage::OnReset();
}

// ---- Axis ----

CGGridPP::CGGridPP(CGScaleGrid& grid) : CElementPage(kTemplateId), m_grid(grid) { Fill(); }

// Copies the axis and grid settings into the members. The colours have no DDX entry: they live in
// m_axisColour and m_gridColour and are painted on the swatches by WindowProc.
void CGGridPP::Fill() {
    m_axisWidth = Number(m_grid.AxisPenWidth());
    m_gridWidth = Number(m_grid.GridPenWidth());
    m_tickLength = Number(m_grid.TickLength());
    m_xPos = Number(static_cast<float>(m_grid.XAxis().extraLine));
    m_yPos = Number(static_cast<float>(m_grid.YAxis().extraLine));
    m_gridOn = m_grid.GridOn();
    m_foreground = m_grid.GridInForeground();
    m_extraX = m_grid.XAxis().extraLineOn;
    m_extraY = m_grid.YAxis().extraLineOn;
    m_axisColour = m_grid.AxisColor();
    m_gridColour = m_grid.GridColor();
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

// Foreground, grid width and grid colour apply while the grid is shown, and the tick length while
// it is not, so exactly one of the two sets is open.
void CGGridPP::Enable() {
    bool const grid = IsDlgButtonChecked(IdShowGrid) != 0;
    for (auto [id, on] :
         {std::pair<int, bool>{IdForeground, grid}, {IdGridWidth, grid}, {IdGridColour, grid}, {IdTickLength, !grid}})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
}

// Does not fill again, so unapplied edits survive a change of page. Enable follows the base call
// and reads the grid box from its control.
BOOL CGGridPP::OnSetActive() {
    BOOL const active = CElementPage::OnSetActive();
    Enable();
    return active;
}

void CGGridPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdAxisWidth, m_axisWidth);
    DDX_Text(pDX, IdGridWidth, m_gridWidth);
    DDX_Text(pDX, IdTickLength, m_tickLength);
    DDX_Text(pDX, IdExtraXPos, m_xPos);
    DDX_Text(pDX, IdExtraYPos, m_yPos);
    DDX_Check(pDX, IdShowGrid, m_gridOn);
    DDX_Check(pDX, IdForeground, m_foreground);
    DDX_Check(pDX, IdExtraX, m_extraX);
    DDX_Check(pDX, IdExtraY, m_extraY);
}

BOOL CGGridPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == IdAxisColour || LOWORD(wParam) == IdGridColour)) {
        // A reference to the chosen member lets one block serve both colour buttons. The member
        // changes only on OK, and OnApply passes it to the grid.
        COLORREF& colour = LOWORD(wParam) == IdAxisColour ? m_axisColour : m_gridColour;
        CColorDialog dialog(colour);
        if (dialog.DoModal() == IDOK) {
            colour = dialog.GetColor();
            SetModified(TRUE);
            // Repaints the page so that the swatch is drawn again with the new colour.
            Invalidate();
        }
        SetFocus();
        return TRUE;
    }
    BOOL const handled = CElementPage::OnCommand(wParam, lParam);
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id == IdShowGrid)
        Enable();
    // Each extra line's position can be edited only while its box is ticked. The box has already
    // toggled when this reads it.
    if (HIWORD(wParam) == BN_CLICKED && (id == IdExtraX || id == IdExtraY))
        if (CWnd* edit = GetDlgItem(id == IdExtraX ? IdExtraXPos : IdExtraYPos))
            edit->EnableWindow(IsDlgButtonChecked(id) != 0 ? TRUE : FALSE);
    return handled;
}

// Owner-drawn buttons ask their parent to paint them. Each DrawColourSample call is given one
// swatch id and its colour. If either reports the message as handled, processing ends there, and
// everything else goes on to the base class.
LRESULT CGGridPP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (DrawColourSample(message, wParam, lParam, IdAxisSwatch, m_axisColour) ||
        DrawColourSample(message, wParam, lParam, IdGridSwatch, m_gridColour))
        return TRUE;
    return CElementPage::WindowProc(message, wParam, lParam);
}

BOOL CGGridPP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    // The slots start with the grid's present settings, and parsing then works on them. The texts
    // are rebuilt from the result, so the page shows the very numbers the grid is given. The order
    // here must match texts and the SetGridFields arguments.
    float values[5] = {m_grid.AxisPenWidth(), m_grid.GridPenWidth(), m_grid.TickLength(),
                       static_cast<float>(m_grid.XAxis().extraLine), static_cast<float>(m_grid.YAxis().extraLine)};
    CString* const texts[5] = {&m_axisWidth, &m_gridWidth, &m_tickLength, &m_xPos, &m_yPos};
    for (int i = 0; i < 5; ++i) {
        ParsePageNumber(*texts[i], values[i]);
        *texts[i] = Number(values[i]);
    }
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
    m_grid.SetGridFields(values[0], values[1], values[2], m_gridOn, m_foreground, m_axisColour, m_gridColour, m_extraX,
                         values[3], m_extraY, values[4]);
    m_grid.Invalidate(1);
    m_grid.LookupParams(lookup::write);
    return CElementPage::OnApply();
}

void CGGridPP::OnReset() {
    Fill();
    CElementPage::OnReset();
}

// ---- Label formats ----

namespace {

const DialogTemplate kFormatTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    200,
    80,
    MAKEINTRESOURCEW(41234),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kScalePageLabel, MAKEINTRESOURCEW(41235), WS_VISIBLE, 7, 9, 14, 10},
        {WC_COMBOBOX, CLabelFormatDlg::IdXFormat, L"", kScaleCombo, 24, 7, 90, 60},
        {WC_STATIC, kScalePageLabel, MAKEINTRESOURCEW(41236), WS_VISIBLE, 120, 9, 40, 10},
        {WC_EDIT, CLabelFormatDlg::IdXDecimals, L"", kScaleEdit, 162, 7, 30, 12},
        {WC_STATIC, kScalePageLabel, MAKEINTRESOURCEW(41237), WS_VISIBLE, 7, 29, 14, 10},
        {WC_COMBOBOX, CLabelFormatDlg::IdYFormat, L"", kScaleCombo, 24, 27, 90, 60},
        {WC_STATIC, kScalePageLabel, MAKEINTRESOURCEW(41236), WS_VISIBLE, 120, 29, 40, 10},
        {WC_EDIT, CLabelFormatDlg::IdYDecimals, L"", kScaleEdit, 162, 27, 30, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41015), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 84, 58, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41016), WS_TABSTOP | WS_VISIBLE, 142, 58, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_formatTemplate(CLabelFormatDlg::kTemplateId, kFormatTemplate);

}  // namespace

CLabelFormatDlg::CLabelFormatDlg(CWnd* parent) : CDialog3d(OrbelleUiDLL, kTemplateId, parent) {}

// The combos are filled before the base call because that call runs the data exchange, and
// DDX_CBIndex can select an item only if it is already there. The item order defines the format
// numbers: 0 is the plain number, 1 percent, 2 hour and minute, 3 the alternative.
BOOL CLabelFormatDlg::OnInitDialog() {
    for (int id : {IdXFormat, IdYFormat})
        if (auto* combo = static_cast<CComboBox*>(GetDlgItem(id))) {
            combo->ResetContent();
            for (unsigned item : {orbelle_text::FormatNumber, orbelle_text::FormatPercent,
                                  orbelle_text::FormatHourMinute, orbelle_text::FormatAlternative})
                combo->AddString(OrbelleLoadString(item));
        }
    return CDialog3d::OnInitDialog();
}

void CLabelFormatDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IdXFormat, xFormat);
    DDX_CBIndex(pDX, IdYFormat, yFormat);
    DDX_Text(pDX, IdXDecimals, xDecimals);
    // A DDV check has to come straight after the DDX call of the same control, since a failure
    // puts the focus on the control exchanged last. Decimals from 0 to 9 pass, while 10 keeps the
    // dialog open.
    DDV_MinMaxInt(pDX, xDecimals, 0, 9);
    DDX_Text(pDX, IdYDecimals, yDecimals);
    DDV_MinMaxInt(pDX, yDecimals, 0, 9);
}

// ---- Labelling ----

namespace {

// The labelling pages that exist (main thread only).
std::vector<CGTicksNLabelsPP*>& LabellingPages() {
    // A function-local static is created on first use, so the list exists by the time the first
    // page registers itself.
    static std::vector<CGTicksNLabelsPP*> pages;
    return pages;
}

}  // namespace

// The page enters the list here and leaves it in the destructor, so the static EnablePositionBoxes
// meets only live pages.
CGTicksNLabelsPP::CGTicksNLabelsPP(CGScaleGrid& grid) : CElementPage(kTemplateId), m_grid(grid) {
    Fill();
    LabellingPages().push_back(this);
}

CGTicksNLabelsPP::~CGTicksNLabelsPP() { std::erase(LabellingPages(), this); }

// Lets code that knows only the grid refresh its open pages. Pages are matched by the grid's
// address, not by its contents. Those without a window are skipped, since OnSetActive does the
// same work when they are shown.
void CGTicksNLabelsPP::EnablePositionBoxes(CGScaleGrid const& grid) {
    for (CGTicksNLabelsPP* page : LabellingPages())
        if (&page->m_grid == &grid && page->GetSafeHwnd() != nullptr)
            page->EnablePositionBoxes();
}

// Labels below and above belong to X, labels left and right to Y, so each pair follows the
// disabled state of its own axis.
void CGTicksNLabelsPP::EnablePositionBoxes() {
    bool const x = !m_grid.IsXDisabled();
    bool const y = !m_grid.IsYDisabled();
    for (auto [id, on] : {std::pair<int, bool>{IdBelow, x}, {IdAbove, x}, {IdLeft, y}, {IdRight, y}})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
}

// Loads the label settings from the grid. The formats, decimals, colour and font have no controls
// for data exchange on this page: they stay in members until their dialogs change them.
void CGTicksNLabelsPP::Fill() {
    CGScaleGrid::AxisState const x = m_grid.XAxis();
    CGScaleGrid::AxisState const y = m_grid.YAxis();
    m_below = x.labelsBefore;
    m_above = x.labelsAfter;
    m_left = y.labelsBefore;
    m_right = y.labelsAfter;
    // The density serves as a radio index, so it is limited to 0 to 2: a stored 5 becomes 2 and a
    // stored -1 becomes 0.
    m_xDensity = std::clamp(x.density, 0, 2);
    m_yDensity = std::clamp(y.density, 0, 2);
    m_xFormat = x.format;
    m_xDecimals = x.decimals;
    m_yFormat = y.format;
    m_yDecimals = y.decimals;
    m_colour = m_grid.GetLabelColor();
    m_font = m_grid.GetLabelFont();
    m_xUnit = m_grid.XUnit();
    m_yUnit = m_grid.YUnit();
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

BOOL CGTicksNLabelsPP::OnSetActive() {
    BOOL const active = CElementPage::OnSetActive();
    EnablePositionBoxes();
    return active;
}

void CGTicksNLabelsPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdBelow, m_below);
    DDX_Check(pDX, IdAbove, m_above);
    DDX_Check(pDX, IdLeft, m_left);
    DDX_Check(pDX, IdRight, m_right);
    DDX_Radio(pDX, IdXDensity, m_xDensity);
    DDX_Radio(pDX, IdYDensity, m_yDensity);
    DDX_Text(pDX, IdXUnit, m_xUnit);
    DDX_Text(pDX, IdYUnit, m_yUnit);
}

BOOL CGTicksNLabelsPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id == IdFormat) {
        // The dialog works on copies of the four values, and they are taken back only on OK, so
        // Cancel leaves the pending settings as they were.
        CLabelFormatDlg dialog(this);
        dialog.xFormat = m_xFormat;
        dialog.xDecimals = m_xDecimals;
        dialog.yFormat = m_yFormat;
        dialog.yDecimals = m_yDecimals;
        if (dialog.DoModal() == IDOK) {
            m_xFormat = dialog.xFormat;
            m_xDecimals = dialog.xDecimals;
            m_yFormat = dialog.yFormat;
            m_yDecimals = dialog.yDecimals;
            SetModified(TRUE);
        }
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && id == IdFont) {
        // Between dialogs lfHeight holds a negative point height, while the font dialog expects a
        // height for the screen. The conversion changes m_font itself, which is why every way out
        // below must set the font again.
        m_font.lfHeight = ScreenHeight(m_font.lfHeight);
        CFontDialog dialog(&m_font, CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT);
        // GetSize reports tenths of a point, so a size under one point divides to 0 and is treated
        // like Cancel.
        if (dialog.DoModal() == IDOK && dialog.GetSize() / 10 != 0) {
            dialog.GetCurrentFont(&m_font);
            // The dialog's size in tenths of a point becomes the negative point height.
            m_font.lfHeight = dialog.GetSize() / -10;
            SetModified(TRUE);
        } else {
            // Without a usable choice the font is loaded from the grid again, which undoes the
            // converted height.
            m_font = m_grid.GetLabelFont();
        }
        SetFocus();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && id == IdColour) {
        CColorDialog dialog(m_colour);
        if (dialog.DoModal() == IDOK) {
            m_colour = dialog.GetColor();
            SetModified(TRUE);
            Invalidate();
        }
        SetFocus();
        return TRUE;
    }
    return CElementPage::OnCommand(wParam, lParam);
}

LRESULT CGTicksNLabelsPP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (DrawColourSample(message, wParam, lParam, IdSwatch, m_colour))
        return TRUE;
    return CElementPage::WindowProc(message, wParam, lParam);
}

BOOL CGTicksNLabelsPP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    m_grid.SetLabelFields(m_below, m_above, m_left, m_right, m_colour, m_font, m_xFormat, m_xDecimals, m_yFormat,
                          m_yDecimals, m_xDensity, m_yDensity);
    // The unit edits are created disabled and without WS_VISIBLE. They still take part in the data
    // exchange, so the names Fill took from the grid make the round trip through the controls back
    // to it.
    m_grid.SetXYName(m_xUnit, m_yUnit);
    m_grid.InvalidateMore();
    m_grid.LookupParams(lookup::write);
    return CElementPage::OnApply();
}

// Drops the pending choices, including the font, colour and formats held only in members, by
// loading the grid's values again.
void CGTicksNLabelsPP::OnReset() {
    Fill();
    CElementPage::OnReset();
}
