#pragma once
// What the wizards' pages share: the owner-drawn colour combos (items "000", "001", ... drawn as
// swatches) and whether the pages may choose modules and save their choices.

#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"

inline void FarbKombiMessen(LPMEASUREITEMSTRUCT eintrag) {
    eintrag->itemWidth = 30;
    eintrag->itemHeight = 14;
}

// Item i is drawn in colour i of `tabelle` (items beyond `anzahl` stay empty). With
// `nullKreuz`, item 0 is a black cross on white instead: "no colour" (no limits). The focus
// rectangle goes round a focused item; with `fokusWechsel` only when the drawing is for a change
// of focus, and only round an item that is drawn.
inline void FarbKombiZeichnen(LPDRAWITEMSTRUCT eintrag, COLORREF const* tabelle, int anzahl, bool nullKreuz = false,
                              bool fokusWechsel = false) {
    CDC* dc = CDC::FromHandle(eintrag->hDC);
    if (dc == nullptr || eintrag->itemID == UINT(-1))
        return;
    if (int(eintrag->itemID) < anzahl) {
        CRect rechteck(eintrag->rcItem);
        rechteck.DeflateRect(1, 1);
        if (nullKreuz && eintrag->itemID == 0) {
            dc->FillSolidRect(&rechteck, RGB(255, 255, 255));
            CPen stift(PS_SOLID, 1, RGB(0, 0, 0));
            CPen* vorher = dc->SelectObject(&stift);
            dc->MoveTo(rechteck.left, rechteck.top);
            dc->LineTo(rechteck.right, rechteck.bottom);
            dc->MoveTo(rechteck.left, rechteck.bottom - 1);
            dc->LineTo(rechteck.right, rechteck.top - 1);
            dc->SelectObject(vorher);
        } else {
            dc->FillSolidRect(&rechteck, tabelle[eintrag->itemID]);
        }
    }
    bool const fokus = fokusWechsel ? (eintrag->itemAction & ODA_FOCUS) != 0 && int(eintrag->itemID) < anzahl
                                    : (eintrag->itemState & ODS_FOCUS) != 0;
    if (fokus)
        dc->DrawFocusRect(&eintrag->rcItem);
}

// "SaveWizardSettings" on (the default) and "GlobalerSchreibschutz" off.
inline bool WizardSchreibenErlaubt(CGtrArchivPresent* praesentation) {
    int schreiben = 1;
    if (CResourceSea* anwendung = praesentation != nullptr ? praesentation->ApplicationSea() : nullptr)
        anwendung->LookupInt(lookup::readonly, L"SaveWizardSettings", schreiben);
    int schutz = 0;
    if (CResourceSea* meldungen = CSeaBase::MessagesSea())
        meldungen->LookupInt(lookup::readonly, L"GlobalerSchreibschutz", schutz);
    return schreiben != 0 && schutz == 0;
}
