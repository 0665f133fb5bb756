/*
 * Lets the user choose which resampling jobs or parameter sets a group uses, and shows the
 * parameters of one job in a property grid. Refill builds the list from the database for the
 * group's current mode, and TakeOver reads the checkboxes back into the group's selection.
 * Selecting a job posts kShowJob, which leads to ShowJob filling the grid. m_selection is the
 * window's copy of the group's selection; Recolour draws from it, so it has to be renewed before
 * the rows are coloured.
 */
#include "speed-and-resampling/ui/ResampMultiGroupDlg.h"

#include "speed-and-resampling/VarnockStrings.h"
#include "speed-and-resampling/ui/VarnockUiLibrary.h"

#include "Dunmere/QtParamInstance.h"

#include "Sibrant/Clavis.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dc.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/Dialog.h"

#include <iterator>

namespace {

using G = CResampMultiGroupDlg;
constexpr DWORD kGroupEdit = WS_BORDER | WS_VISIBLE | ES_AUTOHSCROLL | ES_READONLY;
constexpr DWORD kGroupButton = WS_TABSTOP | WS_VISIBLE;
// LVS_SINGLESEL fits the grid, which shows one job at a time, and lets Refill remember a single
// row.
constexpr DWORD kGroupList = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

// IdProperties has style 0 and therefore stays invisible; MakeGrid only reads its rectangle to
// place the grid.
const DialogTemplate kResampGroupTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    420,
    220,
    MAKEINTRESOURCEW(43107),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_EDIT, G::IdMode, L"", kGroupEdit, 7, 7, 200, 12},
        {WC_LISTVIEW, G::IdJobs, L"", kGroupList, 7, 23, 200, 170},
        {WC_EDIT, G::IdJobTitle, L"", kGroupEdit, 213, 7, 200, 12},
        {WC_STATIC, G::IdProperties, L"", 0, 213, 23, 200, 170},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43223), kGroupButton, 7, 199, 50, 14},
        {WC_BUTTON, G::IdApply, MAKEINTRESOURCEW(43224), kGroupButton, 185, 199, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | kGroupButton, 363, 199, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_resampGroupTemplate(G::kTemplateId, kResampGroupTemplate);

// Row data: a job's id in the low half, 1 in the high half for set rows.
constexpr int kSetRow = 1;

// Bitmap 1032, the resampling types: none, fixed frequency, rotational and angular synchronous.
const char kTypeImagesXpm[] = R"(/* XPM */
static const char* resampling_types[] = {
"64 16 4 1",
"w c #FFFFFF",
"b c #1E3C78",
"g c #1E7832",
"r c #C81E1E",
"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwggggggwwwwwwwwwwwwwwwwwwwww",
"wwwwwwwwwwwwwwwwwwbbbbwwwwwwwwwwwwwwggwwwwggwwwwwwwwwwwwwwwwrwww",
"wwwwwwwwwwwwwwwwwbbwwbwwwwwwwwwwwwwggwwwwwwggwwwwwwwwwwwwwwrwwww",
"wwwwwwwwwwwwwwwwbbwwwbbwwwwwwwwwwwggwwwwwwwwggwwwwwwwwwwwwrwwwww",
"wwwwwwwwwwwwwwwwbwwwwwbbwwwwwwwwwwgwwwwwwwwwwgwwwwwwwwwwwrwwwwww",
"wwwwwwwwwwwwwwwwbwwwwwwbwwwwwwwwwwgwwwwgwwwwwgwwwwwwwwwwrwwwwwww",
"wwwwwwwwwwwwwwwwbwwwwwwbwwwwwwbbwwgwwwwwwwwwwgwwwwwwwwwrwwwwwwww",
"wwwwwwwwwwwwwwwwwwwwwwwbbwwwwwbwwwgwwwwwwwwwwwwwwwwwwwrwwwwwwwww",
"wwwwwwwwwwwwwwwwwwwwwwwwbbwwwbbwwwggwwwwgwwwgwwwwwwwwrrrwwwwwwww",
"wwwwwwwwwwwwwwwwwwwwwwwwwbwwbbwwwwwggwwwwgwgwwwwwwwwrwwrwwwwwwww",
"wwwwwwwwwwwwwwwwwwwwwwwwwbbbbwwwwwwwggwwwwgwwwwwwwwrwwwwrwwwwwww",
"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwggggggwwwwwwwrwwwwwrwwwwwww",
"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrrrrrrrrrrw",
"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"};
)";
// The size leaves out the terminating zero that the string literal adds.
const platform::ui::ImageResourceRegistration g_typeImages(platform::ui::ImageResourceKind::Bitmap,
                                                           CResampMultiGroupDlg::kTypeImages, kTypeImagesXpm,
                                                           sizeof(kTypeImagesXpm) - 1);

}  // namespace

