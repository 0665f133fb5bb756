#pragma once
// The data page's graph-association seas and its settings: the sea read from the association
// file ("GraphAssociateSeaFile", default "Associate.sea", in the seas' folder) or, when that
// file cannot be read, the application sea in its place; the empty scratch sea; and the lookup
// of "<module>-DarstellungsOptionen" with the writing of the assignments when settings are saved.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

class CDatenBoxWurzel;
class CGtrArPrDatenBaum;
class CGtrArPrDatenKommandos;
class CResourceSea;

class PELLION_EXPORT CDatenZuordnungsSeen {
public:
    CDatenZuordnungsSeen() = default;
    ~CDatenZuordnungsSeen();
    CDatenZuordnungsSeen(CDatenZuordnungsSeen const&) = delete;
    CDatenZuordnungsSeen& operator=(CDatenZuordnungsSeen const&) = delete;

    // Opens the file sea from `ordner` (a missing file is made, as the seas do) and makes the
    // scratch sea; the file sea is the current one. False when the file cannot be read and the
    // application sea stands in (reported to the output window).
    bool Oeffnen(CResourceSea* anwendung, CString const& ordner);
    // Hands the seas to the commands.
    void Anbinden(CGtrArPrDatenKommandos& kommandos);

    // Mode 2 writes the four display settings into `sea`, re-keys the assignments by the layout,
    // writes them into the current sea and saves the file sea, or the application sea standing in
    // for it (Unicode as `unicode` says), unless "GlobalerSchreibschutz" of the messages sea is set;
    // 7 deletes the settings; other modes read them (keeping the current values as defaults) and
    // read the time-zone settings again.
    void Lookup(int modus, CString const& praefix, CResourceSea* sea, CGtrArPrDatenBaum& baum,
                CGtrArPrDatenKommandos& kommandos, bool unicode, CResourceSea* meldungen);

    CResourceSea* dateiSee = nullptr;
    bool dateiSeeEigen = false;
    CResourceSea* schmierSee = nullptr;
    CString dateiPfad;
};
