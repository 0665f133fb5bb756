#pragma once
// The layouts side of the archive presentation: the layout pages below one root "Layouts" with
// a module tree of its own, the layout list in load order (entry names are the files' paths
// relative to the project), loading, new, cloned and removed pages, variants, printing, the
// five curve colours with their colour table, the print option, showing and wiping the data of
// data boxes in their assigned modules, and the announcements of the user's actions. The page's
// window (PellionUi) drives it. Main thread only; no exception leaves an operation.

#include "archive-presentation/NamedPointerListe.h"
#include "archive-presentation/PellionExport.h"

#include "module-framework/CommandDispatcher.h"

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <functional>
#include <memory>
#include <vector>

class CComboBox;
class CDatenBox;
class CGOutputWndContainer;
class CGtrArchivPresent;
class CLayoutViewContainer;
class CModule;
class CModuleTreeManager;
class CResourceSea;
struct SFernbedienungTexte;
struct SQuinterTexte;

class CObject;

namespace pellion {
class LayoutDruckAssistent;
// A class of that name among the object's run-time bases: classes of libraries this one does
// not link are known by name only.
PELLION_EXPORT bool IstKlasse(CObject const* object, char const* className);
}  // namespace pellion

class PELLION_EXPORT CGtrArPrLayouts : public CCommandDispatcherClient {
public:
    // Indices of the five colours.
    enum Farbe {
        Normal = 0,
        NormaleGrenzen = 1,
        Markiert = 2,
        Fokus = 3,
        GrenzenMitFokus = 4
    };
    static constexpr int kTabellenGroesse = 100;
    static constexpr int kPaletteFarben = 29;
    // The colour rows' spins run from 0 to this; indices past the filled table draw black.
    static constexpr int kHoechsterFarbIndex = 100;
    // A layout name is at most this long; a module name at most kModulNameLaenge (what the
    // graphic-module framework takes), a path at most kPfadLaenge characters.
    static constexpr int kLayoutNameLaenge = 79;
    static constexpr int kModulNameLaenge = 71;
    static constexpr int kPfadLaenge = 259;
    static constexpr int kBitmapId = 63;

    explicit CGtrArPrLayouts(CCommandDispatcher* dispatcher);
    // Writes and deletes every page.
    virtual ~CGtrArPrLayouts();
    CGtrArPrLayouts(CGtrArPrLayouts const&) = delete;
    CGtrArPrLayouts& operator=(CGtrArPrLayouts const&) = delete;

    void Anbinden(CGtrArchivPresent* module);
    // Mode 1 or 3 reads the colours, the print option and loads the layout list; 2 writes them
    // and every page (not in borrowed-projects mode).
    void SeaLookup(int mode, CString name, CResourceSea* sea, bool interactiveSave);
    void OeffnenFallsOffenGewesen();
    void AlleLayoutsEntfernen();
    // "GlobalerSchreibschutz" false (messages sea) and "SaveLayouts" true (application sea).
    bool LayoutsSpeichern() const;
    // The messages sea asked; the system's without one.
    void MeldungsSee(CResourceSea* sea) { m_meldungen = sea; }

    // Pages.
    CLayoutViewContainer* LayoutLaden(wchar_t const* file, wchar_t const* folder);
    bool VarianteWechseln(CGOutputWndContainer* page, CString file, bool interactive);
    CModule* LayoutSuchen(wchar_t const* name);
    CGOutputWndContainer* LayoutNachName(wchar_t const* layoutName);
    CModule* LayoutNachModulName(wchar_t const* moduleName);
    bool IstGeladen(CString layoutName);
    // The list position of the page LayoutSuchen finds; -1 without one.
    int ListenIndex(wchar_t const* name);
    // The pages in list order, and an entry's page and name.
    std::vector<CLayoutViewContainer*> Seiten() const;
    int AnzahlSeiten() const { return static_cast<int>(m_liste.GetCount()); }
    CLayoutViewContainer* SeiteAn(int index) const;
    CString EintragsName(CGOutputWndContainer const* page) const;
    // Empties a caller's combo box and adds every layout name in list order, each item carrying
    // its page.
    void ComboFuellen(CComboBox* combo);
    void LayoutZeigen(wchar_t const* name, bool show);
    void LayoutDrucken(wchar_t const* layoutName);
    // False when no view was open (after the message).
    bool AlleOffenenDrucken(wchar_t const* title, bool fromCommand);
    void AlleLayoutsOeffnen();
    void AlleLayoutsSchliessen();
    void LayoutUmschalten(int index);
    bool LayoutOffen(int index);
    void ModulBaumZeigen();

