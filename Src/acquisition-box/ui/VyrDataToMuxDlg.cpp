// The stream demultiplexer's window.

#include "acquisition-box/ui/VyrDataToMuxDlg.h"

#include "acquisition-box/ui/FenwickUiLibrary.h"

#include "acquisition-box/FenwickStrings.h"
#include "acquisition-box/VyrAdc.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrDataToMux.h"
#include "acquisition-box/VyrRpmQrt.h"
#include "acquisition-box/VyrSystem.h"

#include "dialog-toolkit/ui/Edges.h"

#include "Bellcove/PrWin.h"
#include "Dunmere/QtParamInstance.h"
#include "Fundrel/Formatting.h"
#include "Sibrant/Description.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <cmath>
#include <cwchar>
#include <optional>
#include <utility>

namespace {

using Dlg = CVyrDataToMuxDlg;

// No button style is needed for a plain push button, as BS_PUSHBUTTON is 0; the OK button adds
// BS_DEFPUSHBUTTON to become the default.
constexpr DWORD kMuxPush = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kMuxList = LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
// White marks the request cells, which can be edited.
constexpr COLORREF kMuxWhite = RGB(255, 255, 255);
// Grey marks the latencies that are only calculated, those of the input and the output.
constexpr COLORREF kMuxGrey = RGB(220, 220, 220);
// The largest block length the module takes.
constexpr double kLongestRequest = 16777216.0;

// Both lists span the full width between the margins of 7 units: 7 + 191 = 198 of 205. The three
// buttons share the bottom row; Apply has an id of its own and is handled in OnCommand.
const DialogTemplate kDemuxTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    205,
    177,
    MAKEINTRESOURCEW(49017),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, Dlg::IdTitle, MAKEINTRESOURCEW(49018), WS_VISIBLE, 7, 7, 110, 10},
        {WC_STATIC, Dlg::IdActiveLabel, MAKEINTRESOURCEW(49019), WS_VISIBLE | SS_RIGHT, 110, 7, 55, 10},
        {WC_EDIT, Dlg::IdActiveChannels, L"", WS_BORDER | WS_VISIBLE | ES_READONLY | ES_RIGHT, 168, 5, 30, 12},
        {WC_LISTVIEW, Dlg::IdChannels, L"", kMuxList, 7, 22, 191, 80},
        {WC_LISTVIEW, Dlg::IdBlocks, L"", kMuxList, 7, 106, 191, 46},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(49002), kMuxPush, 7, 156, 50, 14},
        {WC_BUTTON, Dlg::IdApply, MAKEINTRESOURCEW(49020), kMuxPush, 77, 156, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(49003), BS_DEFPUSHBUTTON | kMuxPush, 148, 156, 50, 14},
    }};
// Registered under the id that the constructor passes on; the template above has to be initialised
// before it.
const platform::ui::DialogTemplateRegistration g_demuxTemplate(Dlg::kTemplateId, kDemuxTemplate);

// The window looks at the first box only. Null stands for a system that is not configured as well
// as for a missing box, and FillChannels shows one line of text for both.
CVyrBox* DemuxedBox() {
    CVyrSystem& system = CVyrSystem::Instance();
    return system.Configured() ? system.FindBox(0) : nullptr;
}

CString CellNumber(double value) { return Formatting::format(value, 2, 6); }

CString CellInteger(unsigned long long value) {
    CString text;
    text.Format(L"%llu", value);
    return text;
}

