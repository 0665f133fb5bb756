// The live status windows of converter modules.

#include "acquisition-box/ui/ModuleStatusDlg.h"

#include "acquisition-box/ui/FenwickUiLibrary.h"
#include "acquisition-box/FenwickUiTextIds.h"
#include "acquisition-box/ui/StatusImages.h"

#include "acquisition-box/BoxStatusRows.h"
#include "acquisition-box/FenwickStrings.h"
#include "acquisition-box/VyrRpmQrt.h"
#include "acquisition-box/VyrSpdif.h"

#include "Runcible/CentralMessageService.h"

#include "dialog-toolkit/ui/Edges.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

// The sizes leave a margin of 7 dialog units: the list spans 7 to 293 of 300, and the button ends
// at 243 + 50 = 293 across and 109 + 14 = 123 of 130 down. The only button is IDCANCEL, so a click
// on it arrives in OnCancel and from there in Close.
const DialogTemplate kModuleStatusTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    300,
    130,
    L"",
    L"Microsoft Sans Serif",
    8,
    {
        {WC_LISTVIEW, CModuleStatusDlgBase::IdList, L"",
         LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 7, 286, 96},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(fenwickui_text::Close), WS_TABSTOP | WS_VISIBLE, 243, 109, 50, 14},
    }};
// Registers the template under the id that the base constructor hands to CDialog3d. It stands
// below the template because objects of one source file are initialised in the order of their
// definition.
const platform::ui::DialogTemplateRegistration g_moduleStatusTemplate(CModuleStatusDlgBase::kTemplateId,
                                                                      kModuleStatusTemplate);

// Fixed point, never an exponent, so that the figures of a column stay comparable: 1234.5 becomes
// 1234.500000.
CString SixDecimals(double value) {
    CString text;
    text.Format(L"%.6f", value);
    return text;
}

}  // namespace

// ---- base ----

CModuleStatusDlgBase::CModuleStatusDlgBase(CWnd* parent) : CDialog3d(FenwickUiDLL, kTemplateId, parent) {}

// Stops the callback before anything else, because its lambda holds a bare `this`. OnClosing is
// not called here: the derived part is already destroyed at this point, so only Close can reach an
// override of it.
CModuleStatusDlgBase::~CModuleStatusDlgBase() {
    Unregister();
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

// Shows the window first and registers the refresh afterwards, so that the callback finds the
// controls in place. Derived classes extend this method and call it first.
int CModuleStatusDlgBase::DisplayDialog() {
    int const result = CDialog3d::DisplayDialog();
    // Zero means that no callback is registered. The test keeps a second display from registering
    // another one, whose predecessor could then no longer be unregistered.
    if (m_callback == 0)
        m_callback = CCentralMessageService::RegisterRegularCallback([this] { RefreshStatus(); }, kRefreshMs, true);
    return result;
}

// An open window is only brought to the front; its rows and its running callback stay as they are.
// Otherwise the virtual DisplayDialog runs, so a speed window also switches on its analysis here.
void CModuleStatusDlgBase::Display() {
    if (GetSafeHwnd() != nullptr) {
        ShowWindow(SW_SHOW);
        SetForegroundWindow();
        return;
    }
    DisplayDialog();
}

// Ends the refresh, then lets the derived class finish, then destroys the window. OnClosing runs
// only while a window exists, so a second call does not repeat it. The object itself survives and
// can be displayed again.
void CModuleStatusDlgBase::Close() {
    Unregister();
    if (GetSafeHwnd() != nullptr) {
        OnClosing();
        DestroyWindow();
    }
    if (m_images.GetSafeHandle() != nullptr)
        m_images.DeleteImageList();
}

// May be called repeatedly: the id goes back to 0, which turns the next call into a no-op and lets
// DisplayDialog register again.
void CModuleStatusDlgBase::Unregister() {
    if (m_callback != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
    m_callback = 0;
}

// The base call comes first because it attaches m_list to its control through DoDataExchange; the
// list calls below need that window. Derived classes call this method before they add columns and
// rows.
BOOL CModuleStatusDlgBase::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(GetDialogTitle());
    // Has to be done before the derived OnInitDialog passes m_images to the list.
    fenwickui::MakeStatusImages(m_images);
    m_list.SetFullRowSelect();
    // The list follows all four edges and takes up any change of size, while the button keeps its
    // distance to the bottom right corner.
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    return TRUE;
}

void CModuleStatusDlgBase::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
}

// ---- digital audio ----

CSPDIFStatusDlg::CSPDIFStatusDlg(CWnd* parent) : CModuleStatusDlgBase(parent) {
    // Set in the constructor because the base OnInitDialog reads the title back for the window's
    // caption.
    SetDialogTitle(platform::LoadLibraryString(49039));
}

