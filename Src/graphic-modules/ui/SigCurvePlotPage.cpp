/*
 * Lets the user edit one signal-curve plot through three property pages. On each page Fill copies
 * the plot's state into fields and, once a window exists, into the controls; Apply reads the
 * controls and hands the result to the plot. The first two pages hold a reference, so the plot
 * must outlive them, while the values page reaches it through a shared link and tests for null.
 * That page is also driven by the plot: a cursor move posts a message, and its handler refreshes
 * the position, the curve list and the text box readout.
 */
#include "graphic-modules/ui/SigCurvePlotPage.h"

#include "graphic-modules/GTextBox.h"
#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

#include <algorithm>

namespace {

// Shared id of the static texts and group boxes, which no code here looks up.
constexpr UINT kLabel = 0xFFFF;
using P = CGSigCurvePlotPP;

// WS_GROUP on the cross button opens the radio group and WS_GROUP on the label after the square
// button closes it. DDX_Radio counts within that group, so the point style is 0 for cross, 1 for
// circle and 2 for square; reordering these entries changes the stored meaning. The combo is
// unsorted because its index is the plot type.
const DialogTemplate kCurvesTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(41239),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kLabel, MAKEINTRESOURCEW(41240), WS_VISIBLE, 7, 9, 50, 10},
        {WC_COMBOBOX, P::IdPlotType, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, 60, 7, 100, 60},
        {WC_BUTTON, kLabel, MAKEINTRESOURCEW(41241), BS_GROUPBOX | WS_VISIBLE, 7, 28, 216, 40},
        {WC_BUTTON, P::IdCross, MAKEINTRESOURCEW(41212),
         BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 14, 42, 20, 14},
        {WC_BUTTON, P::IdCircle, MAKEINTRESOURCEW(41242), BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_VISIBLE, 36, 42, 20,
         14},
        {WC_BUTTON, P::IdSquare, MAKEINTRESOURCEW(41243), BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_VISIBLE, 58, 42, 20,
         14},
        {WC_STATIC, kLabel, MAKEINTRESOURCEW(41244), WS_VISIBLE | WS_GROUP, 100, 45, 45, 10},
        {WC_EDIT, P::IdSize, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL, 150, 43, 50, 12},
        {WC_STATIC, kLabel, MAKEINTRESOURCEW(41245), WS_VISIBLE, 7, 80, 216, 20},
    }};
// Registers the template during static initialisation, under the same id that the page's
// constructor passes to its base.
const platform::ui::DialogTemplateRegistration g_curvesTemplate(P::kTemplateId, kCurvesTemplate);

// Neither combo has CBS_SORT, so the "(no text box)" entry added first stays at index 0, which
// Chosen relies on.
const DialogTemplate kCaptionTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(41246),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kLabel, MAKEINTRESOURCEW(41247), BS_GROUPBOX | WS_VISIBLE, 7, 5, 216, 50},
        {WC_STATIC, kLabel, MAKEINTRESOURCEW(41248), WS_VISIBLE, 14, 19, 95, 10},
        {WC_COMBOBOX, CGLegendePP::IdTitleBox, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, 112, 17, 104, 60},
        {WC_BUTTON, CGLegendePP::IdTitle, MAKEINTRESOURCEW(41249), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 14, 36,
         150, 10},
        {WC_BUTTON, kLabel, MAKEINTRESOURCEW(41250), BS_GROUPBOX | WS_VISIBLE, 7, 62, 216, 64},
        {WC_STATIC, kLabel, MAKEINTRESOURCEW(41251), WS_VISIBLE, 14, 76, 95, 10},
        {WC_COMBOBOX, CGLegendePP::IdLegendBox, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, 112, 74, 104, 60},
        {WC_BUTTON, CGLegendePP::IdLegend, MAKEINTRESOURCEW(41252), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 14, 93,
         90, 10},
        {WC_BUTTON, CGLegendePP::IdCondensed, MAKEINTRESOURCEW(41253), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 112,
         93, 90, 10},
    }};
const platform::ui::DialogTemplateRegistration g_captionTemplate(CGLegendePP::kTemplateId, kCaptionTemplate);