// A whole cell read as a number; nothing for other text.
std::optional<double> ReadCellNumber(CString const& text) {
    // wcstod skips leading blanks and sets `end` behind the number. Blanks after it are accepted
    // as well, so "12.5 " gives 12.5, while "12 ms" and an empty cell give nothing.
    wchar_t const* begin = text.GetString();
    wchar_t* end = nullptr;
    double const value = std::wcstod(begin, &end);
    if (end == begin)
        return std::nullopt;
    while (*end == L' ')
        ++end;
    // The finite test is needed because wcstod also reads inf and nan and returns infinity for a
    // number that is too large, such as 1e999.
    if (*end != L'\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Adds the id in brackets when that display option is on: id 17 appends [17] after a blank.
CString SignalName(CQtParamInstance const& params, int id) {
    CString text = params.ApplicationSignalName(id);
    if (CQtParamInstance::ShowIdsInDialogs()) {
        CString number;
        number.Format(L" [%d]", id);
        text += number;
    }
    return text;
}

CString SignalCellText(CQtParamInstance const& params, int id) {
    // The id -1 means that no signal is assigned; the cell shows a dash and no name is looked up.
    if (id == -1)
        return L"\u2014";
    CString text = SignalName(params, id);
    auto const& dispatch = params.SignalDispatch();
    // A signal that is dispatched to another one shows both names, its own first. A target of -1
    // counts as no dispatch.
    auto const found = dispatch.find(QIdx1(id));
    if (found != dispatch.end() && found->second.DispatchTarget != -1)
        text += L" " + SignalName(params, found->second.DispatchTarget);
    return text;
}

}  // namespace

// The module is kept by reference and used by most methods, so it has to outlive the window.
CVyrDataToMuxDlg::CVyrDataToMuxDlg(CVyrDataToMux& module)
    : CDialog3d(FenwickUiDLL, kTemplateId, nullptr), m_module(module) {}

CVyrDataToMuxDlg::~CVyrDataToMuxDlg() {
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

// Opens the window or brings the open one to the front. The rows of the block list are made here,
// once per opening; Fill then only writes into their cells.
void CVyrDataToMuxDlg::PopUp() {
    if (m_open && GetSafeHwnd() != nullptr) {
        ShowWindow(SW_SHOW);
        SetForegroundWindow();
        return;
    }
    SetDialogTitle(m_module.Name());
    DisplayDialog();
    // When no window came about, m_open stays false, so that Fill and a later PopUp do not take it
    // for open.
    if (GetSafeHwnd() == nullptr)
        return;
    struct RowText {
        int row;
        unsigned text;
        unsigned tip;
    };
    for (RowText const& r : {RowText{RowSamples, fenwick_text::DemuxSamples, fenwick_text::DemuxSamplesTip},
                             RowText{RowFrames, fenwick_text::DemuxFrames, fenwick_text::DemuxFramesTip},
                             RowText{RowLatency, fenwick_text::DemuxLatency, fenwick_text::DemuxLatencyTip}}) {
        m_blocks.InsertItem(r.row, FenwickLoadString(r.text));
        m_blocks.SetItemToolTipText(r.row, 0, FenwickLoadString(r.tip));
    }
    // Has to precede Fill, which returns at once while the flag is false.
    m_open = true;
    Fill();
}

// The base call attaches the two lists, which the column calls below rely on. No rows are made
// here: the block rows follow in PopUp and the channel rows in FillChannels.
BOOL CVyrDataToMuxDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // The template's texts in the language of Fenwick's resources.
    std::pair<int, unsigned> const texts[] = {{IdTitle, fenwick_text::DemuxHeading},
                                              {IdActiveLabel, fenwick_text::DemuxActiveChannels},
                                              {IDCANCEL, fenwick_text::DemuxCancel},
                                              {IdApply, fenwick_text::DemuxApply},
                                              {IDOK, fenwick_text::DemuxOk}};
    for (auto const& [control, text] : texts)
        SetDlgItemText(control, FenwickLoadString(text).GetString());
    // Kept in a member because FillChannels needs the text for each inactive source at every
    // refill.
    m_inactive = FenwickLoadString(fenwick_text::DemuxInactive);
    m_channels.SetFullRowSelect();
    m_channels.InsertColumn(0, FenwickLoadString(fenwick_text::DemuxIndex), LVCFMT_CENTER, 20);
    m_channels.InsertColumn(1, FenwickLoadString(fenwick_text::DemuxType), LVCFMT_CENTER, 20);
    m_channels.InsertColumn(2, FenwickLoadString(fenwick_text::DemuxSignal), LVCFMT_LEFT, 60);
    m_blocks.SetFullRowSelect();
    m_blocks.InsertColumn(0, L"", LVCFMT_LEFT, 100);
    m_blocks.InsertColumn(ColumnInput, FenwickLoadString(fenwick_text::DemuxInput), LVCFMT_LEFT, -1);
    m_blocks.InsertColumn(ColumnRequest, FenwickLoadString(fenwick_text::DemuxRequest), LVCFMT_LEFT, -1);
    m_blocks.InsertColumn(ColumnOutput, FenwickLoadString(fenwick_text::DemuxOutput), LVCFMT_LEFT, -1);
    m_blocks.EnableItemToolTipps();
    // Connects an edited cell with the recalculation of the other two request cells.
    m_blocks.m_StateCallback = [this](int row, int column) { OnRequestEdited(row, column); };
    // The tip window gets its mouse messages through PreTranslateMessage; without that relay it
    // would not show up.
    m_tips.Create(this);
    // With a maximum width set, long tips break into several lines.
    m_tips.SetMaxTipWidth(300);
    m_tips.AddTool(&m_blocks, FenwickLoadString(fenwick_text::DemuxRequestTip));
    m_tips.Activate(TRUE);
    // The channel list takes up any change of height, while the block list keeps its height and
    // follows the bottom edge.
    D3dLayoutChild(IdTitle, CEdges::TOP_LEFT());
    D3dLayoutChild(IdActiveLabel, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdActiveChannels, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdChannels, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdBlocks, CEdges::BOTTOM_LEFT_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM_CENTER());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CVyrDataToMuxDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdChannels, m_channels);
    DDX_Control(pDX, IdBlocks, m_blocks);
    DDX_Text(pDX, IdActiveChannels, m_activeChannels);
}