// A module of another kind becomes null through the cast. The window then still opens, with
// columns but no rows.
void CSPDIFStatusDlg::SetModule(CVyrModule* module) { m_module = dynamic_cast<CVyrSpdifBase*>(module); }

BOOL CSPDIFStatusDlg::OnInitDialog() {
    CModuleStatusDlgBase::OnInitDialog();
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_list.InsertColumn(0, FenwickLoadString(fenwick_text::StatusName), LVCFMT_LEFT, 90);
    m_list.InsertColumn(1, FenwickLoadString(fenwick_text::Status), LVCFMT_LEFT, 340);
    // A missing module and a module that gives no status are handled alike: the columns stay and
    // no row is made.
    std::optional<SpdifStatus> const status = m_module != nullptr ? m_module->ReadStatus() : std::nullopt;
    if (!status)
        return TRUE;
    int row = 0;
    // Only the names are inserted here; the texts and images of column 1 come from RefreshStatus,
    // which matches lines to rows by position.
    for (fenwick::StatusRow const& line : fenwick::SpdifStatusRows(*status))
        m_list.InsertItem(row++, line.name);
    // Fills the second column at once instead of leaving it empty until the first tick of the
    // callback.
    RefreshStatus();
    return TRUE;
}

void CSPDIFStatusDlg::RefreshStatus() {
    if (m_module == nullptr || m_list.GetSafeHwnd() == nullptr)
        return;
    std::optional<SpdifStatus> const status = m_module->ReadStatus();
    if (!status)
        return;
    int row = 0;
    // Lines go to rows by their position alone, so SpdifStatusRows has to keep its order between
    // calls. With five rows made at the start, a sixth line ends the loop.
    for (fenwick::StatusRow const& line : fenwick::SpdifStatusRows(*status)) {
        // Rows that were not made at the start stay away.
        if (row >= m_list.GetItemCount())
            break;
        m_list.SetItemText(row, 1, line.text.GetString());
        m_list.SetItemImage(row, 1, line.image);
        ++row;
    }
}

// ---- speed ----

void CQrtStatusDlgBase::SetModule(CVyrModule* module) { m_module = dynamic_cast<CVyrRpmQrt26*>(module); }

// Null without a module and also when the child is no channel set. Callers skip a null set, so one
// set can be missing while the other is shown.
CVyrRpmQrt26ChannelSet* CQrtStatusDlgBase::Set(int index) const {
    return m_module != nullptr ? dynamic_cast<CVyrRpmQrt26ChannelSet*>(m_module->Child(static_cast<unsigned>(index)))
                               : nullptr;
}

// The averages are cleared before the analysis is switched on, so the first refresh shows nothing
// gathered before the window opened.
int CQrtStatusDlgBase::DisplayDialog() {
    int const result = CModuleStatusDlgBase::DisplayDialog();
    for (int s = 0; s < 2; ++s)
        if (CVyrRpmQrt26ChannelSet* set = Set(s)) {
            set->ResetAverages();
            set->SetAnalysisEnabled(true);
        }
    return result;
}

// Overrides read their snapshots first and call this last; the other way round they would show
// averages that have just been cleared.
void CQrtStatusDlgBase::RefreshStatus() {
    for (int s = 0; s < 2; ++s)
        if (CVyrRpmQrt26ChannelSet* set = Set(s))
            set->ResetAverages();
}

// Close calls this while the window still exists, which pairs it with the switching on in
// DisplayDialog.
void CQrtStatusDlgBase::OnClosing() {
    for (int s = 0; s < 2; ++s)
        if (CVyrRpmQrt26ChannelSet* set = Set(s))
            set->SetAnalysisEnabled(false);
}

CQrt26REStatusDlg::CQrt26REStatusDlg(CWnd* parent) : CQrtStatusDlgBase(parent) {
    SetDialogTitle(platform::LoadLibraryString(49040));
}

// Makes one row per channel, set after set. With two channels in each set, rows 0 and 1 belong to
// set 0 and rows 2 and 3 to set 1.
BOOL CQrt26REStatusDlg::OnInitDialog() {
    CQrtStatusDlgBase::OnInitDialog();
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_list.InsertColumn(0, FenwickLoadString(fenwick_text::StatusName), LVCFMT_LEFT, 90);
    m_list.InsertColumn(1, FenwickLoadString(fenwick_text::QrtFrequency), LVCFMT_RIGHT, 170);
    m_list.InsertColumn(2, FenwickLoadString(fenwick_text::QrtStandardDeviation), LVCFMT_RIGHT, 170);
    int row = 0;
    for (int s = 0; s < 2; ++s) {
        CVyrRpmQrt26ChannelSet* set = Set(s);
        if (set == nullptr)
            continue;
        for (auto const& channel : set->Children()) {
            m_list.InsertItem(row, channel->Name());
            // The row remembers its set, since the row number alone does not tell it: when set 0
            // is missing, set 1 starts at row 0.
            m_list.SetItemData(row, s);
            m_list.SetItemText(row, 1, L"0");
            m_list.SetItemText(row, 2, L"0");
            ++row;
        }
    }
    return TRUE;
}

