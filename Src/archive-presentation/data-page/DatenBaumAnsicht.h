#pragma once
// The items of the data page's tree view, in the order they are inserted: which boxes show,
// their texts and their normal and selected images (indexes into the page's image list). The
// page's window inserts them; the rules live here.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

#include <vector>

class CDatenBox;
class CGtrArPrDatenBaum;

struct PELLION_EXPORT SDatenBaumEintrag {
    CDatenBox* box = nullptr;
    // 0 the root; an item's parent is the last item before it one level up.
    int tiefe = 0;
    CString text;
    int bild = 0;
    int bildSelektiert = 0;
};

class PELLION_EXPORT CDatenBaumAnsicht {
public:
    // The items of the whole tree; `alleInfos` is "ZeigeAlleInfosImBaum": without it technical
    // information (names beginning with "{", "GeneralDbVersion", "CandidateDbVersion") stays out.
    static std::vector<SDatenBaumEintrag> Eintraege(CGtrArPrDatenBaum& baum, bool alleInfos);
    // The items of a box's sub-boxes below an item at `tiefe` (the sub-box rule).
    static void UnterboxenEintragen(CGtrArPrDatenBaum& baum, CDatenBox* box, int tiefe, bool alleInfos,
                                    std::vector<SDatenBaumEintrag>& eintraege);
    // The item text of a box: the name, or "%s:  %s" of name and value text for an information box
    // with a value ("***" counts as none for the general data).
    static CString Text(CDatenBox* box, bool sternOhneWert);
    static bool Technisch(CDatenBox const* box);
};
