#include "processing-modules/ui/SpektrogrammFlaechenDlgWindow.h"
#include "processing-modules/TessilStrings.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

enum : unsigned {
    kTextName = 28,
    kTextSource = 72,
    kTextDefinition = 62,
    kTextFinal = 22,
    kTextPreview = 96,
    kTextReceived = 97
};

constexpr COLORREF kFlaechenBlack = RGB(0, 0, 0);
constexpr COLORREF kFlaechenWhite = RGB(255, 255, 255);
constexpr COLORREF kFlaechenGreen = RGB(230, 255, 230);
constexpr COLORREF kFlaechenYellow = RGB(255, 250, 200);

const DialogTemplate kFlaechenTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    400,
    330,
    MAKEINTRESOURCEW(56101),
    nullptr,
    0,
    {
        {WC_STATIC, CSpektrogrammFlaechenDlgWindow::IdIntro, MAKEINTRESOURCEW(56126), WS_VISIBLE, 5, 5, 390, 10},
        {WC_STATIC, CSpektrogrammFlaechenDlgWindow::IdJobsLabel, MAKEINTRESOURCEW(56102), WS_VISIBLE, 5, 18, 150, 10},
        {WC_LISTVIEW, CSpektrogrammFlaechenDlgWindow::IdJobs, L"",
         LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 30, 390, 70},
        {WC_STATIC, CSpektrogrammFlaechenDlgWindow::IdSourcesLabel, MAKEINTRESOURCEW(56103), WS_VISIBLE, 5, 104, 150,
         10},
        {WC_LISTVIEW, CSpektrogrammFlaechenDlgWindow::IdSources, L"",
         LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 116, 390, 48},
        {WC_STATIC, CSpektrogrammFlaechenDlgWindow::IdPreviewLabel, MAKEINTRESOURCEW(56104), WS_VISIBLE, 5, 170, 150,
         10},
        {WC_BUTTON, CSpektrogrammFlaechenDlgWindow::IdRefresh, MAKEINTRESOURCEW(56105), WS_TABSTOP | WS_VISIBLE, 295,
         167, 100, 14},
        {WC_BUTTON, CSpektrogrammFlaechenDlgWindow::IdScope, MAKEINTRESOURCEW(56106), WS_VISIBLE, 5, 184, 390, 120},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(56051), WS_TABSTOP | WS_VISIBLE, 5, 310, 55, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(56006), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 340, 310, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration g_flaechenTemplate(CSpektrogrammFlaechenDlgWindow::kTemplateId,
                                                                  kFlaechenTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CSpektrogrammFlaechenDlgWindow, CProcModuleDialogWindow)
ON_MESSAGE(CSpektrogrammFlaechenDlgWindow::kUpdatePlotMessage, OnUpdatePlot)
ON_WM_SIZE()
END_MESSAGE_MAP()

CSpektrogrammFlaechenDlgWindow::CSpektrogrammFlaechenDlgWindow(CSpektrogrammFlaechenDlg& state)
    : StateDialogWindow(kTemplateId, state) {}

BOOL CSpektrogrammFlaechenDlgWindow::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_polygonCurve = -1;
    m_gridCurve = -1;
    D3dLayoutChild(IdIntro, CEdges::TOP() | CEdges::LEFT() | CEdges::RIGHT());
    D3dLayoutChild(IdJobsLabel, CEdges::TOP_LEFT());
    D3dLayoutChild(IdJobs, CRect(0, 0, 10000, 1500));
    D3dLayoutChild(IdSourcesLabel, CRect(0, 1500, 0, 1500));
    D3dLayoutChild(IdSources, CRect(0, 1500, 10000, 3000));
    D3dLayoutChild(IdPreviewLabel, CRect(0, 3000, 0, 3000));
    D3dLayoutChild(IdRefresh, CRect(10000, 3000, 10000, 3000));
    D3dLayoutChild(IdScope, CRect(0, 3000, 10000, 10000));
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    for (unsigned text : {kTextName, kTextSource, kTextDefinition, kTextFinal})
        m_jobs.AddColumn(TessilLoadString(text));
    m_jobs.AddColumn(TessilLoadString(kTextPreview), LVCFMT_CENTER);
    m_sources.AddColumn(platform::LoadLibraryString(56129));
    m_sources.AddColumn(TessilLoadString(kTextReceived), LVCFMT_RIGHT);
    m_sources.AddColumn(TessilLoadString(kTextPreview), LVCFMT_CENTER);
    m_jobs.m_StateCallback = [this](int row, int column) { OnJobCell(row, column); };
    m_sources.m_StateCallback = [this](int row, int column) { OnSourceCell(row, column); };
    CRect area;
    m_scope.GetClientRect(&area);
    m_scope.Create(area);
    m_scope.VorbereitenFuerSpektren();
    FillLists();
    return TRUE;
}

void CSpektrogrammFlaechenDlgWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdJobs, m_jobs);
    DDX_Control(pDX, IdSources, m_sources);
    DDX_Control(pDX, IdScope, m_scope);
}

bool CSpektrogrammFlaechenDlgWindow::OnButton(int id) {
    if (id != IdRefresh)
        return false;
    m_state.RefreshPreview();
    return true;
}

