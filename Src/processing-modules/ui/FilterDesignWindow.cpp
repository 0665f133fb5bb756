/*
 * Runs the filter design dialogs: a common part with section list, frequency row and response
 * plot, and two variants that add width and gain or a polynomial choice. Input from sliders, edits
 * and buttons goes into m_model, which is then recomputed, drawn and marked as changed; Refresh
 * takes the opposite way and rebuilds the controls from the model's filter. m_updating is the
 * shared guard that keeps values written by the code from coming back as user input. Notices from
 * the editor lead to a new Refresh, or to Close when the filter can no longer be found. The
 * variants call the common method first and then treat their own controls.
 */
#include "processing-modules/ui/FilterDesignWindow.h"

#include "processing-modules/TessilStrings.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "Runcible/CentralMessageService.h"

#include "platform/ui/Dialog.h"

namespace {

constexpr DWORD kDesignStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// An automatic check box changes its mark before it sends BN_CLICKED, so OnCommand can read the
// new state with IsDlgButtonChecked.
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSlider = TBS_HORZ | WS_TABSTOP | WS_VISIBLE;
// Without LVS_SINGLESEL the list allows several selected rows, which is why selection and deletion
// work with a vector of rows.
constexpr DWORD kList = LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kDrop = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr unsigned kTotalColour = 18;

using D = CFilterDesign;

// The rows every design dialog has.
std::vector<DialogItemTemplate> CommonItems() {
    // Positions and sizes are in dialog units, not pixels. IdLive is created disabled because it
    // only displays: UpdateLive sets its mark from the model and the user cannot click it.
    return {
        {WC_COMBOBOX, D::IdType, L"", kDrop, 5, 5, 90, 80},
        {WC_BUTTON, D::IdActive, MAKEINTRESOURCEW(56130), kCheck, 100, 6, 45, 10},
        {WC_BUTTON, D::IdShow, MAKEINTRESOURCEW(56131), kCheck, 150, 6, 40, 10},
        {WC_BUTTON, D::IdLogX, MAKEINTRESOURCEW(56132), kCheck, 195, 6, 40, 10},
        {WC_BUTTON, D::IdLive, MAKEINTRESOURCEW(56133), kCheck | WS_DISABLED, 240, 6, 40, 10},
        {WC_LISTVIEW, D::IdSections, L"", kList, 5, 22, 100, 122},
        {WC_BUTTON, D::IdAdd, MAKEINTRESOURCEW(56134), kPush, 5, 148, 48, 14},
        {WC_BUTTON, D::IdDelete, MAKEINTRESOURCEW(56135), kPush, 57, 148, 48, 14},
        {WC_STATIC, D::IdFrequencyLabel, MAKEINTRESOURCEW(56136), WS_VISIBLE, 110, 24, 100, 8},
        {TRACKBAR_CLASS, D::IdFrequencySlider, L"", kSlider, 110, 34, 140, 14},
        {WC_EDIT, D::IdFrequencyEdit, L"", kEditStyle, 254, 34, 34, 13},
        {WC_STATIC, D::IdUnit, MAKEINTRESOURCEW(56137), WS_VISIBLE, 290, 36, 10, 8},
        {WC_BUTTON, D::IdApply, MAKEINTRESOURCEW(56005), kPush, 190, 168, 50, 14},
        {WC_BUTTON, D::IdClose, MAKEINTRESOURCEW(56008), kPush, 245, 168, 50, 14},
    };
}

DialogTemplate ParametricTemplate() {
    std::vector<DialogItemTemplate> items = CommonItems();
    items.insert(items.end(), {
                                  {WC_STATIC, D::IdWidthLabel, MAKEINTRESOURCEW(56138), WS_VISIBLE, 110, 56, 100, 8},
                                  {TRACKBAR_CLASS, D::IdWidthSlider, L"", kSlider, 110, 66, 140, 14},
                                  {WC_EDIT, D::IdWidthEdit, L"", kEditStyle, 254, 66, 34, 13},
                                  {WC_STATIC, D::IdGainLabel, MAKEINTRESOURCEW(56139), WS_VISIBLE, 110, 88, 100, 8},
                                  {TRACKBAR_CLASS, D::IdGainSlider, L"", kSlider, 110, 98, 140, 14},
                                  {WC_EDIT, D::IdGainEdit, L"", kEditStyle, 254, 98, 34, 13},
                              });
    return {kDesignStyle, 0, 0, 0, 300, 188, MAKEINTRESOURCEW(56140), nullptr, 0, std::move(items)};
}

DialogTemplate PolynomialTemplate() {
    std::vector<DialogItemTemplate> items = CommonItems();
    items.push_back({WC_COMBOBOX, D::IdPolynomial, L"", kDrop, 110, 66, 90, 60});
    return {kDesignStyle, 0, 0, 0, 300, 188, MAKEINTRESOURCEW(56140), nullptr, 0, std::move(items)};
}

// Objects at namespace scope in one source file are constructed from top to bottom, so the
// templates must stay above the registrations that use them.
const DialogTemplate kParametricTemplate = ParametricTemplate();
const DialogTemplate kPolynomialTemplate = PolynomialTemplate();
const platform::ui::DialogTemplateRegistration g_parametricTemplate(CParametricFilterDesign::kTemplateId,
                                                                    kParametricTemplate);
const platform::ui::DialogTemplateRegistration g_polynomialTemplate(CPolynomialFilterDesign::kTemplateId,
                                                                    kPolynomialTemplate);

// The precision is passed as an argument: Number(0.707f, 2) gives "0.71" and Number(0.707f, 1)
// gives "0.7".
CString Number(float value, int decimals) {
    CString text;
    text.Format(L"%.*f", decimals, static_cast<double>(value));
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDesignSlider, CSliderCtrl)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CDesignSlider::OnMouseMove(UINT flags, CPoint point) {
    // The slider takes the focus as soon as the mouse moves over it. Windows sends wheel and key
    // messages to the window with the focus, so they reach this slider without a click.
    if (GetFocus() != this)
        SetFocus();
    CSliderCtrl::OnMouseMove(flags, point);
}

// ---- the common part ----

BEGIN_MESSAGE_MAP(CFilterDesign, CDialog3d)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

CFilterDesign::CFilterDesign(CRawFilterEditor& editor, UINT templateId, bool sectionMode, unsigned kindString)
    : CDialog3d(TessilUiDLL, templateId), m_model(editor, sectionMode), m_kind(TessilLoadString(kindString)),
      m_plot(this) {
    // Both callbacks capture this, so the destructor has to disconnect the two slots stored here.
    m_filterSlot = editor.FilterNotifier().Connect([this](SFilterEvent const& event) { OnFilterNotice(event); });
    m_model.OwnSlot(m_filterSlot);
    m_optionSlot = editor.OptionNotifier().Connect([this](SFilterEvent const&) { OnOptionsNotice(); });
}

// Notices and the timer are stopped before the window goes, since their callbacks use this object
// and its controls.
CFilterDesign::~CFilterDesign() {
    m_model.Editor().FilterNotifier().Disconnect(m_filterSlot);
    m_model.Editor().OptionNotifier().Disconnect(m_optionSlot);
    if (m_liveTimer != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_liveTimer);
    m_liveTimer = 0;
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

// The filter is set before the window is shown. For a dialog already open, a call with another key
// keeps the window and only changes its content through Refresh.
void CFilterDesign::Open(int key) {
    m_model.SetFilter(key);
    if (!m_displayed) {
        DisplayDialog();
        m_displayed = true;
    }
    Refresh();
}

// Does nothing if the dialog is neither displayed nor has a window, so a second call is harmless.
void CFilterDesign::Close() {
    if (!m_displayed && GetSafeHwnd() == nullptr)
        return;
    // Ends the plot and its timer while the dialog and its check boxes still exist.
    SetShowPlot(false);
    m_displayed = false;
    // The window goes first: the editor's discard looks for dialogs still open.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    m_model.Editor().DiscardIfLastEditor(this);
}

BOOL CFilterDesign::OnInitDialog() {
    CDialog3d::OnInitDialog();
    CString caption;
    GetWindowText(caption);
    // The caption from the template is extended by the kind of design; Refresh later replaces it
    // with the filter's name.
    SetDialogTitle(caption + m_kind);
    m_sections.SetFullRowSelect();
    m_sections.InsertColumn(0, TessilLoadString(tessil_text::Biquad), LVCFMT_LEFT, 68);
    m_sections.m_ClickCallback = [this](int, int) { OnSelectionChanged(); };
    return TRUE;
}

void CFilterDesign::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdFrequencySlider, m_frequency);
    DDX_Control(pDX, IdSections, m_sections);
    DDX_Control(pDX, IdType, m_type);
}

