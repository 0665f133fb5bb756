/*
 * Runs a scope module's settings window: its input connections, the parts that make up curve
 * names, and the list of curves with their display, pane and colour. Show loads the flags from the
 * module and opens the window; OnInitDialog binds the controls and fills both lists; after that
 * OnCommand and OnNotify route each action to its handler. A curve row carries its six-number key,
 * by which the handlers find the curve in the module again. Edits reach the module as they are
 * made, so OK adds a notice and, for changed naming flags, an update of all curves, while Cancel
 * just closes.
 */
#include "display-modules/ui/ScopeModuleDialog.h"

#include "display-modules/scope/LimitScopeModule.h"
#include "display-modules/scope/ScopeModule.h"
#include "display-modules/ui/PanoretUiLibrary.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvStoreServer.h"
#include "Sibrant/Clavis.h"
#include "plot/ui/Scope.h"
#include "dialog-toolkit/ui/Farbtabellen.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <cstring>

namespace {

using D = CScopeModuleDialog;

// Common styles of the template's controls. Group boxes leave out the tab stop because they take
// no input.
constexpr DWORD kChild = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | kChild;
constexpr DWORD kGroup = BS_GROUPBOX | WS_VISIBLE;
// Black marks the rows of displayed curves and grey those of hidden ones.
constexpr COLORREF kShownText = RGB(0, 0, 0);
constexpr COLORREF kHiddenText = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kBackground = RGB(0xFF, 0xFF, 0xFF);

// Texts of the window library's string table.
enum : UINT {
    ConnectTip = 2,
    DisconnectTip = 3,
    DisplayTitle = 4,
    ConnectFailed = 604,
    Caption = 169,
    // The entries after this one count up from 1201, so LearnedMeanText is 1219. A new entry in
    // the middle would shift the ids behind it away from their texts.
    ConnectionsText = 1201,
    NamingText,
    LocationText,
    ChannelText,
    MixText,
    SensorText,
    InstrumentText,
    ParameterText,
    FilterText,
    SourcesText,
    ResetText,
    RefreshText,
    AllOnText,
    AllOffText,
    NewCurvesText,
    ColourEntryText,
    MeasuredCurvesText,
    LimitsText,
    LearnedMeanText
};

// Positions and sizes are in dialog units, in the order left, top, width, height. The mix box is
// set in by 10 units because it depends on the channel box above it. The two icon buttons have no
// text here and get their pictures in OnInitDialog. The colour list's height of 150 includes its
// dropped part.
const DialogTemplate kSourcesTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    350,
    272,
    MAKEINTRESOURCEW(Caption),
    nullptr,
    0,
    {
        {WC_BUTTON, D::IdConnectionsGroup, MAKEINTRESOURCEW(ConnectionsText), kGroup, 5, 5, 230, 118},
        {WC_EDIT, D::IdWireName, L"", ES_AUTOHSCROLL | WS_BORDER | kChild, 10, 17, 178, 13},
        {WC_BUTTON, D::IdConnect, L"", BS_ICON | kChild, 193, 16, 18, 15},
        {WC_BUTTON, D::IdDisconnect, L"", BS_ICON | kChild, 213, 16, 18, 15},
        {WC_LISTVIEW, D::IdConnections, L"", LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS | WS_BORDER | kChild,
         10, 35, 220, 83},
        {WC_BUTTON, D::IdNamingGroup, MAKEINTRESOURCEW(NamingText), kGroup, 240, 5, 105, 98},
        {WC_BUTTON, D::IdLocation, MAKEINTRESOURCEW(LocationText), kCheck, 246, 16, 95, 10},
        {WC_BUTTON, D::IdChannel, MAKEINTRESOURCEW(ChannelText), kCheck, 246, 29, 95, 10},
        {WC_BUTTON, D::IdMix, MAKEINTRESOURCEW(MixText), kCheck, 256, 41, 85, 10},
        {WC_BUTTON, D::IdSensor, MAKEINTRESOURCEW(SensorText), kCheck, 246, 54, 95, 10},
        {WC_BUTTON, D::IdInstrument, MAKEINTRESOURCEW(InstrumentText), kCheck, 246, 67, 95, 10},
        {WC_BUTTON, D::IdParameter, MAKEINTRESOURCEW(ParameterText), kCheck, 246, 80, 95, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(1), BS_DEFPUSHBUTTON | kChild, 295, 108, 50, 14},
        {WC_BUTTON, D::IdFilterGroup, MAKEINTRESOURCEW(FilterText), kGroup, 5, 126, 340, 142},
        {WC_BUTTON, D::IdSources, MAKEINTRESOURCEW(SourcesText), kChild, 10, 138, 55, 14},
        {WC_BUTTON, D::IdReset, MAKEINTRESOURCEW(ResetText), kChild, 230, 138, 50, 14},
        {WC_BUTTON, D::IdRefresh, MAKEINTRESOURCEW(RefreshText), kChild, 285, 138, 55, 14},
        {WC_LISTVIEW, D::IdCurves, L"", LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER | kChild, 10, 156,
         330, 90},
        {WC_BUTTON, D::IdAllOn, MAKEINTRESOURCEW(AllOnText), kChild, 10, 250, 40, 14},
        {WC_BUTTON, D::IdAllOff, MAKEINTRESOURCEW(AllOffText), kChild, 55, 250, 40, 14},
        {WC_BUTTON, D::IdNewCurvesOn, MAKEINTRESOURCEW(NewCurvesText), kCheck, 100, 252, 120, 10},
        {WC_EDIT, D::IdPane, L"", ES_NUMBER | ES_READONLY | WS_BORDER | kChild, 224, 251, 24, 13},
        {UPDOWN_CLASS, D::IdPaneSpin, L"", UDS_ARROWKEYS | WS_VISIBLE, 248, 251, 10, 13},
        {WC_COMBOBOX, D::IdColour, L"", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | kChild, 262, 250, 78, 150},
    }};
