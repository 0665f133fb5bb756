#pragma once
// The test course's option dialogs: the modeless options dialog (display settings of the tile
// view and the list of error groups, whose actions the module's options object carries out) and
// the modal group dialog opened from it (a name and a choice of error codes). Main thread only.

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/IdNameMultiselect.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/Controls.h"
#include "platform/ui/FontComboBox.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/ToolTip.h"

#include <map>
#include <set>

#include "display-modules/PanoretUiExport.h"

class CTestVerlaufsGruppe;
class CTestVerlaufsModul;
namespace panoret {
class CourseOptions;
}

class PANORETUI_EXPORT CTestVerlaufsGruppenDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1014;
    enum : int {
        IdName = 1043,
        IdCodes = 1044
    };

    explicit CTestVerlaufsGruppenDlg(CWnd* parent);

    void SetTheMap(std::map<int, CString> const& map) { m_codes.SetTheMap(map); }
    void SetSelection(std::set<int> const& codes) { m_codes.SetSelection(codes); }
    std::set<int> const& TheSelection() const { return m_codes.TheSelection(); }
    CIdNameMultiselectCtrl& Codes() { return m_codes; }

    CString m_name;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    CIdNameMultiselectCtrl m_codes{true};
};

class PANORETUI_EXPORT CTestVerlaufsOptDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 1010;
    static constexpr int kFontSizeMin = 6;
    static constexpr int kFontSizeMax = 24;
    enum : int {
        IdColourByGroup = 1024,
        IdApply = 1031,
        IdDisplayGroup = 1034,
        IdTilesPerRow = 1035,
        IdOkAggregation = 1038,
        IdGroupsGroup = 1040,
        IdGroups = 1041,
        IdAddGroup = 1042,
        IdDeleteGroup = 1043,
        IdEditGroup = 1044,
        IdExchange = 1045,
        IdOthersCheck = 1059,
        IdOthersName = 1060,
        IdFontSize = 10008,
        IdFontSpin = 10010,
        IdFont = 10091,
        IdTilesText = 1036,
        IdAggregationText = 1039,
        IdFontText = 1046
    };
    enum : UINT {
        kAddIcon = 1011,
        kDeleteIcon = 1012,
        kExchangeIcon = 1015,
        kEditIcon = 1016
    };

    explicit CTestVerlaufsOptDlg(CTestVerlaufsModul& module);
    ~CTestVerlaufsOptDlg() override;
    CTestVerlaufsOptDlg(CTestVerlaufsOptDlg const&) = delete;
    CTestVerlaufsOptDlg& operator=(CTestVerlaufsOptDlg const&) = delete;

    // The module's values into the controls; the open window to the front, else shown.
    void ShowDialog();
    bool Open() const { return m_created && IsWindow(); }

    CXListCtrl& Groups() { return m_groups; }
    CMFCFontComboBox& Fonts() { return m_fonts; }
    CButton& GroupButton(int id);
    CToolTipCtrl& Tips() { return m_tips; }
    // The group dialog while one of the group buttons runs it, else null.
    CTestVerlaufsGruppenDlg* RunningGroupDialog() const { return m_groupDialog; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void FillGroupList();
    void FillGroupRow(int row);
    int SelectedRow() const;
    // The group of the row unless it is the others group (or there is none).
    CTestVerlaufsGruppe* EditableGroup(int row) const;
    void SelectRow(int row);
    // Runs the group dialog; true on OK.
    bool RunGroupDialog(CString& name, std::set<int>& codes, bool preset);
    void RefillOthersRow();
    void ShowError(CString const& text);
    void OnApply();
    void OnAddGroup();
    void OnEditDefinition();
    void OnDeleteGroup();
    void OnExchangePositions();
    void OnOthersGroupClicked();
    void ControlsToMembers();
    void MembersToControls();
    void Close();

    CTestVerlaufsModul& m_module;
    panoret::CourseOptions& m_options;
    bool m_created = false;
    int m_colourByGroup = 0;
    UINT m_tilesPerRow = 0;
    UINT m_okAggregation = 0;
    int m_fontSize = 12;
    int m_othersCheck = 1;
    CString m_othersName;
    CXListCtrl m_groups;
    CMFCFontComboBox m_fonts;
    CSpinButtonCtrl m_fontSpin;
    CButton m_add, m_delete, m_edit, m_exchange;
    CEdit m_othersEdit;
    CToolTipCtrl m_tips;
    CTestVerlaufsGruppenDlg* m_groupDialog = nullptr;
};
