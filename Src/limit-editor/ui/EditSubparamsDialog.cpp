/*
 * Edits either the set of parameter ids an instrument defines or the values of one entry.
 * OnInitDialog picks the mode and fills the list. The list reports link clicks and finished edits
 * as window messages, which WindowProc routes to OnLinkClicked or OnEntryEdit. Both write straight
 * into the caller's object, so Cancel clears the change flags but takes no edit back. Parameter
 * rows carry their id as item data, and in entry mode also a pointer to their value.
 */
#include "limit-editor/ui/EditSubparamsDialog.h"

#include "limit-editor/CalcParamNameService.h"
#include "limit-editor/IpCalcParamTables.h"
#include "limit-editor/IpPolygonContainer.h"
#include "limit-editor/KestrimDoc.h"
#include "limit-editor/ui/KestrimUiStrings.h"

#include "databases/VyrDbIdNameTable.h"

#include "platform/core/LibraryStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <vector>

IMPLEMENT_DYNAMIC(CEditSubparamsDialog, CDialog3d)

namespace {

using SubparamsDlg = CEditSubparamsDialog;

// These numbers select the kind of name that the id-name service answers with.
constexpr unsigned kSubparamsInstrumentNames = 1;
constexpr unsigned kSubparamsLocationNames = 3;
constexpr unsigned kSubparamsIpParamNames = 4;
constexpr unsigned kSubparamsTriggerNames = 13;
constexpr COLORREF kSubparamsNameRowBack = RGB(220, 220, 255);
constexpr COLORREF kSubparamsUnusedBack = RGB(255, 100, 100);
constexpr int kSubparamsColumnWidth = 100;

const wchar_t* SubparamsText(UINT id) { return MAKEINTRESOURCEW(id); }

const DialogTemplate kEditSubparamsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    320,
    210,
    SubparamsText(kestrimui::kSubparamsCaption),
    L"MS Shell Dlg",
    8,
    {
        {WC_EDIT, SubparamsDlg::IdHeader, L"", WS_BORDER | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, 7, 7, 306, 12},
        {WC_LISTVIEW, SubparamsDlg::IdList, L"",
         WS_BORDER | WS_TABSTOP | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 7, 24, 306, 158},
        {WC_BUTTON, IDCANCEL, SubparamsText(kestrimui::kSubparamsCancel), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7,
         189, 54, 14},
        {WC_BUTTON, IDOK, SubparamsText(kestrimui::kSubparamsOk), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 259, 189,
         54, 14},
    }};
// Registers the template under the dialog's id during static initialisation, since this class
// passes no template itself. It has to stay below the template, because statics in one file are
// initialised in the order they are defined.
const platform::ui::DialogTemplateRegistration g_editSubparamsTemplate(SubparamsDlg::IDD, kEditSubparamsTemplate);

// The parameters whose value is an id chosen from a list; their new text is that id.
bool SubparamsIsChoice(int id) {
    // These ids must match the ones for which ChoicesFor returns a list. If an id were missing
    // here, OnEntryEdit would store the shown name instead of the chosen id.
    switch (id) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 7:
    case 8:
    case 9:
    case 10:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 33: return true;
    default: return false;
    }
}

CString SubparamsUiText(unsigned id) { return platform::LoadLibraryString(id); }

}  // namespace

// A null document leaves m_tables null too. Filling the list in either mode uses the document, so
// a dialog that shows a definition or an entry needs one.
CEditSubparamsDialog::CEditSubparamsDialog(CKestrimDoc* document)
    : CDialog3d(NO_DLL, IDD), m_document(document), m_tables(document ? &document->CalcParamTables() : nullptr) {}

// The flag stops FillEntry from loading the stored name over this one. A preset is not an edit, so
// m_nameChanged stays false.
void CEditSubparamsDialog::PresetName(const CString& name) {
    m_entryName = name;
    m_namePreset = true;
}

void CEditSubparamsDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdList, m_list);
}

