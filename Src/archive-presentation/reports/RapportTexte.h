#pragma once
// The sender of the remote-control command "PräsentationFernbedienen": its data pointer points to the pair of
// record pointers, key texts first. Receivers answer with a result code; the dispatcher or-s
// the answers of all receivers.

#include "archive-presentation/PellionExport.h"

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/data-boxes/DatenBox.h"

#include "platform/core/CString.h"

class CCommandDispatcher;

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

// What the data pointer of the command points to.
struct FernbedienungsDaten {
    SQuinterTexte const* quinter;
    SFernbedienungTexte const* texte;
};

// Sends the command; the or-ed answer of the receivers, -1 without a dispatcher.
PELLION_EXPORT long Fernbedienen(CCommandDispatcher const* dispatcher, wchar_t const* text,
                                 SFernbedienungTexte const& texte, SQuinterTexte const& quinter);
// The records a received command's data pointer names; missing ones give empty texts.
PELLION_EXPORT void TexteUebernehmen(void const* daten, SFernbedienungTexte& texte, SQuinterTexte& quinter);

}  // namespace rapport
