// The layouts page's windows: the layout tree in its own frame, printing a page through its
// view and all open pages through the multi-page print assistant.

#include "archive-presentation/layouts/LayoutsFenster.h"

#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/PrintMultipage.h"
#include "module-framework/ui/ModuleTree.h"

#include "platform/core/HookRegistration.h"
#include "platform/core/Wnd.h"

#include <memory>

namespace {

// Forwards each call to its own CPrintMultipageAssistent, so callers need only the abstract
// interface. The wrapped assistant lives exactly as long as this object.
class DruckAssistent : public pellion::LayoutDruckAssistent {
public:
    void TitelSetzen(CString const& title) override { m_assistent.TitelSetzen(title); }
    void Neubeginn() override { m_assistent.Neubeginn(); }
    void LayoutHinzunehmen(CLayoutViewContainer* page) override { m_assistent.LayoutHinzunehmen(page); }
    int AlleOffenenDrucken(bool direct) override { return m_assistent.AlleOffenenDrucken(direct); }

private:
    CPrintMultipageAssistent m_assistent;
};

class LayoutsFensterUi : public pellion::LayoutsFenster {
public:
    std::unique_ptr<CModuleTreeManager> ModulBaumMachen(CString const& title) override {
        // The title is set while the concrete type is at hand; the caller receives ownership
        // through the manager base class.
        auto tree = std::make_unique<CModuleTree>();
        tree->WindowTitle(title);
        return tree;
    }
    void ModulBaumZeigen(CModuleTreeManager& tree) override {
        // A tree that is not a CModuleTree gives null here and is silently left unopened.
        if (auto* own = dynamic_cast<CModuleTree*>(&tree))
            own->OpenView(true);
    }
    void DirektDrucken(CLayoutViewContainer& page, bool withDialog) override { page.DirektDrucken(withDialog); }
    std::unique_ptr<pellion::LayoutDruckAssistent> DruckAssistentMachen() override {
        // Each call creates a separate assistant that belongs to the caller.
        return std::make_unique<DruckAssistent>();
    }
    // False maximises the view; it does not bring back an earlier size.
    void ViewMinimieren(CLayoutViewContainer& page, bool minimise) override {
        if (minimise)
            page.MinimizeView();
        else
            page.MaximizeView();
    }
    CString HauptfensterTitel() override {
        CString title;
        // Without a main window the title stays empty.
        if (CWnd* main = AfxGetMainWnd())
            main->GetWindowText(title);
        return title;
    }
};

// Ties the implementation to the interface's register and get functions. As a namespace-level
// object it is constructed during static initialisation, without an explicit call here.
platform::HookRegistration<
    LayoutsFensterUi,
    platform::HookFunctions<pellion::LayoutsFenster, pellion::RegisterLayoutsFenster, pellion::GetLayoutsFenster>>
    g_layoutsFensterRegistration;

}  // namespace
