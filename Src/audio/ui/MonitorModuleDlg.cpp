/*
 * Shows a live level list for the monitor module's channels and lets the user pick the left and
 * right signal, the gain and the sound device. The controls exchange their values directly with
 * the module's own parameters, so UpdateData(TRUE) already changes them and Notify then tells the
 * module. In the other direction SetDescription supplies channels and scaling, and ShowLevels
 * takes the current values and has the level cells redrawn. A row finds its data through its item
 * data, which holds a channel index or one of two marks for the gain rows. The value array carries
 * the two gains behind the channel levels, and ValueIndex, the texts and the drawing rely on that
 * layout.
 */
#include "audio/ui/MonitorModuleDlg.h"

#include "audio/ui/SondrelUiLibrary.h"

#include "audio/SondrelStrings.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"

#include "Fundrel/Formatting.h"

#include "platform/core/ExtensionModule.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"

#include <algorithm>
#include <cmath>

namespace {

using M = CMonitorModuleDlg;

// WS_THICKFRAME makes the dialog resizable; the layout rules set in OnInitDialog then move and
// stretch the controls.
const DialogTemplate kMonitorTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    220,
    190,
    MAKEINTRESOURCEW(44042),
    nullptr,
    0,
    {
        {WC_LISTVIEW, M::IdList, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 7, 206,
         100},
        {WC_BUTTON, M::IdActive, MAKEINTRESOURCEW(44043), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, 112, 120, 10},
        {WC_BUTTON, M::IdCoupling, MAKEINTRESOURCEW(44044), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 130, 112, 83,
         10},
        {WC_STATIC, M::IdAmplificationLabel, MAKEINTRESOURCEW(44045), WS_VISIBLE, 7, 127, 90, 10},
        {WC_BUTTON, M::IdAuto, MAKEINTRESOURCEW(44046), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 130, 126, 83, 10},
        {TRACKBAR_CLASS, M::IdSlider, L"", TBS_AUTOTICKS | TBS_BOTH | WS_TABSTOP | WS_VISIBLE, 7, 138, 206, 18},
        {WC_STATIC, M::IdMinus40, MAKEINTRESOURCEW(44047), WS_VISIBLE, 7, 157, 30, 10},
        {WC_BUTTON, M::IdZeroDb, MAKEINTRESOURCEW(44048), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 95, 156, 30, 12},
        {WC_STATIC, M::IdPlus40, MAKEINTRESOURCEW(44049), SS_RIGHT | WS_VISIBLE, 183, 157, 30, 10},
        {WC_COMBOBOX, M::IdDevice, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 7, 172, 150, 80},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(44017), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 163, 171, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_monitorTemplate(M::kTemplateId, kMonitorTemplate);

constexpr int kLevelColumnWidth = 150;

CString MonitorText(unsigned id) { return SondrelLoadString(id); }

// The four gradient segments of a level bar: limits as fractions of the cell and their colours.
struct Segment {
    COLORREF from, to;
};
// Each segment starts with the colour on which the one before it ends, so the bar runs from dark
// blue to red without a jump. The segment limits are computed in DrawLevel.
constexpr Segment kSegments[4] = {{RGB(0, 0, 128), RGB(0, 128, 255)},
                                  {RGB(0, 128, 255), RGB(0, 255, 0)},
                                  {RGB(0, 255, 0), RGB(255, 255, 0)},
                                  {RGB(255, 255, 0), RGB(255, 0, 0)}};

// Mixes each colour part linearly: t = 0 gives a, t = 1 gives b, and 0 to 128 at t = 0.5 gives 64.
// t must lie within 0 and 1, or the cast to BYTE could wrap; FillGradient clamps it.
COLORREF Blend(COLORREF a, COLORREF b, double t) {
    auto mix = [t](int x, int y) { return static_cast<BYTE>(std::lround(x + (y - x) * t)); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

// A horizontal gradient from `from` at gx0 to `to` at gx1, painted over [x0, x1).
void FillGradient(CDC* dc, int x0, int x1, int top, int bottom, int gx0, int gx1, COLORREF from, COLORREF to) {
    for (int x = x0; x < x1; ++x) {
        // The gradient range may be wider than the painted range, so a cut-off bar shows only the
        // first part of its colours. An empty range takes the end colour and avoids a division by
        // zero.
        double const t = gx1 > gx0 ? std::clamp(double(x - gx0) / double(gx1 - gx0), 0.0, 1.0) : 1.0;
        dc->FillSolidRect(x, top, 1, bottom - top, Blend(from, to, t));
    }
}

}  // namespace

// Button clicks do not appear here, as OnCommand handles them; list clicks arrive through the
// callbacks set in OnInitDialog.
BEGIN_MESSAGE_MAP(CMonitorModuleDlg, CDialog3d)
ON_WM_HSCROLL()
ON_WM_SIZE()
END_MESSAGE_MAP()

CMonitorModuleDlg::CMonitorModuleDlg(CMonitorModule& module) : CDialog3d(SondrelUiDLL, kTemplateId), m_module(module) {
    SetDialogTitle(module.Name());
}

// The list callbacks and the draw functions hold this object's pointer, so the window must go
// before the object does.
CMonitorModuleDlg::~CMonitorModuleDlg() { Close(); }

// May be called repeatedly: an open window is refreshed from the module's parameters and brought
// to the front, not created again.
void CMonitorModuleDlg::Show() {
    if (IsWindow()) {
        UpdateData(FALSE);
        EnableControls();
        BringWindowToTop();
        return;
    }
    DisplayDialog();
}

void CMonitorModuleDlg::Close() {
    if (IsWindow())
        DestroyWindow();
}

BOOL CMonitorModuleDlg::OnInitDialog() {
    // The base call runs the first data exchange, which attaches m_list, m_device and m_zeroDb.
    // They can't be used before it.
    CDialog3d::OnInitDialog();
    // The column order matters: column 1 is addressed by number as the drawn level cell, and
    // kLeftColumn and kRightColumn must match the two radio columns.
    m_list.AddColumn(MonitorText(sondrel_text::ColumnName), LVCFMT_LEFT, 30);
    m_list.AddColumn(MonitorText(sondrel_text::SignalLevel), LVCFMT_LEFT, 60);
    m_list.AddColumn(MonitorText(sondrel_text::Left), LVCFMT_CENTER, 15);
    m_list.AddColumn(MonitorText(sondrel_text::Right), LVCFMT_CENTER, 15);
    m_list.SetFullRowSelect();
    m_list.m_StateCallback = [this](int row, int column) { OnRadio(row, column); };
    m_list.m_DblClickCallback = [this](int row, int column) { OnCellDoubleClick(row, column); };
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : {IdActive, IdCoupling, IdAuto, IdAmplificationLabel, IdMinus40})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdDevice, CEdges::BOTTOM_LEFT_RIGHT());
    D3dLayoutChild(IdSlider, CEdges::BOTTOM_LEFT_RIGHT());
    D3dLayoutChild(IdZeroDb, CEdges::BOTTOM_CENTER());
    D3dLayoutChild(IdPlus40, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IdSlider))) {
        // The trackbar starts with a range of 0 to 100, so a negative gain from the first exchange
        // would have been cut to 0. The UpdateData(FALSE) further down sets the position again
        // within -40 to 40.
        slider->SetRange(-40, 40, TRUE);
        slider->SetTicFreq(10);
    }
    m_zeroDb.SetFgColor(RGB(0, 128, 0));
    m_zeroDb.SetHotFgColor(RGB(0, 224, 0));
    // Needs the columns to exist, since with an open window it also builds the rows.
    SetDescription();
    FillDevices();
    UpdateData(FALSE);
    EnableControls();
    return TRUE;
}

void CMonitorModuleDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    // The checks and the slider are bound to the module's parameters themselves; there is no copy
    // that a cancel could drop.
    CMonitorModule::Parameters& p = m_module.Params();
    DDX_Control(pDX, IdList, m_list);
    DDX_Control(pDX, IdDevice, m_device);
    DDX_Control(pDX, IdZeroDb, m_zeroDb);
    DDX_Check(pDX, IdActive, p.active);
    DDX_Check(pDX, IdCoupling, p.coupling);
    DDX_Check(pDX, IdAuto, p.autoGain);
    DDX_Slider(pDX, IdSlider, p.gainDb);
}

// The position in the list serves as the device number in the parameters, so the names must stay
// in the order delivered.
void CMonitorModuleDlg::FillDevices() {
    m_device.ResetContent();
    std::vector<CString> const names = m_module.Sound().DeviceNames();
    if (names.empty())
        m_device.AddString(SondrelLoadString(sondrel_text::NoSoundDevices));
    // At most ten devices are offered.
    for (size_t k = 0; k < names.size() && k < 10; ++k)
        m_device.AddString(names[k]);
    // The stored number may exceed the present list: with three names, 12 becomes 2. The
    // placeholder text for an empty list keeps the count at 1 or more, so the upper limit never
    // falls below 0.
    m_device.SetCurSel(std::clamp(m_module.Params().device, 0, m_device.GetCount() - 1));
}