// The grid calls this when an in-place entry ends. The override does not copy the entered text
// into the value, so typing or picking an option leaves the database value on show.
BOOL CResampGridRow::OnUpdateValue() {
    Redraw();
    return TRUE;
}

// The value of this row is a number, the index of an option, and the same index picks the image.
// Options and images therefore have to be in the same order.
CMFCPropertyGridIconProperty::CMFCPropertyGridIconProperty(CString const& name, std::vector<CString> const& options,
                                                           CImageList* images)
    : CResampGridRow(name, COleVariant(0L, VT_I4)), m_images(images) {
    // FALSE turns off the check for duplicates. Were an equal text left out, the later options
    // would move up and no longer match their images.
    for (CString const& option : options)
        AddOption(option, FALSE);
    AllowEdit(FALSE);
}

// Turns the index into its text. A value of another type or an index outside the options gives an
// empty string.
CString CMFCPropertyGridIconProperty::FormatProperty() {
    long const index = GetValue().vt == VT_I4 ? GetValue().lVal : -1;
    return index >= 0 && index < GetOptionCount() ? CString(GetOption(static_cast<int>(index))) : CString();
}

void CMFCPropertyGridIconProperty::OnDrawValue(CDC* dc, CRect rect) {
    long const index = GetValue().vt == VT_I4 ? GetValue().lVal : -1;
    if (index < 0 || index >= GetOptionCount())
        return;
    // Without a usable image the text is still drawn, starting at the left edge.
    if (m_images != nullptr && m_images->GetSafeHandle() != nullptr && index < m_images->GetImageCount()) {
        // Centres the 16 pixel image in the row: a height of 20 puts it 2 pixels below the top.
        m_images->Draw(dc, static_cast<int>(index), CPoint(rect.left, rect.top + (rect.Height() - 16) / 2),
                       ILD_TRANSPARENT);
        // Moves the text past the image, with a gap of 3 pixels.
        rect.left += 16 + 3;
    }
    dc->DrawText(CString(GetOption(static_cast<int>(index))), &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

CResampMultiGroupDlg::CResampMultiGroupDlg(CResampMultiGroup& group)
    : CDialog3d(VarnockUiDLL, kTemplateId), m_group(group) {
    SetDialogTitle(VarnockFormatString(varnock_text::ResamplingParametersFor, group.UserIfName().GetString()));
}

CResampMultiGroupDlg::~CResampMultiGroupDlg() {
    // The list, the grid and the image list are members, so the window that uses them is destroyed
    // first.
    if (IsWindow())
        DestroyWindow();
}

void CResampMultiGroupDlg::Display() {
    // An open window is filled again, so it shows the group's present selection when it comes to
    // the front.
    if (IsWindow()) {
        Refill();
        BringWindowToTop();
        return;
    }
    DisplayDialog();
}

// Does nothing while the window is closed, as OnInitDialog fills it on opening. The posted message
// leaves the work to the window's own thread.
void CResampMultiGroupDlg::RequestRefresh() {
    if (HWND window = GetSafeHwnd())
        ::PostMessage(window, kRefresh, 0, 0);
}

void CResampMultiGroupDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdJobs, m_jobs);
}

