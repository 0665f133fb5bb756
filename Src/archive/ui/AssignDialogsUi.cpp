// The dialogs assigning archive names to database ids, and the window library's side of the
// archive's assignment hook, registered while the library is loaded.

#include "archive/ui/AssignDialogsUi.h"

#include "archive/ui/CairnelUiLibrary.h"

#include "archive/CairnelStrings.h"

#include "Sibrant/Clavis.h"

#include "platform/core/HookRegistration.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <iterator>

namespace {

using K = CAssignClavisIdsDlg;
constexpr DWORD kNameField = ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE;
constexpr DWORD kChoice = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

// Column order of the key dialog: test step, location, channel, instrument, parameter, sensor.
struct KeyColumn {
    Clavis::qOrder element;
    int combo;
    int name;
};
constexpr KeyColumn kColumns[6] = {
    {Clavis::qMode, K::IdMode, K::IdNameMode},
    {Clavis::qLocation, K::IdLocation, K::IdNameLocation},
    {Clavis::qChannel, K::IdChannel, K::IdNameChannel},
    {Clavis::qInstrument, K::IdInstrument, K::IdNameInstrument},
    {Clavis::qParameter, K::IdParameter, K::IdNameParameter},
    {Clavis::qSensor, K::IdSensor, K::IdNameSensor},
};

const DialogTemplate kKeyTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    487,
    132,
    MAKEINTRESOURCEW(51014),
    nullptr,
    0,
    {
        {WC_STATIC, 1152, MAKEINTRESOURCEW(51015), WS_VISIBLE, 7, 7, 473, 10},
        {WC_STATIC, 1153, MAKEINTRESOURCEW(51016), WS_VISIBLE, 7, 19, 473, 10},
        {WC_STATIC, 1178, MAKEINTRESOURCEW(51017), WS_VISIBLE, 7, 35, 55, 10},
        {WC_STATIC, K::IdDataKind, L"", WS_VISIBLE, 65, 35, 200, 10},
        {WC_STATIC, 1182, MAKEINTRESOURCEW(51018), WS_VISIBLE, 65, 51, 66, 10},
        {WC_STATIC, 1183, MAKEINTRESOURCEW(51019), WS_VISIBLE, 135, 51, 66, 10},
        {WC_STATIC, 1184, MAKEINTRESOURCEW(51020), WS_VISIBLE, 205, 51, 66, 10},
        {WC_STATIC, 1185, MAKEINTRESOURCEW(51021), WS_VISIBLE, 275, 51, 66, 10},
        {WC_STATIC, 1186, MAKEINTRESOURCEW(51022), WS_VISIBLE, 345, 51, 66, 10},
        {WC_STATIC, 1187, MAKEINTRESOURCEW(51023), WS_VISIBLE, 415, 51, 66, 10},
        {WC_STATIC, 1188, MAKEINTRESOURCEW(51024), SS_LEFTNOWORDWRAP | WS_VISIBLE, 7, 65, 56, 10},
        {WC_EDIT, K::IdNameMode, L"", kNameField, 65, 63, 66, 12},
        {WC_EDIT, K::IdNameLocation, L"", kNameField, 135, 63, 66, 12},
        {WC_EDIT, K::IdNameChannel, L"", kNameField, 205, 63, 66, 12},
        {WC_EDIT, K::IdNameInstrument, L"", kNameField, 275, 63, 66, 12},
        {WC_EDIT, K::IdNameParameter, L"", kNameField, 345, 63, 66, 12},
        {WC_EDIT, K::IdNameSensor, L"", kNameField, 415, 63, 66, 12},
        {WC_STATIC, 1189, MAKEINTRESOURCEW(51025), WS_VISIBLE, 7, 83, 56, 10},
        {WC_COMBOBOX, K::IdMode, L"", kChoice, 65, 81, 66, 120},
        {WC_COMBOBOX, K::IdLocation, L"", kChoice, 135, 81, 66, 120},
        {WC_COMBOBOX, K::IdChannel, L"", kChoice, 205, 81, 66, 120},
        {WC_COMBOBOX, K::IdInstrument, L"", kChoice, 275, 81, 66, 120},
        {WC_COMBOBOX, K::IdParameter, L"", kChoice, 345, 81, 66, 120},
        {WC_COMBOBOX, K::IdSensor, L"", kChoice, 415, 81, 66, 120},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(51013), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 111, 60, 14},
        {WC_BUTTON, K::IdIgnore, MAKEINTRESOURCEW(51026), kButton, 275, 111, 60, 14},
        {WC_BUTTON, K::IdIgnoreAll, MAKEINTRESOURCEW(51027), kButton, 345, 111, 60, 14},
        {WC_BUTTON, K::IdAbort, MAKEINTRESOURCEW(51028), kButton, 420, 111, 60, 14},
    }};