// The device can be chosen only while monitoring is off, coupling and automatic gain only while it
// is on.
void CMonitorModuleDlg::EnableControls() {
    BOOL const active = m_module.Params().active != 0;
    for (int id : {IdCoupling, IdAuto})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(active);
    m_device.EnableWindow(!active);
}

void CMonitorModuleDlg::Notify() { m_module.OnDialogChanged(); }

// Returns the application signal id behind a row, or -1 if the row's data is no channel index.
int CMonitorModuleDlg::AppSignalOfRow(int row) const {
    int const channel = m_list.GetItemData(row);
    CDescription const& d = m_module.Description();
    return channel >= 0 && channel < int(d.YDims()) ? d.Y(channel).AppSigId() : -1;
}

// Takes over a new channel description: computes the full-scale value of each channel and, if the
// window is open, rebuilds the list. It also works without a window, so the scaling is ready when
// the dialog opens.
void CMonitorModuleDlg::SetDescription() {
    CDescription const& d = m_module.Description();
    unsigned const channels = d.YDims();
    m_fullScale.assign(channels, 1.0f);
    // Two places more than there are channels, for the left and right gain. The arrays only grow
    // here; ShowLevels later sets them to the size of the values it receives.
    if (m_levels.size() < channels + 2) {
        m_levels.resize(channels + 2, 0.0f);
        m_levelsDb.resize(channels + 2, 0.0f);
    }
    CQtParamInstance params(nullptr);
    auto const& properties = params.AppSignalProperty();
    for (unsigned k = 0; k < channels; ++k) {
        if (d.Y(k).kind() != 2)
            continue;
        auto const record = properties.find(QIdx1(d.Y(k).AppSigId()));
        // Full scale is the reciprocal of the two factors' product: 0.5 and 0.1 give 0.05 and so
        // 20. A missing record or a product of 0 leaves the default of 1, which also avoids
        // dividing by zero.
        float const product =
            record != properties.end() ? float(record->second.CalibrationFactor * record->second.VyrFactor) : 0.0f;
        if (product != 0.0f)
            m_fullScale[k] = 1.0f / product;
    }
    if (IsWindow())
        BuildList();
}

