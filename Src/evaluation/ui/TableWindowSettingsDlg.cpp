#include "evaluation/ui/TableWindowSettingsDlg.h"

#include "platform/core/LibraryStrings.h"
#include "evaluation/VerdanLibrary.h"
#include "evaluation/ui/VerdanUiLibrary.h"

#include "evaluation/VerdanStrings.h"
#include "evaluation/ui/SequencerDlg.h"

#include "Fundrel/LibMgr.h"

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/core/Resources.h"

namespace {

using TD = CTableWindowSettingsDlg;
using namespace verdan::table_column;

// Texts of the template, in the library's string table.
enum : UINT {
    TableTextCaption = 20100,
    TableTextOk = 20001,
    TableTextCancel = 20002,
    TableTextCurrentStep = 20123,
    TableTextFilter = 20129,
    TableTextColumns = 20130,
    TableTextParameter = 20131,
    TableTextTestStep = 20132,
    TableTextInstrument = 20133,
    TableTextLocationChannel = 20134,
    TableTextExport = 20135,
    TableTextOptions = 20136,
    TableTextSensor = 20113,
    TableTextValue = 20137,
    TableTextLimit = 20138,
    TableTextPosition = 20139,
    TableTextLearnedMean = 20140,
    TableTextOnlyMeasured = 20141,
    TableTextColourByType = 20142,
    TableTextEvaluation = 20143,
    TableTextInstrumentsAndParameters = 20176
};

wchar_t const* TableTextId(UINT id) { return MAKEINTRESOURCEW(id); }

constexpr DWORD kTableCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kTableList = LVS_REPORT | LVS_NOCOLUMNHEADER | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kTableSettingsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    420,
    256,
    TableTextId(TableTextCaption),
    nullptr,
    0,
    {
        {WC_BUTTON, TD::IdFilterGroup, TableTextId(TableTextFilter), BS_GROUPBOX | WS_VISIBLE, 7, 7, 406, 150},
        {WC_BUTTON, TD::IdCurrentStep, TableTextId(TableTextCurrentStep), kTableCheck, 14, 18, 120, 10},
        {WC_LISTVIEW, TD::IdSteps, L"", kTableList, 14, 32, 66, 118},
        {WC_LISTVIEW, TD::IdInstruments, L"", kTableList, 84, 32, 136, 118},
        {WC_LISTVIEW, TD::IdLocations, L"", kTableList, 224, 32, 80, 118},
        {WC_LISTVIEW, TD::IdChannels, L"", kTableList, 308, 32, 98, 57},
        {WC_LISTVIEW, TD::IdSensors, L"", kTableList, 308, 93, 98, 57},
        {WC_BUTTON, TD::IdColumnGroup, TableTextId(TableTextColumns), BS_GROUPBOX | WS_VISIBLE, 7, 160, 250, 64},
        {WC_BUTTON, TD::IdTestStep, TableTextId(TableTextTestStep), kTableCheck, 14, 172, 78, 10},
        {WC_BUTTON, TD::IdInstrument, TableTextId(TableTextInstrument), kTableCheck, 14, 184, 78, 10},
        {WC_BUTTON, TD::IdParameter, TableTextId(TableTextParameter), kTableCheck, 14, 196, 78, 10},
        {WC_BUTTON, TD::IdLocationChannel, TableTextId(TableTextLocationChannel), kTableCheck, 14, 208, 78, 10},
        {WC_BUTTON, TD::IdSensor, TableTextId(TableTextSensor), kTableCheck, 96, 172, 78, 10},
        {WC_BUTTON, TD::IdValue, TableTextId(TableTextValue), kTableCheck, 96, 184, 78, 10},
        {WC_BUTTON, TD::IdLimit, TableTextId(TableTextLimit), kTableCheck, 96, 196, 78, 10},
        {WC_BUTTON, TD::IdPosition, TableTextId(TableTextPosition), kTableCheck, 96, 208, 78, 10},
        {WC_BUTTON, TD::IdLearnedMean, TableTextId(TableTextLearnedMean), kTableCheck, 178, 172, 74, 10},
        {WC_BUTTON, TD::IdEvaluation, TableTextId(TableTextEvaluation), kTableCheck, 178, 184, 74, 10},
        {WC_BUTTON, TD::IdOptionGroup, TableTextId(TableTextOptions), BS_GROUPBOX | WS_VISIBLE, 262, 160, 151, 64},
        {WC_BUTTON, TD::IdOnlyMeasured, TableTextId(TableTextOnlyMeasured), kTableCheck, 268, 172, 140, 10},
        {WC_BUTTON, TD::IdColourByType, TableTextId(TableTextColourByType), kTableCheck, 268, 184, 140, 10},
        {WC_BUTTON, TD::IdInstrumentsAndParameters, TableTextId(TableTextInstrumentsAndParameters),
         BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP | WS_VISIBLE, 268, 198, 140, 16},
        {WC_BUTTON, TD::IdExport, TableTextId(TableTextExport), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 251, 236, 50,
         14},
        {WC_BUTTON, IDOK, TableTextId(TableTextOk), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 307, 236, 50, 14},
        {WC_BUTTON, IDCANCEL, TableTextId(TableTextCancel), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 363, 236, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_tableSettingsTemplate(TD::kTemplateId, kTableSettingsTemplate);

// The column check boxes, by the column they show.
constexpr std::pair<int, int> kColumnBoxes[] = {{TD::IdTestStep, kTestStep},
                                                {TD::IdInstrument, kInstrument},
                                                {TD::IdParameter, kParameter},
                                                {TD::IdLocationChannel, kLocationChannel},
                                                {TD::IdSensor, kSensor},
                                                {TD::IdValue, kValue},
                                                {TD::IdLimit, kLimit},
                                                {TD::IdPosition, kPosition},
                                                {TD::IdLearnedMean, kLearnedMean},
                                                {TD::IdEvaluation, kEvaluation}};

}  // namespace

BEGIN_MESSAGE_MAP(CTableWindowSettingsDlg, CDialog3d)
ON_BN_CLICKED(CTableWindowSettingsDlg::IdCurrentStep, OnCurrentStep)
ON_BN_CLICKED(CTableWindowSettingsDlg::IdInstrumentsAndParameters, OnInstrumentsAndParameters)
ON_BN_CLICKED(CTableWindowSettingsDlg::IdExport, OnExport)
ON_BN_CLICKED(CTableWindowSettingsDlg::IdTestStep, OnColumn)
ON_BN_CLICKED(CTableWindowSettingsDlg::IdInstrument, OnColumn)
ON_BN_CLICKED(CTableWindowSettingsDlg::IdParameter, OnColumn)
ON_BN_CLICKED(CTableWindowSettingsDlg::IdLocationChannel, OnColumn)
ON_BN_CLICKED(CTableWindowSettingsDlg::IdSensor, OnColumn)
ON_BN_CLICKED(CTableWindowSettingsDlg::IdValue, OnColumn)
ON_BN_CLICKED(CTableWindowSettingsDlg::IdLimit, OnColumn)
ON_BN_CLICKED(CTableWindowSettingsDlg::IdPosition, OnColumn)
ON_BN_CLICKED(CTableWindowSettingsDlg::IdLearnedMean, OnColumn)
ON_WM_SIZE()
END_MESSAGE_MAP()

CTableWindowSettingsDlg::CTableWindowSettingsDlg(CTableWindowModule& module)
    : CDialog3d(VerdanUiDLL, kTemplateId), m_module(module) {}

CTableWindowSettingsDlg::~CTableWindowSettingsDlg() {
    if (IsWindow())
        DestroyWindow();
}

CClavisListCtrl& CTableWindowSettingsDlg::KeyList(int id) {
    switch (id) {
    case IdSteps: return m_steps;
    case IdInstruments: return m_instruments;
    case IdLocations: return m_locations;
    case IdChannels: return m_channels;
    default: return m_sensors;
    }
}

void CTableWindowSettingsDlg::ZeigeDialog() {
    if (m_shown && IsWindow()) {
        UpdateData(FALSE);
        BringWindowToTop();
        return;
    }
    m_shown = true;
    SetDialogTitle(m_module.UserIfName() + L"-" + platform::LoadLibraryString(VerdanInstance(), verdan_text::Options));
    DisplayDialog();
}

BOOL CTableWindowSettingsDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    D3dLayoutChild(IdFilterGroup, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdCurrentStep, CEdges::TOP_LEFT());
    D3dLayoutChild(IdSteps, CRect(0, 0, 1700, 10000));
    D3dLayoutChild(IdInstruments, CRect(1700, 0, 6000, 10000));
    D3dLayoutChild(IdLocations, CRect(6000, 0, 8000, 10000));
    D3dLayoutChild(IdChannels, CRect(8000, 0, 10000, 5000));
    D3dLayoutChild(IdSensors, CRect(8000, 5000, 10000, 10000));
    for (int id : {static_cast<int>(IdColumnGroup), static_cast<int>(IdOptionGroup), static_cast<int>(IdOnlyMeasured),
                   static_cast<int>(IdColourByType), static_cast<int>(IdInstrumentsAndParameters)})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    for (auto const& [id, column] : kColumnBoxes)
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    for (int id : {static_cast<int>(IdExport), static_cast<int>(IDOK), static_cast<int>(IDCANCEL)})
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    m_columnsChanged = false;
    verdan::TableSelections& sets = m_module.Selections();
    m_steps.Init(Clavis::qMode);
    m_steps.Fill(sets[0], 0);
    m_locations.Init(Clavis::qLocation);
    m_locations.Fill(sets[3], 0);
    m_channels.Init(Clavis::qChannel);
    m_channels.Fill(sets[2], 0);
    m_sensors.Init(Clavis::qSensor);
    m_sensors.Fill(sets[5], 0);
    InstrumentListFuellen();
    m_steps.EnableWindow(m_module.Settings().currentStepOnly == 0);
    ListsSizeColumns();
    UpdateData(FALSE);
    return TRUE;
}

void CTableWindowSettingsDlg::InstrumentListFuellen() {
    bool const parameters = m_module.Settings().instrumentsAndParameters != 0;
    verdan::TableSwitchInstrumentList(parameters, m_module.Selections());
    m_instruments.Init(parameters ? Clavis::qParameter : Clavis::qInstrument);
    m_instruments.Fill(m_module.Selections()[parameters ? 4 : 1], 0);
}

void CTableWindowSettingsDlg::ListsSizeColumns() {
    for (CClavisListCtrl* list : {&m_steps, &m_instruments, &m_locations, &m_channels, &m_sensors})
        if (list->GetSafeHwnd() != nullptr)
            list->AutosizeColumnWidth(0);
}

void CTableWindowSettingsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdSteps, m_steps);
    DDX_Control(pDX, IdInstruments, m_instruments);
    DDX_Control(pDX, IdLocations, m_locations);
    DDX_Control(pDX, IdChannels, m_channels);
    DDX_Control(pDX, IdSensors, m_sensors);
    verdan::TableSettings& settings = m_module.Settings();
    DDX_Check(pDX, IdCurrentStep, settings.currentStepOnly);
    for (auto const& [id, column] : kColumnBoxes)
        DDX_Check(pDX, id, settings.columns[static_cast<size_t>(column)]);
    DDX_Check(pDX, IdOnlyMeasured, settings.onlyMeasured);
    DDX_Check(pDX, IdColourByType, settings.colourByType);
    DDX_Check(pDX, IdInstrumentsAndParameters, settings.instrumentsAndParameters);
}

