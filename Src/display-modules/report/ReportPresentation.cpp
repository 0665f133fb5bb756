/*
 * Wraps a CGtrArchivPresent module in a module tree of its own and hands it out behind the
 * ReportPresentation interface. MakeReportPresentation asks the exchangeable maker held by Maker()
 * and turns to the archive presentation when that maker is empty. Remote commands and window calls
 * go straight to the module, while a file save is sent as a command through the tree.
 */
#include "display-modules/report/ReportPresentation.h"

#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleTreeManager.h"

#include <utility>

namespace panoret {

ReportPresentation::~ReportPresentation() = default;

namespace {

// The presentation at the top of its own tree; the tree owns it.
class ArchivePresentation final : public ReportPresentation {
public:
    ArchivePresentation(CResourceSea& sea, CString const& folder) {
        auto* presentation = new CGtrArchivPresent;
        presentation->AttachApplicationSea(&sea, folder);
        presentation->ConnectCommandDispatcher(m_tree.CommandDispatcher());
        presentation->SetBitmapId(55);
        presentation->SetUserIfName(L"Report Generation Core");
        presentation->Create(L"ArchivPresent", nullptr);
        presentation->SetTopModule(presentation);
        m_tree.Attach(presentation);
        m_presentation = presentation;
    }
    ~ArchivePresentation() override {
        // The modules are deleted while m_tree is still whole. m_presentation points into that
        // tree, so it is invalid from here on and is cleared.
        m_tree.DeleteModules();
        m_presentation = nullptr;
    }
    ArchivePresentation(ArchivePresentation const&) = delete;
    ArchivePresentation& operator=(ArchivePresentation const&) = delete;

    long Command(unsigned long code, void const* data, wchar_t const* text) override {
        return m_presentation->OnExternesKommando(code, data, text, nullptr);
    }
    void ShowDialog() override { m_presentation->DialogZeigen(); }
    void CloseWindows() override {
        m_presentation->DialogSchliessen();
        m_presentation->AlleLayoutsSchliessen();
    }
    void BroadcastFileSave() override {
        m_tree.DoCommand(mcSetSpecialMode, CModuleTreeManager::ModeFileSave, nullptr, mcFileSave);
    }

private:
    CModuleTreeManager m_tree;
    CGtrArchivPresent* m_presentation = nullptr;
};

ReportPresentationMaker& Maker() {
    // A function-local static is built at first use, so a maker can be set even during the
    // start-up of another source file.
    static ReportPresentationMaker maker;
    return maker;
}

}  // namespace

std::unique_ptr<ReportPresentation> MakeArchivePresentation(CResourceSea& sea, CString const& folder) {
    return std::make_unique<ArchivePresentation>(sea, folder);
}

void SetReportPresentationMaker(ReportPresentationMaker maker) { Maker() = std::move(maker); }

std::unique_ptr<ReportPresentation> MakeReportPresentation(CResourceSea& sea, CString const& folder) {
    // Calling an empty std::function would throw std::bad_function_call, hence the test first.
    return Maker() ? Maker()(sea, folder) : MakeArchivePresentation(sea, folder);
}

}  // namespace panoret