const platform::ui::DialogTemplateRegistration g_keyTemplate(K::kTemplateId, kKeyTemplate);

using T = CAssignTypeBenchIdDlg;
const DialogTemplate kTypeBenchTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    300,
    112,
    MAKEINTRESOURCEW(51029),
    nullptr,
    0,
    {
        {WC_STATIC, 1152, MAKEINTRESOURCEW(51030), WS_VISIBLE, 7, 7, 286, 18},
        {WC_STATIC, 1153, MAKEINTRESOURCEW(51138), WS_VISIBLE, 7, 27, 286, 18},
        {WC_STATIC, 1120, MAKEINTRESOURCEW(51031), WS_VISIBLE, 65, 49, 110, 10},
        {WC_STATIC, 1121, MAKEINTRESOURCEW(51032), WS_VISIBLE, 183, 49, 110, 10},
        {WC_STATIC, 1122, MAKEINTRESOURCEW(51024), SS_LEFTNOWORDWRAP | WS_VISIBLE, 7, 63, 56, 10},
        {WC_EDIT, T::IdTypeName, L"", kNameField, 65, 61, 110, 12},
        {WC_EDIT, T::IdBenchName, L"", kNameField, 183, 61, 110, 12},
        {WC_STATIC, 1123, MAKEINTRESOURCEW(51025), WS_VISIBLE, 7, 79, 56, 10},
        {WC_COMBOBOX, T::IdType, L"", kChoice, 65, 77, 110, 120},
        {WC_COMBOBOX, T::IdBench, L"", kChoice, 183, 77, 110, 120},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(51013), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 175, 93, 55, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(51028), kButton, 238, 93, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration g_typeBenchTemplate(T::kTemplateId, kTypeBenchTemplate);

using M = CAssignClavisManagerDlg;
const DialogTemplate kManagerTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    320,
    250,
    MAKEINTRESOURCEW(51033),
    nullptr,
    0,
    {
        {WC_STATIC, 1182, MAKEINTRESOURCEW(51034), WS_VISIBLE, 7, 9, 100, 10},
        {WC_COMBOBOX, M::IdDimension, L"", kChoice, 110, 7, 203, 150},
        {WC_STATIC, 1184, MAKEINTRESOURCEW(51035), WS_VISIBLE, 7, 26, 306, 10},
        {WC_LISTVIEW, M::IdDatabaseNames, L"", LVS_LIST | WS_BORDER | WS_VISIBLE, 7, 38, 306, 70},
        {WC_STATIC, 1187, MAKEINTRESOURCEW(51036), WS_VISIBLE, 7, 114, 306, 10},
        {WC_LISTVIEW, M::IdAssignments, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 126, 306, 96},
        {WC_BUTTON, M::IdDeleteAll, MAKEINTRESOURCEW(51037), kButton, 7, 229, 60, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(51013), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 195, 229, 55, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(51028), kButton, 258, 229, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration g_managerTemplate(M::kTemplateId, kManagerTemplate);

void AddEntry(CComboBox& combo, CString const& text, int id) {
    const int index = combo.AddString(text);
    combo.SetItemData(index, DWORD_PTR(intptr_t(id)));
}

void SelectId(CComboBox& combo, int selected) {
    int choice = 0;
    for (int i = 0; i < combo.GetCount(); ++i)
        if (int(intptr_t(combo.GetItemData(i))) == selected) {
            choice = i;
            break;
        }
    if (choice == 0 && combo.GetCount() == 2)
        choice = 1;
    combo.SetCurSel(choice);
}

}  // namespace

namespace cairnelui {

void FillComboBox(CArchivIdNameService const& service, int element, CComboBox& combo, int selected) {
    combo.ResetContent();
    AddEntry(combo, L"(-?-)", -1);
    for (auto const& [id, name] : service.IdNameMapOf(element))
        AddEntry(combo, name, id);
    SelectId(combo, selected);
}

void FillComboBoxInstParam(CArchivIdNameService const& service, CComboBox& combo, int instrument, int selected) {
    combo.ResetContent();
    AddEntry(combo, L"(-?-)", -1);
    for (auto const& [id, entry] : service.InstrParamIdMap())
        if (entry.first == instrument)
            AddEntry(combo, entry.second, id);
    SelectId(combo, selected);
}

int SelectedId(CComboBox const& combo) {
    const int selected = combo.GetCurSel();
    return selected < 0 ? -1 : int(intptr_t(combo.GetItemData(selected)));
}

}  // namespace cairnelui

// ---- one key ----

CAssignClavisIdsDlg::CAssignClavisIdsDlg(CClavisZuordnung& assignment, CWnd* parent)
    : CDialog3d(CairnelUiDLL, kTemplateId, parent), m_assignment(assignment) {
    SetDialogTitle(platform::LoadLibraryOwnString(51014));
}

CComboBox& CAssignClavisIdsDlg::Combo(int id) {
    for (size_t i = 0; i < std::size(kColumns); ++i)
        if (kColumns[i].combo == id)
            return m_combos[i];
    return m_combos[0];
}

void CAssignClavisIdsDlg::FillParameters() {
    CClavis const& key = m_assignment.Clavis();
    cairnelui::FillComboBoxInstParam(*m_assignment.Service(), Combo(IdParameter), key.Instrument(), key.Parameter());
}

BOOL CAssignClavisIdsDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    for (int id : {1152, 1153, int(IdDataKind)})
        D3dLayoutChild(id, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_LEFT());
    for (int id : {int(IdIgnore), int(IdIgnoreAll), int(IdAbort)})
        D3dLayoutChild(id, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_WIDTH);

    SetDlgItemText(IdDataKind, m_assignment.DatenArtText());
    m_assignment.Vorbelegen();
    CArchivIdNameService const& service = *m_assignment.Service();
    CClavis const& key = m_assignment.Clavis();
    for (size_t i = 0; i < std::size(kColumns); ++i) {
        const unsigned element = unsigned(kColumns[i].element);
        SetDlgItemText(kColumns[i].name, m_assignment.Namen()[element]);
        m_combos[i].SubclassDlgItem(UINT(kColumns[i].combo), this);
        if (kColumns[i].element != Clavis::qParameter)
            cairnelui::FillComboBox(service, int(element), m_combos[i], key[element]);
    }
    // The instrument the combo shows is the key's, with its parameters.
    m_assignment.InstrumentWaehlen(cairnelui::SelectedId(Combo(IdInstrument)));
    FillParameters();

    m_tips.Create(this);
    m_tips.AddTool(GetDlgItem(IdIgnoreAll), CairnelLoadString(cairnel_text::IgnoreAllTip));
    m_tips.AddTool(GetDlgItem(IdIgnore), CairnelLoadString(cairnel_text::IgnoreTip));
    m_tips.AddTool(GetDlgItem(IdAbort), CairnelLoadString(cairnel_text::CancelReadingTip));
    m_tips.Activate(TRUE);
    return TRUE;
}

BOOL CAssignClavisIdsDlg::PreTranslateMessage(MSG* message) {
    if (m_tips.IsWindow())
        m_tips.RelayEvent(message);
    return CDialog3d::PreTranslateMessage(message);
}

BOOL CAssignClavisIdsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == IdInstrument && code == CBN_SELCHANGE) {
        m_assignment.InstrumentWaehlen(cairnelui::SelectedId(Combo(IdInstrument)));
        FillParameters();
        return TRUE;
    }
    if (code == BN_CLICKED && (id == IdIgnore || id == IdIgnoreAll || id == IdAbort)) {
        m_assignment.m_ignorieren = id == IdIgnore;
        m_assignment.m_alleIgnorieren = id == IdIgnoreAll;
        m_assignment.m_abbrechen = id == IdAbort;
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CAssignClavisIdsDlg::OnOK() {
    CClavis& key = m_assignment.Clavis();
    for (size_t i = 0; i < std::size(kColumns); ++i)
        key[unsigned(kColumns[i].element)] = cairnelui::SelectedId(m_combos[i]);
    CStringClavis assigned;
    if (m_assignment.IstQuarn() && m_assignment.Service()->GetQuarnNames(key, assigned)) {
        CString names;
        names.Format(L"%s / %s / %s / %s / %s / %s", assigned[0].GetString(), assigned[1].GetString(),
                     assigned[2].GetString(), assigned[3].GetString(), assigned[4].GetString(),
                     assigned[5].GetString());
        CString question = CairnelLoadString(cairnel_text::ReplaceAssignment);
        question.Replace(L"%1", names);
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    CDialog3d::OnOK();
}

// ---- type and test bench ----

CAssignTypeBenchIdDlg::CAssignTypeBenchIdDlg(CArchivIdNameService* service, CWnd* parent)
    : CDialog3d(CairnelUiDLL, kTemplateId, parent), m_service(service) {
    SetDialogTitle(platform::LoadLibraryOwnString(51029));
}

void CAssignTypeBenchIdDlg::Set(CString const& typeName, int typeId, CString const& benchName, int benchId) {
    m_typeName = typeName;
    m_typeId = typeId;
    m_benchName = benchName;
    m_benchId = benchId;
}

void CAssignTypeBenchIdDlg::Apply() {
    m_service->AddName(6, m_typeName, m_typeId, -1);
    m_service->AddName(7, m_benchName, m_benchId, -1);
}

BOOL CAssignTypeBenchIdDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    for (int id : {1152, 1153})
        D3dLayoutChild(id, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_WIDTH);
    SetDlgItemText(IdTypeName, m_typeName);
    SetDlgItemText(IdBenchName, m_benchName);
    m_type.SubclassDlgItem(IdType, this);
    m_bench.SubclassDlgItem(IdBench, this);
    cairnelui::FillComboBox(*m_service, 6, m_type, m_typeId);
    cairnelui::FillComboBox(*m_service, 7, m_bench, m_benchId);
    return TRUE;
}

void CAssignTypeBenchIdDlg::OnOK() {
    m_typeId = cairnelui::SelectedId(m_type);
    m_benchId = cairnelui::SelectedId(m_bench);
    CDialog3d::OnOK();
}

// ---- the manager ----

BEGIN_MESSAGE_MAP(CAssignClavisManagerDlg, CDialog3d)
ON_WM_SIZE()
END_MESSAGE_MAP()

CAssignClavisManagerDlg::CAssignClavisManagerDlg(CArchivIdNameService* service, CWnd* parent)
    : CDialog3d(CairnelUiDLL, kTemplateId, parent), m_service(service) {
    SetDialogTitle(platform::LoadLibraryOwnString(51033));
}

BOOL CAssignClavisManagerDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_change = CairnelLoadString(cairnel_text::LinkChange);
    m_delete = CairnelLoadString(cairnel_text::LinkDelete);
    D3dLayoutChild(IdDimension, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdDatabaseNames, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdAssignments, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdDeleteAll, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);

    m_dimension.SubclassDlgItem(IdDimension, this);
    m_database.SubclassDlgItem(IdDatabaseNames, this);
    m_assignments.SubclassDlgItem(IdAssignments, this);
    for (Clavis::qOrder element : {Clavis::qMode, Clavis::qInstrument, Clavis::qLocation, Clavis::qChannel,
                                   Clavis::qSensor, Clavis::qOrder(6), Clavis::qOrder(7)})
        AddEntry(m_dimension, Clavis::ElementName(element, 2), int(element));
    AddEntry(m_dimension, L"\"Quarn\"", kQuarnEntry);

    m_assignments.InsertColumn(0, platform::LoadLibraryOwnString(51139), LVCFMT_LEFT, 100);
    m_assignments.InsertColumn(1, platform::LoadLibraryOwnString(51140), LVCFMT_LEFT, 100);
    m_assignments.InsertColumn(2, m_change, LVCFMT_CENTER, 30);
    m_assignments.InsertColumn(3, m_delete, LVCFMT_CENTER, 30);
    FitColumns();
    return TRUE;
}