// Fills the list anew from the description and the chosen signals. Rows are inserted in batch
// mode, which has to be switched off again before the columns are sized.
void CMonitorModuleDlg::BuildList() {
    CDescription const& d = m_module.Description();
    CMonitorModule::Parameters const& p = m_module.Params();
    CQtParamInstance params(nullptr);
    auto draw = [this](int row, int, CDC* dc, CRect const& rect) { DrawLevel(row, dc, rect); };
    m_list.SetBatchInsertMode(true);
    m_list.DeleteAllItems();
    int row = 0;
    for (unsigned k = 0; k < d.YDims(); ++k) {
        // Skipped channels make row and channel numbers differ. If channel 1 of 0 to 2 is
        // parametric, row 1 shows channel 2, which is why the item data keeps k.
        if (d.Y(k).parametric())
            continue;
        int const id = d.Y(k).AppSigId();
        CString name = params.ApplicationSignalName(id);
        if (CQtParamInstance::ShowIdsInDialogs())
            name.Format(L"%s [%d]", CString(params.ApplicationSignalName(id)).GetString(), id);
        m_list.InsertItem(row, name);
        m_list.SetItemData(row, k);
        m_list.SetCustomDraw(row, 1, draw);
        // State 3 is a radio button switched on, 4 one switched off. Left and right are
        // independent, so one row may have both on.
        m_list.SetRadioButton(row, kLeftColumn, id == p.leftId ? 3 : 4);
        m_list.SetRadioButton(row, kRightColumn, id == p.rightId ? 3 : 4);
        ++row;
    }
    CResourceSea* messages = CSeaBase::MessagesSea();
    m_debugRows = messages != nullptr && messages->LookupGetBool(L"GlobalDebugVerbose", 0, false);
    // The two extra rows appear only with the debug setting. Their item data is a mark instead of
    // a channel index, and ValueIndex turns it into a place in the value array.
    if (m_debugRows) {
        for (auto [text, data] : {std::pair{L"Gain links", kGainRowLeft}, std::pair{L"Gain rechts", kGainRowRight}}) {
            m_list.InsertItem(row, text);
            m_list.SetItemData(row, data);
            m_list.SetCustomDraw(row, 1, draw);
            ++row;
        }
    }
    m_list.SetBatchInsertMode(false);
    SizeColumns();
}

void CMonitorModuleDlg::SizeColumns() {
    // OnSize can arrive while the dialog is being created, before the list is attached.
    if (!m_list.IsWindow())
        return;
    for (int column = 0; column < 4; ++column)
        m_list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
    // The level cell is drawn: room for the percent text, the bar and the 50-pixel dB part.
    if (m_list.GetColumnWidth(1) < kLevelColumnWidth)
        m_list.SetColumnWidth(1, kLevelColumnWidth);
}

void CMonitorModuleDlg::OnSize(UINT type, int cx, int cy) {
    CDialog3d::OnSize(type, cx, cy);
    SizeColumns();
}

// Takes one set of values: the channel levels, then the left and the right gain. Fewer than two
// values cannot hold the gains and are ignored, so the last set stays. Without a window the values
// are still stored for the first drawing.
void CMonitorModuleDlg::ShowLevels() {
    std::vector<float> const values = m_module.DisplayValues();
    if (values.size() < 2)
        return;
    m_levelCount = int(values.size()) - 2;
    m_levels = values;
    m_levelsDb.resize(values.size());
    // A level of 0.5 becomes about -6.0 dB and 1e-5 becomes -100 dB. Smaller values, 0 included,
    // are kept unconverted because the logarithm has no finite result at 0; LevelTexts prints a
    // mark for them instead of a dB number.
    for (size_t k = 0; k < values.size(); ++k)
        m_levelsDb[k] = values[k] >= 1e-5f ? 20.0f * std::log10(values[k]) : values[k];
    if (!IsWindow())
        return;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        m_list.UpdateCustomDraw(row, 1);
}

// With eight channels the values 0 to 7 are levels, 8 is the left gain and 9 the right gain. Other
// rows use their channel index directly.
int CMonitorModuleDlg::ValueIndex(int row) const {
    int const data = m_list.GetItemData(row);
    if (data == kGainRowLeft)
        return m_levelCount;
    if (data == kGainRowRight)
        return m_levelCount + 1;
    return data;
}

