#pragma once
// The windows of the database page: the connection list (the production database's dialog), the
// name extension, and the deletion confirmation. The library registers them with the page when
// it loads. Main thread only.

#include "archive-presentation/PellionUiExport.h"

#include "archive-presentation/database/DatenbankSeite.h"

class PELLIONUI_EXPORT CDatenbankFensterUi : public CDatenbankFenster {
public:
    void VerbindungWaehlen(CDatabaseConnectionDataList& list) override;
    std::unique_ptr<CDravikAbfrage> AbfrageDialogMachen(CDravikAbfrageAuftrag auftrag) override;
    bool NamenszusatzFragen(CString& extension) override;
    bool LoeschenBestaetigen(CTemporaryTable& table, CString const& passwordHash) override;
    bool DirektAbfragen(unsigned art, CTemporaryTable& aktuell, CString& text,
                        std::function<void(CTemporaryTable&)> const& neu) override;
    void ZusatzInfosEditieren(CTemporaryTable& table, CString const& passwordHash) override;
    bool AbVergleichZeigen(CGtrArPrSQL& seite, std::unique_ptr<CDatenbankAssistent>& assistent) override;
    std::unique_ptr<CDatenbankAssistent> StatistikAssistentMachen(CGtrArPrSQL& seite,
                                                                  CGtrArchivPresent* praesentation) override;
};
