/*
 * Provides the seas that hold the graph assignments and saves them together with the display
 * options. Oeffnen has to run before Anbinden, which only copies the pointers into the command
 * object; the seas stay owned here, so the commands must not use them once this object is gone.
 * Lookup then moves the options between sea and commands and, in mode 2, also writes the
 * assignments out.
 */
#include "archive-presentation/data-page/DatenZuordnungsSeen.h"

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-page/DatenKommandos.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

CDatenZuordnungsSeen::~CDatenZuordnungsSeen() {
    delete schmierSee;
    // The application sea standing in belongs to the caller and must not be deleted here.
    if (dateiSeeEigen)
        delete dateiSee;
}

bool CDatenZuordnungsSeen::Oeffnen(CResourceSea* anwendung, CString const& ordner) {
    CString name = L"Associate.sea";
    if (anwendung != nullptr)
        anwendung->Lookup(1, L"GraphAssociateSeaFile", L"%s", &name);
    dateiPfad = ordner;
    // An empty folder gets no slash, so the path stays relative; "a" becomes "a/Associate.sea"
    // with the default name.
    if (!dateiPfad.IsEmpty() && dateiPfad.Right(1) != L"/")
        dateiPfad += L"/";
    dateiPfad += name;
    auto* see = new CResourceSea(4001);
    // An empty name would make the folder itself the file.
    CString ohneLeer = name;
    ohneLeer.Trim();
    bool const gelesen = !ohneLeer.IsEmpty() && see->Create(dateiPfad);
    // A sea that was read but is incomplete is treated like one that could not be read.
    if (gelesen && !see->IsIncomplete()) {
        dateiSee = see;
        dateiSeeEigen = true;
    } else {
        delete see;
        dateiSee = anwendung;
        dateiSeeEigen = false;
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"Eintrag 'GraphAssociateSeaFile' im Applikationssee ungültig oder defekt!\n");
    }
    schmierSee = new CResourceSea(4001);
    return dateiSeeEigen;
}

void CDatenZuordnungsSeen::Anbinden(CGtrArPrDatenKommandos& kommandos) {
    kommandos.dateiSee = dateiSee;
    kommandos.schmierSee = schmierSee;
    // Work starts on the file sea; the reset command is what switches to the scratch sea.
    kommandos.aktuelleSee = dateiSee;
}

void CDatenZuordnungsSeen::Lookup(int modus, CString const& praefix, CResourceSea* sea, CGtrArPrDatenBaum& baum,
                                  CGtrArPrDatenKommandos& kommandos, bool unicode, CResourceSea* meldungen) {
    if (sea != nullptr) {
        CString name;
        name.Format(L"%s-DarstellungsOptionen", praefix.GetString());
        // The position in the array is the index in the stored entry, so reordering would mix up
        // options already saved.
        int werte[4] = {kommandos.markierungsFilter, kommandos.grenzenZeigen ? 1 : 0, kommandos.rekursivAnzeigen,
                        kommandos.nurLetzteGrenze ? 1 : 0};
        if (modus == 7) {
            sea->Delete(name);
        } else {
            int const art = modus == 2 ? 2 : 1;
            for (unsigned i = 0; i < 4; ++i)
                sea->LookupInt(art, name, werte[i], i);
            if (modus != 2) {
                // A stored filter outside 0 to 2 falls back to 0, since DarstellungsFlags puts it
                // into the flags unchecked.
                kommandos.markierungsFilter = werte[0] >= 0 && werte[0] <= 2 ? werte[0] : 0;
                kommandos.grenzenZeigen = werte[1] != 0;
                kommandos.rekursivAnzeigen = werte[2];
                kommandos.nurLetzteGrenze = werte[3] != 0;
            }
        }
    }
    // Mode 7 ends here too, after deleting the entry.
    if (modus != 2) {
        baum.ZeitzonenEinstellungenLesen();
        return;
    }
    CDatenBoxWurzel& wurzel = baum.wurzel;
    // Must precede the writing, so that the sea gets the layout's latest state.
    wurzel.GraphZuordnungenNachfuehren(wurzel.layoutWurzel);
    if (kommandos.aktuelleSee != nullptr)
        wurzel.GraphZuordnungenLookup(kommandos.aktuelleSee, 2, true);
    // The application sea standing in is set and written in the file sea's place.
    if (dateiSee == nullptr)
        return;
    dateiSee->SaveAsUnicode(unicode);
    int schreibschutz = 0;
    // Without `meldungen` the protection counts as off and the sea is written.
    if (meldungen != nullptr)
        schreibschutz = meldungen->LookupGetInt(L"GlobalerSchreibschutz", 0, 0);
    if (schreibschutz == 0)
        dateiSee->UpdateIfPossible();
}
