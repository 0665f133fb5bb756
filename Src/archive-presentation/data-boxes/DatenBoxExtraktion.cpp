#include "archive-presentation/data-boxes/DatenBoxExtraktion.h"

CDatenBoxExtraktion::CDatenBoxExtraktion() { typ = 7; }

CDatenBoxExtraktion::~CDatenBoxExtraktion() { quellBoxen.RemoveAll(); }

bool CDatenBoxExtraktion::HatDaten(bool rekursiv) { return !quellBoxen.IsEmpty() || (rekursiv && UnterboxHatDaten()); }

void CDatenBoxExtraktion::Leeren() {
    quellBoxen.RemoveAll();
    CDatenBox::Leeren();
}
