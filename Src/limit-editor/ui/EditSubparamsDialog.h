#pragma once
// The calculation parameters dialog (325): in definition mode it edits which calculation
// parameters an instrument defines (delete links per row, an add row with a combo box); in entry
// mode the values and the name of one calculation-parameter entry, each value by the choice list
// of its id or as free text. It edits the caller's copy only and writes nothing to the database.
// InstallEditSubparamsDialog makes the calculation-parameter tables edit through it. Main thread
// only.

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/core/CString.h"

#include <map>

#include "limit-editor/ui/KestrimUiExport.h"

class CKestrimDoc;
class CIpCalcParamTables;
class CIpParamEntry;
class CCalcParamValue;
struct CInstrCalcParamDef;

class KESTRIMUI_EXPORT CEditSubparamsDialog : public CDialog3d {
    DECLARE_DYNAMIC(CEditSubparamsDialog)

public:
    enum : UINT {
        IDD = 325,
        IdList = 1061,
        IdHeader = 1066
    };
    enum Column : int {
        ColumnName = 0,
        ColumnValue = 1,
        ColumnEdit = 2
    };

    explicit CEditSubparamsDialog(CKestrimDoc* document);

    // Set before the dialog is shown: exactly one of the two (a copy the caller owns).
    void SetDefinition(CInstrCalcParamDef* definition) { m_definition = definition; }
    void SetEntry(CIpParamEntry* entry) { m_entry = entry; }
    void SetEditable(bool editable) { m_editable = editable; }
    // An entry's name given by the caller; it is shown instead of the stored one.
    void PresetName(const CString& name);

    bool Editable() const { return m_editable; }
    bool Changed() const { return m_changed; }
    bool NameChanged() const { return m_nameChanged; }
    const CString& EntryName() const { return m_entryName; }
    const CString& Header() const { return m_header; }
    const std::map<int, CString>& ParameterChoices() const { return m_parameterChoices; }
    const std::map<int, CString>& ChoicesA() const { return m_choicesA; }
    const std::map<int, CString>& ChoicesB() const { return m_choicesB; }
    const std::map<int, CString>& ChoicesC() const { return m_choicesC; }
    CXListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FillDefinition();
    void FillEntry();
    void SizeColumns();
    void AppendAddRow();
    void OnLinkClicked(int row, int column);
    void OnEntryEdit(int row);
    CCalcParamValue* ValueOfRow(int row) const;
    const std::map<int, CString>* ChoicesFor(int id);

    CKestrimDoc* m_document;
    CIpCalcParamTables* m_tables;
    bool m_editable = false;
    bool m_changed = false;
    bool m_nameChanged = false;
    std::map<int, CString> m_parameterChoices;
    std::map<int, CString> m_choicesA;
    std::map<int, CString> m_choicesB;
    std::map<int, CString> m_choicesC;
    CInstrCalcParamDef* m_definition = nullptr;
    CIpParamEntry* m_entry = nullptr;
    CString m_entryName;
    CString m_header;
    CXListCtrl m_list;
    bool m_namePreset = false;
};

// The calculation-parameter tables ask through the dialog from now on.
KESTRIMUI_EXPORT void InstallEditSubparamsDialog();