void CFilterDesign::Recompute() { m_model.Recompute(); }

void CFilterDesign::ApplyType() {
    // The combo's index 0 stands for type 1, so the third entry, index 2, sets type 3; Refresh
    // subtracts the 1 again. GetCurSel gives a negative value when nothing is selected, and then
    // the type stays.
    int const selection = m_type.GetCurSel();
    if (selection < 0)
        return;
    m_model.SetType(static_cast<Filter::type_t>(selection + 1));
    Refresh();
    // Has to follow Refresh, which sets the button from HasChanges() and could disable it again.
    EnableRow({IdApply}, true);
}

void CFilterDesign::RefillSections() {
    Filter::CFilter const* filter = m_model.Filter();
    // Deleting and inserting rows can trigger the list's callbacks. The guard makes them return
    // early, so the model does not receive a selection from a half-filled list.
    m_updating = true;
    m_sections.DeleteAllItems();
    unsigned const sections = filter != nullptr ? filter->size() : 0;
    for (unsigned i = 0; i < sections; ++i) {
        // The same colour numbers as the section's curve in DrawPlot, so row and curve match. They
        // repeat after eight sections: row 7 has colour 17 and row 8 has colour 10 again.
        COLORREF const back = Farbtabellen::ScopeFarbe(10 + int(i % 8));
        // The sum of the three parts, from 0 to 765, serves as brightness and picks a text colour
        // that stands out. A background of (0, 0, 255) gives 255 and takes colour 28, while (255,
        // 255, 0) gives 510 and takes colour 0.
        int const sum = GetRValue(back) + GetGValue(back) + GetBValue(back);
        COLORREF const text = Farbtabellen::ScopeFarbe(sum < 385 ? 28 : 0);
        m_sections.InsertItem(int(i), filter->sectionname(i), text, back);
    }
    m_updating = false;
    // The first section is selected after each refill, whatever was selected before. The explicit
    // call below is needed as well, because it also covers an empty filter.
    if (sections > 0)
        m_sections.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    OnSelectionChanged();
}