// Linear from 0.5 upwards and a square root below, so that quiet signals remain visible. Both
// parts meet at half the width: for a width of 100, 0.5 gives 50, 0.08 gives 20 and 0.005 gives 5.
// Levels under 1e-4 draw nothing, and levels above 1 stop at the full width.
int CMonitorModuleDlg::BarWidth(float level, int width) {
    double w = 0.0;
    if (level >= 0.5f)
        w = width * double(level);
    else if (level >= 1e-4f)
        w = width * 0.5 * std::sqrt(2.0 * double(level));
    return std::min(width, static_cast<int>(w));
}

// Returns the text on the bar and the text at the right edge, both empty if the row has no value
// yet. A level of 0.5 reads as 50% and -6.0 dB; in the physical view, with a full scale of 20, it
// reads as 10 of 20 with the unit.
std::pair<CString, CString> CMonitorModuleDlg::LevelTexts(int row) const {
    int const index = ValueIndex(row);
    if (index < 0 || index >= int(m_levels.size()))
        return {};
    float const level = m_levels[index];
    CString first, last;
    bool const gainRow = m_list.GetItemData(row) >= kGainRowLeft;
    if (!m_physical) {
        first.Format(L"%3d%% =", static_cast<int>(level * 100.0f));
        if (level < 1e-5f)
            last = L"- x -";
        else
            last.Format(L"%+4.1f dB", double(m_levelsDb[index]));
    } else if (gainRow) {
        first = Formatting::format(level, 4, 6);
        // The second text of a gain row is the reciprocal of the gain, with 0 shown for a gain of
        // 0 to avoid the division.
        last = Formatting::format(level != 0.0f ? 1.0 / level : 0.0, 2, 6);
    } else {
        float const full = index < int(m_fullScale.size()) ? m_fullScale[index] : 1.0f;
        first.Format(L"%s  %s", Formatting::format(double(level) * full, 2, 6).GetString(),
                     MonitorText(sondrel_text::Of).GetString());
        CDescription const& d = m_module.Description();
        CString const unit = index < int(d.YDims()) ? d.Y(index).unit().prefixunit(false) : CString();
        last.Format(L"%s %s", Formatting::format(full, 1, 6).GetString(), unit.GetString());
    }
    return {first, last};
}

