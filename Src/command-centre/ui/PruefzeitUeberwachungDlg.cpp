#include "command-centre/ui/PruefzeitUeberwachungDlg.h"

#include "command-centre/ui/PluvetUiLibrary.h"

#include "dialog-toolkit/ui/Edges.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <bitset>

namespace {

using PD = CPruefzeitUeberwachungDlg;

const DialogTemplate kPruefzeitTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    260,
    220,
    MAKEINTRESOURCEW(41576),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, PD::IdKeyLabel, MAKEINTRESOURCEW(41577), WS_VISIBLE, 6, 6, 248, 8},
        {WC_LISTVIEW, PD::IdKey, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 6, 16, 248, 70},
        {WC_STATIC, PD::IdListLabel, MAKEINTRESOURCEW(41578), WS_VISIBLE, 6, 92, 248, 8},
        {WC_LISTVIEW, PD::IdList, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 6, 102,
         248, 92},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41548), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 6, 200, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 204, 200, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_pruefzeitTemplate(CPruefzeitUeberwachungDlg::kTemplateId,
                                                                   kPruefzeitTemplate);

constexpr COLORREF kOverText = RGB(0, 0, 0);
constexpr COLORREF kOverBack = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

CString Seconds(float seconds) {
    CString text;
    text.Format(L"%5.1f", static_cast<double>(seconds));
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPruefzeitUeberwachungDlg, CDialog3d)
ON_WM_SIZE()
END_MESSAGE_MAP()

CPruefzeitUeberwachungDlg::CPruefzeitUeberwachungDlg(CPruefzeitUeberwachung& check, CWnd* parent)
    : CDialog3d(PluvetUiDLL, kTemplateId, parent), m_check(check) {}

CPruefzeitUeberwachungDlg::~CPruefzeitUeberwachungDlg() {
    if (m_check.CurrentView() == this)
        m_check.SetView(nullptr);
    m_open = false;
    if (IsWindow())
        DestroyWindow();
}

void CPruefzeitUeberwachungDlg::Open() {
    if (m_open && IsWindow()) {
        m_keyControl.fill(m_check.Key());
        Rebuild();
        BringWindowToTop();
        return;
    }
    m_open = true;
    m_check.SetView(this);
    if (DisplayDialog() == 0 || !IsWindow()) {
        m_open = false;
        m_check.SetView(nullptr);
    }
}

void CPruefzeitUeberwachungDlg::Close() {
    m_open = false;
    if (m_check.CurrentView() == this)
        m_check.SetView(nullptr);
    if (IsWindow())
        DestroyWindow();
}

BOOL CPruefzeitUeberwachungDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdKeyLabel, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdKey, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdListLabel, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdList, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    m_check.PrepareKey();
    m_keyControl.SubclassDlgItem(IdKey, this);
    // Every part but the test step; test step, instrument and sensor are not to be changed.
    m_keyControl.set_visible_mask(std::bitset<6>(0x3E));
    m_keyControl.set_readonly_mask(m_keyControl.get_readonly_mask() | std::bitset<6>(0x23));
    m_keyControl.fill(m_check.Key());
    m_list.SubclassDlgItem(IdList, this);
    m_list.SetFullRowSelect();
    m_list.InsertColumn(ColumnStep, Clavis::ModeName(), LVCFMT_LEFT, 100);
    m_list.InsertColumn(ColumnMeasured, platform::LoadLibraryOwnString(41762), LVCFMT_LEFT, 100);
    m_list.InsertColumn(ColumnReference, platform::LoadLibraryOwnString(41763), LVCFMT_LEFT, 100);
    Rebuild();
    return TRUE;
}

int CPruefzeitUeberwachungDlg::StepRow(int step) {
    if (!m_open || !IsWindow() || m_list.GetSafeHwnd() == nullptr)
        return -1;
    int row = m_list.FindDataItem(step);
    if (row >= 0)
        return row;
    row = m_list.InsertItem(m_list.GetItemCount(), m_check.StepName(step));
    m_list.SetItemData(row, step);
    CClavis const key = m_check.StepKey(step);
    int parts[8] = {key[0], key[1], key[2], key[3], key[4], key[5], -1, -1};
    m_list.SetItemClavis(row, parts);
    return row;
}

void CPruefzeitUeberwachungDlg::ShowReference(int row, int step, float measured) {
    float reference = 0.0f;
    if (!m_check.Reference(step, reference)) {
        m_list.SetItemText(row, ColumnReference, L"");
        return;
    }
    m_list.SetItemText(row, ColumnReference, Seconds(reference));
    COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
    COLORREF back = ::GetSysColor(COLOR_WINDOW);
    if (measured > reference) {
        text = kOverText;
        back = kOverBack;
    }
    m_list.SetItemColors(row, ColumnReference, text, back, kWhite);
}

void CPruefzeitUeberwachungDlg::StepRecorded(int step) {
    int const row = StepRow(step);
    if (row < 0)
        return;
    auto const found = m_check.Durations().find(step);
    float const measured = found != m_check.Durations().end() ? found->second : -1.0f;
    // The colour follows every new time, not only the first.
    ShowReference(row, step, measured);
    m_list.SetItemText(row, ColumnMeasured, Seconds(measured));
}

void CPruefzeitUeberwachungDlg::Rebuild() {
    if (!m_open || !IsWindow() || m_list.GetSafeHwnd() == nullptr)
        return;
    m_list.DeleteAllItems();
    for (auto const& [step, measured] : m_check.Durations()) {
        int const row = StepRow(step);
        m_list.SetItemText(row, ColumnMeasured, Seconds(measured));
        ShowReference(row, step, measured);
    }
    FitColumns();
}

void CPruefzeitUeberwachungDlg::FitColumns() {
    if (m_list.GetSafeHwnd() != nullptr)
        m_list.AutosizeColumnWidth();
    if (m_keyControl.GetSafeHwnd() != nullptr)
        m_keyControl.AutosizeColumnWidth();
}

void CPruefzeitUeberwachungDlg::OnSize(UINT type, int cx, int cy) {
    CDialog3d::OnSize(type, cx, cy);
    FitColumns();
}

void CPruefzeitUeberwachungDlg::OnOK() {
    UpdateData(TRUE);
    m_check.SetKey(m_keyControl.retrieve());
    m_check.LookupKey(lookup::write);
    Close();
}

void CPruefzeitUeberwachungDlg::OnCancel() { Close(); }