void CFilterDesign::EnableRow(std::initializer_list<int> ids, bool enable) {
    // Ids without a control are passed over, so a caller may name controls that a template does
    // not have.
    for (int id : ids)
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enable ? TRUE : FALSE);
}

void CFilterDesign::ShowValue(CSliderCtrl& slider, int editId, CDesignSliderScale const& scale, float value,
                              int decimals) {
    // Remembers whether the guard was already set by a caller. Only the outermost user clears it;
    // otherwise the rest of the caller's update would count as user input.
    bool const outer = !m_updating;
    m_updating = true;
    // The range comes before the position, since a trackbar limits a position to the range it has
    // at that moment.
    slider.SetRange(scale.Minimum(), scale.Maximum(), TRUE);
    slider.SetPageSize(scale.PageSize());
    slider.SetPos(scale.Position(value));
    // Id 0 means that the edit is left alone. OnEditChanged uses this, as writing the text back
    // would disturb the user's typing.
    if (editId != 0)
        SetDlgItemText(editId, Number(value, decimals));
    if (outer)
        m_updating = false;
}

void CFilterDesign::Refresh() {
    Filter::CFilter const* filter = m_model.Filter();
    if (filter == nullptr || GetSafeHwnd() == nullptr)
        return;
    // The order matters: the model is recomputed before the sections and the plot are shown from
    // it.
    Recompute();
    RefillSections();
    bool const sections = filter->size() > 0;
    EnableRow({IdShow}, sections);
    CheckDlgButton(IdShow, sections && m_showPlot ? BST_CHECKED : BST_UNCHECKED);
    bool const sheet = m_model.Editor().SheetVisible();
    // The button is shown only while the editor's sheet is not visible, and is then enabled only
    // if there are changes.
    ShowApply(!sheet, m_model.Editor().HasChanges());
    // A filter with synch() set is given in orders and not in frequency, so the label changes and
    // the unit is hidden.
    if (!m_updating && sections) {
        bool const synch = filter->synch();
        SetDlgItemText(IdFrequencyLabel, TessilLoadString(synch ? tessil_text::Orders : tessil_text::Frequency));
        if (CWnd* unit = GetDlgItem(IdUnit))
            unit->ShowWindow(synch ? SW_HIDE : SW_SHOW);
    }
    CheckDlgButton(IdActive, filter->active() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdLogX, m_model.Editor().LogLogPlots() ? BST_CHECKED : BST_UNCHECKED);
    UpdateLive();
    DrawPlot();
    SetDialogTitle(filter->name());
    SetWindowText(filter->name());
}

