#include "evaluation/ui/ValueInspector.h"

#include "platform/core/LibraryStrings.h"
#include "evaluation/VerdanLibrary.h"
#include "evaluation/ui/VerdanUiLibrary.h"

#include "evaluation/VerdanStrings.h"
#include "evaluation/ui/internal/UiTexts.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Fundrel/LibMgr.h"
#include "plot/ui/Scope.h"

#include "platform/ui/Dc.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <set>

namespace {

using I = CQEvValueInspector;

wchar_t const kInspectorCommand[] = L"HalloInspektorQ";
constexpr int kTreeBitmap = 93;
constexpr DWORD kGroup = BS_GROUPBOX | WS_VISIBLE;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

// Texts of the dialog in the window library's string table.
enum : UINT {
    TextCaption = 20310,
    TextSearchFor = 20311,
    TextRecent = 20312,
    TextSearch = 20313,
    TextResult = 20314,
    TextShowCurves = 20315,
    TextOk = 20316,
    TextScopeTitle = 20317
};

wchar_t const* T(UINT id) { return MAKEINTRESOURCEW(id); }

const DialogTemplate kInspectorTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    320,
    260,
    T(TextCaption),
    nullptr,
    0,
    {
        {WC_BUTTON, I::IdSearchGroup, T(TextSearchFor), kGroup, 7, 4, 306, 100},
        {WC_LISTVIEW, I::IdKey, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 14, 15, 292, 66},
        {WC_BUTTON, I::IdRecent, T(TextRecent), kPush | BS_OWNERDRAW, 14, 85, 70, 14},
        {WC_BUTTON, I::IdSearch, T(TextSearch), kPush, 246, 85, 60, 14},
        {WC_BUTTON, I::IdResultGroup, T(TextResult), kGroup, 7, 108, 306, 124},
        {WC_EDIT, I::IdReport, L"",
         ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 14, 119, 292,
         107},
        {WC_BUTTON, I::IdShowCurves, T(TextShowCurves), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, 240, 100, 10},
        {WC_BUTTON, IDOK, T(TextOk), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 135, 238, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_inspectorTemplate(I::IDD, kInspectorTemplate);

const std::vector<MenuTemplateItem> kRecentItems{{MF_POPUP,
                                                  0,
                                                  L"Recent Items",
                                                  {{MF_STRING, 32773, L"Recent Item 1", {}},
                                                   {MF_STRING, 32774, L"Recent Item 2", {}},
                                                   {MF_STRING, 32775, L"Recent Item 3", {}},
                                                   {MF_STRING, 32776, L"Recent Item 4", {}},
                                                   {MF_STRING, 32777, L"Recent Item 5", {}},
                                                   {MF_STRING, 32778, L"Recent Item 6", {}},
                                                   {MF_STRING, 32779, L"Recent Item 7", {}}}}};
const platform::ui::MenuTemplateRegistration g_recentMenu(I::kRecentMenu, kRecentItems);

CModuleRegister g_valueInspectorRegister(RUNTIME_CLASS(CQEvValueInspector), L"CQEvValueInspector");

}  // namespace

// The lookup's scope is the dialog's scope balloon.
class CQEvValueInspector::Scope : public verdan::InspectorScope {
public:
    explicit Scope(CnScopeBalloon& balloon) : m_balloon(balloon) {}
    void DismissAll() override { m_balloon.Dismiss(-1); }
    void EnsureVisible() override { m_balloon.EnsureVisible(); }
    void SetBackground(COLORREF colour) override {
        if (CnScope* scope = m_balloon.DasScope())
            scope->HintergrundfarbeSetzen(colour);
    }
    void Show(CVisDataItem const& item, unsigned colour, unsigned pane) override {
        m_balloon.Show(&item, colour, pane);
    }
    void Autoscale() override { m_balloon.Autoscale(); }

private:
    CnScopeBalloon& m_balloon;
};

IMPLEMENT_DYNCREATE(CQEvValueInspector, CModuleDialog)

BEGIN_MESSAGE_MAP(CQEvValueInspector, CModuleDialog)
ON_WM_CTLCOLOR()
ON_WM_SIZE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

CQEvValueInspector::CQEvValueInspector()
    : CModuleDialog(VerdanUiDLL, IDD, nullptr, true), m_balloon(L"Inspector Q Scope"),
      m_scope(std::make_unique<Scope>(m_balloon)) {
    m_brushes[0].CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    for (int state = 1; state < CQEvValueInspectorLookup::kStates; ++state)
        m_brushes[static_cast<size_t>(state)].CreateSolidBrush(CQEvValueInspectorLookup::StateColour(state));
}

CQEvValueInspector::~CQEvValueInspector() {
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->RemoveClient(mcInsertCandidate, this);
        dispatcher->RemoveClient(kInspectorCommand, this);
    }
    m_balloon.Close();
}

void CQEvValueInspector::PostCreate() {
    CModuleDialog::PostCreate();
    if (CModule* module = Module())
        module->SetBitmapId(kTreeBitmap);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CQEvValueInspector::OnInsertCandidate),
                              UserIfName(), nullptr);
        dispatcher->AddClient(kInspectorCommand, this, AsCommandHandler(&CQEvValueInspector::OnHalloInspektorQ),
                              UserIfName(), nullptr);
    }
    LookupSettings(lookup::readonly);
    {
        CSwitchResourceDefault resources(VerdanUiDLL.hModule);
        if (m_recentMenu.GetSafeHmenu() == nullptr)
            m_recentMenu.LoadMenu(kRecentMenu);
    }
    m_lookup.NameItems(platform::LoadLibraryString(VerdanInstance(), verdan_text::Measurement),
                       platform::LoadLibraryString(VerdanInstance(), verdan_text::Limit));
    m_balloon.SetTitle(platform::FormatLibraryString(TextScopeTitle, {UserIfName().GetString()}));
}

