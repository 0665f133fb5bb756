#pragma once
// The direct queries of the database page: "Spezialabfrage" (template 236), a condition over
// MainData tested and run into a new set over the whole database or within the current result;
// and the list queries (templates 4021 serial numbers, 4022 defect codes), a list matched within
// the current result. Each dialog makes its own set (prefixes "DQD", "DSQD") on the current
// result's connection; after OK the caller reads it while the dialog lives. Errors, a refused
// condition, a too long list and a non-number among defect codes are shown and the dialog stays
// open; nothing is written then. Main thread only.

#include "archive-presentation/PellionUiExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/core/CString.h"

#include <memory>

class CMainDataTable;
class CTemporaryTable;

class PELLIONUI_EXPORT CDirectQueryDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 236;
    enum : int {
        IdKopf = 1444,
        IdBedingung = 1443,
        IdSchwanz = 1445,
        IdNeu = 1442,
        IdEinschraenken = 1441,
        IdTest = 1198
    };

    CDirectQueryDialog(CTemporaryTable& aktuell, CWnd* parent = nullptr);
    ~CDirectQueryDialog() override;

    // The new result after OK.
    CTemporaryTable& Ergebnis() { return *m_ziel; }

    CString m_kopf;
    CString m_bedingung;
    CString m_schwanz;
    int m_modus = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    void Testen();

    CTemporaryTable& m_aktuell;
    std::unique_ptr<CTemporaryTable> m_ziel;
    std::unique_ptr<CMainDataTable> m_hauptDaten;
};

class PELLIONUI_EXPORT CDirectQuerySerialsDialog : public CDialog3d {
    DECLARE_DYNAMIC(CDirectQuerySerialsDialog)

public:
    static constexpr UINT kSeriennummern = 4021;
    static constexpr UINT kFehlercodes = 4022;
    enum : int {
        IdHinweis1 = 4067,
        IdHinweis2 = 4068,
        IdListe = 4069
    };

    CDirectQuerySerialsDialog(UINT vorlage, CTemporaryTable& aktuell, CWnd* parent = nullptr);
    ~CDirectQuerySerialsDialog() override;

    CTemporaryTable& Ergebnis() { return *m_ziel; }
    UINT Vorlage() const { return m_vorlage; }

    CString m_Liste;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    UINT m_vorlage;
    CTemporaryTable& m_aktuell;
    std::unique_ptr<CTemporaryTable> m_ziel;
    std::unique_ptr<CMainDataTable> m_hauptDaten;
};
