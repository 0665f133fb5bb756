#pragma once
// The measurement of the collection with that serial number, for the list's tests.

#include "archive/MessungReferenz.h"

namespace listetest {

inline CMessungReferenz* MessungMitNummer(CMessungReferenzSammlung const& messungen, CString const& serial) {
    for (unsigned i = 0; i < messungen.Anzahl(); ++i)
        if (messungen.Messung(i)->Seriennummer() == serial)
            return messungen.Messung(i);
    return nullptr;
}

}  // namespace listetest
