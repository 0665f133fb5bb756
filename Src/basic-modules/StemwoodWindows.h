#pragma once
// The hook through which the plug-in's window library (StemwoodUi) gives the windowless modules
// their dialogs, context-menu entries and the progress indicator of a re-cache. StemwoodUi
// registers its implementation when it loads. Without one, a call that would open a window
// reports on the output window and does nothing; a re-cache runs without an indicator. Main
// thread only.

#include "platform/core/CString.h"

#include <memory>
#include "basic-modules/StemwoodEngineExport.h"

class CMenu;
class CParameterDatabaseModuleBase;

namespace stemwood {

// A modeless dialog owned by its module: shown (or brought to the front) on demand, its window
// destroyed with the object.
class StemwoodDialog {
public:
    virtual ~StemwoodDialog() = default;
    virtual void Show() = 0;
    // The database file the dialog works on (the module's raw "DataBase" setting).
    virtual void SetDatabaseFile(const CString& path) = 0;
};

// The progress of a re-cache of all types.
class RecacheProgress {
public:
    virtual ~RecacheProgress() = default;
    // Advances by one step and shows the label.
    virtual void Step(const CString& label) = 0;
    virtual bool Cancelled() const = 0;
};

class STEMWOODENGINE_EXPORT StemwoodWindows {
public:
    virtual ~StemwoodWindows() = default;

    virtual std::unique_ptr<StemwoodDialog> MakeSettingsDialog(CParameterDatabaseModuleBase& module) = 0;
    virtual std::unique_ptr<StemwoodDialog> MakeInspectorDialog(CParameterDatabaseModuleBase& module) = 0;
    virtual std::unique_ptr<StemwoodDialog> MakeExtErrorDialog(CParameterDatabaseModuleBase& module) = 0;
    // A shown indicator over `steps` steps.
    virtual std::unique_ptr<RecacheProgress> MakeProgress(int steps) = 0;

    // Context-menu entries: the identifier of the menu's first item, and an entry inserted at a
    // position (-1 appends).
    virtual unsigned int MenuBase(CMenu* menu) = 0;
    virtual void InsertMenuEntry(CMenu* menu, int position, unsigned int id, CString const& text) = 0;
};

// Registers the implementation (null removes it).
STEMWOODENGINE_EXPORT void RegisterStemwoodWindows(StemwoodWindows* windows);
STEMWOODENGINE_EXPORT StemwoodWindows* GetStemwoodWindows();
// The registered implementation, or null after reporting that `what` needs the window library.
STEMWOODENGINE_EXPORT StemwoodWindows* StemwoodWindowsOrReport(wchar_t const* what);

}  // namespace stemwood
