/*
 * Shows the calibrator's channels as list rows and turns the operator's clicks into calls on the
 * calibrator, which supplies the records, the sources and the mode of the run. Refill builds the
 * rows, UpdateRow writes the target, unit and check box of one row, and UpdateValues refreshes the
 * live cells, leaving out figures that have hardly moved since they were drawn. Row data carries
 * the signal id, which leads to a snapshot of the records. Row numbers also index the remembered
 * figures, so a rebuilt list needs a forced value pass.
 */
#include "calibration/ui/CalibratorDlg.h"

#include "calibration/Calibrator.h"
#include "calibration/MensorStrings.h"
#include "calibration/ui/MensorUiLibrary.h"
#include "calibration/ui/WindowStyles.h"

#include "Dunmere/QtParamInstance.h"
#include "Fundrel/Formatting.h"
#include "numeric/NumericFunctions.h"

#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <initializer_list>
#include <string>

namespace {

using D = CCalibratorDlg;
using namespace mensorui;

// The template's texts come from the window library's string table in the user-interface
// language (English and German).
wchar_t const* T(UINT id) { return MAKEINTRESOURCEW(id); }

// IdZero, IdAcGain and IdDcGain form one radio group, closed by WS_GROUP on IdCalibrate.
// IdCalibrate is a check box drawn as a push button: its checked state says whether a run is
// wanted, and OnCalibrateClicked and OnOK read it. IdOk has neither size nor WS_VISIBLE. IdApply
// starts disabled, since no values are marked at first.
const DialogTemplate kCalibratorTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    520,
    250,
    T(2001),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, D::IdOptions, T(2002), kButtonStyle, 7, 7, 60, 14},
        {WC_BUTTON, D::IdExport, T(2003), kButtonStyle, 72, 7, 60, 14},
        {WC_BUTTON, D::IdSources, T(2004), kButtonStyle, 318, 7, 80, 14},
        {WC_BUTTON, D::IdChannelInfo, T(2005), kButtonStyle, 403, 7, 60, 14},
        {WC_LISTVIEW, D::IdList, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 7, 26, 506,
         170},
        {PROGRESS_CLASS, D::IdProgress, L"", WS_BORDER, 7, 200, 506, 8},
        {WC_BUTTON, D::IdManual, T(2006), kCheckStyle, 7, 214, 100, 10},
        {WC_BUTTON, D::IdZero, T(2007), kRadioStyle | WS_GROUP, 7, 230, 50, 10},
        {WC_BUTTON, D::IdAcGain, T(2008), kRadioStyle, 60, 230, 50, 10},
        {WC_BUTTON, D::IdDcGain, T(2009), kRadioStyle, 113, 230, 50, 10},
        {WC_BUTTON, D::IdCalibrate, T(2010), BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP | WS_VISIBLE | WS_GROUP, 280,
         228, 70, 14},
        {WC_BUTTON, D::IdApply, T(2011), kButtonStyle | BS_DEFPUSHBUTTON | WS_DISABLED, 355, 228, 80, 14},
        {WC_BUTTON, D::IdOk, T(2012), BS_PUSHBUTTON | WS_TABSTOP, 440, 228, 0, 0},
        {WC_BUTTON, IDCANCEL, T(2013), kButtonStyle, 463, 228, 50, 14},
    }};
// Defined after the template it takes, because construction within one source file follows the
// order of definition.
const platform::ui::DialogTemplateRegistration g_calibratorTemplate(D::kTemplateId, kCalibratorTemplate);

// The list's icons, 15 pixels wide: statuses 1 to 5 and 7, results 8, 10 and 11, the marks 6
// (filter group), 9 (DC source) and 12 (AC source); 0 is empty.
constexpr UINT kIconsBitmap = 1001;
// The icons share one strip, so image n begins at x = 15 * n and the strip is 15 * 13 = 195 pixels
// wide. OnInitDialog passes the same size when it loads the strip.
constexpr int kIconSize = 15;
// Tied to IconsXpm, where the colour string has one character per image. A further icon needs a
// larger count, its character, its colour line and a higher colour number in the XPM header.
constexpr int kIconCount = 13;