// Static registration, so the template is known by its id before a dialog object is opened with
// it.
const platform::ui::DialogTemplateRegistration g_sourcesTemplate(CScopeModuleDialog::kTemplateId, kSourcesTemplate);

// The sources menu; the stores after the first are appended when the dialog opens.
const std::vector<MenuTemplateItem> kSourcesMenuItems = {
    {MF_POPUP,
     0,
     L"Sources",
     {{MF_STRING, panoret::ScopeSources::kMeasuredCommand, MAKEINTRESOURCEW(MeasuredCurvesText), {}},
      {MF_STRING, panoret::ScopeSources::kLimitsCommand, MAKEINTRESOURCEW(LimitsText), {}},
      {MF_STRING, panoret::ScopeSources::kMeanCommand, MAKEINTRESOURCEW(LearnedMeanText), {}}}}};
// OnInitDialog loads this menu by its id, and only for a limit scope.
const platform::ui::MenuTemplateRegistration g_sourcesMenu(CScopeModuleDialog::kSourcesMenuId, kSourcesMenuItems);

// The connect (a plus) and disconnect (a minus) icons.
const char kConnectIcon[] = R"(/* XPM */
static const char* connect[] = {
"16 16 2 1",
"  c None",
". c #1E8C3C",
"                ",
"                ",
"      ....      ",
"      ....      ",
"      ....      ",
"      ....      ",
"  ............  ",
"  ............  ",
"  ............  ",
"  ............  ",
"      ....      ",
"      ....      ",
"      ....      ",
"      ....      ",
"                ",
"                "};
)";

const char kDisconnectIcon[] = R"(/* XPM */
static const char* disconnect[] = {
"16 16 2 1",
"  c None",
". c #B41E1E",
"                ",
"                ",
"                ",
"                ",
"                ",
"                ",
"  ............  ",
"  ............  ",
"  ............  ",
"  ............  ",
"                ",
"                ",
"                ",
"                ",
"                ",
"                "};
)";

// The length is counted without the closing zero.
const platform::ui::ImageResourceRegistration g_connectIcon(platform::ui::ImageResourceKind::Icon,
                                                            CScopeModuleDialog::kConnectIcon, kConnectIcon,
                                                            std::strlen(kConnectIcon));
const platform::ui::ImageResourceRegistration g_disconnectIcon(platform::ui::ImageResourceKind::Icon,
                                                               CScopeModuleDialog::kDisconnectIcon, kDisconnectIcon,
                                                               std::strlen(kDisconnectIcon));

CString Text(UINT id) { return platform::LoadLibraryString(id); }

// A plain function, so that FillRows can hand its address to the source rows; the sources menu
// uses it as well.
CString LearnStoreName(int store) { return CEvStoreServer<CQEvLearnStore>::Object().StoreName(store); }