    // The page's actions.
    // Removes the page: carbon copies dropped, entry, module, sea and page gone, file kept.
    void LayoutEntfernen(CLayoutViewContainer* page);
    // A new page of that title and module name on the file (relative to the project or
    // absolute); null after the message that says why not.
    CLayoutViewContainer* NeuesLayout(CString const& title, CString const& moduleName, CString file);
    CLayoutViewContainer* LayoutKlonen(CLayoutViewContainer* source, CString const& title, CString const& moduleName,
                                       CString file);
    // Saves the page's state under the path and makes it the page's file.
    bool AlsVarianteSpeichern(CLayoutViewContainer* page, CString const& path);
    // Wipes one page, or all when `page` is null, and announces it.
    void Wischen(CLayoutViewContainer* page);
    // Releases the graphic assignments of the page (all without one), wipes and announces.
    void ZuordnungenLoesen(CLayoutViewContainer* page);
    // Prints the page through its view (unless printing is ignored) and announces it.
    void SeiteDrucken(CLayoutViewContainer* page);
    void AlleDruckenMelden();
    void InDenVordergrund(CLayoutViewContainer* page);

    // Data on the pages.
    void DatenZeigen(CDatenBox* box, int flags);
    void DatenWegwischen(CDatenBox* box);
    void AlleSeitenWischen();
    void AlleSeitenErneuern();

    // Remote control: "Layouts:" commands; 0 not one of them, 1 done, 2 no window, 16 variant
    // change failed, 64 layout not found, 128 module not found or of the wrong kind.
    long OnFernbedienung(unsigned long code, void const* data, wchar_t const* text, void const* user);
    long TextAnzeigen(CString const& layout, CString const& box, CString const& text, int colourIndex);
    long PlotStilSetzen(CString const& layout, CString const& plot, SFernbedienungTexte const& texts,
                        SQuinterTexte const& numbers);
    // Selects the list position in the page's window; the window sets it.
    std::function<void(int)> ListenAuswahl;

    // Announces a user action under its German or English name.
    void Melden(wchar_t const* german, wchar_t const* english, SFernbedienungTexte const* texts);

    // Colours.
    int FarbIndex(int which) const { return m_farben[which]; }
    // Sets a colour index; false (nothing changed) outside the filled table.
    bool FarbIndexSetzen(int which, int index);
    int FarbAnzahl() const { return m_farbAnzahl; }
    // Entry i of the colour table; 0 outside the filled part.
    COLORREF FarbeZuIndex(int index) const;

    int DruckerAuswahl() const { return m_druckerAuswahl; }
    void DruckerAuswahl(int choice) { m_druckerAuswahl = choice != 0 ? 1 : 0; }
    bool DruckenIgnorieren() const { return m_druckenIgnorieren; }
    void DruckenIgnorieren(bool ignore) { m_druckenIgnorieren = ignore; }

    CModule* Wurzel() const { return m_wurzel; }
    CModuleTreeManager* Baum() const { return m_baum.get(); }
    CGtrArchivPresent* Modul() const { return m_modul; }
    CCommandDispatcher* Dispatcher() const { return m_dispatcher; }

    // Releases graphic assignments: for the named layout, all for null or an empty name. The
    // module connects it to its data tree.
    std::function<void(wchar_t const*)> GraphikZuordnungenLoesen;
    // Called after a page was loaded, created, cloned or removed.
    std::function<void()> ListeGeaendert;

private:
    void RegistrierenFernbedienung();
    void FarbTabelleFuellen();
    void FarbenPruefen(CString const& key);
    void Geaendert();
    // Writes the page's state and, when layouts are saved, its file.
    void SeiteSpeichern(CLayoutViewContainer* page, bool interactive, bool report);
    void SeiteLoeschen(CLayoutViewContainer* page);
    // Creates the page under the root; false (reported, page and sea deleted) when the framework
    // refuses the name.
    bool Erzeugen(CLayoutViewContainer* page, CString const& moduleName);
    CString Relativ(CString path) const;
    CString Absolut(CString path) const;
    bool DateiBenutzt(CString const& relative) const;
    bool ZielPruefen(CString const& title, CString const& file, CString& relative, CString& absolute);
    int Unicode() const;
    bool Sediment() const;

    CCommandDispatcher* m_dispatcher;
    CGtrArchivPresent* m_modul = nullptr;
    CNamedPointerListe m_liste;
    std::unique_ptr<pellion::LayoutDruckAssistent> m_druckAssistent;
    int m_farbAnzahl = 0;
    COLORREF m_tabelle[kTabellenGroesse] = {};
    int m_farben[5] = {0, 1, 3, 2, 6};
    int m_druckerAuswahl = 1;
    CModule* m_wurzel = nullptr;
    std::unique_ptr<CModuleTreeManager> m_baum;
    bool m_druckenIgnorieren = false;
    CResourceSea* m_meldungen = nullptr;
};