void CTableWindowSettingsDlg::OnCurrentStep() {
    UpdateData(TRUE);
    m_steps.EnableWindow(m_module.Settings().currentStepOnly == 0);
}

void CTableWindowSettingsDlg::OnColumn() { m_columnsChanged = true; }

void CTableWindowSettingsDlg::OnInstrumentsAndParameters() {
    UpdateData(TRUE);
    InstrumentListFuellen();
    ListsSizeColumns();
}

void CTableWindowSettingsDlg::OnExport() { m_module.ExportAusfuehren(); }

void CTableWindowSettingsDlg::OnSize(UINT type, int cx, int cy) {
    CDialog3d::OnSize(type, cx, cy);
    ListsSizeColumns();
}

void CTableWindowSettingsDlg::OnOK() {
    UpdateData(TRUE);
    verdan::TableKeepAKeyColumn(m_module.Settings());
    verdan::TableSelections& sets = m_module.Selections();
    m_steps.Retrieve(sets[0]);
    m_instruments.Retrieve(sets[m_module.Settings().instrumentsAndParameters != 0 ? 4 : 1]);
    m_locations.Retrieve(sets[3]);
    m_channels.Retrieve(sets[2]);
    m_sensors.Retrieve(sets[5]);
    bool const changed = m_columnsChanged;
    Close();
    m_module.EinstellungenUebernehmen(changed);
    m_columnsChanged = false;
}

void CTableWindowSettingsDlg::OnCancel() { Close(); }

void CTableWindowSettingsDlg::Close() {
    m_shown = false;
    DestroyWindow();
}
