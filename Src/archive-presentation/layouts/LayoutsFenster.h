#pragma once
// The hook through which the layouts page reaches windows it cannot make itself: the module
// tree's window, printing one page through its view, the print assistant for all open pages and
// the caption of the program's main window. PellionUi registers its implementation when it
// loads. Without one the tree is a plain manager, printing reports on the output window and
// prints nothing. Main thread only.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

#include <memory>

class CLayoutViewContainer;
class CModuleTreeManager;

namespace pellion {

// Collects layout pages and prints those whose view is open as one job.
class PELLION_EXPORT LayoutDruckAssistent {
public:
    virtual ~LayoutDruckAssistent() = default;
    virtual void TitelSetzen(CString const& title) = 0;
    virtual void Neubeginn() = 0;
    virtual void LayoutHinzunehmen(CLayoutViewContainer* page) = 0;
    // The number of open pages printed; 0 when no view is open.
    virtual int AlleOffenenDrucken(bool direct) = 0;
};

class PELLION_EXPORT LayoutsFenster {
public:
    virtual ~LayoutsFenster() = default;
    // The tree of the layout pages; one that can show itself in a window.
    virtual std::unique_ptr<CModuleTreeManager> ModulBaumMachen(CString const& title) = 0;
    // Opens the window of a tree ModulBaumMachen made.
    virtual void ModulBaumZeigen(CModuleTreeManager& tree) = 0;
    // The page prints through its open view: after the printer dialog when `withDialog`, else
    // directly and only when its automatic printing is on.
    virtual void DirektDrucken(CLayoutViewContainer& page, bool withDialog) = 0;
    virtual std::unique_ptr<LayoutDruckAssistent> DruckAssistentMachen() = 0;
    // The frame of the page's open view minimised (true) or maximised.
    virtual void ViewMinimieren(CLayoutViewContainer& page, bool minimise) = 0;
    virtual CString HauptfensterTitel() = 0;
};

// Registers the implementation (null removes it).
PELLION_EXPORT void RegisterLayoutsFenster(LayoutsFenster* windows);
PELLION_EXPORT LayoutsFenster* GetLayoutsFenster();

}  // namespace pellion
