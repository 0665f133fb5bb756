#pragma once
// The hook through which the window library of the evaluation modules (OstrelUi) shows their
// windows: the single-value module's context-menu entries, settings and view-items dialogs and
// its instrument view, and the AQDEF module's dialog. Without a registered implementation the
// dialogs keep their state, no window opens and the module has no instrument view. Main thread
// only.

#include "Sibrant/MeasuringUnit.h"

#include "platform/core/CString.h"

#include <memory>
#include <set>
#include "evaluation-modules/OstrelExport.h"

class CMenu;
class CAqdefModuleDlg;
class CEzakeweDialog;
class CEzakeweSourcesDialog;

namespace ostrel {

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

class OSTREL_EXPORT OstrelWindows {
public:
    virtual ~OstrelWindows() = default;
    // "View" at the top (menu's first id + 1), checked while the view is visible, and "View
    // sources..." at the end (+ 2); returns 2.
    virtual int AddEzakeweEntries(CMenu* menu, bool viewVisible) = 0;
    virtual std::unique_ptr<EzakeweViewHost> MakeEzakeweView() = 0;
    virtual void ShowEzakeweDialog(CEzakeweDialog& dialog) = 0;
    virtual void ShowEzakeweSourcesDialog(CEzakeweSourcesDialog& dialog) = 0;
    virtual void ShowAqdefDialog(CAqdefModuleDlg& dialog) = 0;
    // The dialog's state is going away: its window closes without applying.
    virtual void ForgetDialog(void const* dialog) = 0;
};

OSTREL_EXPORT void RegisterOstrelWindows(OstrelWindows* windows);
OSTREL_EXPORT OstrelWindows* GetOstrelWindows();

}  // namespace ostrel