void CFilterDesign::OnSelectionChanged() {
    if (m_updating || GetSafeHwnd() == nullptr)
        return;
    std::vector<unsigned> rows;
    for (POSITION position = m_sections.GetFirstSelectedItemPosition(); position != nullptr;)
        rows.push_back(static_cast<unsigned>(m_sections.GetNextSelectedItem(position)));
    m_model.Select(rows);
    // The model decides from the selection whether one frequency can be edited. SectionUsed() may
    // be negative, so it is tested before the cast to unsigned, which would turn -1 into a huge
    // index.
    bool const enabled = m_model.FrequencyRowEnabled();
    EnableRow({IdFrequencyLabel, IdFrequencySlider, IdFrequencyEdit}, enabled);
    int const section = m_model.SectionUsed();
    if (enabled && section >= 0)
        ShowValue(m_frequency, IdFrequencyEdit, m_model.FrequencyScale(), m_model.Frequency(unsigned(section)), 1);
}

void CFilterDesign::OnSlider(int id) {
    int const section = m_model.SectionUsed();
    if (id != IdFrequencySlider || section < 0)
        return;
    float const value = m_model.FrequencyScale().Value(m_frequency.GetPos());
    m_model.SetFrequency(unsigned(section), value);
    // SetDlgItemText causes an EN_CHANGE. Without the guard it would return through OnEditChanged,
    // and the value rounded to one decimal would replace the exact one from the slider.
    m_updating = true;
    SetDlgItemText(IdFrequencyEdit, Number(value, 1));
    m_updating = false;
    AdiabaticallyChanged();
}

void CFilterDesign::OnHScroll(UINT, UINT, CScrollBar* bar) {
    // bar is null when the message comes from the window's own scroll bar; for a trackbar it is
    // the control, and its id selects the value.
    if (m_updating || bar == nullptr)
        return;
    OnSlider(bar->GetDlgCtrlID());
}

void CFilterDesign::OnEditChanged(int id) {
    int const section = m_model.SectionUsed();
    if (id != IdFrequencyEdit || section < 0)
        return;
    CString text;
    GetDlgItemText(id, text);
    float const value = DesignNumber(text);
    m_model.SetFrequency(unsigned(section), value);
    // Moves the slider only; the text stays as the user typed it.
    ShowValue(m_frequency, 0, m_model.FrequencyScale(), value, 1);
    AdiabaticallyChanged();
}

// Differs from AdiabaticallyChanged in the mark it leaves in the model and in enabling Apply.
void CFilterDesign::Changed() {
    Recompute();
    DrawPlot();
    m_model.MarkChanged();
    UpdateLive();
    EnableRow({IdApply}, true);
}

// The path for slider and edit changes. The model is recomputed before drawing so that the curves
// show the new value, and the live mark is read after the model has been marked.
void CFilterDesign::AdiabaticallyChanged() {
    Recompute();
    DrawPlot();
    m_model.MarkAdiabaticallyChanged();
    UpdateLive();
}

