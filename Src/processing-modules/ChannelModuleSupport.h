#pragma once
// What the channel modules share: the check that a module's name fits its settings keys, and the
// dialog line that names a received quantity.

#include "platform/core/CString.h"

#include "Sibrant/Clavis.h"

#include "processing-modules/TessilExport.h"

namespace tessil_text {

constexpr unsigned ColumnSignal = 18;           // "Signal"
constexpr unsigned ColumnActive = 31;           // "Aktiv"
constexpr unsigned ColumnRemoveDc = 65;         // "DC entfernen"
constexpr unsigned ColumnLogReference = 66;     // "log. Ref."
constexpr unsigned ColumnSource = 72;           // "Quelle"
constexpr unsigned ColumnDestination = 73;      // "Ziel"
constexpr unsigned ColumnConstruction = 84;     // "Konstruktion"
constexpr unsigned ConstructionCreate = 85;     // "Erzeugen", then copy, add, subtract
constexpr unsigned ColumnSettings = 90;         // "Einstellungen"
constexpr unsigned BalanceLink = 91;            // "Balance"
constexpr unsigned SourceKeysNotDisjoint = 74;  // "Parametrierungsfehler: Quell-Clavisse ..."
constexpr unsigned KeyMatchesBoth = 75;         // "... Clavis %1 passt auf beide Eingangsfilter"
constexpr unsigned KeyMatchesNeither = 76;      // "... Clavis %1 passt auf keinen der Eingangsfilter"
constexpr unsigned SegmentLongerThanBlock = 77;
constexpr unsigned AdvanceNotInBlock = 78;
constexpr unsigned AdvanceLongerThanSegment = 79;
constexpr unsigned SegmentBufferTooLarge = 82;  // "... verlangt %6.3f MB Pufferspeicher ..."

}  // namespace tessil_text

namespace tessil {

// Settings keys are built in a buffer of 80 characters: a name up to `longest` characters fits.
// A longer name is reported once (through `reported`) and its settings are neither read nor
// written.
TESSIL_EXPORT bool SettingsNameFits(CString const& name, int longest, bool& reported);

// "%04u  location [id] / channel [id] / signal [id]" when the ids are shown in dialogs, else
// "%04u  [instrument / ]location / channel / signal" followed by `tail`.
TESSIL_EXPORT CString ReceivedSourceLine(unsigned count, CClavis const& key, bool instrument,
                                         wchar_t const* tail = L"");

}  // namespace tessil
