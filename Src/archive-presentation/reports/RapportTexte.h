#pragma once
// The records of the remote-control command "PräsentationFernbedienen" as the report language
// reads them; sending and receiving are the presentation's (CFernbedienung).

#include "archive-presentation/PellionExport.h"

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/data-boxes/DatenBox.h"

#include "platform/core/CString.h"

namespace rapport {

// Key text i, 1 to 6 (mode, channel, location, instrument, parameter, sensor).
inline CString& Quinter(SQuinterTexte& q, int i) {
    CString* texte[6] = {&q.mode, &q.channel, &q.location, &q.instrument, &q.parameter, &q.sensor};
    return *texte[i - 1];
}
inline CString const& Quinter(SQuinterTexte const& q, int i) { return Quinter(const_cast<SQuinterTexte&>(q), i); }
inline void QuinterLeeren(SQuinterTexte& q) { q = SQuinterTexte(); }
inline bool QuinterGleich(SQuinterTexte const& a, SQuinterTexte const& b) {
    for (int i = 1; i <= 6; ++i)
        if (Quinter(a, i) != Quinter(b, i))
            return false;
    return true;
}

inline wchar_t const* const& FernbedienenBefehl = pellion::kFernbedienen;

}  // namespace rapport
