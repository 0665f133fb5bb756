#pragma once
// The window of the database page (template 156): the buttons that open the customer query,
// choose the connection and organise the archive search folders, each calling the page.

#include "archive-presentation/PellionUiExport.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"

class CGtrArPrSQL;

class PELLIONUI_EXPORT CGtrArPrSQLSeite : public CPropertyPage3d {
public:
    static constexpr UINT kTemplateId = 156;
    enum : int {
        IdVerbindung = 1087,
        IdAbfrage = 1088,
        IdVerzeichnisse = 1198,
    };
    explicit CGtrArPrSQLSeite(CGtrArPrSQL& seite);
    ~CGtrArPrSQLSeite() override;

protected:
    void OnAbfrage();
    void OnVerbindung();
    void OnVerzeichnisse();
    DECLARE_MESSAGE_MAP()

private:
    CGtrArPrSQL& m_seite;
};
