#pragma once
// The dialogs that assign archive names to the ids of the parameter database: one key
// ("Clavis-Identifikation festlegen"), a type with its test bench ("Typ-/Prüfstands-
// Identifikation festlegen") and the manager of the assignments made so far ("Clavis-Zuordnungen
// verwalten"); and the filling of their combo boxes from the id/name service. Main thread only.

#include "archive/ArchivIdNameService.h"
#include "archive/AssignDialogs.h"
#include "archive/ClavisZuordnung.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "platform/ui/ListCtrl.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/ToolTip.h"

#include "archive/CairnelUiExport.h"

namespace cairnelui {

// "(-?-)" with item data -1, then the element's ids ascending with their primary names; the first
// entry of the id is selected, else the first entry, or the second when there are only two.
CAIRNELUI_EXPORT void FillComboBox(CArchivIdNameService const& service, int element, CComboBox& combo, int selected);
// The same over the parameters of one instrument.
CAIRNELUI_EXPORT void FillComboBoxInstParam(CArchivIdNameService const& service, CComboBox& combo, int instrument,
                                            int selected);
// The item data of the selected entry; -1 when none is selected.
CAIRNELUI_EXPORT int SelectedId(CComboBox const& combo);

}  // namespace cairnelui

class CAIRNELUI_EXPORT CAssignClavisIdsDlg : public CDialog3d {
public:
    static constexpr unsigned kTemplateId = 10001;
    enum : int {
        IdDataKind = 1179,
        IdIgnore = 1130,
        IdIgnoreAll = 1180,
        IdAbort = 1181,
        // Combo boxes of the six parts.
        IdMode = 1159,
        IdLocation = 1161,
        IdChannel = 1164,
        IdInstrument = 1165,
        IdParameter = 1168,
        IdSensor = 1169,
        // The archive's names above them.
        IdNameMode = 1170,
        IdNameLocation = 1171,
        IdNameChannel = 1172,
        IdNameInstrument = 1173,
        IdNameParameter = 1174,
        IdNameSensor = 1175
    };

    CAssignClavisIdsDlg(CClavisZuordnung& assignment, CWnd* parent = nullptr);

    CClavisZuordnung& Zuordnung() { return m_assignment; }
    CToolTipCtrl& ToolTips() { return m_tips; }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    CComboBox& Combo(int id);
    void FillParameters();

    CClavisZuordnung& m_assignment;
    CToolTipCtrl m_tips;
    CComboBox m_combos[6];
};

class CAIRNELUI_EXPORT CAssignTypeBenchIdDlg : public CDialog3d {
public:
    static constexpr unsigned kTemplateId = 178;
    enum : int {
        IdTypeName = 1118,
        IdBenchName = 1119,
        IdType = 1156,
        IdBench = 1157
    };

    CAssignTypeBenchIdDlg(CArchivIdNameService* service, CWnd* parent = nullptr);

    void Set(CString const& typeName, int typeId, CString const& benchName, int benchId);
    // Adds the two names with the chosen ids to the service.
    void Apply();
    int TypeId() const { return m_typeId; }
    int BenchId() const { return m_benchId; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CArchivIdNameService* m_service;
    CString m_typeName, m_benchName;
    int m_typeId = -1, m_benchId = -1;
    CComboBox m_type, m_bench;
};

class CAIRNELUI_EXPORT CAssignClavisManagerDlg : public CDialog3d {
public:
    static constexpr unsigned kTemplateId = 179;
    // Item data of the entry of the older five-name keys.
    static constexpr int kQuarnEntry = 4;
    enum : int {
        IdDimension = 1183,
        IdDatabaseNames = 1185,
        IdAssignments = 1186,
        IdDeleteAll = 1130
    };

    explicit CAssignClavisManagerDlg(CArchivIdNameService* service, CWnd* parent = nullptr);

    CListCtrl& DatabaseNames() { return m_database; }
    CListCtrl& Assignments() { return m_assignments; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void FillLists();
    void FitColumns();
    void DeleteAll();

    CArchivIdNameService* m_service;
    CString m_change, m_delete;
    CComboBox m_dimension;
    CListCtrl m_database;
    CListCtrl m_assignments;
};