BOOL CEditSubparamsDialog::OnInitDialog() {
    m_changed = false;
    // The base call runs the data exchange that attaches m_list, so the columns can only be
    // inserted after it.
    CDialog3d::OnInitDialog();
    // The header stretches in width, the list grows both ways, and each button keeps to its bottom
    // corner.
    D3dLayoutChild(IdHeader, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdList, CEdges::TOP_LEFT() | CEdges::BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    m_list.InsertColumn(ColumnName, SubparamsUiText(kestrimui::kSubparamsColumnName), LVCFMT_LEFT,
                        kSubparamsColumnWidth);
    m_list.InsertColumn(ColumnValue, SubparamsUiText(kestrimui::kSubparamsColumnValue), LVCFMT_LEFT,
                        kSubparamsColumnWidth);
    // The third column exists only in an editable dialog, so SetEditable must be called before
    // showing it. The code that writes ColumnEdit runs only under the same flag.
    if (m_editable)
        m_list.InsertColumn(ColumnEdit, SubparamsUiText(kestrimui::kSubparamsColumnEdit), LVCFMT_LEFT,
                            kSubparamsColumnWidth);
    m_list.SetFullRowSelect();
    // A definition wins if both objects are set; with neither the list stays empty.
    if (m_definition)
        FillDefinition();
    else if (m_entry)
        FillEntry();
    return TRUE;
}

void CEditSubparamsDialog::OnCancel() {
    // Edits already made stay in the caller's object, and a typed name stays in m_entryName. The
    // caller therefore has to go by the dialog result or these flags.
    m_changed = false;
    m_nameChanged = false;
    CDialog3d::OnCancel();
}

LRESULT CEditSubparamsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The list's own messages carry the row in wParam and the column in lParam; for other messages
    // this value is not used.
    const int row = static_cast<int>(wParam);
    if (message == WM_XLISTCTRL_LINK_CLICKED) {
        if (m_definition)
            OnLinkClicked(row, static_cast<int>(lParam));
        return 0;
    }
    // A finished text edit and a combo selection are handled alike, but only in entry mode and
    // only for the value column. In definition mode the combo is read later, when the add link is
    // clicked.
    if (message == WM_XLISTCTRL_EDIT_END || message == WM_XLISTCTRL_COMBO_SELECTION) {
        if (m_entry && static_cast<int>(lParam) == ColumnValue)
            OnEntryEdit(row);
        return 0;
    }
    // The base class goes first so that the list has its new size before the columns are measured.
    // WM_SIZE can arrive before the list is attached, hence the handle check.
    const LRESULT result = CDialog3d::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE && m_list.GetSafeHwnd())
        SizeColumns();
    return result;
}

void CEditSubparamsDialog::SizeColumns() {
    // This setting fits a column to its header and contents, and makes the last column take up the
    // remaining width.
    for (int column = 0; column < m_list.GetColumnCount(); ++column)
        m_list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
}

// ---- Definition mode ----

void CEditSubparamsDialog::FillDefinition() {
    const CVyrDbIdNameService& names = m_document->IdNameService();
    m_header.Format(L"%s %s %s:", SubparamsUiText(kestrimui::kNaviGeneralCalcParams).GetString(),
                    SubparamsUiText(kestrimui::kSubparamsFor).GetString(),
                    names.GetName(kSubparamsInstrumentNames, m_definition->InstrumentId).GetString());
    SetDlgItemText(IdHeader, m_header);
    if (CWnd* header = GetDlgItem(IdHeader))
        header->ShowWindow(SW_SHOW);

    CCalcParamNameService& vocabulary = m_document->CalcParamNames();
    // Any id that is not enumerated answers the names of all parameters.
    m_parameterChoices = vocabulary.GetChoiceMap(-1);
    // The map is a copy, so the extra entry does not reach the name service. Maps are ordered by
    // key, which puts -1 ahead of the real ids.
    m_parameterChoices[-1] = SubparamsUiText(kestrimui::kSubparamsChoose);

    m_list.DeleteAllItems();
    m_list.SetBatchInsertMode(true);
    for (const int id : m_definition->ParamIds) {
        const int row = m_list.AddItem(vocabulary.GetName(id), nullptr, id);
        if (m_editable) {
            m_list.SetItemText(row, ColumnEdit, SubparamsUiText(kestrimui::kSubparamsDelete));
            m_list.SetHyperlink(row, ColumnEdit, true, true);
        }
    }
    // The add row goes in last, below the defined parameters.
    if (m_editable)
        AppendAddRow();
    m_list.SetBatchInsertMode(false);
    SizeColumns();
}

void CEditSubparamsDialog::AppendAddRow() {
    // The item data -1 marks this as the add row; OnLinkClicked tells it from a parameter row by
    // that value alone.
    const int row = m_list.AddItem(L"", nullptr, -1);
    // The first choice is "(Choose...)" (-1), which selects no parameter.
    m_list.SetComboBox(row, ColumnValue, &m_parameterChoices, -1, -1);
    m_list.SetItemText(row, ColumnEdit, SubparamsUiText(kestrimui::kSubparamsAdd));
    m_list.SetHyperlink(row, ColumnEdit, true, true);
}