void CQrt26REStatusDlg::RefreshStatus() {
    if (m_list.GetSafeHwnd() != nullptr) {
        for (int row = 0; row < m_list.GetItemCount(); ++row) {
            CVyrRpmQrt26ChannelSet* set = Set(m_list.GetItemData(row));
            if (set == nullptr)
                continue;
            // The channel follows from the row's parity, which relies on two rows per set: row 3
            // is channel 1 of its set, and row 2 is channel 0. A set with another number of
            // children would need the channel stored with the row.
            Qrt26Averages const block = set->Snapshot().channels[row % 2];
            m_list.SetItemText(row, 1, SixDecimals(block.meanFrequency).GetString());
            // The spread of the frequencies; a rounding below zero counts as none.
            m_list.SetItemText(row, 2, SixDecimals(block.Sigma()).GetString());
        }
    }
    // Runs even without a list window, and after the loop, so that the next interval starts with
    // empty averages.
    CQrtStatusDlgBase::RefreshStatus();
}

CQrt26IEStatusDlg::CQrt26IEStatusDlg(CWnd* parent) : CQrtStatusDlgBase(parent) {
    SetDialogTitle(platform::LoadLibraryString(49041));
}

// Unlike the rotary encoder's window, this one has a single row per channel set, as a set yields
// one position and one group of flags.
BOOL CQrt26IEStatusDlg::OnInitDialog() {
    CQrtStatusDlgBase::OnInitDialog();
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    struct Column {
        unsigned text;
        int width;
    };
    // The order must agree with the Column constants of the class, because the cells are addressed
    // through them: the entry at index 4 is the aliasing error, as ColumnAliasing is 4. A column
    // inserted in the middle shifts the constants behind it.
    Column const columns[] = {{fenwick_text::StatusName, 90},       {fenwick_text::DemuxSignal, 50},
                              {fenwick_text::DemuxSignal, 160},     {fenwick_text::QrtReferenceCrossed, 30},
                              {fenwick_text::QrtAliasingError, 30}, {fenwick_text::QrtSensorError, 30},
                              {fenwick_text::QrtSoftwareReset, 30}};
    int index = 0;
    for (Column const& column : columns)
        m_list.InsertColumn(index++, FenwickLoadString(column.text), LVCFMT_LEFT, column.width);
    int row = 0;
    for (int s = 0; s < 2; ++s) {
        CVyrRpmQrt26ChannelSet* set = Set(s);
        if (set == nullptr)
            continue;
        m_list.InsertItem(row, set->Name());
        // Keeps the set's index for RefreshStatus; with set 0 missing, row 0 stands for set 1.
        m_list.SetItemData(row, s);
        m_list.SetItemText(row, ColumnPosition, L"0");
        // The format is of the printf kind, so a value of 37 reads 37%.
        m_list.SetProgress(row, ColumnBar, true, L"%d%%");
        ++row;
    }
    return TRUE;
}

void CQrt26IEStatusDlg::RefreshStatus() {
    if (m_list.GetSafeHwnd() != nullptr) {
        for (int row = 0; row < m_list.GetItemCount(); ++row) {
            CVyrRpmQrt26ChannelSet* set = Set(m_list.GetItemData(row));
            if (set == nullptr)
                continue;
            // One snapshot serves the whole row, so its position, flags and bar come from the same
            // reading.
            Qrt26Status const status = set->Snapshot();
            // Without a change the row keeps what it shows. The reset at the end still covers this
            // set.
            if (!status.changed)
                continue;
            CString position;
            position.Format(L"%d", status.position);
            m_list.SetItemText(row, ColumnPosition, position.GetString());
            using fenwick::StatusBad;
            using fenwick::StatusGood;
            using fenwick::StatusGrey;
            // Flags 0 and 3 report events, a crossed reference and a reset, and light up green;
            // flags 1 and 2 are errors and light up red. A flag that is not set is grey in all
            // four columns.
            m_list.SetItemImage(row, ColumnReference, status.errors[0] ? StatusGood : StatusGrey);
            m_list.SetItemImage(row, ColumnAliasing, status.errors[1] ? StatusBad : StatusGrey);
            m_list.SetItemImage(row, ColumnSensor, status.errors[2] ? StatusBad : StatusGrey);
            m_list.SetItemImage(row, ColumnReset, status.errors[3] ? StatusGood : StatusGrey);
            fenwick::LinearBar const bar = fenwick::LinearEncoderBar(status.position);
            m_list.UpdateProgress(row, ColumnBar, bar.position, bar.shown);
        }
    }
    // The averages' reset clears the changed flags too.
    CQrtStatusDlgBase::RefreshStatus();
}