void CAssignClavisManagerDlg::FitColumns() {
    if (!m_assignments.IsWindow())
        return;
    for (int column = 0; column < 4; ++column)
        m_assignments.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
}

void CAssignClavisManagerDlg::OnSize(UINT type, int cx, int cy) {
    CDialog3d::OnSize(type, cx, cy);
    FitColumns();
}

void CAssignClavisManagerDlg::FillLists() {
    m_database.DeleteAllItems();
    m_assignments.DeleteAllItems();
    const int dimension = cairnelui::SelectedId(m_dimension);
    if (dimension < 0)
        return;
    int row = 0;
    // Upper list: the names of the parameter database.
    if (dimension == int(Clavis::qInstrument)) {
        for (auto const& [parameter, entry] : m_service->InstrParamIdMap()) {
            CString name;
            if (m_service->BuildInstrParName({entry.first, parameter}, name))
                m_database.InsertItem(row++, name);
        }
    } else if (dimension != kQuarnEntry) {
        for (auto const& [id, name] : m_service->IdNameMapOf(dimension))
            m_database.InsertItem(row++, name);
    }
    // Lower list: the names the archives added.
    row = 0;
    auto addRow = [&](CString const& text, CString const& main, DWORD_PTR data) {
        m_assignments.InsertItem(row, text);
        m_assignments.SetItemData(row, data);
        m_assignments.SetItemText(row, 1, main);
        m_assignments.SetItemText(row, 2, m_change);
        m_assignments.SetItemText(row, 3, m_delete);
        ++row;
    };
    if (dimension == kQuarnEntry) {
        for (auto const& [key, names] : m_service->QuarnKeys()) {
            CString text, main;
            text.Format(L"%s %s %s %s %s", (*names)[1].GetString(), (*names)[2].GetString(), (*names)[3].GetString(),
                        (*names)[4].GetString(), (*names)[5].GetString());
            m_service->FormatClavisNames(key, main, L" ");
            // The row carries the key.
            addRow(text, main, reinterpret_cast<DWORD_PTR>(&key));
        }
    } else {
        auto const& primary = m_service->IdNameMapOf(dimension);
        for (auto const& [name, id] : m_service->NameIdMapOf(dimension)) {
            auto const found = primary.find(id);
            if (found != primary.end() && found->second != name)
                addRow(name, found->second, DWORD_PTR(intptr_t(id)));
        }
    }
    FitColumns();
}

