#pragma once
// The hook through which the report engine reaches windows: processing window messages during a
// run, and the message boxes of the report sea. The window library registers its implementation;
// without one, runs process no messages, messages go to the output window and questions are
// answered No.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

class CRapportVariablenListe;
class CResourceSea;

namespace rapport {

// One parameter query before a run: the report's name, the parameters to ask (at most twenty
// are shown), the key of the window position in the preference sea, and the repeat flag, which
// the query sets whatever its answer. The choices go to the messages sea.
struct ParameterAbfrage {
    CString rapportName;
    CRapportVariablenListe* parameter = nullptr;
    CString positionsSchluessel;
    CResourceSea* meldungen = nullptr;
    CResourceSea* praeferenzen = nullptr;
    int wiederholen = 0;
};

class PELLION_EXPORT RapportFenster {
public:
    enum Symbol {
        Warnung,
        Fehler
    };
    virtual ~RapportFenster() = default;
    // Pending window messages (after each presentation command and Show line).
    virtual void FensterNachrichten() = 0;
    // Pending paint messages (when a run is cancelled).
    virtual void MalNachrichten() = 0;
    // A question with Yes and No; true for Yes.
    virtual bool JaNeinFrage(CString const& text) = 0;
    // A message box with an OK button.
    virtual void Meldung(CString const& text, Symbol symbol) = 0;
    // The parameter query, modal; true for OK. Without a window nothing can be asked: false.
    virtual bool ParameterAbfragen(ParameterAbfrage& /*abfrage*/) { return false; }
};

PELLION_EXPORT void RapportFensterSetzen(RapportFenster* fenster);
PELLION_EXPORT RapportFenster* GetRapportFenster();

// Through the hook, or its stand-ins without one.
PELLION_EXPORT void FensterNachrichtenVerarbeiten();
PELLION_EXPORT void MalNachrichtenVerarbeiten();
PELLION_EXPORT bool JaNeinFragen(CString const& text);
PELLION_EXPORT void MeldungZeigen(CString const& text, RapportFenster::Symbol symbol);
PELLION_EXPORT bool ParameterAbfragen(ParameterAbfrage& abfrage);

}  // namespace rapport