void CEditSubparamsDialog::OnLinkClicked(int row, int column) {
    if (!m_editable || column != ColumnEdit || row < 0 || row >= m_list.GetItemCount())
        return;
    const int id = m_list.GetItemData(row);
    // An id other than -1 is a defined parameter, so the link means delete. With ids 4 and 7,
    // clicking the row of 4 leaves 7 and the add row.
    if (id != -1) {
        m_definition->ParamIds.erase(id);
        m_list.DeleteItem(row);
        m_changed = true;
        return;
    }
    const int chosen = m_list.GetComboCurSel(row, ColumnValue);
    // The placeholder, a parameter already defined and an id outside the choices are all ignored,
    // and the add row keeps its combo box.
    if (chosen < 0 || m_definition->ParamIds.count(chosen) || !m_parameterChoices.count(chosen))
        return;
    m_definition->ParamIds.insert(chosen);
    // The add row itself becomes the new parameter's row: it loses its combo box and gets the
    // name, the id and a delete link. A fresh add row then follows it.
    m_list.SetComboBox(row, ColumnValue, nullptr, -1, -1);
    m_list.SetItemText(row, ColumnValue, L"");
    m_list.SetItemText(row, ColumnName, m_document->CalcParamNames().GetName(chosen));
    // Replacing -1 matters: otherwise the next click on this row would be taken as another add.
    m_list.SetItemData(row, chosen);
    m_list.SetItemText(row, ColumnEdit, SubparamsUiText(kestrimui::kSubparamsDelete));
    AppendAddRow();
    m_changed = true;
}

// ---- Entry mode ----

const std::map<int, CString>* CEditSubparamsDialog::ChoicesFor(int id) {
    const CVyrDbIdNameService& names = m_document->IdNameService();
    // Null means free text. An empty map is different: the id takes a choice, but there is nothing
    // to choose from at present.
    switch (id) {
    case 0:
    case 2:
    case 9:
    case 27:
    case 33: return &m_document->CalcParamNames().GetChoiceMap(id);
    case 1: return &names.GetIdNameMap(kSubparamsTriggerNames);
    case 4:
    case 30: return &names.GetIdNameMap(kSubparamsLocationNames);
    case 7:
    case 28: return &names.GetIdNameMap(kSubparamsInstrumentNames);
    // The lists for 8 and 29 depend on the values of 7 and 28, and FillEntry rebuilds them.
    case 8: return &m_choicesA;
    case 29: return &m_choicesB;
    case 10:
    case 31: return &m_choicesC;
    default: return nullptr;
    }
}

void CEditSubparamsDialog::FillEntry() {
    const CVyrDbIdNameService& names = m_document->IdNameService();
    CCalcParamNameService& vocabulary = m_document->CalcParamNames();
    // FillEntry runs again after some edits, so a typed or preset name must not be replaced by the
    // stored one.
    if (!m_nameChanged && !m_namePreset)
        m_entryName = names.GetName(kSubparamsIpParamNames, m_entry->IpParamId);
    m_header.Format(L"%s %s %s %s:", SubparamsUiText(kestrimui::kNaviGeneralCalcParams).GetString(),
                    SubparamsUiText(kestrimui::kSubparamsFor).GetString(),
                    names.GetName(kSubparamsInstrumentNames, m_entry->InstrumentId).GetString(),
                    m_entryName.GetString());
    SetDlgItemText(IdHeader, m_header);
    if (CWnd* header = GetDlgItem(IdHeader))
        header->ShowWindow(SW_SHOW);

    const CInstrCalcParamDef* definition = m_tables ? m_tables->FindInstrDef(m_entry->InstrumentId) : nullptr;
    // Done before the rows are built, so that defined parameters without a value yet get a row as
    // well. It works on the caller's entry, even if the user edits nothing.
    if (definition)
        for (const int id : definition->ParamIds)
            m_entry->GetOrAddValue(id);

    // Emptied first because a refill may follow a change of 7 or 28, and names for the former
    // value must not remain.
    m_choicesA.clear();
    m_choicesB.clear();
    m_choicesC.clear();
    // Without a value 7 the map stays empty, and parameter 8 then shows plain text that cannot be
    // edited.
    if (const CCalcParamValue* source = m_entry->FindValue(7))
        names.FillIpIdNameMap(source->IntValue, m_choicesA);
    if (const CCalcParamValue* source = m_entry->FindValue(28))
        names.FillIpIdNameMap(source->IntValue, m_choicesB);
    std::vector<const CIpPolygonInfo*> polygons;
    m_document->Polygons().ListPolygons(0, m_entry->InstrumentId, polygons);
    for (const CIpPolygonInfo* polygon : polygons)
        m_choicesC.emplace(polygon->Id, polygon->Name);

    m_list.DeleteAllItems();
    m_list.SetBatchInsertMode(true);
    // The name row must be the first one and carries no value pointer; OnEntryEdit recognises it
    // by exactly these two facts.
    const int nameRow = m_list.AddItem(SubparamsUiText(kestrimui::kSubparamsNameRow), nullptr, -1);
    m_list.SetItemText(nameRow, ColumnValue, m_entryName);
    m_list.SetEdit(nameRow, ColumnValue, true);
    m_list.SetRowColors(nameRow, RGB(0, 0, 0), kSubparamsNameRowBack);

    for (CCalcParamValue* value : m_entry->Values) {
        const int id = value->Id;
        const int row = m_list.AddItem(vocabulary.GetName(id), value, id);
        // Resolved before the cells are written, because they show DisplayText.
        vocabulary.ResolveDisplay(*value, true);
        if (m_editable)
            m_list.SetItemText(row, ColumnEdit, value->Text);
        // A value the instrument does not define is only marked, with its display text in the
        // third column if there is one. With 4 and 7 defined, a value for 9 ends up here. Without
        // a definition every value does.
        if (!definition || !definition->ParamIds.count(id)) {
            m_list.SetItemText(row, ColumnValue, SubparamsUiText(kestrimui::kSubparamsNotUsed), RGB(0, 0, 0),
                               kSubparamsUnusedBack);
            if (m_editable)
                m_list.SetItemText(row, ColumnEdit, value->DisplayText);
            continue;
        }
        const std::map<int, CString>* choices = ChoicesFor(id);
        if (choices && !choices->empty()) {
            m_list.SetComboBox(row, ColumnValue, choices, value->IntValue, value->IntValue);
            // A value outside the list shows its own text rather than the list's first one.
            if (!choices->count(value->IntValue))
                m_list.SetItemText(row, ColumnValue, value->DisplayText);
        } else {
            m_list.SetItemText(row, ColumnValue, value->DisplayText);
            // Only parameters without any list get a text editor; one whose list is empty stays
            // plain text.
            if (!choices)
                m_list.SetEdit(row, ColumnValue, true);
        }
    }
    m_list.SetBatchInsertMode(false);
    SizeColumns();
}

