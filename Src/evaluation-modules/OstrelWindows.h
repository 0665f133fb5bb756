#pragma once
// The hook through which the window library of the evaluation modules (OstrelUi) shows their
// windows: the single-value module's context-menu entries, settings and view-items dialogs and
// its instrument view, the AQDEF module's dialog, the composite action test's scope window and
// dialogs, the dialogs of the gear-shift modules, and the settings dialogs of the outlier removal,
// the modulation module, the order monitor and the trigger filter. Without a registered implementation the
// dialogs keep their state, no window opens and the module has no instrument view. Main thread
// only.

#include "Sibrant/MeasuringUnit.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include "evaluation-modules/OstrelExport.h"

class CMenu;
class CAqdefModuleDlg;
class CEzakeweDialog;
class CEzakeweSourcesDialog;
class CCompositeActionTestModuleDlg;
class CCompositeActionTestScopeDlg;
class CVisDataItem;
class CSchaltkraftAuswerterSettingsDlg;
class CSchaltkraftErfasserDlg;
class CSchaltgeraeuschMessungDlg;
class CAutoModeActivatorDlg;
class CAutoModeSettingsDlg;
class CSchaltgerauschErfasser2Dlg;
class CShiftingNoiseDlg;
class CDetoxModuleDlg;
class CModulationDialog;
class COrdMonDialog;
class CTriggerFilterDlg;

