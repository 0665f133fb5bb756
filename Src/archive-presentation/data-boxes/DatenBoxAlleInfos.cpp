#include "archive-presentation/data-boxes/DatenBoxAlleInfos.h"

IMPLEMENT_DYNAMIC(CDatenBoxAlleInfos, CDatenBox)

CDatenBoxAlleInfos::CDatenBoxAlleInfos() {
    typ = TypGruppe;
    datenquellenArten = QuelleTextBox | QuelleKeysTextBox;
}

CDatenBoxAlleInfos::~CDatenBoxAlleInfos() = default;