using C = CGPlotCursorPP;
// Y is read-only for good, since it follows from the curve. X is switched between read-only and
// editable by EnableControls. The box combo is unsorted, as OnApply takes index 0 for "no text
// box".
const DialogTemplate kValuesTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(41293),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kLabel, MAKEINTRESOURCEW(41235), WS_VISIBLE, 7, 9, 10, 10},
        {WC_EDIT, C::IdX, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL, 20, 7, 60, 12},
        {WC_BUTTON, C::IdFreezeX, MAKEINTRESOURCEW(41254), BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP | WS_VISIBLE, 84,
         7, 20, 12},
        {WC_BUTTON, C::IdHarmonics, MAKEINTRESOURCEW(41255), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 112, 8, 110,
         10},
        {WC_STATIC, kLabel, MAKEINTRESOURCEW(41237), WS_VISIBLE, 7, 25, 10, 10},
        {WC_EDIT, C::IdY, L"", WS_BORDER | WS_VISIBLE | ES_AUTOHSCROLL | ES_READONLY, 20, 23, 60, 12},
        {WC_BUTTON, C::IdShowInBox, MAKEINTRESOURCEW(41256), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, 41, 120, 10},
        {WC_COMBOBOX, C::IdBox, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, 130, 39, 93, 60},
        {WC_LISTVIEW, C::IdValues, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 56, 216, 88},
    }};
const platform::ui::DialogTemplateRegistration g_valuesTemplate(C::kTemplateId, kValuesTemplate);

}  // namespace

// Entry 0 carries a null pointer and is also the fallback selection, so a null current, or one
// that the search does not find, shows "(no text box)". With three boxes found and the second one
// current, index 2 is selected. The item data are plain pointers that can outlive their boxes, so
// they must be verified before use.
void FillTextBoxCombo(CComboBox& combo, CGraphMod* searcher, int fromTop, CGraphMod* current) {
    combo.ResetContent();
    combo.SetItemDataPtr(combo.AddString(OrbelleLoadString(4)), nullptr);
    int selected = 0;
    if (searcher != nullptr) {
        CObList boxes;
        searcher->FindGraphMods(1, &boxes, fromTop, nullptr);
        for (POSITION position = boxes.GetHeadPosition(); position != nullptr;) {
            auto* box = dynamic_cast<CGraphMod*>(boxes.GetNext(position));
            if (box == nullptr)
                continue;
            int const index = combo.AddString(box->UserIfName());
            combo.SetItemDataPtr(index, box);
            if (box == current)
                selected = index;
        }
    }
    combo.SetCurSel(selected);
}

// No window exists yet, so this Fill only loads the fields; the controls get them when the page is
// created.
CGSigCurvePlotPP::CGSigCurvePlotPP(CGSigCurvePlot& plot) : CElementPage(kTemplateId), m_plot(plot) { Fill(); }

// The controls have to be updated before Enable runs, because Enable goes by the selection in the
// combo and not by m_plotType.
void CGSigCurvePlotPP::Fill() {
    m_plotType = m_plot.PlotStyle();
    m_size = PageNumberText(m_plot.PointSize());
    m_pointStyle = m_plot.PointStyle();
    if (GetSafeHwnd() != nullptr) {
        UpdateData(FALSE);
        Enable();
    }
}

// The combo entries are added before the base class initialises the page, because the data
// exchange there can only select an entry that already exists. Their order defines the plot type:
// 0 curve, 1 points, 2 curve and points, 3 histogram.
BOOL CGSigCurvePlotPP::OnInitDialog() {
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IdPlotType))) {
        combo->ResetContent();
        for (unsigned int item : {orbelle_text::PlotCurve, orbelle_text::PlotPoints, orbelle_text::PlotCurveAndPoints,
                                  orbelle_text::PlotHistogram})
            combo->AddString(OrbelleLoadString(item));
    }
    BOOL const result = CElementPage::OnInitDialog();
    Enable();
    return result;
}

// Reads the type from the combo, since m_plotType still holds the old value while the user is
// changing the selection. The size and the three style buttons apply to types 1 and 2; type 0,
// type 3 and an empty selection (-1) grey them out.
void CGSigCurvePlotPP::Enable() {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IdPlotType));
    int const type = combo != nullptr ? combo->GetCurSel() : m_plotType;
    bool const points = type == 1 || type == 2;
    for (int id : {IdSize, IdCross, IdCircle, IdSquare})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(points ? TRUE : FALSE);
}

void CGSigCurvePlotPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IdPlotType, m_plotType);
    DDX_Text(pDX, IdSize, m_size);
    DDX_Radio(pDX, IdCross, m_pointStyle);
}