CString CQEvValueInspector::SettingsKey(wchar_t const* format, unsigned index) const {
    CString key;
    if (index == 0)
        key.Format(format, Name().GetString());
    else
        key.Format(format, Name().GetString(), index);
    return key;
}

void CQEvValueInspector::LookupSettings(int mode) {
    m_lookup.Key().SeaLookup(mode, SettingsKey(L"%s-Quinter"));
    for (unsigned i = 0; i < kHistory; ++i)
        m_history[i].SeaLookup(mode, SettingsKey(L"%s-Letzte-%u", i + 1));
}

BOOL CQEvValueInspector::OnInitDialog() {
    CModuleDialog::OnInitDialog();
    for (int id : {int(IdSearchGroup), int(IdKey)})
        D3dLayoutChild(id, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdRecent, CEdges::TOP_LEFT());
    D3dLayoutChild(IdSearch, CEdges::TOP_RIGHT());
    D3dLayoutChild(IdResultGroup, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdReport, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdShowCurves, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_CENTER());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    UpdateRecentMenu();
    CMenu* popup = m_recentMenu.GetSubMenu(0);
    m_recentButton.m_hMenu = popup != nullptr ? popup->GetSafeHmenu() : nullptr;
    m_recentButton.m_bRightArrow = TRUE;
    m_keySelector.set_on_change_message(kSearchMessage);
    ShowKey();
    FitKeyColumns();
    return TRUE;
}

void CQEvValueInspector::DoDataExchange(CDataExchange* pDX) {
    CModuleDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IdKey, m_keySelector);
    DDX_Control(pDX, IdRecent, m_recentButton);
    DDX_Text(pDX, IdReport, m_report);
    DDX_Check(pDX, IdShowCurves, m_showCurves);
}

void CQEvValueInspector::ShowKey() {
    if (m_keySelector.GetSafeHwnd() != nullptr)
        m_keySelector.fill(m_lookup.Key());
}

