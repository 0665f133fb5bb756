/*
 * Enters the key and value texts of the additional-info editor into their id tables and sets one
 * value for a whole selection of measurements. ElementId turns a text into an identifier, and
 * WertEintragen takes two such identifiers, so a caller runs ElementId for key and value first.
 */
#include "archive-presentation/data-queries/ZusatzInfoSchreiben.h"

#include "production-database/TemporaryTable.h"
#include "production-database/TransactionScope.h"

CZusatzInfoSchreiber::CZusatzInfoSchreiber(CTemporaryTable const& auswahl)
    : m_auswahl(auswahl), m_info(auswahl.Settings()) {}

CIdNameTable& CZusatzInfoSchreiber::Tabelle(CMember member) {
    return member == CMember::ADDITIONAL_VALUE ? m_info.Values() : m_info.Keys();
}

long CZusatzInfoSchreiber::ElementId(CMember member, CString const& text) {
    CIdNameTable& tabelle = Tabelle(member);
    const int laenge = tabelle.GetMaxStringLength();
    // A column length of 0 or less skips the check. With a length of 50, 50 characters pass and 51
    // throw before the transaction opens.
    if (laenge > 0 && text.GetLength() > laenge) {
        CString meldung;
        meldung.Format(L"The text of %d characters does not fit the %d of the column '%s' of the table '%s'",
                       text.GetLength(), laenge, tabelle.TextColumn().ColumnName().GetString(),
                       tabelle.TableName().GetString());
        throw CDatabaseAccessorOverflowException(meldung, L"22001");
    }
    long id = 0;
    CTransactionScope scope(tabelle);
    if (!tabelle.GetID(text, id, true))
        throw CDatabaseAccessorException(L"The text was entered into the table '" + tabelle.TableName() +
                                         L"' but cannot be read back");
    scope.Commit();
    return id;
}

void CZusatzInfoSchreiber::WertEintragen(long keyId, long valueId) {
    // The table's own write deletes and inserts in one transaction.
    m_info.SetAdditionalValues(m_auswahl, keyId, valueId);
}