void CAssignClavisManagerDlg::DeleteAll() {
    const int selected = m_dimension.GetCurSel();
    if (selected < 0)
        return;
    CString name;
    m_dimension.GetLBText(selected, name);
    CString question = CairnelLoadString(cairnel_text::DeleteAdditionalEntries);
    question.Replace(L"%1", name);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_service->ResetAdditionalNamesElement(cairnelui::SelectedId(m_dimension));
    FillLists();
}

BOOL CAssignClavisManagerDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == IdDimension && code == CBN_SELCHANGE) {
        FillLists();
        return TRUE;
    }
    if (id == IdDeleteAll && code == BN_CLICKED) {
        DeleteAll();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

// ---- the hook ----

namespace {

class AssignDialogsUi : public cairnel::AssignDialogs {
public:
    int AssignClavis(CClavisZuordnung& assignment) override {
        CAssignClavisIdsDlg dialog(assignment);
        return int(dialog.DoModal());
    }
    int AssignTypeBench(CArchivIdNameService& service, cairnel::TypBankZuordnung& choice) override {
        CAssignTypeBenchIdDlg dialog(&service);
        dialog.Set(choice.typeName, choice.typeId, choice.benchName, choice.benchId);
        const int result = int(dialog.DoModal());
        if (result == IDOK) {
            choice.typeId = dialog.TypeId();
            choice.benchId = dialog.BenchId();
            dialog.Apply();
        }
        return result;
    }
    int ShowManager(CArchivIdNameService& service) override {
        CAssignClavisManagerDlg dialog(&service);
        return int(dialog.DoModal());
    }
};

// Fills the hook while the library is loaded.
const platform::HookRegistration<
    AssignDialogsUi,
    platform::HookFunctions<cairnel::AssignDialogs, &cairnel::RegisterAssignDialogs, &cairnel::GetAssignDialogs>>
    g_assignDialogs;

}  // namespace
