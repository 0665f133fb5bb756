#pragma once
// The ratio archiver's settings sheet and its one page, "Ratios": the rotor locations whose speed
// ratio and base order are archived (ticked in a list that shows both figures while a test step
// runs), the archiving key (mode and location fixed) and the reciprocal option. The page works on
// the module's Ratios unit; its window exists only once shown. Main thread only.

#include "evaluation/ParamDbArchivator.h"

#include "Dunmere/ui/QuinterCtrl.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "evaluation/VerdanUiExport.h"

class CParamDbArchivatorDlg;

// What every archiving page offers the sheet: its unit.
class VERDANUI_EXPORT CParamDbArchivatorPPBase : public CPropertyPage3d {
public:
    CParamDbArchivatorPPBase(CParamDbArchivatorDlg& sheet, UINT templateId, CString const& title);

protected:
    CParamDbArchivatorDlg& m_sheet;
};

class VERDANUI_EXPORT CParamDbArchivatorPPRatios : public CParamDbArchivatorPPBase, public verdan::ArchivatorUnitView {
public:
    enum : int {
        IDD = 106,
        IdLocations = 10026,
        IdReciprocal = 10076,
        IdKey = 10105
    };
    static constexpr wchar_t const* kNoFigure = L"---";

    CParamDbArchivatorPPRatios(CParamDbArchivatorDlg& sheet, CParamDbArchivatorRatios& unit);
    ~CParamDbArchivatorPPRatios() override;

    void Refill() override;
    void ShowStep(int step) override;

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    CXListCtrl& Locations() { return m_list; }
    CQuinterCtrl& KeyControl() { return m_keyControl; }
    // A click on the checkbox of a row, as the list reports it.
    void OnCheckboxClicked(int row, int column);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillList();

    CParamDbArchivatorRatios& m_unit;
    CXListCtrl m_list;
    CQuinterCtrl m_keyControl;
    int m_reciprocal = 0;
};

class VERDANUI_EXPORT CParamDbArchivatorDlg : public CPropertySheet3d, public verdan::ArchivatorSheet {
public:
    explicit CParamDbArchivatorDlg(CParamDbArchivator& module);
    ~CParamDbArchivatorDlg() override;

    BOOL OnInitDialog() override;
    void Display() override;
    // The controls to their members, then every unit writes its settings.
    void SaveSettings();
    CParamDbArchivator& Module() { return m_module; }
    CParamDbArchivatorPPRatios& RatiosPage() { return *m_ratios; }

private:
    CParamDbArchivator& m_module;
    CParamDbArchivatorPPRatios* m_ratios = nullptr;
};