// Draws the strip as XPM text, one string per pixel row with the images side by side. The header
// reads "195 15 13 1": width, height, colours and characters per pixel. A string spans all images,
// which is why the loops run over y, then image, then x.
std::string IconsXpm() {
    // A colour per icon; ' ' is transparent white.
    char const* const colours = " gyopbfrsxwkc";
    std::string xpm = "/* XPM */\nstatic char *icons[] = {\n\"" + std::to_string(kIconSize * kIconCount) + " " +
                      std::to_string(kIconSize) +
                      " 13 1\",\n\"  c #FFFFFF\",\n\"g c #20B020\",\n\"y c #E0C000\",\n\"o c #F08000\",\n"
                      "\"p c #A040C0\",\n\"b c #2060E0\",\n\"f c #606060\",\n\"r c #E02020\",\n\"s c #A0A0A0\",\n"
                      "\"x c #404040\",\n\"w c #20C060\",\n\"k c #F0A000\",\n\"c c #2080A0\",\n";
    for (int y = 0; y < kIconSize; ++y) {
        std::string row;
        for (int image = 0; image < kIconCount; ++image)
            for (int x = 0; x < kIconSize; ++x) {
                // Offsets from the centre pixel, each from -7 to 7. The funnel is 13 pixels wide
                // in row 3 (half width 6) and 3 wide in row 11 (6 - 8 * 5 / 8 = 1). The wave at dx
                // = 2 gives 4 * sin(1.8) = 3.9, rounded to 4, and so covers dy 3 to 5. The
                // remaining images, except the empty one, are discs with a radius of about 5.5.
                int const dx = x - 7;
                int const dy = y - 7;
                bool on = false;
                if (image == 6)  // a funnel for a filter group
                    on = y >= 3 && y <= 11 && std::abs(dx) <= 6 - (y - 3) * 5 / 8;
                else if (image == 9)  // a bar for a DC source
                    on = std::abs(dy) <= 1 && std::abs(dx) <= 6;
                else if (image == 12)  // a wave for an AC source
                    on = std::abs(dy - static_cast<int>(std::lround(4.0 * std::sin(dx * 0.9)))) <= 1;
                else if (image != 0)
                    on = dx * dx + dy * dy <= 30;
                row += on ? colours[image] : ' ';
            }
        xpm += "\"" + row + "\"" + (y + 1 < kIconSize ? ",\n" : "\n");
    }
    return xpm + "};\n";
}

// Has to be built before g_icons, which is given its address and length. At namespace scope the
// string keeps its buffer until the program ends.
std::string const g_iconsXpm = IconsXpm();
const platform::ui::ImageResourceRegistration g_icons(platform::ui::ImageResourceKind::Bitmap, kIconsBitmap,
                                                      g_iconsXpm.data(), g_iconsXpm.size());

// These numbers have to match the shapes drawn under the same index in IconsXpm. Refill puts them
// in the unit and source cells, with 0 for a cell without a mark.
constexpr int kIconFilter = 6;
constexpr int kIconDc = 9;
constexpr int kIconAc = 12;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// True when the value is a number below the limit; NaN and infinities never pass.
bool Below(float value, float limit) { return !(value >= limit); }

// A figure changed when it moved by more than 0.5 % of the remembered one.
bool Changed(float now, float remembered) { return !(std::fabs(now - remembered) <= 0.005f * std::fabs(remembered)); }

}  // namespace

CCalibratorDlg::CCalibratorDlg(CCalibrator& calibrator, CWnd* parent)
    : CModuleDialog(MensorUiDLL, kTemplateId, parent, false), m_calibrator(&calibrator) {
    Create(&calibrator);
}