BOOL CResampMultiGroupDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_showIds = CQtParamInstance::ShowIdsInDialogs();
    D3dLayoutChild(IdMode, CEdges::TOP() | CEdges::LEFT_HALF());
    D3dLayoutChild(IdJobs, CEdges::TOP_BOTTOM() | CEdges::LEFT_HALF());
    D3dLayoutChild(IdJobTitle, CEdges::TOP() | CEdges::RIGHT_HALF());
    // The grid is not part of the template. It has to be created before its layout is given in the
    // next line and before Refill writes to it.
    MakeGrid();
    D3dLayoutChild(IdGrid, CEdges::TOP_BOTTOM() | CEdges::RIGHT_HALF());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IdApply, CEdges::BOTTOM() | CEdges::HORI_CENTER());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    m_jobs.SetFullRowSelect();
    // Column 0 holds the checkboxes; Refill and Recolour rely on names, rotor and channel being in
    // columns 1 to 3.
    m_jobs.AddColumn(L" ", LVCFMT_LEFT, 20);
    m_jobs.AddColumn(VarnockLoadString(varnock_text::ParameterSet), LVCFMT_LEFT, 70);
    m_jobs.AddColumn(platform::LoadLibraryString(43226), LVCFMT_LEFT, 70);
    m_jobs.AddColumn(Clavis::ChannelName(), LVCFMT_LEFT, 70);
    Refill();
    return TRUE;
}

// Over the hidden place holder: the eleven rows, all showing the database's values only.
void CResampMultiGroupDlg::MakeGrid() {
    CRect place;
    GetDlgItem(IdProperties)->GetWindowRect(&place);
    // The rectangle comes in screen coordinates, but a child window is placed in those of its
    // parent.
    ScreenToClient(&place);
    m_properties.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, place, this, IdGrid);
    m_properties.EnableHeaderCtrl(FALSE);
    // The image list outlives the window, so it is created at the first opening and reused at
    // later ones.
    if (m_typeImages.GetSafeHandle() == nullptr) {
        // Makes this library the place where the bitmap is looked up, for the length of this block
        // only.
        CSwitchResourceDefault resources(VarnockUiDLL.hModule);
        // Cuts the 64 pixel wide bitmap into four images of 16 and makes white transparent.
        m_typeImages.Create(kTypeImages, 16, 0, RGB(255, 255, 255));
    }
    // The empty first option has index 0, which is also what ShowJob sets when there is no job to
    // show. The grid owns the rows added to it, so nothing here deletes them.
    m_properties.AddProperty(new CMFCPropertyGridIconProperty(VarnockLoadString(varnock_text::ResamplingType),
                                                              {L"", VarnockLoadString(varnock_text::FixedFrequency),
                                                               VarnockLoadString(varnock_text::RotationalSynchronous),
                                                               VarnockLoadString(varnock_text::AngularSynchronous)},
                                                              &m_typeImages));
    CQtParamInstance params(nullptr);
    // Rotor, relative rotor frequency, minimum, maximum, speed source, sensors, block length,
    // revolutions per block, resolution and output advance.
    CString const names[] = {
        platform::LoadLibraryString(43226),           VarnockLoadString(varnock_text::RelRotorFrequency),
        platform::LoadLibraryString(43233),           platform::LoadLibraryString(43234),
        VarnockLoadString(varnock_text::SpeedSource), VarnockLoadString(varnock_text::Sensors),
        VarnockLoadString(varnock_text::BlockLength), VarnockLoadString(varnock_text::RevPerBlock),
        VarnockLoadString(varnock_text::Resolution),  VarnockLoadString(varnock_text::OutputAdvance)};
    // Both numbers index the names above. In the grid each of these rows sits one place lower,
    // because the icon row comes first.
    std::size_t const sensors = 5;
    std::size_t const blockLength = 6;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        auto* row = new CResampGridRow(names[i], COleVariant(CString(L"")));
        if (i == sensors)
            for (auto const& [key, group] : params.SensorGroup())
                row->AddOption(group.name);
        // Offers the powers of two from 64 to 16384, nine entries.
        if (i == blockLength)
            for (unsigned length = 64; length <= 16384; length *= 2) {
                CString text;
                text.Format(L"%u", length);
                row->AddOption(text);
            }
        // Rows with options open them as a list.
        row->AllowEdit(row->GetOptionCount() == 0);
        m_properties.AddProperty(row);
    }
    // Row 2 is the relative rotor frequency, the second of the names, and starts out as 1.
    m_properties.GetProperty(2)->SetValue(COleVariant(CString(L"1")));
}