void CSpektrogrammFlaechenDlgWindow::FillJobs() {
    m_jobRows = m_state.JobRows();
    m_jobs.SetBatchInsertMode(true);
    m_jobs.DeleteAllItems();
    int row = 0;
    for (CSpektrogrammFlaechenDlg::JobRow const& job : m_jobRows) {
        m_jobs.InsertItem(row, job.name);
        m_jobs.SetItemData(row, job.parameter);
        m_jobs.SetItemText(row, 1, job.source);
        m_jobs.SetItemText(row, 2, job.definition);
        if (job.red)
            m_jobs.SetItemColors(row, 2, RGB(100, 0, 0), RGB(255, 100, 100), kFlaechenWhite);
        m_jobs.SetRadioButton(row, kJobPreviewColumn, job.parameter == m_state.SelectedJob() ? 3 : 4);
        ++row;
    }
    m_jobs.SetBatchInsertMode(false);
}

void CSpektrogrammFlaechenDlgWindow::FillSources() {
    m_sources.SetBatchInsertMode(true);
    m_sources.DeleteAllItems();
    int row = 0;
    for (CSpektrogrammFlaechenDlg::SourceRow const& source : m_state.SourceRows()) {
        m_sources.InsertItem(row, source.name);
        m_sources.SetItemData(row, source.source_key);
        m_sources.SetItemText(row, 1, source.count);
        m_sources.SetRadioButton(row, kSourcePreviewColumn, source.source_key == m_state.SelectedSource() ? 3 : 4);
        ++row;
    }
    m_sources.SetBatchInsertMode(false);
    m_sources.AutosizeColumnWidth();
}

void CSpektrogrammFlaechenDlgWindow::ColourJobs() {
    std::vector<CSpektrogrammFlaechenDlg::colour_t> const colours = m_state.JobColours(m_jobRows);
    for (int row = 0; row < static_cast<int>(colours.size()); ++row) {
        if (colours[row] == CSpektrogrammFlaechenDlg::colour_disabled) {
            m_jobs.SetEnabled(row, false);
            continue;
        }
        COLORREF const back = colours[row] == CSpektrogrammFlaechenDlg::colour_green    ? kFlaechenGreen
                              : colours[row] == CSpektrogrammFlaechenDlg::colour_yellow ? kFlaechenYellow
                                                                                        : kFlaechenWhite;
        m_jobs.SetItemColors(row, 1, kFlaechenBlack, back, kFlaechenWhite);
        m_jobs.SetItemColors(row, kJobPreviewColumn, kFlaechenBlack, back, kFlaechenWhite);
    }
}

void CSpektrogrammFlaechenDlgWindow::FillValues() {
    std::vector<CString> const values = m_state.ValueTexts(m_jobRows);
    for (int row = 0; row < static_cast<int>(values.size()) && row < m_jobs.GetItemCount(); ++row)
        m_jobs.SetItemText(row, kJobValueColumn, values[row]);
    m_jobs.AutosizeColumnWidth();
}

void CSpektrogrammFlaechenDlgWindow::FillLists() {
    if (!IsWindow())
        return;
    FillSources();
    FillJobs();
    ColourJobs();
    FillValues();
    PostMessage(kUpdatePlotMessage, 0, 0);
}

void CSpektrogrammFlaechenDlgWindow::OnJobCell(int row, int column) {
    if (column == kJobPreviewColumn && m_jobs.GetItemRadioOn(row, column))
        m_state.SelectJob(m_jobs.GetItemData(row));
}

void CSpektrogrammFlaechenDlgWindow::OnSourceCell(int row, int column) {
    if (column == kSourcePreviewColumn && m_sources.GetItemRadioOn(row, column))
        m_state.SelectSource(m_sources.GetItemData(row));
}

void CSpektrogrammFlaechenDlgWindow::OnSize(UINT type, int cx, int cy) {
    CDialog3d::OnSize(type, cx, cy);
    // The columns follow the lists' new widths.
    m_jobs.AutosizeColumnWidth();
    m_sources.AutosizeColumnWidth();
}

LRESULT CSpektrogrammFlaechenDlgWindow::OnUpdatePlot(WPARAM, LPARAM) {
    UpdatePlot();
    return 0;
}

void CSpektrogrammFlaechenDlgWindow::UpdatePlot() {
    if (m_scope.DasScope() == nullptr)
        return;
    bool const none = m_polygonCurve == -1 && m_gridCurve == -1;
    if (m_state.SelectedJob() != -1) {
        if (m_polygonCurve == -1)
            m_polygonCurve = m_scope.NeueKurveAnmelden(&m_state.Polygon(), true, 3, 0, -1);
        else
            m_scope.NeueDaten(m_polygonCurve, &m_state.Polygon());
    } else if (m_polygonCurve != -1) {
        m_scope.KurveAbmelden(m_polygonCurve);
        m_polygonCurve = -1;
    }
    if (m_state.SelectedSource() != -1) {
        m_grid = m_state.Module().PreviewGrid();
        if (m_gridCurve == -1)
            m_gridCurve = m_scope.NeueKurveAnmelden(&m_grid, true, 4, 0, -1);
        else
            m_scope.NeueDaten(m_gridCurve, &m_grid);
    } else if (m_gridCurve != -1) {
        m_scope.KurveAbmelden(m_gridCurve);
        m_gridCurve = -1;
    }
    if (none)
        m_scope.Autoscale(7);
}