CCalibratorDlg::~CCalibratorDlg() {
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

// Reverses the link made in the constructor: the dialog leaves the dispatcher's clients, if there
// is a dispatcher, and the base then gets a null in place of the calibrator. m_calibrator itself
// is not cleared.
void CCalibratorDlg::Unlink() {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
    CModuleDialog::Create(nullptr);
}

void CCalibratorDlg::Enable(int id, bool on) {
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(on ? TRUE : FALSE);
}

bool CCalibratorDlg::Checked(int id) {
    auto* box = static_cast<CButton*>(GetDlgItem(id));
    return box != nullptr && box->GetCheck() == BST_CHECKED;
}

void CCalibratorDlg::SetCheck(int id, bool on) {
    if (auto* box = static_cast<CButton*>(GetDlgItem(id)))
        box->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

void CCalibratorDlg::Display() {
    CModuleDialog::DisplayDialog();
    // The remembered figures belong to an earlier showing, so they are reset before the list is
    // rebuilt.
    m_shownValue.fill(0.0f);
    m_shownLevel.fill(0.0f);
    Refill();
}

BOOL CCalibratorDlg::OnInitDialog() {
    // The same object can be opened again, so an image list from before is dropped first. White is
    // the mask colour, which makes the blank pixels of the strip transparent.
    m_images.DeleteImageList();
    m_images.Create(kIconsBitmap, kIconSize, 1, RGB(255, 255, 255));
    // m_list and m_progress are attached inside this call through DoDataExchange, so the list
    // calls below cannot move above it.
    CModuleDialog::OnInitDialog();
    EnableToolTips(TRUE);
    m_list.SetFullRowSelect();
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_list.DeleteAllColumns();
    // The position of a heading in this array becomes its column index, so the order has to agree
    // with the col constants used for the cells. Text 0 gives an empty heading.
    struct Heading {
        unsigned text;
        int format;
        int width;
    } const headings[] = {{0, LVCFMT_LEFT, 17},      {1033, LVCFMT_LEFT, 85},  {1034, LVCFMT_LEFT, 100},
                          {1072, LVCFMT_RIGHT, 80},  {1043, LVCFMT_RIGHT, 70}, {1037, LVCFMT_RIGHT, 50},
                          {1038, LVCFMT_CENTER, 50}, {1039, LVCFMT_LEFT, 100}, {1041, LVCFMT_RIGHT, 100}};
    for (size_t i = 0; i < std::size(headings); ++i)
        m_list.InsertColumn(static_cast<int>(i), headings[i].text != 0 ? MensorLoadString(headings[i].text) : CString(),
                            headings[i].format, headings[i].width);
    for (int id : {IdOptions, IdExport})
        D3dLayoutChild(id, CEdges::TOP_LEFT());
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    for (int id : std::initializer_list<int>{IdOk, IdApply, IdCalibrate, IDCANCEL})
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    for (int id : {IdSources, IdChannelInfo})
        D3dLayoutChild(id, CEdges::TOP_RIGHT());
    for (int id : {IdManual, IdAcGain, IdZero, IdDcGain})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdProgress, CEdges::BOTTOM_LEFT_RIGHT());
    // Completes the layout, so a further control to be anchored has to be named above this line.
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    Refill();
    UpdateModeHeading();
    SetCheck(IdManual, m_calibrator->SelectedChannelsOnly());
    // The window can open while a run is going on; the button then starts out checked with the
    // stop text. Setting the check raises no click, so nothing is started by it.
    bool const running = m_calibrator->Mode() != CCalibrator::modeIdle;
    SetCheck(IdCalibrate, running);
    SetDlgItemText(IdCalibrate,
                   MensorLoadString(running ? mensor_text::StopCalibration : mensor_text::StartCalibration));
    UpdateCalibrateEnabled();
    return TRUE;
}

void CCalibratorDlg::DoDataExchange(CDataExchange* pDX) {
    CModuleDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
    DDX_Control(pDX, IdProgress, m_progress);
}

void CCalibratorDlg::UpdateModeHeading() {
    if (GetSafeHwnd() == nullptr)
        return;
    int const kind = m_calibrator->DialogKind();
    CString heading;
    // With all channels shown, AC and DC rows stand in one list and share this column, so both
    // gain texts are joined with a slash. Zero keeps its own heading in either case.
    if (kind != CCalibrator::modeZero && m_calibrator->ShowAllChannels())
        heading = MensorLoadString(1072) + L"/" + MensorLoadString(1055);
    else
        heading = MensorLoadString(kind == CCalibrator::modeZero       ? 1073u
                                   : kind == CCalibrator::modeDcFactor ? 1055u
                                                                       : 1072u);
    LVCOLUMNW column{};
    // The mask names the text alone, so the width and alignment set in OnInitDialog remain.
    column.mask = LVCF_TEXT;
    column.pszText = const_cast<LPWSTR>(heading.GetString());
    m_list.SetColumn(colNew, &column);
}

void CCalibratorDlg::SetKindRadio() {
    int const kind = m_calibrator->DialogKind();
    SetCheck(IdZero, kind == CCalibrator::modeZero);
    SetCheck(IdAcGain, kind == CCalibrator::modeFactor);
    SetCheck(IdDcGain, kind == CCalibrator::modeDcFactor);
}

// Zero and DC gain can be started only with manual selection, because CalibrateSelection picks no
// channels for them otherwise. AC gain can be started either way.
void CCalibratorDlg::UpdateCalibrateEnabled() {
    int const kind = m_calibrator->DialogKind();
    Enable(IdCalibrate, m_calibrator->SelectedChannelsOnly() ||
                            !(kind == CCalibrator::modeZero || kind == CCalibrator::modeDcFactor));
}

void CCalibratorDlg::Refill() {
    if (!IsOpen())
        return;
    // Painting is off until SetRedraw(TRUE) near the end; a return added in between would leave
    // the window without updates.
    SetRedraw(FALSE);
    // The rows go before the names are cleared, because SetComboBox gave them the address of
    // m_sourceNames.
    m_list.DeleteAllItems();
    std::vector<SCalibrationSpec> const sources = m_calibrator->Sources();
    m_sourceNames.clear();
    // Key 0 is the dash for no source and key i + 1 stands for source i. A record with sourceIndex
    // -1 thus picks the dash, and one with 2 picks key 3.
    m_sourceNames.emplace(0, L"\u2014");
    for (size_t i = 0; i < sources.size(); ++i)
        m_sourceNames.emplace(static_cast<int>(i) + 1, sources[i].Name);
    int const kind = m_calibrator->DialogKind();
    bool const all = m_calibrator->ShowAllChannels();
    for (auto const& [id, record] : m_calibrator->Records()) {
        // UpdateValues indexes m_shownValue and m_shownLevel by row and stops at kRows, so
        // channels beyond that number get no row.
        if (!record.active || static_cast<unsigned>(m_list.GetItemCount()) >= kRows)
            continue;
        // An index outside the source list counts as no source, so the channel is then listed only
        // when all channels are shown.
        SCalibrationSpec const* source =
            record.sourceIndex >= 0 && static_cast<size_t>(record.sourceIndex) < sources.size()
                ? &sources[static_cast<size_t>(record.sourceIndex)]
                : nullptr;
        bool shown = all;
        // The gains list the sources of their kind; any other kind every channel with a source.
        if (!all)
            shown = source != nullptr && (kind == CCalibrator::modeFactor     ? !source->IsDCSource
                                          : kind == CCalibrator::modeDcFactor ? source->IsDCSource
                                                                              : true);
        if (!shown)
            continue;
        int const row = m_list.InsertItem(m_list.GetItemCount(), L"");
        // Set before the cells are written, because the later passes find the channel through this
        // row data.
        m_list.SetItemData(row, id);
        UpdateRow(id, row);
        m_list.SetItemText(row, colChannel, m_calibrator->BoxChannelName(id));
        m_list.SetItemText(row, colName, record.signalName);
        m_list.SetProgress(row, colLevel);
        m_list.SetItemImage(row, colUnit, record.filterGroup.IsEmpty() ? 0 : kIconFilter);
        m_list.SetItemImage(row, colSource, source == nullptr ? 0 : source->IsDCSource ? kIconDc : kIconAc);
        m_list.SetComboBox(row, colSource, &m_sourceNames, record.sourceIndex + 1, 0);
    }
    m_list.AutosizeColumnWidth();
    // Forced, because the remembered figures may be those of other channels that stood in these
    // rows before.
    UpdateValues(true);
    CString caption = platform::ui::DialogTemplateText(kCalibratorTemplate, kCalibratorTemplate.caption);
    caption += L": ";
    caption += m_calibrator->CalibrationFile();
    SetWindowText(caption);
    SetKindRadio();
    SetRedraw(TRUE);
    Invalidate();
}

// Either argument may be left open: a signal of -1 is taken from the row, and a negative row is
// looked up from the signal. Nothing is written if the pair cannot be completed or the channel has
// no record.
void CCalibratorDlg::UpdateRow(int signal, int row) {
    if (!IsOpen())
        return;
    if (signal == -1 && row >= 0)
        signal = m_list.GetItemData(row);
    else if (row < 0)
        row = m_list.FindDataItem(signal);
    if (signal == -1 || row < 0)
        return;
    // Held in a local, as the sources are below, because record and source refer into them until
    // the method ends.
    std::map<int, SSignalInfo> const records = m_calibrator->Records();
    auto found = records.find(signal);
    if (found == records.end())
        return;
    SSignalInfo const& record = found->second;
    std::vector<SCalibrationSpec> const sources = m_calibrator->Sources();
    SCalibrationSpec const* source = record.sourceIndex >= 0 && static_cast<size_t>(record.sourceIndex) < sources.size()
                                         ? &sources[static_cast<size_t>(record.sourceIndex)]
                                         : nullptr;
    CQtParamInstance params;
    // A channel without properties gets reference 0, which also rules out the dB display below.
    auto property = params.AppSignalProperty().find(QIdx1(signal));
    float const reference = property != params.AppSignalProperty().end() ? property->second.DbReference : 0.0f;
    CMeasuringUnit const unit =
        property != params.AppSignalProperty().end() ? property->second.Unit() : CMeasuringUnit();
    int const kind = m_calibrator->DialogKind();
    CString const unitText =
        kind == CCalibrator::modeZero ? CMeasuringUnit(CMeasuringUnit::muVolt).prefixunit() : unit.prefixunit();
    // Zero has the target 0. For the gains the source's amplitude is asked for in the channel's
    // own unit, so it can be compared with the live value beside it.
    float const target = kind == CCalibrator::modeZero || source == nullptr ? 0.0f : source->AmplitudeIn(unit);
    // dB needs the log scale, a nonzero reference and the AC gain kind together. UpdateValues
    // tests the same three, so target and live value appear on one scale.
    bool const logarithmic = m_calibrator->LogScale() && reference != 0.0f && kind == CCalibrator::modeFactor;
    // -1 shows no box, 0 an empty one and 1 a ticked one; a channel without a new value has
    // nothing to tick.
    m_list.SetCheckbox(row, colApply, record.HasNewValue() ? (record.markedForApplying ? 1 : 0) : -1);
    if (source != nullptr)
        m_list.SetItemText(row, colTarget,
                           Formatting::format(logarithmic ? numeric::todB(target, reference, -144.0f) : target, 3, 6));
    else
        m_list.SetItemText(row, colTarget, L"");
    // A unit text of V is shown as " V", or as " dBV" on the log scale.
    m_list.SetItemText(row, colUnit, (logarithmic ? CString(L" dB") : CString(L" ")) + unitText);
}

// Looks the record up anew at each call, which lets OnEditEnd put the stored value back after a
// refused entry. A channel without a record or a source gives an empty text.
CString CCalibratorDlg::NewValueText(int signal) const {
    std::map<int, SSignalInfo> const records = m_calibrator->Records();
    auto found = records.find(signal);
    if (found == records.end() || found->second.sourceIndex < 0)
        return CString();
    SSignalInfo const& record = found->second;
    return Formatting::format(
        m_calibrator->DialogKind() == CCalibrator::modeZero ? record.newValues.offset : record.newValues.factor, 4, 6);
}

void CCalibratorDlg::UpdateValues(bool force) {
    if (!IsOpen())
        return;
    std::map<int, SSignalInfo> const records = m_calibrator->Records();
    std::vector<SCalibrationSpec> const sources = m_calibrator->Sources();
    int const kind = m_calibrator->DialogKind();
    CQtParamInstance params;
    m_rowsUpdated = 0;
    for (int row = 0; row < m_list.GetItemCount() && static_cast<unsigned>(row) < kRows; ++row) {
        auto found = records.find(m_list.GetItemData(row));
        if (found == records.end())
            continue;
        // Counts rows that have a record, including those held back below.
        ++m_rowsUpdated;
        SSignalInfo const& record = found->second;
        int const box = record.HasNewValue() ? (record.markedForApplying ? 1 : 0) : -1;
        if (m_list.GetCheckbox(row, colApply) != box)
            m_list.SetCheckbox(row, colApply, box);
        // The icon in the list serves as the memory of the result drawn last. The comparison is
        // made before the icon is replaced further down, so the new-value cell can still rely on
        // it.
        bool const resultChanged = m_list.GetItemImage(row, colName) != record.result;
        // With levels held, a row that has a new value stands still, forced pass or not, until its
        // result changes.
        if (m_calibrator->HoldLevels() && record.HasNewValue() && !resultChanged)
            continue;
        SCalibrationSpec const* source =
            record.sourceIndex >= 0 && static_cast<size_t>(record.sourceIndex) < sources.size()
                ? &sources[static_cast<size_t>(record.sourceIndex)]
                : nullptr;
        // The plain amplitude remains for DC gain and for an AC source calibrated in the time
        // domain. Zero shows the offset, and AC gain with a spectral source the narrow-band
        // amplitude.
        float live = record.amplitude;
        if (kind == CCalibrator::modeZero)
            live = record.offset;
        else if (kind == CCalibrator::modeFactor && source != nullptr && source->DoSpectralCalibration)
            live = record.narrowBandAmplitude;
        float const level = record.peakLevel * record.scale;
        // A new factor of 0 would divide by zero in the next step, so 1 takes its place. A level
        // of 0.5 with factor 2 and new factor 4 is remembered as 0.25.
        float const newFactor = record.newValues.factor != 0.0f ? record.newValues.factor : 1.0f;
        float const scaledLevel = level * record.factor / newFactor;
        auto& shownValue = m_shownValue[static_cast<size_t>(row)];
        auto& shownLevel = m_shownLevel[static_cast<size_t>(row)];
        if (force || resultChanged)
            m_list.SetItemImage(row, colName, record.result);
        if (force || Changed(scaledLevel, shownLevel)) {
            COLORREF text = 0, back = 0;
            m_list.GetItemColors(row, colLevel, text, back);
            // The text colour just read is passed back, so the bar's colours alone change. The
            // unclamped level decides: from 1.0 up the bar is red.
            m_list.SetItemColors(row, colLevel, text, level < 1.0f ? ::GetSysColor(COLOR_HIGHLIGHT) : kRed, kWhite);
            // The bar takes 0 to 100: a level of 0.42 gives 42, 1.3 is clamped to 100, and a level
            // that is not finite becomes 0, since neither clamp nor lround gives a usable number
            // for NaN.
            float const clamped = std::clamp(std::isfinite(level) ? level : 0.0f, 0.0f, 1.0f);
            m_list.UpdateProgress(row, colLevel, static_cast<int>(std::lround(clamped * 100.0f)));
            shownLevel = scaledLevel;
        }
        // With 2.0 remembered the tolerance is 0.01, so 2.005 leaves the cell alone and 2.02
        // rewrites it. With 0 remembered there is no tolerance, and a nonzero figure is written at
        // once.
        if (force || Changed(live, shownValue)) {
            if (kind == CCalibrator::modeFactor && Below(level, m_calibrator->MinimumAmplitude())) {
                // A dash replaces the value of an AC gain row whose level is under the
                // calibrator's minimum. The cell is read first so that a dash already there is not
                // written again.
                if (m_list.GetItemText(row, colValue) != L"-")
                    m_list.SetItemText(row, colValue, L"-");
            } else {
                auto property = params.AppSignalProperty().find(QIdx1(record.id));
                float const reference =
                    property != params.AppSignalProperty().end() ? property->second.DbReference : 0.0f;
                bool const logarithmic =
                    m_calibrator->LogScale() && reference != 0.0f && kind == CCalibrator::modeFactor;
                m_list.SetItemText(
                    row, colValue,
                    Formatting::format(logarithmic ? numeric::todB(live, reference, -144.0f) : live, 3, 6));
            }
            shownValue = live;
        }
        if (force || m_list.GetItemImage(row, colChannel) != record.status)
            m_list.SetItemImage(row, colChannel, record.status);
        if (force || resultChanged)
            m_list.SetItemText(row, colNew, NewValueText(record.id));
    }
}

void CCalibratorDlg::SelectSignal(int signal) {
    if (!IsOpen())
        return;
    int const row = m_list.FindDataItem(signal);
    if (row >= 0)
        m_list.SetCurSel(row, true);
}

// Puts the controls into the state of a started or ended run. Results are marked for applying only
// while the calibrator still reports a mode, so the call with false has to come before that mode
// returns to idle.
void CCalibratorDlg::SetCalibrating(bool on) {
    if (!IsOpen())
        return;
    SetCheck(IdCalibrate, on);
    SetDlgItemText(IdCalibrate, MensorLoadString(on ? mensor_text::StopCalibration : mensor_text::StartCalibration));
    SetCheck(IdManual, m_calibrator->SelectedChannelsOnly());
    // The marquee style has to be present before SetMarquee, which has no effect on a bar without
    // it.
    m_progress.ModifyStyle(0, PBS_MARQUEE);
    m_progress.SetMarquee(on ? TRUE : FALSE, 50);
    m_progress.SetPos(on ? 5 : 0);
    bool marked = false;
    if (!on && m_calibrator->Mode() != CCalibrator::modeIdle) {
        std::map<int, SSignalInfo> const records = m_calibrator->Records();
        for (int row = 0; row < m_list.GetItemCount(); ++row) {
            auto found = records.find(m_list.GetItemData(row));
            if (found == records.end())
                continue;
            // crWithin marks the channel for applying and crBeyond removes the mark; with other
            // results it stays as it was. Channels without a row are not touched.
            if (found->second.result == crWithin) {
                m_calibrator->SetMarkedForApplying(found->first, true);
                marked = true;
            } else if (found->second.result == crBeyond) {
                m_calibrator->SetMarkedForApplying(found->first, false);
            }
        }
    }
    // Also disables Apply when a run starts, since marked is then still false. The check boxes
    // follow the marks at the next UpdateValues.
    Enable(IdApply, marked);
}

void CCalibratorDlg::UpdateApplyButton() {
    if (IsOpen())
        Enable(IdApply, m_calibrator->HasAcceptedValues());
}

// Brings the window in line with the calibrator's current kind. The rows are rebuilt and not
// merely rewritten, because the kind decides which channels are listed; Refill sets the radio
// buttons as well.
void CCalibratorDlg::ShowMode() {
    if (!IsOpen())
        return;
    UpdateCalibrateEnabled();
    UpdateModeHeading();
    Refill();
    UpdateValues(true);
}

void CCalibratorDlg::CalibrateSelection() {
    m_calibrator->SetCheckSignals();
    int const kind = m_calibrator->DialogKind();
    std::map<int, SSignalInfo> const records = m_calibrator->Records();
    if (m_calibrator->SelectedChannelsOnly()) {
        // Earlier choices are cleared first, so a channel that is no longer highlighted does not
        // take part in the new run.
        for (auto const& entry : records)
            m_calibrator->SelectForCalibration(entry.first, CCalibrator::modeIdle);
        // GetCurSel gives the next selected row after its argument: with rows 2 and 5 selected the
        // loop sees 2, then 5, then -1, which ends it. A closed window starts at -1 and selects
        // nothing.
        for (int row = IsOpen() ? m_list.GetCurSel(-1) : -1; row >= 0; row = m_list.GetCurSel(row))
            m_calibrator->SelectForCalibration(m_list.GetItemData(row), kind);
    } else {
        // Without manual selection only an AC gain run selects channels (its source not DC).
        for (auto const& entry : records)
            m_calibrator->SelectForCalibration(entry.first,
                                               kind == CCalibrator::modeFactor ? kind : CCalibrator::modeIdle);
    }
    // An idle kind starts no run, although the selection above has been made.
    if (kind == CCalibrator::modeZero || kind == CCalibrator::modeFactor || kind == CCalibrator::modeDcFactor)
        m_calibrator->StartCalibration(kind);
}

void CCalibratorDlg::ApplyCheckedValues() {
    // Applying needs no window; the steps after the test redraw the rows, with each signal id
    // taken from its row.
    m_calibrator->ApplyCalibration();
    if (!IsOpen())
        return;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        UpdateRow(-1, row);
    Enable(IdApply, false);
}

void CCalibratorDlg::ShowOptions() { m_calibrator->ShowOptions(); }

void CCalibratorDlg::OnListClick(int row) {
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    int const signal = m_list.GetItemData(row);
    // The answer tells whether the new value of this channel may be edited. The loop withdraws
    // editing from the other rows, so at most one cell is editable.
    bool const editable = m_calibrator->SelectForCalibration(signal, m_calibrator->DialogKind());
    for (int other = 0; other < m_list.GetItemCount(); ++other)
        m_list.SetEdit(other, colNew, other == row && editable);
    // While a run over manually selected channels is going on, a click does not change the
    // calibrator's selected signal.
    if (!(m_calibrator->SelectedChannelsOnly() && m_calibrator->Mode() != CCalibrator::modeIdle))
        m_calibrator->SelectSignal(signal);
}

void CCalibratorDlg::OnCalibrateClicked() {
    // The box has toggled before the click arrives, so checked means a start is asked for. Without
    // a test object the insertion is repeated if that is automatic; otherwise the button is set
    // back and no run begins.
    if (Checked(IdCalibrate)) {
        if (m_calibrator->TestObjectPresent())
            CalibrateSelection();
        else if (m_calibrator->AutoInsertRemove())
            m_calibrator->RepeatInsert(m_calibrator->DialogKind());
        else
            SetCalibrating(false);
    } else {
        m_calibrator->StopCalibration();
    }
}

void CCalibratorDlg::OnKindClicked(int kind) {
    // The kind the list shows already: only the button's state.
    if (kind == m_calibrator->DialogKind()) {
        UpdateCalibrateEnabled();
        return;
    }
    m_calibrator->SetDialogKind(kind);
}

void CCalibratorDlg::OnCheckbox(int row) {
    int const box = m_list.GetCheckbox(row, colApply);
    // A negative state is a cell without a box, which has no mark to pass on.
    if (box < 0)
        return;
    m_calibrator->SetMarkedForApplying(m_list.GetItemData(row), box == 1);
    UpdateApplyButton();
}

void CCalibratorDlg::OnSourceChosen(int row) {
    int const signal = m_list.GetItemData(row);
    CString name = m_list.GetComboText(row, colSource);
    // The dash in entry 0 becomes an empty name, which stands for no source.
    if (name == m_sourceNames[0])
        name.Empty();
    // The source the channel has already: nothing to do.
    std::map<int, SSignalInfo> const records = m_calibrator->Records();
    auto const record = records.find(signal);
    if (record != records.end() && record->second.sourceName == name)
        return;
    bool const found = m_calibrator->ChooseSource(signal, name);
    // When the list is restricted by source, the new one can decide whether the channel still
    // belongs, so the rows are rebuilt and the row number no longer holds. Otherwise the row stays
    // where it is and is rewritten alone.
    if (found && !m_calibrator->ShowAllChannels()) {
        Refill();
    } else {
        UpdateRow(signal, row);
        UpdateValues(true);
    }
}

void CCalibratorDlg::OnEditEnd(int row) {
    int const signal = m_list.GetItemData(row);
    std::map<int, SSignalInfo> const records = m_calibrator->Records();
    auto found = records.find(signal);
    if (found == records.end())
        return;
    // A new value needs a source, so text typed without one is removed.
    if (found->second.sourceIndex < 0) {
        m_list.SetItemText(row, colNew, L"");
        return;
    }
    int const kind = m_calibrator->DialogKind();
    if (kind == CCalibrator::modeIdle)
        return;
    CString const text = m_list.GetItemText(row, colNew);
    wchar_t* end = nullptr;
    double const value = std::wcstod(text.GetString(), &end);
    // The whole text has to be a number: "1.5" ends at the terminator, "1.5x" stops at the x, and
    // an empty text does not move end at all. The last two are refused without EditNewValue being
    // called, and a refused entry also stops the calibration.
    bool const number = end != text.GetString() && end != nullptr && *end == L'\0';
    // Text that is no number (or no usable value) restores the stored new value.
    if (!number || !m_calibrator->EditNewValue(signal, kind, static_cast<float>(value))) {
        m_calibrator->StopCalibration();
        m_list.SetItemText(row, colNew, NewValueText(signal));
        return;
    }
    UpdateRow(signal, row);
    UpdateValues(true);
    UpdateApplyButton();
}

void CCalibratorDlg::Close() {
    if (GetSafeHwnd() == nullptr)
        return;
    m_list.DeleteAllItems();
    CloseWindow();
    // Released after the window is closed, because the list draws from it until then. OnInitDialog
    // creates it again.
    m_images.DeleteImageList();
}

// While the calibrate button is still checked the values are not applied, and the window just
// closes.
void CCalibratorDlg::OnOK() {
    if (!Checked(IdCalibrate))
        ApplyCheckedValues();
    Close();
}

void CCalibratorDlg::OnCancel() { Close(); }

BOOL CCalibratorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case IdApply: ApplyCheckedValues(); return TRUE;
        case IdCalibrate: OnCalibrateClicked(); return TRUE;
        case IdSources: {
            // With no row selected this is -1, and ShowSourceOf then gets -1 in place of a signal.
            int const row = m_list.GetCurSel(-1);
            m_calibrator->ShowSourceOf(row >= 0 ? m_list.GetItemData(row) : -1);
            return TRUE;
        }
        case IdManual:
            m_calibrator->SetSelectedChannelsOnly(Checked(IdManual));
            UpdateCalibrateEnabled();
            return TRUE;
        case IdOptions: ShowOptions(); return TRUE;
        case IdChannelInfo: m_calibrator->ShowNodeInfo(); return TRUE;
        case IdExport: m_calibrator->WriteProtocolCopy(false); return TRUE;
        case IdAcGain: OnKindClicked(CCalibrator::modeFactor); return TRUE;
        case IdZero: OnKindClicked(CCalibrator::modeZero); return TRUE;
        case IdDcGain: OnKindClicked(CCalibrator::modeDcFactor); return TRUE;
        case IdOk: OnOK(); return TRUE;
        default: break;
        }
    }
    return CModuleDialog::OnCommand(wParam, lParam);
}