void CFilterDesign::UpdateLive() {
    if (GetSafeHwnd() != nullptr)
        CheckDlgButton(IdLive, m_model.Live() ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CFilterDesign::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    UINT const code = HIWORD(wParam);
    // The notification is consumed even while the guard is set, so texts written by the code go no
    // further.
    if (code == EN_CHANGE && (id == IdFrequencyEdit || id == IdWidthEdit || id == IdGainEdit)) {
        if (!m_updating)
            OnEditChanged(id);
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == IdType) {
        ApplyType();
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CDialog3d::OnCommand(wParam, lParam);
    switch (id) {
    case IdAdd:
        m_model.AddSection();
        Refresh();
        EnableRow({IdApply}, true);
        return TRUE;
    case IdDelete: {
        // The rows are collected before anything is deleted, because Refresh rebuilds the list and
        // its selection.
        std::vector<unsigned> rows;
        for (POSITION position = m_sections.GetFirstSelectedItemPosition(); position != nullptr;)
            rows.push_back(static_cast<unsigned>(m_sections.GetNextSelectedItem(position)));
        m_model.DeleteSections(rows);
        // DrawPlot returns at once for an empty filter, so the plot must be closed here or it
        // would keep the deleted sections' curves.
        if (m_model.Filter() != nullptr && m_model.Filter()->size() == 0)
            SetShowPlot(false);
        Refresh();
        EnableRow({IdApply}, true);
        return TRUE;
    }
    case IdActive:
        m_model.ToggleActive();
        UpdateLive();
        return TRUE;
    case IdShow: SetShowPlot(IsDlgButtonChecked(IdShow) == BST_CHECKED); return TRUE;
    case IdLogX:
        m_model.Editor().LogLogPlots(IsDlgButtonChecked(IdLogX) == BST_CHECKED);
        // Tells all listeners of the editor, this dialog among them: its plot is redrawn in
        // OnOptionsNotice and not here.
        m_model.Editor().OptionNotifier().Notify({0, 0});
        return TRUE;
    case IdApply:
        m_model.Editor().ApplyIfChanged();
        EnableRow({IdApply}, false);
        return TRUE;
    case IdClose: Close(); return TRUE;
    default: return CDialog3d::OnCommand(wParam, lParam);
    }
}

void CFilterDesign::OnOK() {
    // Apply comes before Close, since Close may make the editor discard what has not been applied.
    m_model.Editor().ApplyIfChanged();
    Close();
}

void CFilterDesign::OnCancel() { Close(); }

// Key and flags decide whether a notice matters. A negative key is meant for all filters;
// otherwise it has to be this dialog's. With key 5 shown, an event {key 3, flags 0x1} is ignored,
// {key 5, flags 0x1} refreshes, and flags 0x2 also fetches the filter again. A dialog without a
// filter reacts only to notices with 0x2.
void CFilterDesign::OnFilterNotice(SFilterEvent const& event) {
    if (m_model.Filter() == nullptr && !(event.flags & 0x2))
        return;
    if (event.key >= 0 && event.key != m_model.Key())
        return;
    if (!(event.flags & 0x3))
        return;
    if (event.flags & 0x2) {
        // If the filter cannot be fetched any more there is nothing left to edit, so the dialog
        // closes and must not go on to Refresh.
        if (!m_model.SetFilter(m_model.Key())) {
            Close();
            return;
        }
        UpdateLive();
    }
    Refresh();
}

void CFilterDesign::OnOptionsNotice() {
    if (GetSafeHwnd() == nullptr)
        return;
    if (m_plot.OnScreen())
        DrawPlot();
    CheckDlgButton(IdLogX, m_model.Editor().LogLogPlots() ? BST_CHECKED : BST_UNCHECKED);
    // Shows the frequency again, as its slider scale is asked anew from the model.
    OnSelectionChanged();
}

void CFilterDesign::ShowApply(bool shown, bool enabled) {
    if (CWnd* apply = GetSafeHwnd() != nullptr ? GetDlgItem(IdApply) : nullptr) {
        apply->ShowWindow(shown ? SW_SHOW : SW_HIDE);
        // A hidden button is disabled as well, so it cannot be triggered while out of sight.
        apply->EnableWindow(shown && enabled ? TRUE : FALSE);
    }
}

void CFilterDesign::SetShowPlot(bool show) {
    m_showPlot = show;
    if (show) {
        DrawPlot();
        return;
    }
    // The timer goes first so that it does not draw into a plot that is being closed.
    if (m_liveTimer != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_liveTimer);
    m_liveTimer = 0;
    m_plot.DismissCurves(0, -1);
    m_plot.Close();
}

void CFilterDesign::DrawPlot() {
    Filter::CFilter* filter = m_model.Filter();
    if (!m_showPlot || filter == nullptr || filter->size() == 0)
        return;
    if (!m_plot.OnScreen()) {
        // Registered once, when the plot first comes up. Only a filter with synch() set is
        // recomputed by the timer; other filters are redrawn when something changes.
        if (m_liveTimer == 0)
            m_liveTimer = CCentralMessageService::RegisterRegularCallback(
                [this] {
                    Filter::CFilter* live = m_model.Filter();
                    if (live != nullptr && live->synch() && m_plot.OnScreen()) {
                        Recompute();
                        DrawPlot();
                    }
                },
                100, true);
        m_plot.Show(filter->name());
    }
    m_plot.SetLog(m_model.Editor().LogLogPlots());
    m_plot.SetInterval(m_model.Editor().SampleInterval());
    // Section i becomes curve i + 1, because curve 0 is the total. With three sections, curves 1
    // to 3 and 0 are drawn and those from 4 on are dismissed, which clears the remains of a filter
    // that had more sections.
    for (unsigned i = 0; i < filter->size(); ++i) {
        m_plot.SetCurveName(filter->sectionname(i));
        m_plot.ComputeSectionResponse(filter->biquad(), i);
        m_plot.ShowCurve(int(i) + 1, 10 + i % 8);
    }
    m_plot.SetCurveName(TessilLoadString(tessil_text::Total));
    m_plot.ComputeResponse(filter->biquad());
    m_plot.ShowCurve(0, kTotalColour);
    m_plot.DismissCurves(int(filter->size()) + 1, -1);
    m_plot.AutoscaleIfPending();
}

// Resets the plot state here and does not use SetShowPlot(false), which would call Close on the
// plot again.
void CFilterDesign::BeiFrameAbleben() {
    CStandaloneFrameUser::BeiFrameAbleben();
    if (m_liveTimer != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_liveTimer);
    m_liveTimer = 0;
    m_showPlot = false;
    if (GetSafeHwnd() != nullptr)
        CheckDlgButton(IdShow, BST_UNCHECKED);
}

// ---- parametric ----

CParametricFilterDesign::CParametricFilterDesign(CRawFilterEditor& editor)
    : CFilterDesign(editor, kTemplateId, true, tessil_text::Parametric) {}

void CParametricFilterDesign::DoDataExchange(CDataExchange* pDX) {
    CFilterDesign::DoDataExchange(pDX);
    DDX_Control(pDX, IdGainSlider, m_gain);
    DDX_Control(pDX, IdWidthSlider, m_width);
}

BOOL CParametricFilterDesign::OnInitDialog() {
    CFilterDesign::OnInitDialog();
    // The order is fixed by ApplyType, which stores the index plus 1 as the filter type. Another
    // order would set the wrong type.
    for (unsigned text :
         {tessil_text::Lowpass, tessil_text::Highpass, tessil_text::Peak, tessil_text::Notch, tessil_text::Bandpass})
        m_type.AddString(TessilLoadString(text));
    return TRUE;
}

void CParametricFilterDesign::ShowRowLabels() {
    Filter::CFilter const* filter = m_model.Filter();
    Filter::type_t const type = filter != nullptr ? filter->type() : Filter::type_invalid;
    // For lowpass and highpass the two labels change places, so the width row is titled as gain.
    // The second row appears only for the peak type.
    bool const passes = type == Filter::type_lowpass || type == Filter::type_highpass;
    SetDlgItemText(IdWidthLabel, TessilLoadString(passes ? tessil_text::Gain : tessil_text::Width));
    SetDlgItemText(IdGainLabel, TessilLoadString(passes ? tessil_text::Width : tessil_text::Gain));
    int const show = type == Filter::type_peak ? SW_SHOW : SW_HIDE;
    for (int id : {int(IdGainLabel), int(IdGainSlider), int(IdGainEdit)})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(show);
}

void CParametricFilterDesign::Refresh() {
    CFilterDesign::Refresh();
    Filter::CFilter const* filter = m_model.Filter();
    if (filter == nullptr || GetSafeHwnd() == nullptr)
        return;
    ShowRowLabels();
    int const type = int(filter->type()) - 1;
    m_updating = true;
    // Types 1 to 5 select entries 0 to 4; anything else, such as an invalid type, clears the
    // selection with -1.
    m_type.SetCurSel(type >= 0 && type <= 4 ? type : -1);
    m_updating = false;
}

void CParametricFilterDesign::OnSelectionChanged() {
    CFilterDesign::OnSelectionChanged();
    if (m_updating || GetSafeHwnd() == nullptr)
        return;
    int const selection = m_model.Selection();
    EnableRow({IdWidthLabel, IdWidthSlider, IdWidthEdit, IdGainLabel, IdGainSlider, IdGainEdit}, selection >= 0);
    // Only the name of the selected section can be edited; with no selection the index is negative
    // and matches no row.
    for (int row = 0; row < m_sections.GetItemCount(); ++row)
        m_sections.SetEdit(row, 0, row == selection);
    // Takes an edited name from the list into the model. The guard matters, as filling the list
    // changes item states too and would otherwise rename sections.
    m_sections.m_StateCallback = [this](int row, int) {
        if (!m_updating)
            m_model.RenameSection(unsigned(row), m_sections.GetItemText(row, 0));
    };
    if (selection < 0)
        return;
    ShowValue(m_width, IdWidthEdit, CDesignSliderScale::Width(), m_model.Width(unsigned(selection)), 2);
    ShowValue(m_gain, IdGainEdit, CDesignSliderScale::Gain(), m_model.Gain(unsigned(selection)), 1);
}

void CParametricFilterDesign::OnSlider(int id) {
    int const selection = m_model.Selection();
    // Frequency goes to the common part, which uses SectionUsed() and not Selection(), so it may
    // work where width and gain have no section.
    if (id == IdFrequencySlider) {
        CFilterDesign::OnSlider(id);
        return;
    }
    if (selection < 0)
        return;
    m_updating = true;
    if (id == IdWidthSlider) {
        float const width = CDesignSliderScale::Width().Value(m_width.GetPos());
        m_model.SetWidth(unsigned(selection), width);
        SetDlgItemText(IdWidthEdit, Number(width, 2));
    } else if (id == IdGainSlider) {
        float const gain = CDesignSliderScale::Gain().Value(m_gain.GetPos());
        m_model.SetGain(unsigned(selection), gain);
        SetDlgItemText(IdGainEdit, Number(gain, 1));
    }
    m_updating = false;
    AdiabaticallyChanged();
}

void CParametricFilterDesign::OnEditChanged(int id) {
    int const selection = m_model.Selection();
    // Without a selection all ids go to the common method, which ignores everything but frequency.
    if (id == IdFrequencyEdit || selection < 0) {
        CFilterDesign::OnEditChanged(id);
        return;
    }
    CString text;
    GetDlgItemText(id, text);
    float const value = DesignNumber(text);
    if (id == IdWidthEdit) {
        m_model.SetWidth(unsigned(selection), value);
        ShowValue(m_width, 0, CDesignSliderScale::Width(), value, 2);
    } else {
        // Only gain is left here, since OnCommand lets just three edit ids through and the other
        // two are handled above.
        m_model.SetGain(unsigned(selection), value);
        ShowValue(m_gain, 0, CDesignSliderScale::Gain(), value, 1);
    }
    AdiabaticallyChanged();
}

// ---- polynomial ----

CPolynomialFilterDesign::CPolynomialFilterDesign(CRawFilterEditor& editor)
    : CFilterDesign(editor, kTemplateId, false, tessil_text::Polynomial) {}

BOOL CPolynomialFilterDesign::OnInitDialog() {
    CFilterDesign::OnInitDialog();
    m_type.AddString(TessilLoadString(tessil_text::Lowpass));
    m_type.AddString(TessilLoadString(tessil_text::Highpass));
    if (auto* polynomial = static_cast<CComboBox*>(GetDlgItem(IdPolynomial)))
        polynomial->AddString(TessilLoadString(tessil_text::Butterworth));
    return TRUE;
}

BOOL CPolynomialFilterDesign::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IdPolynomial && HIWORD(wParam) == CBN_SELCHANGE) {
        auto* polynomial = static_cast<CComboBox*>(GetDlgItem(IdPolynomial));
        // The index in the combo is passed on as it is, without the offset of 1 that the type
        // combo has.
        m_model.SetPolynomial(polynomial != nullptr ? polynomial->GetCurSel() : 0);
        Refresh();
        EnableRow({IdApply}, true);
        return TRUE;
    }
    return CFilterDesign::OnCommand(wParam, lParam);
}

void CPolynomialFilterDesign::Refresh() {
    CFilterDesign::Refresh();
    // The cast gives null both for a missing filter and for one of another class, so one test
    // covers both.
    auto const* filter = dynamic_cast<Filter::CPolynomialFilter const*>(m_model.Filter());
    if (filter == nullptr || GetSafeHwnd() == nullptr)
        return;
    int const type = int(filter->type()) - 1;
    m_updating = true;
    // This combo has only two entries, so types above 2 leave it without a selection.
    m_type.SetCurSel(type >= 0 && type <= 1 ? type : -1);
    if (auto* polynomial = static_cast<CComboBox*>(GetDlgItem(IdPolynomial)))
        polynomial->SetCurSel(filter->polynomial() == Filter::poly_butterworth ? 0 : -1);
    m_updating = false;
}