BOOL CGSigCurvePlotPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    BOOL const handled = CElementPage::OnCommand(wParam, lParam);
    if (LOWORD(wParam) == IdPlotType && HIWORD(wParam) == CBN_SELCHANGE) {
        SetModified(TRUE);
        Enable();
    }
    return handled;
}

BOOL CGSigCurvePlotPP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    // Starts from the plot's present size, so a parse that leaves the variable alone keeps the old
    // size.
    float size = m_plot.PointSize();
    ParsePageNumber(m_size, size);
    // A value the plot refuses leaves its style as it was.
    m_plot.SetPlotStyle(m_plotType, m_pointStyle, size);
    // Has to follow SetPlotStyle, since it is the plot's own state that gets written to the
    // settings.
    m_plot.LookupParams(lookup::write);
    m_plot.Invalidate(1);
    // Reads back what the plot really kept, so a refused entry is replaced on the page by the
    // value in force.
    Fill();
    return CElementPage::OnApply();
}

void CGSigCurvePlotPP::OnReset() {
    Fill();
    CElementPage::OnReset();
}

// ---- Caption ----

CGLegendePP::CGLegendePP(CGSigCurvePlot& plot) : CElementPage(kTemplateId), m_plot(plot) { Fill(); }

// The combos are not part of the data exchange and are rebuilt separately after it. Title boxes
// are searched from the plot itself (0), legend boxes from further up (1); Chosen must be called
// with the same flags. "Condensed" only matters with a legend and is greyed out without one.
void CGLegendePP::Fill() {
    m_title = m_plot.TitleSwitch();
    m_legend = m_plot.LegendSwitch();
    m_condensed = m_plot.CondensedSwitch();
    if (GetSafeHwnd() != nullptr) {
        UpdateData(FALSE);
        FillBoxCombo(IdTitleBox, m_plot.TitleBox(), 0);
        FillBoxCombo(IdLegendBox, m_plot.LegendBox(), 1);
        if (CWnd* condensed = GetDlgItem(IdCondensed))
            condensed->EnableWindow(m_legend != 0 ? TRUE : FALSE);
    }
}

// A plot that has no top module passes a null searcher, which leaves "(no text box)" as the only
// entry.
void CGLegendePP::FillBoxCombo(int id, CGraphMod* current, int fromParent) {
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(id)))
        FillTextBoxCombo(*combo, m_plot.TopGraphModule() != nullptr ? &m_plot : nullptr, fromParent, current);
}

// Fill runs again after the base class because the constructor's call had no window, and nothing
// else fills the combos.
BOOL CGLegendePP::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    Fill();
    return result;
}

void CGLegendePP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdLegend, m_legend);
    DDX_Check(pDX, IdTitle, m_title);
    DDX_Check(pDX, IdCondensed, m_condensed);
}

BOOL CGLegendePP::OnCommand(WPARAM wParam, LPARAM lParam) {
    BOOL const handled = CElementPage::OnCommand(wParam, lParam);
    int const id = LOWORD(wParam);
    if ((id == IdTitleBox || id == IdLegendBox) && HIWORD(wParam) == CBN_SELCHANGE)
        SetModified(TRUE);
    // Asks the button itself, because m_legend changes only when the controls are read on Apply.
    if (id == IdLegend && HIWORD(wParam) == BN_CLICKED)
        if (CWnd* condensed = GetDlgItem(IdCondensed))
            condensed->EnableWindow(IsDlgButtonChecked(IdLegend) != 0 ? TRUE : FALSE);
    return handled;
}

// Index 0 is "(no text box)" and -1 means no selection, so both give null. The stored pointer is
// handed to VerifyGraphMod before anything here dereferences it; the dynamic_cast reads the object
// and therefore has to come last.
CGTextBox* CGLegendePP::Chosen(int id, int fromParent) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
    if (combo == nullptr || combo->GetCurSel() <= 0)
        return nullptr;
    auto* box = static_cast<CGraphMod*>(combo->GetItemDataPtr(combo->GetCurSel()));
    // Deleted meanwhile, or no longer a text box: none.
    if (box == nullptr || m_plot.VerifyGraphMod(1, box, fromParent) == 0)
        return nullptr;
    return dynamic_cast<CGTextBox*>(box);
}

