#pragma once
// CProjektFavoriten: what the favourites dialog holds for the whole run of the program: the
// favourites (loaded from the registry section "Favoriten" when made, saved at the end), the
// current project (its base file and label) and the rules of the dialog's buttons and of the
// entry dialog. The windows come through two hooks that the window library fills; without
// them nothing is shown and nothing is added. Main thread only.

#include "presentation/engine/ProjektFavoritenSammlung.h"

#include "platform/core/CString.h"

#include <functional>

#include "presentation/RevoraraduzoEngineExport.h"

class REVORARADUZOENGINE_EXPORT CProjektFavoriten {
public:
    // Images of the favourites list.
    enum Symbol : int {
        kProjekt = 0,
        kDatenProjekt = 1,  // below the data folder
        kAktuell = 2
    };

    // What the entry dialog edits: the folder its file dialog starts in, the collection to check
    // against (none: no check), the duplicate check, the label and the base file.
    struct Eintrag {
        CString ordner;
        CProjektFavoritenSammlung const* sammlung = nullptr;
        bool pruefen = true;
        CString bezeichnung;
        CString pfad;
        // The label being changed ("Ändern..."): without the duplicate check it may stay, but it
        // may not become another favourite's label.
        CString bisher;
    };
    // Shows the entry dialog modally; true after OK with label and path as the user left them.
    using EintragDialog = std::function<bool(Eintrag&)>;
    // Shows the favourites dialog modally.
    using FavoritenDialog = std::function<void(CProjektFavoriten&)>;

    CProjektFavoriten();
    virtual ~CProjektFavoriten();
    CProjektFavoriten(CProjektFavoriten const&) = delete;
    CProjektFavoriten& operator=(CProjektFavoriten const&) = delete;

    void SetDialoge(FavoritenDialog favoriten, EintragDialog eintrag);

    // Registry: loading moves the favourites of the legacy section "BasisSee" (they reach
    // "Favoriten" at the next save); saving leaves higher-numbered values of earlier runs.
    void FavoritenLaden();
    void FavoritenSpeichern() const;

    CProjektFavoritenSammlung& Sammlung() { return m_sammlung; }
    CProjektFavoritenSammlung const& Sammlung() const { return m_sammlung; }
    CString const& AktuellerPfad() const { return m_pfad; }
    CString const& AktuelleBezeichnung() const { return m_bezeichnung; }
    // The current base path becomes `path`, the current label the first one naming it.
    void AktuellesProjektSetzen(CString const& path);
    // A started project that is no favourite yet: string 22 asks, the entry dialog names it; true
    // when it was added (it is then the current project).
    bool ProjektAnbieten(CString const& path);

    // The favourites dialog, modal; afterwards ProjektGewaehlt and AktuellerPfad tell whether
    // and where to switch. False when there is no dialog.
    bool DialogZeigen();
    bool ProjektGewaehlt() const { return m_gewaehlt; }

    // The dialog's own steps. Opening: the current label recomputed, nothing chosen.
    void DialogOeffnen();
    Symbol SymbolFuer(CString const& label, CString const& path) const;
    // "Wechseln" with the list's selection (empty: none). False when nothing was selected
    // (string 21 shown, the dialog stays); else the dialog closes with OK.
    bool Wechseln(CString const& selection);
    // "Hinzufügen...", "Ändern..." and "Entfernen": true when the favourites changed.
    bool Hinzufuegen();
    bool Aendern(CString const& selection);
    bool Entfernen(CString const& selection);

    // The entry dialog's steps: preset from a path (its folder and, as label, its file name
    // without extension); the base file asked for ("Auswahl..."; true when chosen); OK: 0 when
    // the entry is fine (a "|" of the label then is "/"), else the id of the message to show.
    static void PfadSetzen(Eintrag& entry, CString const& path);
    static bool BasisdateiAuswaehlen(Eintrag& entry);
    static unsigned EintragPruefen(Eintrag& entry);
    // The data folder whose projects get their own image, and the entry dialog's first folder.
    static CString Datenordner();
    static CString StandardOrdner();

private:
    CProjektFavoritenSammlung m_sammlung;
    CString m_pfad;
    CString m_bezeichnung;
    bool m_gewaehlt = false;
    FavoritenDialog m_favoritenDialog;
    EintragDialog m_eintragDialog;
};