BOOL CCalibratorDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header != nullptr && static_cast<int>(header->idFrom) == IdList &&
        (header->code == NM_CLICK || header->code == NM_DBLCLK)) {
        // A click beside the rows arrives with iItem -1, which OnListClick refuses and the
        // double-click branch tests for itself.
        int const row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
        if (header->code == NM_CLICK) {
            OnListClick(row);
        } else if (row >= 0 && row < m_list.GetItemCount() && m_list.GetItemData(row) > 0) {
            m_calibrator->ShowSourceOf(m_list.GetItemData(row));
        }
        return FALSE;
    }
    if (header != nullptr && header->code == TTN_NEEDTEXTW) {
        auto* request = reinterpret_cast<NMTTDISPINFOW*>(header);
        int const control = (request->uFlags & TTF_IDISHWND) != 0
                                ? ::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom))
                                : static_cast<int>(header->idFrom);
        if (control == IdApply) {
            // The text is kept in a member because the tooltip reads the pointer after this method
            // has returned.
            m_tipText = MensorLoadString(mensor_text::SaveSelected);
            request->lpszText = const_cast<LPWSTR>(m_tipText.GetString());
            if (pResult != nullptr)
                *pResult = 0;
            return TRUE;
        }
    }
    return CModuleDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CCalibratorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) {
        // The base lays out the controls first, so the columns are fitted to the new width of the
        // list. WM_SIZE can arrive before DoDataExchange has attached the list, hence the test of
        // its handle.
        LRESULT const result = CModuleDialog::WindowProc(message, wParam, lParam);
        if (m_list.GetSafeHwnd() != nullptr)
            m_list.AutosizeColumnWidth();
        return result;
    }
    // The parameters mean row and column only for the list's own messages below. Those are
    // answered with 1 for other columns too, so they do not reach the base.
    int const row = static_cast<int>(wParam);
    int const column = static_cast<int>(lParam);
    if (message == WM_XLISTCTRL_CHECKBOX_CLICKED) {
        if (column == colApply)
            OnCheckbox(row);
        return 1;
    }
    if (message == WM_XLISTCTRL_COMBO_SELECTION) {
        if (column == colSource)
            OnSourceChosen(row);
        return 1;
    }
    if (message == WM_XLISTCTRL_EDIT_END) {
        if (column == colNew)
            OnEditEnd(row);
        return 1;
    }
    return CModuleDialog::WindowProc(message, wParam, lParam);
}
