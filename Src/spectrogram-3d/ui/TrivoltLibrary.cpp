/*
 * Ties the library to its host through static objects: loading it registers the module classes by
 * name and adds providers of property pages, and unloading it takes the providers back. When a
 * provider is called with a module, it casts the module to the class it serves, returns without a
 * page if that fails, and otherwise hands each page to the sheet with a callback that refills it.
 * The two functions at the end give access to the library's texts and its instance handle.
 */
#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "spectrogram-3d/ui/GArrayManager.h"
#include "spectrogram-3d/ui/GCoverPointsPP.h"
#include "spectrogram-3d/ui/GCoverSpekBereichPP.h"
#include "spectrogram-3d/ui/GCoverSpektro.h"
#include "spectrogram-3d/ui/GCoverSpektroPP.h"
#include "spectrogram-3d/ui/GCoverWindowPP.h"
#include "spectrogram-3d/ui/GArrayAreaPP.h"
#include "spectrogram-3d/ui/GArraySectionExporter.h"
#include "spectrogram-3d/ui/GArraySettingsPP.h"
#include "spectrogram-3d/ui/GArrayVisualizer.h"
#include "spectrogram-3d/ui/GSpektrogramm.h"
#include "spectrogram-3d/ui/GnScope.h"
#include "spectrogram-3d/ui/OglContainer.h"
#include "spectrogram-3d/ui/OglPages.h"
#include "spectrogram-3d/ui/ScaleAttachPP.h"
#include "spectrogram-3d/ui/GSpektrogrammPP.h"
#include "spectrogram-3d/ui/SpektroLinienPP.h"

#include "graphic-modules/ui/GModPropSheet.h"

#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/LibraryStrings.h"

#include <memory>

// The dialogs pass this object to CDialog3d as their library.
AFX_EXTENSION_MODULE TrivoltDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Statics in this file are constructed from top to bottom and destroyed in reverse, so g_start is
// there before the registrations and the page providers, and outlives them.
const platform::ExtensionLibrary g_start(TrivoltDLL, L"TRIVOLT.DLL Initializing!\n", L"TRIVOLT.DLL Terminating!\n");

// Each entry pairs a runtime class with a text name. The names are plain strings that the compiler
// does not compare with the class, so renaming a class leaves its string as it was.
CModuleRegister g_arrayManager(RUNTIME_CLASS(CGArrayManager), L"CGArrayManager");
CModuleRegister g_sectionExporter(RUNTIME_CLASS(CGArraySectionExporter), L"CGArraySectionExporter");
CModuleRegister g_spectrogram(RUNTIME_CLASS(CGSpektrogramm), L"CGSpektrogramm");
CModuleRegister g_scope(RUNTIME_CLASS(CGnScope), L"CGnScope");
CModuleRegister g_cover(RUNTIME_CLASS(CGCoverWindow), L"CGCoverWindow");
CModuleRegister g_coverSpektro(RUNTIME_CLASS(CGCoverSpektro), L"CGCoverSpektro");
CModuleRegister g_oglManager(RUNTIME_CLASS(COglManager), L"COglManager");
CModuleRegister g_oglContainer(RUNTIME_CLASS(COglContainer), L"COglContainer");