// Colours the entries of the colour list and the display cells that are rewritten after an edit.
COLORREF PaletteColour(int index) { return static_cast<COLORREF>(CnScope::RgbFarbe(index)); }
// The shared scope colour table, which the list fills its display cells from.
COLORREF TableColour(int index) { return static_cast<COLORREF>(Farbtabellen::ScopeFarbe(index)); }

}  // namespace

// Only the owner-draw messages are mapped. Commands and notifications are sorted out in the
// OnCommand and OnNotify overrides.
BEGIN_MESSAGE_MAP(CScopeModuleDialog, CDialog3d)
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CScopeModuleDialog::CScopeModuleDialog(CScopeModule& module)
    : CDialog3d(PanoretUiDLL, kTemplateId), m_module(module),
      m_limitMode(dynamic_cast<CLimitScopeModule*>(&module) != nullptr) {
    // The flags are valid from construction on, so NamingBits can be asked before the first Show.
    SetNamingBits(module.NamingBits());
    m_newCurvesOn = module.NewCurvesAlwaysOn() ? 1 : 0;
}

// Takes the window down while the control members bound to it still exist.
CScopeModuleDialog::~CScopeModuleDialog() { Close(); }

void CScopeModuleDialog::Show() {
    if (Open()) {
        BringWindowToTop();
        return;
    }
    // Read afresh at each opening, since the module's flags may have changed while the window was
    // closed. The members must be set before DisplayDialog, because OnInitDialog copies them into
    // the boxes.
    SetNamingBits(m_module.NamingBits());
    // OnOK compares with this to decide whether the curves have to be told.
    m_bitsAtOpen = NamingBits();
    m_newCurvesOn = m_module.NewCurvesAlwaysOn() ? 1 : 0;
    m_open = DisplayDialog() != 0;
}

// May be called repeatedly, for example by OK and later by the destructor; the second call finds
// no window.
void CScopeModuleDialog::Close() {
    m_open = false;
    if (IsWindow())
        DestroyWindow();
}

// Joins the six boxes into the module's flag word: channel and mix ticked give nameChannel |
// nameMix. SetNamingBits is its inverse.
int CScopeModuleDialog::NamingBits() const {
    return (m_instrument ? CScopeModule::nameInstrument : 0) | (m_channel ? CScopeModule::nameChannel : 0) |
           (m_location ? CScopeModule::nameLocation : 0) | (m_sensor ? CScopeModule::nameSensor : 0) |
           (m_parameter ? CScopeModule::nameParameter : 0) | (m_mix ? CScopeModule::nameMix : 0);
}

// Bits other than these six have no box and do not come back from NamingBits.
void CScopeModuleDialog::SetNamingBits(int bits) {
    m_instrument = (bits & CScopeModule::nameInstrument) ? 1 : 0;
    m_channel = (bits & CScopeModule::nameChannel) ? 1 : 0;
    m_location = (bits & CScopeModule::nameLocation) ? 1 : 0;
    m_sensor = (bits & CScopeModule::nameSensor) ? 1 : 0;
    m_parameter = (bits & CScopeModule::nameParameter) ? 1 : 0;
    m_mix = (bits & CScopeModule::nameMix) ? 1 : 0;
}

// Transfers between members and controls in the direction UpdateData asks for.
void CScopeModuleDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdWireName, m_wireName);
    DDX_Check(pDX, IdInstrument, m_instrument);
    DDX_Check(pDX, IdChannel, m_channel);
    DDX_Check(pDX, IdLocation, m_location);
    DDX_Check(pDX, IdSensor, m_sensor);
    DDX_Check(pDX, IdParameter, m_parameter);
    DDX_Check(pDX, IdMix, m_mix);
    DDX_Check(pDX, IdNewCurvesOn, m_newCurvesOn);
    DDX_Text(pDX, IdPane, m_paneNumber);
    // The flags the dialog shows are the ones the module names and creates curves by.
    if (pDX->m_bSaveAndValidate) {
        // Runs at each UpdateData(TRUE), so connecting, selecting a curve or clicking the channel
        // box also hands the flags to the module, not just OK.
        m_module.SetNamingBits(NamingBits());
        m_module.SetNewCurvesAlwaysOn(m_newCurvesOn != 0);
    }
}