BOOL CVyrDataToMuxDlg::PreTranslateMessage(MSG* pMsg) {
    // Messages can pass through here before OnInitDialog has created the tip window, hence the
    // test.
    if (m_tips.GetSafeHwnd() != nullptr)
        m_tips.RelayEvent(pMsg);
    return CDialog3d::PreTranslateMessage(pMsg);
}

BOOL CVyrDataToMuxDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Apply is no standard command such as IDOK or IDCANCEL, so its click is caught here; the
    // others go on to OnOK and OnCancel through the base.
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdApply) {
        Apply();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

// Rebuilds the whole display from the module and the box. It can be called at any time, as it does
// nothing without an open window.
void CVyrDataToMuxDlg::Fill() {
    if (!m_open || GetSafeHwnd() == nullptr)
        return;
    FillChannels();
    FillBlocks();
    // The widths are fitted after both lists have their new texts.
    m_channels.AutosizeColumnWidth();
    m_blocks.AutosizeColumnWidth();
    // Comes after FillBlocks, which sets m_activeChannels; this call brings that number into its
    // field.
    UpdateData(FALSE);
}

// Lists what the stream carries in its order: the sync entry first if it is requested, then one
// row per source. Everything is deleted and built anew, so no row of an earlier state survives.
void CVyrDataToMuxDlg::FillChannels() {
    m_channels.DeleteAllItems();
    CVyrBox* box = DemuxedBox();
    if (box == nullptr) {
        int const row = m_channels.InsertItem(0, L"\u2014");
        m_channels.SetItemText(row, 2, platform::LoadLibraryString(49036));
        return;
    }
    CQtParamInstance params;
    unsigned n = 0;
    // Numbers the rows from 0 as they are added. With sync requested it takes index 0 and the
    // first source gets 1; without it the first source gets 0.
    auto add = [&](wchar_t const* type, CString const& signal) {
        CString index;
        index.Format(L"%u", n++);
        int const row = m_channels.InsertItem(m_channels.GetItemCount(), index);
        m_channels.SetItemText(row, 1, type);
        m_channels.SetItemText(row, 2, signal);
    };
    if (box->SyncRequested())
        add(L"SOF", platform::LoadLibraryString(49037));
    for (CVyrMuxSrc* source : box->StreamSources()) {
        if (source == nullptr)
            continue;
        // An inactive source still gets a row and uses up an index. This test comes before the
        // casts, so its kind is not shown.
        if (!source->AppliedState()) {
            add(m_inactive, L"");
        } else if (auto* channel = dynamic_cast<CVyrAdcBaseChannel*>(source)) {
            add(L"A/D", SignalCellText(params, channel->SignalSource()));
        } else if (auto* set = dynamic_cast<CVyrRpmQrtChannelSet*>(source)) {
            // A missing channel is treated like one without a signal: -1 turns into a dash in
            // SignalCellText, so the pair keeps both of its places.
            int const a = set->Channel(0) != nullptr ? set->Channel(0)->SignalSource() : -1;
            int const b = set->Channel(1) != nullptr ? set->Channel(1)->SignalSource() : -1;
            CString pair;
            pair.Format(L"%s | %s", SignalCellText(params, a).GetString(), SignalCellText(params, b).GetString());
            add(L"QRT", pair);
        } else {
            add(L"?", platform::LoadLibraryString(49038));
        }
    }
}

// The step of the block signal's x axis, taken from seconds to milliseconds: 0.0001 gives 0.1.
double CVyrDataToMuxDlg::MillisecondsPerSample() const {
    return static_cast<double>(m_module.BlockSignal().description().X(0).delta()) * 1000.0;
}

// Shows three views of the same amounts: samples over all channels, frames of one sample per
// channel, and latency in milliseconds. With 4 channels, 0.1 ms per sample, 1024 words per
// transfer, a request of 2048 and a block of 500, the rows read 1024, 2048, 2000, then 256, 512,
// 500, then 25.6, 51.2, 50.
void CVyrDataToMuxDlg::FillBlocks() {
    unsigned const c = m_module.ChannelCount();
    m_activeChannels = c;
    double const r = m_module.RequestedBlockLength();
    // Cleared first because the return for zero channels below would otherwise leave old figures
    // standing.
    for (int row = RowSamples; row <= RowLatency; ++row)
        for (int column = ColumnInput; column <= ColumnOutput; ++column)
            m_blocks.SetItemText(row, column, L"");
    m_blocks.SetItemText(RowSamples, ColumnRequest, CellNumber(r), RGB(0, 0, 0), kMuxWhite);
    for (int row = RowSamples; row <= RowLatency; ++row)
        m_blocks.SetEdit(row, ColumnRequest, true);
    // With no active channel only the requested samples are shown; everything below divides by the
    // channel count or would be zero.
    if (c == 0)
        return;
    unsigned long long const w = m_module.WordsPerTransfer();
    double const t = MillisecondsPerSample();
    CTypedSignal<uint32_t> const& block = m_module.BlockSignal();
    // A negative size is raised to 0 before the conversion, which would otherwise turn it into a
    // huge unsigned number.
    unsigned long long const x = static_cast<unsigned>(std::max(0, block.description().X(0).size()));
    m_blocks.SetItemText(RowSamples, ColumnInput, CellInteger(w));
    m_blocks.SetItemText(RowSamples, ColumnOutput, CellInteger(x * c));
    // Integer division counts whole frames only: 1026 words on 4 channels give 256.
    m_blocks.SetItemText(RowFrames, ColumnInput, CellInteger(w / c));
    m_blocks.SetItemText(RowFrames, ColumnRequest, CellNumber(r / c), RGB(0, 0, 0), kMuxWhite);
    m_blocks.SetItemText(RowFrames, ColumnOutput, CellInteger(x));
    m_blocks.SetItemText(RowLatency, ColumnInput, CellNumber(static_cast<double>(w) * t / c), RGB(0, 0, 0), kMuxGrey);
    m_blocks.SetItemText(RowLatency, ColumnRequest, CellNumber(t * r / c), RGB(0, 0, 0), kMuxWhite);
    m_blocks.SetItemText(RowLatency, ColumnOutput, CellNumber(static_cast<double>(x) * t), RGB(0, 0, 0), kMuxGrey);
}

// Keeps the three request cells in step: the edited one is left as typed and the other two are
// calculated from it. With 4 channels and 0.1 ms per sample, a latency of 51.2 gives 4 * 51.2 /
// 0.1 = 2048 samples and 512 frames. The module learns of it only in Apply.
void CVyrDataToMuxDlg::OnRequestEdited(int row, int column) {
    unsigned const c = m_module.ChannelCount();
    // Other columns and rows are ignored, and without channels there is nothing to convert with.
    if (column != ColumnRequest || c == 0 || row < RowSamples || row > RowLatency)
        return;
    CString const text = m_blocks.GetItemText(row, column);
    std::optional<double> const q = ReadCellNumber(text);
    // Text that is no number is reported and left in its cell; the other two cells keep their
    // values.
    if (!q) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"CVyrDataToMuxDlg: '%s' is not a number\n",
                      text.GetString());
        return;
    }
    // An edited latency is divided by this step, so with a step of 0 the samples and frames stay
    // unchanged.
    double const t = MillisecondsPerSample();
    auto set = [&](int target, double value) {
        m_blocks.SetItemText(target, ColumnRequest, CellNumber(value), RGB(0, 0, 0), kMuxWhite);
    };
    if (row == RowSamples) {
        set(RowFrames, *q / c);
        set(RowLatency, t * *q / c);
    } else if (row == RowFrames) {
        set(RowSamples, c * *q);
        set(RowLatency, t * *q);
    } else if (t > 0.0) {
        set(RowSamples, c * *q / t);
        set(RowFrames, *q / t);
    }
}