// Rebuilds the list and brings back the selected job if it is still there. In sets mode each set
// has a checkbox and its jobs of this mode follow without one; otherwise the jobs of this mode
// carry the checkboxes themselves.
void CResampMultiGroupDlg::Refill() {
    CQtParamInstance params(nullptr);
    m_selection = m_group.Selection();
    m_mode = m_group.CurrentModeId();
    // Has to be read before the rows are deleted, as the selection goes with them.
    int const remembered = m_jobs.GetCurSel() >= 0 ? m_jobs.GetItemData(m_jobs.GetCurSel()) : -1;
    m_jobs.DeleteAllItems();
    // Without a mode no job can be matched, so the title, the list and the grid are emptied.
    if (m_mode == -1) {
        SetDlgItemText(IdMode, L"");
        ShowJob(-1);
        return;
    }
    CString title;
    int const phys = params.PhysModeId(m_mode);
    if (m_showIds)
        title.Format(L"%s: %s [%d] (%s [%d])", Clavis::ModeName().GetString(), params.ModeName(m_mode), m_mode,
                     params.PhysModeName(phys), phys);
    else
        title.Format(L"%s: %s (%s)", Clavis::ModeName().GetString(), params.ModeName(m_mode),
                     params.PhysModeName(phys));
    SetDlgItemText(IdMode, title);
    auto const& table = params.ResamplingParams();
    auto addJob = [&](int job, QVResampling const& d, bool checkbox) {
        int const row = m_jobs.AddItem(L"", nullptr, static_cast<LONGLONG>(job));
        m_jobs.SetItemText(row, 1, params.ResamplingJobName(job));
        m_jobs.SetItemText(row, 2, params.LocationName(d.RotorId));
        m_jobs.SetItemText(row, 3, params.ChannelName(d.ChannelId));
        // The state comes from m_selection, which is why the selection is fetched before the rows
        // are built.
        if (checkbox)
            m_jobs.SetCheckbox(row, 0, m_selection.jobs.count(job) != 0 ? 1 : 0);
    };
    if (m_selection.setsMode) {
        for (auto const& set : params.ResamplingSet()) {
            int const id = set.first.part[0];
            int const row = m_jobs.AddItem(L"", nullptr, 0);
            // Sets and jobs are numbered separately: set 7 and job 7 have the same low half, and
            // only kSetRow in the high half tells them apart.
            m_jobs.SetItemData(row, id, kSetRow);
            m_jobs.SetItemText(row, 1, params.ResamplingSetName(id));
            m_jobs.SetCheckbox(row, 0, m_selection.sets.count(id) != 0 ? 1 : 0);
            // The table is keyed by job and mode. A job is listed under the set that its entry for
            // the current mode names.
            for (auto const& entry : table)
                if (entry.first.part[1] == m_mode && entry.second.ParamSetId == id)
                    addJob(entry.first.part[0], entry.second, false);
        }
    } else {
        for (auto const& entry : table)
            if (entry.first.part[1] == m_mode)
                addJob(entry.first.part[0], entry.second, true);
    }
    Recolour();
    m_jobs.AutosizeColumnWidth(-1);
    if (remembered != -1) {
        int const row = m_jobs.FindDataItem(remembered);
        if (row >= 0) {
            m_jobs.SetCurSel(row);
            ShowJob(remembered);
        }
    }
}

// Sets the text of each job cell to itself, as colours are given together with the text. Set rows
// keep their look.
void CResampMultiGroupDlg::Recolour() {
    COLORREF const others = m_selection.greyUnselected ? kGrey : RGB(255, 255, 255);
    for (int row = 0; row < m_jobs.GetItemCount(); ++row) {
        if (m_jobs.GetItemData2(row) == kSetRow)
            continue;
        bool const selected = m_selection.jobs.count(m_jobs.GetItemData(row)) != 0;
        for (int column = 1; column <= 3; ++column)
            m_jobs.SetItemText(row, column, m_jobs.GetItemText(row, column), RGB(0, 0, 0),
                               selected ? kSelected : others);
    }
}