BOOL CScopeModuleDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(GetDialogTitle());
    // These keep their height and stretch with the width; the curve list and its frame further
    // down also take up the added height.
    for (int id : {IdConnectionsGroup, IdConnections, IdWireName})
        D3dLayoutChild(id, CEdges::LEFT_RIGHT() | CEdges::TOP());
    D3dLayoutChild(IdConnect, CEdges::TOP_LEFT());
    // The casts give the list one element type. IDOK is a plain number and the others are
    // enumerators, and a loop over a braced list cannot deduce a type from a mixture.
    for (int id : {int(IdDisconnect), int(IdNamingGroup), int(IdInstrument), int(IdChannel), int(IdMix),
                   int(IdLocation), int(IdSensor), int(IdParameter), int(IDOK)})
        D3dLayoutChild(id, CEdges::TOP_RIGHT());
    for (int id : {IdFilterGroup, IdCurves})
        D3dLayoutChild(id, CEdges::LEFT_RIGHT() | CEdges::TOP_BOTTOM());
    D3dLayoutChild(IdSources, CEdges::TOP_LEFT());
    D3dLayoutChild(IdReset, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdRefresh, CEdges::TOP_RIGHT());
    for (int id : {IdAllOn, IdAllOff, IdNewCurvesOn})
        D3dLayoutChild(id, CEdges::BOTTOM_LEFT());
    for (int id : {IdPane, IdPaneSpin, IdColour})
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);

    m_connectButton.SubclassDlgItem(IdConnect, this);
    m_disconnectButton.SubclassDlgItem(IdDisconnect, this);
    m_connectButton.SetIcon(::LoadIconW(PanoretUiDLL.hModule, MAKEINTRESOURCEW(kConnectIcon)));
    m_disconnectButton.SetIcon(::LoadIconW(PanoretUiDLL.hModule, MAKEINTRESOURCEW(kDisconnectIcon)));
    m_tips.Create(this);
    m_tips.AddTool(&m_connectButton, Text(ConnectTip));
    m_tips.AddTool(&m_disconnectButton, Text(DisconnectTip));
    m_tips.Activate(TRUE);

    m_mixBox.SubclassDlgItem(IdMix, this);
    // The mix flag can be changed only while the channel is part of the name. ChannelChanged keeps
    // this up later.
    m_mixBox.EnableWindow(m_channel != 0);
    m_paneEdit.SubclassDlgItem(IdPane, this);
    m_paneSpin.SubclassDlgItem(IdPaneSpin, this);
    // The lower bound is the highest pane and the upper bound is 1, so the up arrow counts down
    // towards the first pane.
    m_paneSpin.SetRange(CScopeModule::kPanes, 1);

    m_connections.SubclassDlgItem(IdConnections, this);
    m_connections.InsertColumn(0, L"", LVCFMT_LEFT, 300);
    FillConnections();

    m_curves.SubclassDlgItem(IdCurves, this);
    // With one-click activation a single click sends LVN_ITEMACTIVATE, which OnNotify takes as the
    // choice of a curve.
    m_curves.SetExtendedStyle(m_curves.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE);
    // A click on a row's box goes to RowChecked; the column passed along is not needed.
    m_curves.m_StateCallback = [this](int row, int) { RowChecked(row); };
    // The columns come first, because FillRows writes by the column numbers found here.
    SetUpColumns();
    FillRows();

    m_colour.SubclassDlgItem(IdColour, this);
    m_colour.ResetContent();
    // The entries share one text, since OnDrawItem paints them as plain colour bars. What counts
    // is the position, which is the colour number.
    for (int i = 0; i < CScopeModule::kColours; ++i)
        m_colour.AddString(Text(ColourEntryText));
    // No curve is chosen yet, so there is nothing for the pane and colour controls to act on.
    EnableCurveControls(false);

    m_sourcesButton.SubclassDlgItem(IdSources, this);
    if (m_limitMode) {
        // This method runs again at each opening, so the menu of the previous one is freed before
        // the new handle is attached.
        if (m_sourcesMenu.GetSafeHmenu() != nullptr)
            m_sourcesMenu.DestroyMenu();
        m_sourcesMenu.Attach(::LoadMenuW(PanoretUiDLL.hResource, MAKEINTRESOURCEW(kSourcesMenuId)));
        CMenu* sub = m_sourcesMenu.GetSafeHmenu() != nullptr ? m_sourcesMenu.GetSubMenu(0) : nullptr;
        if (sub != nullptr) {
            auto check = [](bool on) { return static_cast<UINT>(MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
            sub->CheckMenuItem(panoret::ScopeSources::kMeasuredCommand, check(m_sources.MeasuredOn()));
            sub->CheckMenuItem(panoret::ScopeSources::kLimitsCommand, check(m_sources.LimitsOn()));
            sub->CheckMenuItem(panoret::ScopeSources::kMeanCommand, check(m_sources.MeanOn(0)));
            auto& server = CEvStoreServer<CQEvLearnStore>::Object();
            // Store 0 already has its entry in the template, so the loop starts at 1. A MaxIndex
            // of 4 gives stores 1 to 3, cut off at kMenuStores.
            int const stores = std::min(static_cast<int>(server.MaxIndex()) - 1, panoret::ScopeSources::kMenuStores);
            // A missing store is passed over without closing the gap: store 3 keeps kMeanCommand +
            // 3 even if store 2 is absent. SourcesCommand relies on this when it turns a command
            // back into a store number.
            for (int n = 1; n <= stores; ++n)
                if (server.Store(n) != nullptr)
                    sub->AppendMenu(MF_STRING | (m_sources.MeanOn(n) ? MF_CHECKED : 0u),
                                    panoret::ScopeSources::kMeanCommand + static_cast<unsigned>(n), LearnStoreName(n));
            // The button borrows the popup's handle. m_sourcesMenu keeps owning it and must not be
            // destroyed while the button can still open it.
            m_sourcesButton.m_hMenu = sub->GetSafeHmenu();
        }
    } else {
        m_sourcesButton.ShowWindow(SW_HIDE);
    }
    UpdateData(FALSE);
    return TRUE;
}

// Rebuilds the list from the module's submodules and keeps just the dynamic inputs. The row is
// counted separately because other submodules are passed over.
void CScopeModuleDialog::FillConnections() {
    m_connections.DeleteAllItems();
    int row = 0;
    CModuleList& subModules = m_module.SubModules();
    for (POSITION position = subModules.GetHeadPosition(); position != nullptr;) {
        CModule* module = subModules.GetNextModule(position);
        if (module->Name() != L"DynInput")
            continue;
        CString const name = module->UserIfName().Left(79);
        m_connections.InsertItem(row, name);
        // Disconnect takes the module back from here, so the list has to be refilled after each
        // change to the connections.
        m_connections.SetItemData(row, reinterpret_cast<DWORD_PTR>(module));
        ++row;
    }
}

// The sensor and instrument columns appear only when the module's curves call for them. With both,
// parameter and display are columns 4 and 5; with neither, 2 and 3.
void CScopeModuleDialog::SetUpColumns() {
    panoret::ScopeSources::Columns const columns = panoret::ScopeSources::ColumnsOf(m_module.Kurven());
    m_curves.DeleteAllColumns();
    int column = 0;
    m_curves.InsertColumn(column++, Clavis::LocationName(), LVCFMT_LEFT, 90);
    m_curves.InsertColumn(column++, Clavis::ChannelName(), LVCFMT_LEFT, 60);
    // -1 stands for an absent column, and FillRows tests for it before writing.
    m_sensorColumn = m_instrumentColumn = -1;
    if (columns.sensor) {
        m_sensorColumn = column;
        m_curves.InsertColumn(column++, Clavis::SensorName(), LVCFMT_LEFT, 60);
    }
    if (columns.instrument) {
        m_instrumentColumn = column;
        m_curves.InsertColumn(column++, Clavis::InstrumentName(), LVCFMT_LEFT, 90);
    }
    m_parameterColumn = column;
    m_curves.InsertColumn(column++, Clavis::ParameterName(), LVCFMT_LEFT, 80);
    // Display has to stay the last column: RowChecked and AllCurves recolour the columns before it
    // and leave its own colour alone.
    m_displayColumn = column;
    m_curves.InsertColumn(column, Text(DisplayTitle), LVCFMT_CENTER, 50);
}

// Builds the list anew from the sources that are switched on. SetUpColumns must have run before.
void CScopeModuleDialog::FillRows() {
    m_curves.DeleteAllItems();
    std::vector<panoret::SourceRow> const rows =
        m_sources.Rows(m_module.Kurven(), m_module.ParamInstance(), &LearnStoreName);
    // Batch mode covers the whole filling and ends before the widths are fitted to the finished
    // rows.
    m_curves.SetBatchInsertMode(true);
    int row = 0;
    for (panoret::SourceRow const& source : rows) {
        COLORREF const text = source.shown ? kShownText : kHiddenText;
        m_curves.InsertItem(row, source.location.c_str(), text, kBackground, nullptr, source.key.Mode());
        m_curves.SetCheckbox(row, 0, source.shown ? 1 : 0);
        m_curves.SetItemText(row, 1, source.channel.c_str(), text, kBackground);
        if (m_sensorColumn >= 0)
            m_curves.SetItemText(row, m_sensorColumn, source.sensor.c_str(), text, kBackground);
        if (m_instrumentColumn >= 0)
            m_curves.SetItemText(row, m_instrumentColumn, source.instrument.c_str(), text, kBackground);
        m_curves.SetItemText(row, m_parameterColumn, source.parameter.c_str(), text, kBackground);
        // This cell keeps black text even for a hidden curve; its background carries the curve's
        // colour.
        m_curves.SetItemText(row, m_displayColumn, source.display.c_str(), kShownText,
                             TableColour(source.displayColour));
        CClavis const& key = source.key;
        // RowKey hands these numbers straight to the key's constructor, so their order must be the
        // one the constructor expects.
        int const six[6] = {key.Mode(), key.Instrument(), key.Channel(), key.Location(), key.Parameter(), key.Sensor()};
        m_curves.SetItemClavis(row, six);
        ++row;
    }
    m_curves.SetBatchInsertMode(false);
    m_curves.AutosizeColumnWidth();
}

CClavis CScopeModuleDialog::RowKey(int row) const {
    int six[6] = {};
    m_curves.GetItemClavis(row, six);
    return CClavis(six);
}

// Gives -1 without a selection and also before the list is bound to its window.
int CScopeModuleDialog::CurrentRow() const {
    return m_curves.GetSafeHwnd() != nullptr ? m_curves.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CScopeModuleDialog::EnableCurveControls(bool enable) {
    m_paneEdit.EnableWindow(enable);
    m_paneSpin.EnableWindow(enable);
    m_colour.EnableWindow(enable);
}

// Expects the pane as shown, counted from 1.
void CScopeModuleDialog::ShowDisplayCell(int row, int pane, int colour) {
    CString text;
    text.Format(L"%d", pane);
    m_curves.SetItemText(row, m_displayColumn, text, kShownText, PaletteColour(colour));
}

// Reads the typed name first and ignores an empty one. On success the list is refilled; on failure
// the name takes the place of %1 in the message and stays in the field for another try.
void CScopeModuleDialog::Connect() {
    UpdateData(TRUE);
    if (m_wireName.IsEmpty())
        return;
    if (m_module.KabelAnschliessen(m_wireName, true)) {
        FillConnections();
        return;
    }
    CString message = Text(ConnectFailed);
    message.Replace(L"%1", m_wireName);
    AfxMessageBox(message, MB_OK | MB_ICONERROR);
}

// The selected wires are gathered before the first is detached, so the walk through the selection
// does not depend on what detaching changes. The refill then drops the old module pointers from
// the rows.
void CScopeModuleDialog::Disconnect() {
    std::vector<CModule*> wires;
    for (POSITION position = m_connections.GetFirstSelectedItemPosition(); position != nullptr;)
        wires.push_back(
            reinterpret_cast<CModule*>(m_connections.GetItemData(m_connections.GetNextSelectedItem(position))));
    for (CModule* wire : wires)
        m_module.KabelAbtrennen(wire);
    FillConnections();
    m_wireName.Empty();
    UpdateData(FALSE);
}

// Called by the list after a box has changed, so the new state is read from the box. Pane and
// colour can be set only for a displayed curve, and the controls follow at once.
void CScopeModuleDialog::RowChecked(int row) {
    bool const show = m_curves.GetCheckbox(row, 0) != 0;
    m_module.KurveAnzeigen(RowKey(row), show);
    COLORREF const text = show ? kShownText : kHiddenText;
    for (int column = 0; column < m_displayColumn; ++column)
        m_curves.SetItemColors(row, column, text, kBackground);
    EnableCurveControls(show);
}

// Sets the boxes itself as well as telling the module, since no row was clicked. It covers the
// listed rows, so curves of sources that are switched off are not touched.
void CScopeModuleDialog::AllCurves(bool show) {
    COLORREF const text = show ? kShownText : kHiddenText;
    for (int row = 0; row < m_curves.GetItemCount(); ++row) {
        m_module.KurveAnzeigen(RowKey(row), show);
        m_curves.SetCheckbox(row, 0, show ? 1 : 0);
        for (int column = 0; column < m_displayColumn; ++column)
            m_curves.SetItemColors(row, column, text, kBackground);
    }
}

void CScopeModuleDialog::CurveSelected(int row) {
    if (row < 0 || row >= m_curves.GetItemCount())
        return;
    CScopeModule::KvEintrag_t const entry = m_module.FindeKurve(RowKey(row), 3);
    // Takes over the boxes before the pane number changes; otherwise the UpdateData(FALSE) below
    // would put back older ticks.
    UpdateData(TRUE);
    bool const visible = !entry.hidden;
    EnableCurveControls(visible);
    m_colour.SetCurSel(visible ? entry.colour : 0);
    // The module counts panes from 0 and the dialog from 1: pane 2 is shown as 3. A hidden curve
    // shows 0.
    m_paneNumber = visible ? entry.pane + 1 : 0;
    UpdateData(FALSE);
    m_colour.Invalidate();
}

// Steps on from the number shown for the selected curve and keeps the curve's colour.
void CScopeModuleDialog::PaneStep(int delta) {
    int const row = CurrentRow();
    if (row < 0)
        return;
    CClavis const key = RowKey(row);
    CScopeModule::KvEintrag_t const entry = m_module.FindeKurve(key, 3);
    // At pane 1 a step of -1 stays at 1, and at kPanes a step of +1 stays there.
    m_paneNumber = std::clamp(m_paneNumber + delta, 1, CScopeModule::kPanes);
    m_module.KurvenFarbeSetzen(key, entry.colour, m_paneNumber - 1);
    ShowDisplayCell(row, m_paneNumber, entry.colour);
    UpdateData(FALSE);
    // Keeps the row selected, so that the next step finds it through CurrentRow.
    m_curves.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The counterpart of PaneStep: the colour changes and the pane stays. Without a chosen colour or
// row nothing happens.
void CScopeModuleDialog::ColourChosen() {
    int const colour = m_colour.GetCurSel();
    if (colour < 0)
        return;
    int const row = CurrentRow();
    if (row < 0)
        return;
    CClavis const key = RowKey(row);
    CScopeModule::KvEintrag_t const entry = m_module.FindeKurve(key, 3);
    m_module.KurvenFarbeSetzen(key, colour, entry.pane);
    // The entry's pane counts from 0 and the cell from 1.
    ShowDisplayCell(row, entry.pane + 1, colour);
    m_colour.Invalidate();
    m_curves.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Empties the list at once and leaves the refill to the timer in WindowProc, which shows the
// curves the module holds by then.
void CScopeModuleDialog::Reset() {
    m_module.AlleKurvenEntfernen(true);
    m_curves.DeleteAllItems();
    SetTimer(kRefillTimer, kRefillDelayMs, nullptr);
}

void CScopeModuleDialog::ChannelChanged() {
    // Reading the boxes also passes the flags to the module, so this change takes effect before
    // OK.
    UpdateData(TRUE);
    m_mixBox.EnableWindow(m_channel != 0);
}

// A command that Toggle does not accept leaves menu and list unchanged.
void CScopeModuleDialog::SourcesCommand(unsigned command) {
    if (!m_sources.Toggle(command))
        return;
    if (CMenu* sub = m_sourcesMenu.GetSafeHmenu() != nullptr ? m_sourcesMenu.GetSubMenu(0) : nullptr) {
        bool on = false;
        if (command == panoret::ScopeSources::kMeasuredCommand)
            on = m_sources.MeasuredOn();
        else if (command == panoret::ScopeSources::kLimitsCommand)
            on = m_sources.LimitsOn();
        else
            on = m_sources.MeanOn(static_cast<int>(command - panoret::ScopeSources::kMeanCommand));
        // The menu is built just once per opening, so its tick has to be brought into line here.
        sub->CheckMenuItem(command, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    }
    // The columns stay as they are; only the rows depend on the chosen sources here.
    FillRows();
}

// Compared with the bits as the window opened: the channel box reads the flags at once, so the
// flags just before OK may already hold the change.
void CScopeModuleDialog::OnOK() {
    // Fetches the last box states and passes them to the module before it is informed.
    UpdateData(TRUE);
    m_module.Informieren(lookup::write);
    // All curves are updated only when their naming has really changed.
    if (NamingBits() != m_bitsAtOpen)
        m_module.AlleKurvenGeaendert();
    Close();
}

// Takes nothing back: connections, displayed curves, panes, colours and flags already handed over
// stay in the module.
void CScopeModuleDialog::OnCancel() { Close(); }

// Clicks without a case here, such as OK, go on to the base class, which leads them to OnOK or
// OnCancel.
BOOL CScopeModuleDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT const code = HIWORD(wParam);
    int const id = LOWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case IdConnect: Connect(); return TRUE;
        case IdDisconnect: Disconnect(); return TRUE;
        case IdChannel: ChannelChanged(); return TRUE;
        case IdAllOn: AllCurves(true); return TRUE;
        case IdAllOff: AllCurves(false); return TRUE;
        case IdReset: Reset(); return TRUE;
        case IdRefresh:
            // Newly arrived curves may need a sensor or instrument column, so the columns are
            // worked out again before the rows.
            SetUpColumns();
            FillRows();
            return TRUE;
        // The menu button reports its choice as a click and keeps the chosen command in
        // m_nMenuResult.
        case IdSources: SourcesCommand(static_cast<unsigned>(m_sourcesButton.m_nMenuResult)); return TRUE;
        default: break;
        }
    }
    if (code == CBN_SELCHANGE && id == IdColour) {
        ColourChosen();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

// The connection click and the curve activation still reach the base class; only the spin's step
// is finished here.
BOOL CScopeModuleDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    if (header != nullptr) {
        if (header->idFrom == IdConnections && header->code == NM_CLICK) {
            int const row = m_connections.GetNextItem(-1, LVNI_SELECTED);
            if (row >= 0) {
                // A clicked connection puts its name in the edit field, from where it can be
                // connected again after being detached.
                m_wireName = m_connections.GetItemText(row, 0);
                UpdateData(FALSE);
            }
        } else if (header->idFrom == IdPaneSpin && header->code == UDN_DELTAPOS) {
            PaneStep(reinterpret_cast<NMUPDOWN const*>(lParam)->iDelta);
            *pResult = 1;  // the edit shows the pane number, not the spin's position
            return TRUE;
        } else if (header->idFrom == IdCurves && header->code == LVN_ITEMACTIVATE) {
            CurveSelected(reinterpret_cast<NMITEMACTIVATE const*>(lParam)->iItem);
        }
    }
    return CDialog3d::OnNotify(wParam, lParam, pResult);
}

// The tips see each message before it is dispatched, which lets them follow the mouse over the two
// icon buttons. They have a window only after OnInitDialog.
BOOL CScopeModuleDialog::PreTranslateMessage(MSG* pMsg) {
    if (m_tips.m_hWnd)
        m_tips.RelayEvent(pMsg);
    return CDialog3d::PreTranslateMessage(pMsg);
}

LRESULT CScopeModuleDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kRefillTimer) {
        // Windows timers repeat until stopped, and one refill per reset is enough.
        KillTimer(kRefillTimer);
        SetUpColumns();
        FillRows();
        return 0;
    }
    LRESULT const result = CDialog3d::WindowProc(message, wParam, lParam);
    // Sizes can arrive before OnInitDialog has bound the list. The base class goes first, so the
    // columns are fitted to the list's new width.
    if (message == WM_SIZE && m_curves.GetSafeHwnd() != nullptr)
        m_curves.AutosizeColumnWidth();
    return result;
}

// Windows asks for the item size while the colour list is being created, before it is bound to its
// member, so the dialog has to answer.
void CScopeModuleDialog::OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure) {
    if (id == IdColour && measure != nullptr) {
        measure->itemHeight = kColourItemHeight;
        measure->itemWidth = kColourItemWidth;
        return;
    }
    Default();
}

void CScopeModuleDialog::OnDrawItem(int id, LPDRAWITEMSTRUCT draw) {
    if (id != IdColour || draw == nullptr) {
        Default();
        return;
    }
    // An empty selection has the item number -1 as an unsigned value. The cast makes it negative,
    // and the range test drops it.
    int const item = static_cast<int>(draw->itemID);
    if (item < 0 || item >= CScopeModule::kColours)
        return;
    CRect rect(draw->rcItem);
    // Filling is done by opaque text output without characters, which paints the rectangle in the
    // background colour. One pixel is left free on each side for the focus frame.
    rect.DeflateRect(1, 1);
    ::SetBkColor(draw->hDC, PaletteColour(item));
    ::ExtTextOutW(draw->hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    // DrawFocusRect inverts, so the call at the loss of focus removes the frame drawn at its gain.
    // That works because the fill leaves the border pixels alone.
    if (draw->itemAction & ODA_FOCUS)
        ::DrawFocusRect(draw->hDC, &draw->rcItem);
}
