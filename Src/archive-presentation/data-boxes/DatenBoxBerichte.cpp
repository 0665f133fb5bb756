#include "archive-presentation/data-boxes/DatenBoxBerichte.h"

IMPLEMENT_DYNAMIC(CDatenBoxBerichte, CDatenBox)

CDatenBoxBerichte::CDatenBoxBerichte() {
    typ = TypBerichte;
    datenquellenArten = QuelleTextBox | QuelleKeysTextBox;
}

CDatenBoxBerichte::~CDatenBoxBerichte() = default;