BOOL CGLegendePP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    CGTextBox* title = GetSafeHwnd() != nullptr ? Chosen(IdTitleBox, 0) : nullptr;
    CGTextBox* legend = GetSafeHwnd() != nullptr ? Chosen(IdLegendBox, 1) : nullptr;
    m_plot.SetTitleBox(title);
    m_plot.SetLegendenBox(legend);
    // A switch without its box is stored as off: with "Legend" ticked but no legend box chosen,
    // the plot receives 0. The condensed switch is passed on unchanged.
    m_plot.SetLegendSwitches(title != nullptr ? m_title : 0, legend != nullptr ? m_legend : 0, m_condensed);
    m_plot.LookupParams(lookup::write);
    m_plot.LegendeAktualisieren();
    Fill();
    return CElementPage::OnApply();
}

void CGLegendePP::OnReset() {
    Fill();
    CElementPage::OnReset();
}

// ---- Values ----

CGPlotCursorPP::CGPlotCursorPP(CGSigCurvePlot& plot)
    : CPropertyPage3d(OrbelleUiDLL, kTemplateId, 0U), m_link(std::make_shared<CGSigCurvePlot::CursorPageLink>()) {
    // The plot calls back through these three functions. A cursor move only posts a message, so
    // the refresh does not run inside the plot's own call; a changed curve list only sets a flag,
    // and the rows are rebuilt at the next update.
    m_link->moved = [this] { Post(0); };
    m_link->listStale = [this] { m_stale = true; };
    m_link->open = [this] { return GetSafeHwnd() != nullptr; };
    // Must come before TakePlotValues, which reaches the plot through the link; nothing else in
    // this constructor connects the two.
    plot.SetCursorPageLink(m_link);
    TakePlotValues();
}

// Leaves the fields at their last values when the plot is gone.
void CGPlotCursorPP::TakePlotValues() {
    if (CGSigCurvePlot* plot = Plot()) {
        m_showInBox = plot->CursorReadout();
        m_xFrozen = plot->XFrozen();
        m_harmonics = plot->HarmonicsOn() ? 1 : 0;
        m_cursorX = plot->CursorX();
        m_cursorY = plot->CursorY();
    }
}

void CGPlotCursorPP::Fill() {
    TakePlotValues();
    if (GetSafeHwnd() == nullptr || Plot() == nullptr)
        return;
    FillBoxCombo();
    UpdateData(FALSE);
    EnableControls();
}

// Needs a live plot: Fill and OnApply both test for one before calling.
void CGPlotCursorPP::FillBoxCombo() {
    // The boxes below the plot's container, or below the plot when that is no graphic module.
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IdBox))) {
        auto* container = dynamic_cast<CGraphMod*>(Plot()->ContainerModule());
        FillTextBoxCombo(*combo, container != nullptr ? container : Plot(), 0, Plot()->CursorBox());
    }
}

// Queues an update for WindowProc and does nothing while the page has no window. 1 only refreshes
// the position and a stale list; 0 also fills in the values and writes the text box.
void CGPlotCursorPP::Post(WPARAM rebuildOnly) {
    if (GetSafeHwnd() != nullptr)
        PostMessage(kUpdateValues, rebuildOnly, 0);
}

BOOL CGPlotCursorPP::OnInitDialog() {
    BOOL const result = CPropertyPage3d::OnInitDialog();
    Fill();
    // Forces the first build of the list. The posted message is handled only after this function
    // has returned, so the columns inserted below exist by then. Passing 1 shows the curves
    // without touching the plot's text box.
    m_stale = true;
    Post(1);
    // The column titles are the same in every language.
    m_values.InsertColumn(ColumnCurve, OrbelleLoadString(orbelle_text::ColumnCurve), LVCFMT_LEFT, 170);
    m_values.InsertColumn(ColumnColour, OrbelleLoadString(orbelle_text::ColumnColour), LVCFMT_CENTER, 20);
    m_values.InsertColumn(ColumnValue, OrbelleLoadString(orbelle_text::ColumnValue), LVCFMT_RIGHT, 60);
    m_values.SetFullRowSelect();
    m_tips.Create(this);
    m_tips.Activate(TRUE);
    m_tips.AddTool(GetDlgItem(IdFreezeX), OrbelleLoadString(59));
    return result;
}

void CGPlotCursorPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdValues, m_values);
    DDX_Check(pDX, IdShowInBox, m_showInBox);
    DDX_Check(pDX, IdFreezeX, m_xFrozen);
    DDX_Check(pDX, IdHarmonics, m_harmonics);
    // This text is the yardstick for whether the user typed anything. Formatting can drop digits,
    // so parsing the unchanged text back could shift the cursor slightly. Y is exchanged through a
    // local only, and what is read from it is dropped.
    CString const shownX = PageNumberText(m_cursorX);
    CString x = shownX;
    CString y = PageNumberText(m_cursorY);
    DDX_Text(pDX, IdX, x);
    DDX_Text(pDX, IdY, y);
    // Only a typed X is taken, and only a finite number; the shown text stands for the X as it is.
    if (pDX->m_bSaveAndValidate && x != shownX)
        ParsePageNumber(x, m_cursorX);
}

// The freeze and harmonics switches reach the plot at once, whereas the readout switch stays in
// m_showInBox until Apply. A typed X stays in m_cursorX for the caller to pass on.
void CGPlotCursorPP::ReadControls() {
    if (GetSafeHwnd() == nullptr || !UpdateData(TRUE))
        return;
    CGSigCurvePlot* plot = Plot();
    if (plot == nullptr)
        return;
    plot->SetCursorSwitches(m_xFrozen, m_harmonics);
    // Without freezing, X belongs to the mouse, so the plot's value replaces whatever the edit
    // held.
    if (m_xFrozen == 0)
        m_cursorX = plot->CursorX();
}

// X can be typed only while it is frozen; otherwise the next mouse move would overwrite it.
void CGPlotCursorPP::EnableControls() {
    if (CWnd* combo = GetDlgItem(IdBox))
        combo->EnableWindow(m_showInBox != 0 ? TRUE : FALSE);
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(IdX)))
        edit->SetReadOnly(m_xFrozen == 0 ? TRUE : FALSE);
}

BOOL CGPlotCursorPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    CGSigCurvePlot* plot = Plot();
    if (plot != nullptr && code == BN_CLICKED && (id == IdShowInBox || id == IdFreezeX || id == IdHarmonics)) {
        ReadControls();
        EnableControls();
        // Freezing is not marked as a change to apply, because ReadControls has already put it
        // into effect.
        if (id != IdFreezeX)
            SetModified(TRUE);
        if (id == IdHarmonics)
            plot->Invalidate(0);
    } else if (plot != nullptr && id == IdX && code == EN_KILLFOCUS) {
        // Taken before ReadControls, which may overwrite m_cursorX. With X frozen at 2.5 and 3
        // typed, m_cursorX becomes 3, differs from 2.5, and the plot's cursor is moved.
        float const before = plot->CursorX();
        ReadControls();
        if (m_xFrozen != 0 && m_cursorX != before) {
            // A typed X moves the cursor as the mouse would: the box and the lines follow.
            plot->SetCursorX(m_cursorX);
            plot->SetMousePosition(m_cursorX, plot->CursorY());
            plot->Invalidate(0);
        } else {
            // Nothing new to take over: the posted update puts the plot's X back into the edit,
            // replacing any text that was not accepted.
            Post(0);
        }
    } else if (id == IdBox && code == CBN_SELCHANGE) {
        // The chosen box reaches the plot only on Apply.
        SetModified(TRUE);
    }
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

LRESULT CGPlotCursorPP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // wParam carries the flag given to Post.
    if (message == kUpdateValues) {
        UpdateValues(wParam != 0);
        return 0;
    }
    // A sheet closed on this page takes the cursor lines with it.
    if (message == WM_DESTROY && m_shown) {
        // m_shown is already false when another page was in front, because OnKillActive has told
        // the plot then; this way the plot is not told twice.
        m_shown = false;
        if (CGSigCurvePlot* plot = Plot())
            plot->SetCursorPageShown(false);
    }
    return CPropertyPage3d::WindowProc(message, wParam, lParam);
}

BOOL CGPlotCursorPP::PreTranslateMessage(MSG* msg) {
    // Messages can arrive before OnInitDialog has created the tool tip window.
    if (m_tips.GetSafeHwnd() != nullptr)
        m_tips.RelayEvent(msg);
    return CPropertyPage3d::PreTranslateMessage(msg);
}