// Fills the grid for one job, or clears it for -1. The rows from ResampJobRows line up with the
// grid rows by position, and row 0 is the icon row, which gets the number returned through icon
// instead of a text.
void CResampMultiGroupDlg::ShowJob(int job) {
    m_shownJob = job;
    if (!m_properties.IsWindow())
        return;
    CQtParamInstance params(nullptr);
    std::vector<ResampJobRow> rows;
    int icon = 0;
    if (job == -1) {
        SetDlgItemText(IdJobTitle, L"");
    } else {
        SetDlgItemText(IdJobTitle,
                       VarnockFormatString(varnock_text::ResamplingParametersFor, params.ResamplingJobName(job)));
        rows = ResampJobRows(job, m_mode, m_group.BaseRate(), m_group.MaxRatio(), m_showIds, icon);
    }
    if (rows.empty()) {
        // No job, or none defined in this step: nothing of another job stays shown.
        m_properties.GetProperty(0)->SetValue(COleVariant(0L, VT_I4));
        for (int i = 1; i < kGridRows; ++i)
            m_properties.GetProperty(i)->SetValue(COleVariant(CString(L"-")));
        return;
    }
    m_properties.GetProperty(0)->SetValue(COleVariant(static_cast<long>(icon), VT_I4));
    for (int i = 1; i < kGridRows && static_cast<size_t>(i) < rows.size(); ++i) {
        CMFCPropertyGridProperty* row = m_properties.GetProperty(i);
        // The label may differ from job to job, so it is set along with the value. FALSE holds
        // back the redraw until the layout is adjusted after the loop.
        row->SetName(rows[static_cast<size_t>(i)].label, FALSE);
        row->SetValue(COleVariant(rows[static_cast<size_t>(i)].value));
    }
    m_properties.AdjustLayout();
}

// Carries the checkboxes over to the group. It starts from the group's own selection, so ids that
// have no row here, such as jobs found only in other modes, stay as they are.
void CResampMultiGroupDlg::TakeOver() {
    ResampSelection selection = m_group.Selection();
    for (int row = 0; row < m_jobs.GetItemCount(); ++row) {
        int const id = m_jobs.GetItemData(row);
        bool const set = m_jobs.GetItemData2(row) == kSetRow;
        // Rows of the other kind are passed over. In sets mode the job rows have no checkbox, and
        // reading them as unchecked would remove their ids from the selection.
        if (selection.setsMode != set)
            continue;
        std::set<int>& chosen = set ? selection.sets : selection.jobs;
        bool const checked = m_jobs.GetCheckbox(row, 0) == 1;
        // Insert and erase report whether the set really changed. A checked id that was already
        // chosen therefore does not raise the changed flag.
        if (checked && chosen.insert(id).second)
            selection.changed = true;
        else if (!checked && chosen.erase(id) != 0)
            selection.changed = true;
    }
    // In sets mode the jobs follow from the chosen sets. This has to happen before the copy to
    // m_selection, whose jobs Recolour uses.
    if (selection.setsMode)
        selection.JobsFromSets();
    m_selection = selection;
    m_group.ApplySelection(selection);
}

BOOL CResampMultiGroupDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdApply) {
        TakeOver();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

BOOL CResampMultiGroupDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    if (header != nullptr && static_cast<int>(header->idFrom) == IdJobs && header->code == LVN_ITEMCHANGED) {
        auto const* change = reinterpret_cast<NMLISTVIEW const*>(lParam);
        // The notification also comes when a row loses its selection, so the new state is tested.
        // Set rows have no parameters to show. The message is posted, so the grid is filled only
        // after the list has finished its change.
        if ((change->uNewState & LVIS_SELECTED) != 0 && change->iItem >= 0 &&
            m_jobs.GetItemData2(change->iItem) != kSetRow)
            ::PostMessage(GetSafeHwnd(), kShowJob, static_cast<WPARAM>(m_jobs.GetItemData(change->iItem)), 0);
    }
    return CDialog3d::OnNotify(wParam, lParam, pResult);
}

LRESULT CResampMultiGroupDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRefresh) {
        Refill();
        return 0;
    }
    if (message == kShowJob) {
        ShowJob(static_cast<int>(wParam));
        return 0;
    }
    if (message == WM_XLISTCTRL_CHECKBOX_CLICKED) {
        // A checkbox takes effect at once. TakeOver comes first because it renews the selection
        // that Recolour draws from.
        TakeOver();
        Recolour();
        return 0;
    }
    return CDialog3d::WindowProc(message, wParam, lParam);
}

void CResampMultiGroupDlg::OnOK() {
    TakeOver();
    DestroyWindow();
}

// Closes without reading the list again; checkbox clicks made before were already passed to the
// group and stay.
void CResampMultiGroupDlg::OnCancel() { DestroyWindow(); }