// Paints a level cell in layers: grey frame, white ground, gradient bar, then the texts. The texts
// must come last with a transparent background, as they lie across the bar.
void CMonitorModuleDlg::DrawLevel(int row, CDC* dc, CRect const& cell) {
    dc->FillSolidRect(&cell, RGB(224, 224, 224));
    CRect inner = cell;
    inner.DeflateRect(1, 1);
    dc->FillSolidRect(&inner, RGB(255, 255, 255));
    int const index = ValueIndex(row);
    if (index >= 0 && index < int(m_levels.size())) {
        int const bar = BarWidth(m_levels[index], inner.Width());
        if (bar > 0) {
            int const w = inner.Width();
            int const x = inner.left;
            // The colours change at a fifth, half and four fifths of the width. For a width of 148
            // that is 29, 74 and 118; a bar of 100 fills the first two segments, ends inside the
            // third at 100 and leaves the loop at the fourth.
            int const limits[5] = {0, w / 5, w / 2, 4 * w / 5, bar};
            for (int s = 0; s < 4; ++s) {
                int const from = x + limits[s];
                int const to = x + std::min(s == 3 ? bar : limits[s + 1] + (s == 2 ? 1 : 0), bar);
                if (to <= from)
                    break;
                // The first three gradients are tied to the segment limits, so a pixel there keeps
                // its colour whatever the level is. The last one is stretched to the end of the
                // bar and shifts with the level.
                int const gx0 = s == 0 ? x : from - 1;
                int const gx1 = s == 3 ? x + bar : x + limits[s + 1] + 1;
                FillGradient(dc, from, to, inner.top, inner.bottom, gx0, gx1, kSegments[s].from, kSegments[s].to);
            }
        }
    }
    auto const [first, last] = LevelTexts(row);
    dc->SetBkMode(TRANSPARENT);
    CRect left = cell;
    // The second text gets the right 50 pixels and the first ends where they begin; the maximum
    // keeps the rectangle from turning negative in a narrow cell.
    left.right = std::max(cell.left, cell.right - 50);
    CRect right = cell;
    right.left = left.right;
    dc->DrawText(first, &left, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    dc->DrawText(last, &right, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

BOOL CMonitorModuleDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    // A new device selection is not handled here; the choice is read when IdActive is clicked.
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialog3d::OnCommand(wParam, lParam);
    CMonitorModule::Parameters& p = m_module.Params();
    switch (id) {
    case IdActive:
        UpdateData(TRUE);
        // The device must be in the parameters before Notify, so that the module sees the chosen
        // device together with the new active state.
        if (m_device.GetCurSel() >= 0)
            p.device = m_device.GetCurSel();
        EnableControls();
        Notify();
        return TRUE;
    case IdCoupling: {
        UpdateData(TRUE);
        // Switching coupling off changes no signal and needs no notice. Switching it on gives the
        // right side the signal of the left: with left 12 and right 15 both become 12, and the
        // module is told only if the right id really changes.
        if (p.coupling == 0)
            return TRUE;
        for (int row = 0; row < m_list.GetItemCount(); ++row) {
            if (!m_list.GetItemRadioOn(row, kLeftColumn))
                continue;
            m_list.SetRadioButton(row, kRightColumn, 3);
            int const id = AppSignalOfRow(row);
            if (id != p.rightId) {
                p.rightId = id;
                Notify();
            }
            break;
        }
        return TRUE;
    }
    case IdAuto:
        UpdateData(TRUE);
        // Automatic gain permits no positive manual gain: +10 dB goes back to 0, while -10 dB
        // stays. The second exchange moves the slider to match.
        if (p.autoGain != 0 && p.gainDb > 0) {
            p.gainDb = 0;
            UpdateData(FALSE);
        }
        Notify();
        return TRUE;
    case IdZeroDb:
        UpdateData(TRUE);
        if (p.gainDb != 0) {
            p.gainDb = 0;
            UpdateData(FALSE);
            Notify();
        }
        return TRUE;
    default: break;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CMonitorModuleDlg::OnHScroll(UINT code, UINT, CScrollBar*) {
    // Only the released thumb or a finished step counts.
    if (code != TB_ENDTRACK && code != TB_THUMBPOSITION)
        return;
    // Brings the slider position into gainDb, so it has to come before Notify.
    UpdateData(TRUE);
    Notify();
}

void CMonitorModuleDlg::OnRadio(int row, int column) {
    // Only the button that was switched on counts; a report of one going off must not change the
    // choice.
    if ((column != kLeftColumn && column != kRightColumn) || !m_list.GetItemRadioOn(row, column))
        return;
    CMonitorModule::Parameters& p = m_module.Params();
    int const id = AppSignalOfRow(row);
    int const other = column == kLeftColumn ? kRightColumn : kLeftColumn;
    (column == kLeftColumn ? p.leftId : p.rightId) = id;
    // With coupling on, the other side follows at once. Its whole column is set row by row, so
    // that exactly the clicked row is on there.
    if (p.coupling != 0) {
        (column == kLeftColumn ? p.rightId : p.leftId) = id;
        for (int r = 0; r < m_list.GetItemCount(); ++r)
            m_list.SetRadioButton(r, other, r == row ? 3 : 4);
    }
    Notify();
}

void CMonitorModuleDlg::OnCellDoubleClick(int row, int column) {
    if (column != 1)
        return;
    // One switch serves the whole list, so every level cell is redrawn, not just the one clicked.
    m_physical = !m_physical;
    for (int r = 0; r < m_list.GetItemCount(); ++r)
        m_list.UpdateCustomDraw(r, 1);
    (void)row;
}