void CQEvValueInspector::FitKeyColumns() {
    if (m_keySelector.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    m_keySelector.GetClientRect(&client);
    int const first = client.Width() * 2 / 5;
    m_keySelector.SetColumnWidth(0, first);
    m_keySelector.SetColumnWidth(1, client.Width() - first);
}

void CQEvValueInspector::UpdateRecentMenu() {
    CMenu* popup = m_recentMenu.GetSubMenu(0);
    if (popup == nullptr)
        return;
    for (unsigned i = 0; i < kHistory; ++i)
        popup->ModifyMenu(i, MF_BYPOSITION | MF_STRING, kFirstRecent + i,
                          m_lookup.Params().FormatClavisText(m_history[i], std::bitset<6>(0x3F)));
}

void CQEvValueInspector::Search() {
    if (m_keySelector.GetSafeHwnd() != nullptr)
        m_lookup.Key() = m_keySelector.retrieve();
    CClavis& key = m_lookup.Key();
    if (key.InstrParam() == -1 && key.Instrument() != -1) {
        std::set<int> parameters;
        for (auto const& [id, record] : m_lookup.Params().InstrumentParam())
            if (record.InstrumentId == key.Instrument())
                parameters.insert(id.part[0]);
        if (parameters.size() == 1) {
            key.InstrParam(*parameters.begin());
            ShowKey();
        }
    }
    if (IsWindow())
        UpdateData(TRUE);
    m_lookup.ShowCurves(m_showCurves != 0);
    bool const result = m_lookup.SearchData(m_scope.get());
    m_report = m_lookup.ReportText();
    if (IsWindow()) {
        UpdateData(FALSE);
        if (CWnd* box = GetDlgItem(IdReport))
            box->Invalidate();
    }
    if (!result)
        return;
    bool known = false;
    for (CClavis const& entry : m_history)
        known = known || entry == key;
    if (!known) {
        for (size_t i = kHistory - 1; i > 0; --i)
            m_history[i] = m_history[i - 1];
        m_history[0] = key;
        UpdateRecentMenu();
    }
    LookupSettings(lookup::write);
}

void CQEvValueInspector::OnRecentChosen(int id) {
    // A dismissed menu chooses 0; nothing outside the seven items indexes the history.
    if (id < static_cast<int>(kFirstRecent) || id >= static_cast<int>(kFirstRecent + kHistory))
        return;
    m_lookup.Key() = m_history[static_cast<size_t>(id) - kFirstRecent];
    ShowKey();
    PostMessage(kSearchMessage, 0, 0);
}

BOOL CQEvValueInspector::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED)
        switch (LOWORD(wParam)) {
        case IdSearch:
            m_lookup.Key() = m_keySelector.retrieve();
            PostMessage(kSearchMessage, 0, 0);
            return TRUE;
        case IdRecent: OnRecentChosen(m_recentButton.m_nMenuResult); return TRUE;
        case IdShowCurves:
            UpdateData(TRUE);
            if (m_showCurves != 0)
                PostMessage(kSearchMessage, 0, 0);
            else
                m_balloon.Close();
            return TRUE;
        default: break;
        }
    return CModuleDialog::OnCommand(wParam, lParam);
}

LRESULT CQEvValueInspector::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kSearchMessage) {
        Search();
        return 1;
    }
    return CModuleDialog::WindowProc(message, wParam, lParam);
}

HBRUSH CQEvValueInspector::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
    HBRUSH const standard = CModuleDialog::OnCtlColor(dc, window, kind);
    if (window == nullptr || window->GetDlgCtrlID() != IdReport)
        return standard;
    dc->SetBkMode(TRANSPARENT);
    int const state = m_lookup.ResultState();
    return static_cast<HBRUSH>(m_brushes[state >= 0 && state < CQEvValueInspectorLookup::kStates ? state : 0]);
}

void CQEvValueInspector::OnSize(UINT type, int cx, int cy) {
    CModuleDialog::OnSize(type, cx, cy);
    FitKeyColumns();
}

void CQEvValueInspector::OnClose() {
    m_balloon.Close();
    CloseWindow();
}

void CQEvValueInspector::OnOK() {
    m_balloon.Close();
    CModuleDialog::OnOK();
}

long CQEvValueInspector::OnHalloInspektorQ(unsigned long, void const* data, wchar_t const*, void const*) {
    if (data == nullptr) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: \"%s\" without a key\n", UserIfName().GetString(),
                      kInspectorCommand);
        return 0;
    }
    OpenDialog();
    m_lookup.Key() = CClavis(static_cast<int const*>(data));
    ShowKey();
    PostMessage(kSearchMessage, 0, 0);
    return 0;
}

long CQEvValueInspector::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    if (!IsOpen())
        return 0;
    UpdateRecentMenu();
    ShowKey();
    PostMessage(kSearchMessage, 0, 0);
    return 0;
}
