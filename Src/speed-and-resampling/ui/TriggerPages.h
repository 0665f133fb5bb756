#pragma once
// The trigger module's sheet: a page per trigger listing its conditions in the current test step,
// and with debug on a trace-level choice for the trigger in the first row. Main thread only.

#include "dialog-toolkit/ui/PropertySheet3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "speed-and-resampling/VarnockUiExport.h"

#include <map>
#include <memory>
#include <vector>

class CTriggerModule;

class VARNOCKUI_EXPORT CTriggerPP : public CPropertyPage3d {
public:
    static constexpr UINT IDD = 2024;
    enum : int {
        IdList = 2077
    };
    enum : int {
        ColumnDebug = 6
    };

    CTriggerPP(CString const& title, CTriggerModule& module, int index);
    ~CTriggerPP() override;

    // Columns for the module's debug switch; the list refilled from the trigger's rows.
    void BuildColumns();
    void Fill();
    // The trace level chosen in row 0, -1 without the choice.
    int DebugChoice() const;
    int Index() const { return m_index; }
    CXListCtrl& List() { return m_list; }

    // The trace-level names, id -> text.
    static std::map<int, CString> const& TraceLevels();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    LRESULT OnComboSelection(WPARAM row, LPARAM column);
    DECLARE_MESSAGE_MAP()

private:
    CTriggerModule& m_module;
    int m_index;
    CXListCtrl m_list;
};

// The sheet and the pages it owns.
class VARNOCKUI_EXPORT CTriggerSheet {
public:
    explicit CTriggerSheet(CTriggerModule& module);
    ~CTriggerSheet();

    // Pages matched to the trigger rows, then shown.
    void Show();
    void FillPage(int index);
    // Every page with a window rebuilt; per page its debug choice, -1 without window.
    std::vector<int> Rebuild();

    CPropertySheet3d& Sheet() { return m_sheet; }
    std::vector<std::unique_ptr<CTriggerPP>> const& Pages() const { return m_pages; }

private:
    CTriggerModule& m_module;
    CPropertySheet3d m_sheet;
    std::vector<std::unique_ptr<CTriggerPP>> m_pages;
};