// Reads the samples cell alone, as OnRequestEdited has already converted edits of the other two
// into it.
void CVyrDataToMuxDlg::Apply() {
    UpdateData(TRUE);
    CString const text = m_blocks.GetItemText(RowSamples, ColumnRequest);
    std::optional<double> const r = ReadCellNumber(text);
    // Both limits are allowed values: 0 and 16777216 pass, while a negative, larger or unreadable
    // entry is refused and logged.
    if (!r || *r < 0.0 || *r > kLongestRequest) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CVyrDataToMuxDlg: block length '%s' refused, it stays %g\n", text.GetString(),
                      static_cast<double>(m_module.RequestedBlockLength()));
        // Puts the module's present request back into the cells; the module is neither changed nor
        // notified.
        Fill();
        return;
    }
    // A float holds every whole number up to 16777216 exactly, so no whole request within the
    // limit is rounded here.
    m_module.SetRequestedBlockLength(static_cast<float>(*r));
    // Reads the figures back from the module, so the cells show what it holds now and not what was
    // typed.
    Fill();
    m_module.OnDialogNotify(this, 1);
}

// The menu item's check mark follows the open state of the window.
void CVyrDataToMuxDlg::CheckCommand(CCmdUI* ui) { ui->SetCheck(m_open ? 1 : 0); }

// Closes even when Apply has refused the entry; the module then keeps its earlier block length.
void CVyrDataToMuxDlg::OnOK() {
    Apply();
    Close();
}

// Drops edits that were not applied; a length set earlier through Apply stays in force.
void CVyrDataToMuxDlg::OnCancel() { Close(); }

void CVyrDataToMuxDlg::Close() {
    // Cleared before the window goes, so that a Fill arriving meanwhile returns at once. The next
    // PopUp then builds a new window and its rows.
    m_open = false;
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}