// The "Skalierung" page joins the sheet of every visualiser (the scale grid's ticks-and-labels
// page, which the visualiser takes, follows its pages), the "Datenverarbeitung" page that of a
// manager that offers it.
struct Pages {
    // The providers follow one pattern. The raw pointer is taken before std::move empties the
    // unique_ptr, and the callback uses it to refill the page. It is valid only while the page
    // lives, so the callback must not be called after the page is destroyed.
    Pages() {
        m_area = CGModPropSheet::AddPageProvider([](CGraphMod& module, CGModPropSheet::PageAdder const& add) {
            auto* visualizer = dynamic_cast<CGArrayVisualizer*>(&module);
            if (visualizer == nullptr)
                return;
            auto page = std::make_unique<CGArrayAreaPP>(*visualizer);
            CGArrayAreaPP* raw = page.get();
            add(std::move(page), [raw] { raw->Fill(); });
        });
        // Every visualiser couples its axes to other plots of its page.
        m_attach = CGModPropSheet::AddPageProvider([](CGraphMod& module, CGModPropSheet::PageAdder const& add) {
            auto* visualizer = dynamic_cast<CGArrayVisualizer*>(&module);
            if (visualizer == nullptr)
                return;
            auto page = std::make_unique<trivolt::CGScaleAttachPP>(*visualizer);
            trivolt::CGScaleAttachPP* raw = page.get();
            add(std::move(page), [raw] { raw->Refresh(); });
        });
        m_settings = CGModPropSheet::AddPageProvider([](CGraphMod& module, CGModPropSheet::PageAdder const& add) {
            auto* manager = dynamic_cast<CGArrayManager*>(&module);
            // The null test has to come first, as the second condition uses the pointer. Only the
            // value 1 offers the page; any other number leaves it out.
            if (manager == nullptr || manager->SettingsPageEnabled() != 1)
                return;
            auto page = std::make_unique<CGArraySettingsPP>(*manager);
            CGArraySettingsPP* raw = page.get();
            add(std::move(page), [raw] { raw->Fill(); });
        });
        // A spectrogram's extra elements and its lines: the sheet's lines page starts from the module's and hands Apply back.
        m_lines = CGModPropSheet::AddPageProvider([](CGraphMod& module, CGModPropSheet::PageAdder const& add) {
            auto* spectrogram = dynamic_cast<CGSpektrogramm*>(&module);
            if (spectrogram == nullptr)
                return;
            // One provider may add several pages. They are added in the order of the calls, here
            // the extra elements before the lines.
            auto extras = std::make_unique<CGSpektrogrammPP>(*spectrogram);
            CGSpektrogrammPP* rawExtras = extras.get();
            add(std::move(extras), [rawExtras] { rawExtras->Fill(); });
            auto page = std::make_unique<CGSpektroLinienPP>();
            // The sheet gets a page of its own, filled from the one the module keeps, so edits do
            // not reach the module's lines while they are being typed. The callback copies the
            // module's state again, which needs the spectrogram to outlive the page.
            page->TakeState(spectrogram->LinesPage());
            page->Attach(spectrogram);
            CGSpektroLinienPP* raw = page.get();
            add(std::move(page), [raw, spectrogram] { raw->TakeState(spectrogram->LinesPage()); });
        });
        // A cover's window page; a cover spectrogram's area, range and points pages after it.
        m_cover = CGModPropSheet::AddPageProvider([](CGraphMod& module, CGModPropSheet::PageAdder const& add) {
            auto* cover = dynamic_cast<CGCoverWindow*>(&module);
            if (cover == nullptr)
                return;
            auto window = std::make_unique<CGCoverWindowPP>(*cover);
            CGCoverWindowPP* rawWindow = window.get();
            add(std::move(window), [rawWindow] { rawWindow->Fill(); });
            // A cover that is no CGCoverSpektro keeps just the window page added above, so the
            // return here is a normal outcome.
            auto* spectro = dynamic_cast<CGCoverSpektro*>(cover);
            if (spectro == nullptr)
                return;
            auto area = std::make_unique<CGCoverSpektroPP>(*spectro);
            CGCoverSpektroPP* rawArea = area.get();
            add(std::move(area), [rawArea] { rawArea->Fill(); });
            auto range = std::make_unique<CGCoverSpekBereichPP>(*spectro);
            CGCoverSpekBereichPP* rawRange = range.get();
            add(std::move(range), [rawRange] { rawRange->Fill(); });
            auto points = std::make_unique<CGCoverPointsPP>(*spectro);
            CGCoverPointsPP* rawPoints = points.get();
            // A point to show turns the sheet to this page, once.
            add(std::move(points), [rawPoints, spectro] {
                // The page is filled before the point is selected, so the selection meets the
                // current points.
                rawPoints->Fill();
                // A negative number means that no point is waiting, and the sheet stays on the
                // page it shows.
                int const point = spectro->TakePointToShow();
                if (point < 0)
                    return;
                if (CPropertySheet* sheet = rawPoints->GetSheet(); sheet != nullptr && sheet->GetSafeHwnd() != nullptr)
                    sheet->SetActivePage(rawPoints);
                // Also runs when the sheet has no window yet; only the page change above depends
                // on one.
                rawPoints->SelectPoint(point);
            });
        });
        // The OpenGL views: "Darstellung", then for the 3D module "Grenzfläche" and "Ansicht".
        m_ogl = CGModPropSheet::AddPageProvider([](CGraphMod& module, CGModPropSheet::PageAdder const& add) {
            auto* manager = dynamic_cast<COglManager*>(&module);
            if (manager == nullptr)
                return;
            // The same page class serves two surfaces: the manager's own here and, for a
            // COglContainer, the limit surface below. The constructor argument decides which one
            // is edited.
            auto surface = std::make_unique<COglSurfacePage>(*manager, manager->Surface());
            COglSurfacePage* rawSurface = surface.get();
            add(std::move(surface), [rawSurface] { rawSurface->Fill(); });
            auto* container = dynamic_cast<COglContainer*>(manager);
            if (container == nullptr)
                return;
            auto limits = std::make_unique<COglSurfacePage>(*container, container->LimitSurface());
            COglSurfacePage* rawLimits = limits.get();
            add(std::move(limits), [rawLimits] { rawLimits->Fill(); });
            auto view = std::make_unique<COglViewPage>(*container);
            COglViewPage* rawView = view.get();
            add(std::move(view), [rawView] { rawView->Fill(); });
        });
    }
    // The sheets must not call into a library that has gone.
    ~Pages() {
        // Each provider is removed by the number AddPageProvider returned for it, so a new
        // provider needs a member to hold its number and a line here.
        CGModPropSheet::RemovePageProvider(m_attach);
        CGModPropSheet::RemovePageProvider(m_ogl);
        CGModPropSheet::RemovePageProvider(m_area);
        CGModPropSheet::RemovePageProvider(m_settings);
        CGModPropSheet::RemovePageProvider(m_lines);
        CGModPropSheet::RemovePageProvider(m_cover);
    }
    // A copy would hold the same numbers, and its destructor would remove the providers while the
    // original still counts on them.
    Pages(Pages const&) = delete;
    Pages& operator=(Pages const&) = delete;

    int m_area = 0;
    int m_attach = 0;
    int m_ogl = 0;
    int m_settings = 0;
    int m_lines = 0;
    int m_cover = 0;
};
// Defined last and therefore destroyed first: the providers are gone before the module
// registrations and g_start are taken down.
const Pages g_pages;

}  // namespace

// A null argument is replaced by an empty text, so callers may leave it out for texts that need
// none.
CString TrivoltFormatString(unsigned id, wchar_t const* arg) {
    return platform::FormatLibraryString(id, {arg != nullptr ? arg : L""});
}

HINSTANCE TrivoltInstance() { return platform::ThisLibrary(); }
