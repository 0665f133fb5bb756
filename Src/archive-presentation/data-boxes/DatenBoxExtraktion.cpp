#include "archive-presentation/data-boxes/DatenBoxExtraktion.h"

CDatenBoxExtraktion::CDatenBoxExtraktion() { typ = 7; }

CDatenBoxExtraktion::~CDatenBoxExtraktion() { quellBoxen.RemoveAll(); }

bool CDatenBoxExtraktion::HatDaten(bool rekursiv) { return !quellBoxen.IsEmpty() || (rekursiv && UnterboxHatDaten()); }

void CDatenBoxExtraktion::Leeren() {
    quellBoxen.RemoveAll();
    CDatenBox::Leeren();
}

void CDatenBoxExtraktion::QuellBoxenSetzen(CObList const& liste) {
    if (&liste == &quellBoxen)
        return;
    quellBoxen.RemoveAll();
    quellBoxen.AddTail(&liste);
}

CDatenBoxExtraktModeKurven::CDatenBoxExtraktModeKurven() { datenquellenArten = QuelleArray | QuelleKurven; }

// The lists and arrays free their curves with themselves, the pools included.
CDatenBoxExtraktModeKurven::~CDatenBoxExtraktModeKurven() = default;
