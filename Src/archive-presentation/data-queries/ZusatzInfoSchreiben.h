#pragma once
// The writes of the additional-info editor: a key or value text entered in its id table, and one
// key's value set for every measurement of a selection. Each write is one transaction of its own:
// a failure rolls it back whole and throws, so that nothing is left half-written. Main thread
// only; the selection outlives the writer.

#include "archive-presentation/PellionExport.h"

#include "production-database/AdditionalInfoTable.h"
#include "production-database/IdNamePairs.h"

class CTemporaryTable;

class PELLION_EXPORT CZusatzInfoSchreiber {
public:
    // Works on the selection's connection settings.
    explicit CZusatzInfoSchreiber(CTemporaryTable const& auswahl);
    CZusatzInfoSchreiber(CZusatzInfoSchreiber const&) = delete;
    CZusatzInfoSchreiber& operator=(CZusatzInfoSchreiber const&) = delete;

    // The identifier of the text, unchanged, in the key table (member ADDITIONAL_KEY) or the
    // value table (ADDITIONAL_VALUE), entered when missing. A text longer than the table's
    // column throws CDatabaseAccessorOverflowException before anything is written (on every
    // server, also where the column's length is not enforced); another failure throws
    // CDatabaseAccessorException.
    long ElementId(CMember member, CString const& text);
    // Replaces the key's value of every measurement of the selection by the value.
    void WertEintragen(long keyId, long valueId);

private:
    CIdNameTable& Tabelle(CMember member);

    CTemporaryTable const& m_auswahl;
    CAdditionalInfoTable m_info;
};
