#pragma once
// CMultiMirrorModule mirrors every source folder of its list into every destination folder of
// its list, pair by pair, through one mirror that is not part of the tree (the inner mirror,
// created under the multi-mirror's own name, so its options are the multi-mirror's settings).
// Each folder has a connect command at the same position of its command list; removing a folder
// removes its command too, so no folder runs another folder's command. Runs start at "$Create",
// on the inner mirror's dispatcher command, on any packet of the input wire "Input" (or
// "Trigger"), from the window and, when the inner mirror says so, at "$Shutdown". Every pass of a
// run takes place on the calling thread, one pair after the other. Its window comes from the
// window library (MirrorWindows.h). Main thread, but for runs from a wire packet.

#include "basic-modules/MirrorWindows.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "platform/core/CString.h"

#include <memory>
#include <vector>

#include "basic-modules/StemwoodEngineExport.h"

class CMirrorModule;

class STEMWOODENGINE_EXPORT CMultiMirrorModule : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CMultiMirrorModule)
public:
    using Folders = std::vector<CString>;
    enum class AddResult {
        Added,
        AlreadyListed,
        InOtherList,
        Empty
    };

    CMultiMirrorModule();
    ~CMultiMirrorModule() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int) override { OnPopupDialog(); }

    long OnTriggerCommand(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    void MirrorAll();
    void LookupParams(int mode);

    // The window's operations. A folder gets a trailing separator; one already in the other list
    // is refused (the caller says so), one already in its own list is ignored.
    AddResult AddFolder(bool source, CString folder);
    // The first equal folder and its connect command; false when the folder is not listed.
    bool RemoveFolder(bool source, CString const& folder);
    // Opens the inner mirror's settings for the pair (the first folder of a list when none is
    // selected).
    void OpenMirrorSettings(CString const& source, CString const& destination);
    bool ActionsEnabled() const { return !m_sources.empty() && !m_destinations.empty(); }

    Folders const& Sources() const { return m_sources; }
    Folders const& Destinations() const { return m_destinations; }
    Folders const& SourceConnects() const { return m_sourceConnects; }
    Folders const& DestinationConnects() const { return m_destinationConnects; }
    CMirrorModule* InnerMirror() const { return m_inner.get(); }
    stemwood::ModuleWindow* Window() const { return m_window.get(); }

private:
    long OnSpecialMode(unsigned long code, void const* data, wchar_t const* text, void const* userData);
    void Refresh();

    std::unique_ptr<CMirrorModule> m_inner;
    Folders m_sources;
    Folders m_destinations;
    Folders m_sourceConnects;
    Folders m_destinationConnects;
    std::unique_ptr<stemwood::ModuleWindow> m_window;
};