// The position goes into the fields before UpdateData shows it, and a stale list is rebuilt before
// ComputeValues, which writes only into rows that already exist.
void CGPlotCursorPP::UpdateValues(bool rebuildOnly) {
    CGSigCurvePlot* plot = Plot();
    if (GetSafeHwnd() == nullptr || plot == nullptr)
        return;
    m_cursorX = plot->CursorX();
    m_cursorY = plot->CursorY();
    UpdateData(FALSE);
    if (m_stale)
        RebuildList();
    if (rebuildOnly)
        return;
    ComputeValues();
    if (m_showInBox != 0)
        plot->WriteListToCursorBox();
}

void CGPlotCursorPP::RebuildList() {
    CGSigCurvePlot* plot = Plot();
    m_values.DeleteAllItems();
    // Cleared even when the plot is gone; the list then simply stays empty.
    m_stale = false;
    if (plot == nullptr)
        return;
    // The plot's rows are already in the order the list shows them.
    std::vector<CGSigCurvePlot::CursorRow> const& rows = plot->CursorRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int const row = m_values.InsertItem(static_cast<int>(i), rows[i].text, rows[i].curve);
        // Needed for the GetCurveColor call and not used afterwards.
        float width = 0.0F;
        m_values.SetItemColors(row, ColumnColour, RGB(0, 0, 0), plot->GetCurveColor(rows[i].curve, width),
                               RGB(255, 255, 255));
    }
}

// Copies the finished value texts from the plot's rows into the list, matching them by index
// alone, so both must be in the same order.
void CGPlotCursorPP::ComputeValues() {
    CGSigCurvePlot* plot = Plot();
    if (plot == nullptr)
        return;
    std::vector<CGSigCurvePlot::CursorRow> const& rows = plot->CursorRows();
    // The plot's rows and the list can differ in number until the next rebuild. With 5 list items
    // and 3 rows, only items 0 to 2 are written, and neither side is read past its end.
    int const count = std::min(m_values.GetItemCount(), static_cast<int>(rows.size()));
    for (int i = 0; i < count; ++i)
        m_values.SetItemText(i, ColumnValue, rows[static_cast<std::size_t>(i)].value);
}

// Tells the plot that the page is in front; OnKillActive and WM_DESTROY take that back.
BOOL CGPlotCursorPP::OnSetActive() {
    m_shown = true;
    if (CGSigCurvePlot* plot = Plot())
        plot->SetCursorPageShown(true);
    return CPropertyPage3d::OnSetActive();
}

BOOL CGPlotCursorPP::OnKillActive() {
    m_shown = false;
    if (CGSigCurvePlot* plot = Plot())
        plot->SetCursorPageShown(false);
    return CPropertyPage3d::OnKillActive();
}

// Reads the controls first, so that m_showInBox is current when the readout switch is set below.
BOOL CGPlotCursorPP::OnApply() {
    ReadControls();
    CGSigCurvePlot* plot = Plot();
    if (plot == nullptr)
        return CPropertyPage3d::OnApply();
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IdBox));
    // Both -1 (no combo or no selection) and 0 ("no text box") leave box null, which clears the
    // plot's cursor box.
    int const selected = combo != nullptr ? combo->GetCurSel() : -1;
    CGTextBox* box = nullptr;
    if (selected > 0) {
        auto* chosen = static_cast<CGraphMod*>(combo->GetItemDataPtr(selected));
        // Deleted meanwhile, or no longer a text box: none.
        if (chosen != nullptr && plot->VerifyGraphMod(1, chosen, 1) != 0)
            box = dynamic_cast<CGTextBox*>(chosen);
    }
    // The box first: a vanished old box would switch the new readout off.
    plot->SetCursorBox(box);
    // Without a valid box the readout is switched off in the plot, whatever the check box says.
    plot->SetCursorReadout(box != nullptr ? m_showInBox : 0);
    // Apply asks the active page to let go first; this page stays in front all the same.
    if (GetSheet() != nullptr && GetSheet()->GetActivePage() == this) {
        m_shown = true;
        plot->SetCursorPageShown(true);
    }
    // A chosen box gone meanwhile leaves the list; the check boxes stay as they are.
    if (selected > 0 && box == nullptr)
        FillBoxCombo();
    return CPropertyPage3d::OnApply();
}

// Takes the plot's state again, which drops an unapplied box choice and readout switch. Freezing,
// harmonics and a typed X were passed to the plot when they were entered, so they remain.
void CGPlotCursorPP::OnReset() {
    Fill();
    CPropertyPage3d::OnReset();
}
