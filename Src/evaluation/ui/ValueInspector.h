#pragma once
// CQEvValueInspector: the module dialog "Inspektor Q". The user picks a key of a measured quantity
// part by part (or another module sends "HalloInspektorQ" with the key's six parts); every change
// runs the lookup (CQEvValueInspectorLookup) and shows its report in a box coloured by the result
// state and, with "Show curves", the stored curves in a floating scope. The seven newest keys that
// gave a result are kept, newest first, in the "Recent..." menu and in the application sea
// ("<name>-Quinter", "<name>-Letzte-1" to "-7"). Main thread only.

#include "evaluation/ValueInspectorLookup.h"

#include "module-framework/ui/DialogModule.h"

#include "Dunmere/ui/QuinterCtrl.h"

#include "plot/ui/ScopeContainer.h"

#include "platform/ui/GdiClasses.h"
#include "platform/ui/MFCMenuButton.h"
#include "platform/ui/Menu.h"

#include <array>
#include <memory>

#include "evaluation/VerdanUiExport.h"

class VERDANUI_EXPORT CQEvValueInspector : public CModuleDialog {
    DECLARE_DYNCREATE(CQEvValueInspector)
public:
    enum : int {
        IDD = 10003,
        IdSearchGroup = 10099,
        IdKey = 10006,
        IdRecent = 10101,
        IdSearch = 10007,
        IdResultGroup = 10098,
        IdReport = 10008,
        IdShowCurves = 10056
    };
    static constexpr UINT kSearchMessage = WM_USER + 5;
    static constexpr UINT kRecentMenu = 10048;
    static constexpr UINT kFirstRecent = 32773;
    static constexpr size_t kHistory = 7;

    CQEvValueInspector();
    ~CQEvValueInspector() override;

    void PostCreate() override;
    // Reads (mode 1 or 3: existing entries only) or writes the key and the history.
    void LookupSettings(int mode);
    // What a choice in the recent menu does; an id outside the seven items is ignored.
    void OnRecentChosen(int id);
    // The search of message 1029.
    void Search();

    long OnHalloInspektorQ(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    // ---- State for the tests ----
    CQEvValueInspectorLookup& Lookup() { return m_lookup; }
    std::array<CClavis, kHistory> const& History() const { return m_history; }
    CQuinterCtrl& KeySelector() { return m_keySelector; }
    CMFCMenuButton& RecentButton() { return m_recentButton; }
    CMenu& RecentMenu() { return m_recentMenu; }
    CnScopeBalloon& Balloon() { return m_balloon; }
    int ResultState() const { return m_lookup.ResultState(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    void OnSize(UINT type, int cx, int cy);
    void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    class Scope;
    void UpdateRecentMenu();
    void FitKeyColumns();
    void ShowKey();
    CString SettingsKey(wchar_t const* format, unsigned index = 0) const;

    CQEvValueInspectorLookup m_lookup;
    CQuinterCtrl m_keySelector;
    std::array<CClavis, kHistory> m_history;
    std::array<CBrush, CQEvValueInspectorLookup::kStates> m_brushes;
    CMenu m_recentMenu;
    CnScopeBalloon m_balloon;
    std::unique_ptr<Scope> m_scope;
    CMFCMenuButton m_recentButton;
    CString m_report;
    int m_showCurves = 1;
};