CCalcParamValue* CEditSubparamsDialog::ValueOfRow(int row) const {
    const void* pointer = m_list.GetItemDataPtr(row);
    if (!pointer)
        return nullptr;
    // The row's pointer is only compared with the entry's values and never followed, so one that
    // is not among them gives null.
    for (CCalcParamValue* value : m_entry->Values)
        if (value == pointer)
            return value;
    return nullptr;
}

void CEditSubparamsDialog::OnEntryEdit(int row) {
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    CCalcParamValue* value = ValueOfRow(row);
    // A row without a value is accepted only at index 0, where the name is.
    if (!value && row != 0)
        return;
    CString text;
    // For a choice the id is stored as decimal text, so picking the item with id 12 stores "12"
    // and not its name.
    if (value && SubparamsIsChoice(value->Id))
        text.Format(L"%d", m_list.GetComboCurSel(row, ColumnValue));
    else
        text = m_list.GetItemText(row, ColumnValue);
    if (!value) {
        m_entryName = text;
        m_nameChanged = true;
        m_changed = true;
        return;
    }
    value->SetText(text);
    m_document->CalcParamNames().ResolveDisplay(*value, true);
    const int id = value->Id;
    // 8 is chosen from a list that depends on 7, and 29 from one that depends on 28. Changing 7
    // from 3 to 5 therefore sets 8 to -1, as its old choice belonged to the former list.
    if (id == 7 || id == 28) {
        if (CCalcParamValue* follower = m_entry->FindValue(id == 7 ? 8 : 29))
            follower->SetText(L"-1");
        // The whole list is rebuilt because the follower needs new choices. The old row's cells
        // are gone afterwards, so nothing more is written to them here.
        FillEntry();
    } else if (m_editable) {
        m_list.SetItemText(row, ColumnEdit, value->Text);
    }
    m_changed = true;
}

// ---- The tables' dialog ----

void InstallEditSubparamsDialog() {
    CIpCalcParamTables::InstallEditDialog([](CIpCalcParamTables::EditRequest& request) {
        CIpCalcParamTables::EditAnswer answer;
        // Without a document no dialog opens, and the caller gets a default-built answer.
        if (!request.document)
            return answer;
        CEditSubparamsDialog dialog(request.document);
        dialog.SetEditable(request.editable);
        if (request.definition)
            dialog.SetDefinition(request.definition);
        else
            dialog.SetEntry(request.entry);
        // The name is preset only for an entry whose name the caller has enabled; otherwise
        // FillEntry looks it up.
        if (request.entry && request.nameEnabled)
            dialog.PresetName(request.name);
        answer.ok = dialog.DoModal() == IDOK;
        answer.changed = dialog.Changed();
        answer.nameChanged = dialog.NameChanged();
        answer.name = dialog.EntryName();
        // The request's name changes only after OK, while answer.name is filled in either case.
        if (answer.ok && answer.nameChanged)
            request.name = answer.name;
        return answer;
    });
}