namespace ostrel {

// What a displayed shift-noise detector dialog shows anew: its lists after an insert, the live
// values from the worker, the result of a shift.
enum class DetectorUpdate {
    Insert,
    Live,
    Result
};

// The instruments of one single-value module's view, numbered by the view.
class OSTREL_EXPORT EzakeweViewHost {
public:
    virtual ~EzakeweViewHost() = default;
    // Reads its own frames and items under the name.
    virtual void Create(CString const& name) = 0;
    virtual bool Visible() const = 0;
    virtual void Display() = 0;
    virtual void Close() = 0;
    virtual void WriteParams() = 0;
    // Removes every instrument whose index is not in the set.
    virtual void DeleteComplement(std::set<int> const& keep) = 0;
    virtual int NewItem(CString const& caption, float value, CMeasuringUnit const& unit) = 0;
    virtual void SetCaptions(int index, CString const& caption, CMeasuringUnit const& unit) = 0;
    // False when no instrument has that index.
    virtual bool UpdateItem(int index, float value, bool fresh) = 0;
    virtual void Update() = 0;
};

// The scope window of one module (the composite action test, the shift-force evaluator): a frame
// with one scope whose curves show display items of the module.
class OSTREL_EXPORT CompositeScopeHost {
public:
    virtual ~CompositeScopeHost() = default;
    // Opens the frame with the title; `closing` is told when it closes, with true when the whole
    // program ends. False when the frame cannot be made.
    virtual bool Open(CString const& title, std::function<void(bool)> closing) = 0;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
    virtual void BringToFront() = 0;
    // The scope's own settings and the frame's position in the preference sea.
    virtual void LoadSettings(CString const& key) = 0;
    virtual void SaveSettings(CString const& key) = 0;
    virtual void LoadPosition() = 0;
    virtual void SavePosition() = 0;
    virtual void SetPrintTexts(CString const& first, CString const& second, CString const& third) = 0;
    // An owner entry of the scope's menu; the absolute X axis is not offered.
    virtual void SetOwnerMenu(CString const& text, std::function<void()> chosen) = 0;
    // Made ready for track curves on the background colour (a Windows colour value); the paint
    // messages waiting are handled.
    virtual void PrepareTracks(uint32_t background) = 0;
    // The scope keeps the item until the curve is unregistered; -1 when it cannot register.
    virtual int RegisterCurve(CVisDataItem& item, unsigned colour, unsigned pane) = 0;
    virtual void HideCurve(int curve, bool hide) = 0;
    virtual void RedrawCurves() = 0;
    // `compare`: the scope compares the units and the range with the curve's present data.
    virtual void NewData(int curve, CVisDataItem& item, bool compare) = 0;
    virtual void UnregisterCurve(int curve) = 0;
    virtual void UnregisterAll() = 0;
    virtual unsigned CurvePane(int curve) const = 0;
    virtual unsigned CurveColour(int curve) const = 0;
};

class OSTREL_EXPORT OstrelWindows {
public:
    virtual ~OstrelWindows() = default;
    // "View" at the top (menu's first id + 1), checked while the view is visible, and "View
    // sources..." at the end (+ 2); returns 2.
    virtual int AddEzakeweEntries(CMenu* menu, bool viewVisible) = 0;
    virtual std::unique_ptr<EzakeweViewHost> MakeEzakeweView() = 0;
    // Displayed when closed; an open one is left as it is.
    virtual void ShowEzakeweDialog(CEzakeweDialog& dialog) = 0;
    virtual void ShowEzakeweSourcesDialog(CEzakeweSourcesDialog& dialog) = 0;
    // Displayed, or brought to the front as it is (what was typed and not applied stays).
    virtual void ShowAqdefDialog(CAqdefModuleDlg& dialog) = 0;
    // The controls of a displayed AQDEF dialog from its state: every one, or only the parts a test
    // object gives (bench, type, serial, time stamp, counter) and the rows' colours.
    virtual void RefreshAqdefDialog(CAqdefModuleDlg& dialog, bool testObjectParts) = 0;
    // "View" at the top (menu's first id + 1), checked while the scope is open; returns 1.
    virtual int AddCompositeEntries(CMenu* menu, bool scopeOpen) = 0;
    virtual std::unique_ptr<CompositeScopeHost> MakeCompositeScope() = 0;
    virtual void ShowCompositeDialog(CCompositeActionTestModuleDlg& dialog) = 0;
    virtual void ShowCompositeScopeDialog(CCompositeActionTestScopeDlg& dialog) = 0;
    // "Settings..." at the top (menu's first id + 1); returns 1.
    virtual int AddShiftForceEntries(CMenu* menu) = 0;
    // "Debug-Verbose" at the top (menu's first id + 1), checked while verbose is on; returns 1.
    virtual int AddShiftNoiseEntries(CMenu* menu, bool verbose) = 0;
    virtual void ShowShiftForceSettings(CSchaltkraftAuswerterSettingsDlg& dialog) = 0;
    virtual void ShowShiftForceRecorderDialog(CSchaltkraftErfasserDlg& dialog) = 0;
    // The progress fields of a displayed recorder dialog from its texts.
    virtual void RefreshShiftForceRecorderProgress(CSchaltkraftErfasserDlg& dialog) = 0;
    virtual void ShowShiftNoiseDialog(CSchaltgeraeuschMessungDlg& dialog) = 0;
    // The sources, the key and the result rows of a displayed shift-noise dialog from its state.
    virtual void RefreshShiftNoiseDialog(CSchaltgeraeuschMessungDlg& dialog) = 0;
    virtual void ShowAutoModeDialog(CAutoModeActivatorDlg& dialog) = 0;
    // The fields, rows and progress of a displayed status dialog from its state.
    virtual void RefreshAutoModeDialog(CAutoModeActivatorDlg& dialog) = 0;
    virtual void ShowAutoModeSettings(CAutoModeSettingsDlg& dialog) = 0;
    // The controls a displayed settings dialog enables, after its lock changed.
    virtual void RefreshAutoModeSettingsLock(CAutoModeSettingsDlg& dialog) = 0;
    // Displayed, or refreshed and brought to the front.
    virtual void ShowShiftNoiseDetectorDialog(CSchaltgerauschErfasser2Dlg& dialog) = 0;
    virtual void RefreshShiftNoiseDetectorDialog(CSchaltgerauschErfasser2Dlg& dialog, DetectorUpdate update) = 0;
    // The look of the dialog's meter, in the preference sea under the key.
    virtual void LoadShiftNoiseDetectorMeter(CSchaltgerauschErfasser2Dlg& dialog, CString const& key) = 0;
    virtual void SaveShiftNoiseDetectorMeter(CSchaltgerauschErfasser2Dlg& dialog, CString const& key) = 0;
    // Displayed, or brought to the front.
    virtual void ShowShiftingNoiseDialog(CShiftingNoiseDlg& dialog) = 0;
    // Displayed, or brought to the front; either way its controls show the state's values.
    virtual void ShowDetoxDialog(CDetoxModuleDlg& dialog) = 0;
    // Displayed when closed; its controls show the state's values.
    virtual void ShowModulationDialog(CModulationDialog& dialog) = 0;
    // The unit text of a displayed modulation dialog from its state.
    virtual void RefreshModulationUnit(CModulationDialog& dialog) = 0;
    virtual void ShowOrdMonDialog(COrdMonDialog& dialog) = 0;
    virtual void ShowTriggerFilterDialog(CTriggerFilterDlg& dialog) = 0;
    // Whether the window manager stored the dialog of that title as open at the program's end.
    virtual bool OpenInitially(CString const& title) = 0;
    // The dialog's state is going away: its window closes without applying.
    virtual void ForgetDialog(void const* dialog) = 0;
};

OSTREL_EXPORT void RegisterOstrelWindows(OstrelWindows* windows);
OSTREL_EXPORT OstrelWindows* GetOstrelWindows();

}  // namespace ostrel
