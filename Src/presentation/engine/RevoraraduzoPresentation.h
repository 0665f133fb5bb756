#pragma once
// What the viewer asks of its archive presentation: a narrow interface, so that the program's
// start, switch and save run the same on the archive presentation module and on a recording
// stand-in. Codes are those of the presentation's external commands.

#include "platform/core/CString.h"

#include <functional>
#include <memory>

#include "presentation/RevoraraduzoEngineExport.h"

class CCommandDispatcher;
class CGtrArchivPresent;
class CResourceSea;

class REVORARADUZOENGINE_EXPORT RevoraraduzoPresentation {
public:
    // The codes the program sends.
    enum Code : unsigned long {
        kSedimentFilter = 7,
        kLanguage = 8,
        kDatabasePage = 9,
        kArchives = 12,
        kLimitsMode = 31,
        kPrintAll = 44,
        kFillLayouts = 49,
        kStartRapport = 51,
        kFillRapports = 59
    };

    virtual ~RevoraraduzoPresentation() = default;
    virtual bool ArchivLaden(CString const& path, bool add) = 0;
    virtual void ArchivLadenAbschliessen() = 0;
    virtual long ExternesKommando(unsigned long code, void const* data, wchar_t const* text, long extra) = 0;
    virtual void DialogZeigen() = 0;
    virtual bool ZeigeArchivSeite() = 0;
    virtual bool ZeigeListenSeite() = 0;
    virtual bool ZeigeLayoutSeite() = 0;
    virtual bool ZeigeRapportSeite() = 0;
    // The bar's page buttons: every layout page opened, every page wiped, every layout page
    // closed.
    virtual void AlleLayoutsOeffnen() = 0;
    virtual void AlleSeitenWischen() = 0;
    virtual void AlleLayoutsSchliessen() = 0;
    // A layout page as the bar's list carries it (item data): shown; wiped and redrawn.
    virtual void LayoutSeiteZeigen(void* page) = 0;
    virtual void LayoutSeiteWischen(void* page) = 0;
    // The layout page (as the bar's list carries it) of that layout name, else of that module
    // name (with or without "Layout-"); null when there is none.
    virtual void* LayoutSeiteNachName(CString const&) { return nullptr; }
    // Every box with data shown in the graphic modules it is assigned to, without asking; the
    // number of boxes shown.
    virtual int ZugeordneteDatenZeigen() { return 0; }
    // Adds the layout sea file to the project and opens its page.
    virtual bool LayoutLaden(CString const& path) = 0;
    // 7 when no rapport runs; else 6 (keeps running) or 2 (aborted).
    virtual int RapportLaeuftAbbruchFragen() = 0;
    virtual bool GelieheneProjekte() const = 0;
    // The menu's actions on the presentation: everything loaded removed and the pages wiped;
    // the archive page asking for archive files or a folder; the context-menu commands (2 the
    // graphic-module tree, 3 the archive structure, 4 the database connection); the limit-curve
    // editor, the database assistant, the archive search folders, the content comparison.
    virtual void KomplettEntleeren() = 0;
    virtual void ArchivLadenInteraktiv(bool folder) = 0;
    virtual void KontextKommando(int number) = 0;
    virtual void ArchivKurvenEditorRufen() = 0;
    virtual void DatenbankAssistentRufen() = 0;
    virtual void DatenbankVerzeichnisseOrganisieren() = 0;
    virtual void ArchivVergleichRufen() = 0;
    virtual bool DatenbankSeiteSichtbar() const = 0;
    // The project settings it keeps: internal errors of archive loading reported, the data shown
    // after loading; and the project's settings read again after they changed.
    virtual bool ExtraktorExceptions() const = 0;
    virtual void ExtraktorExceptions(bool on) = 0;
    virtual bool AutoRefreshMessungen() const = 0;
    virtual void AutoRefreshMessungen(bool on) = 0;
    virtual void NeueProjektEinstellungen() = 0;
    // The module tree's dispatcher: "SetSpecialMode" with code 4 saves the modules' files.
    virtual CCommandDispatcher* Dispatcher() = 0;
    // The module, when there is one.
    virtual CGtrArchivPresent* Modul() { return nullptr; }
    // The three notifications: lists changed, rapport started, rapport ended.
    std::function<void()> listenGeaendert;
    std::function<void()> rapportGestartet;
    std::function<void()> rapportBeendet;
};

// Makes the presentation of a project: the application sea and the project folder.
using RevoraraduzoPresentationFactory = std::function<std::unique_ptr<RevoraraduzoPresentation>(
    CResourceSea* applicationSea, CString const& projectFolder)>;

// The archive presentation module as the only module of a module tree: created named
// "ArchivPresent" without a parent, its own top module; deleted with the tree (shutdown first).
REVORARADUZOENGINE_EXPORT std::unique_ptr<RevoraraduzoPresentation>
MakePellionPresentation(CResourceSea* applicationSea, CString const& projectFolder);
