#pragma once
// "Messungen-Filter spezifizieren" (dialog 186): which measurements of archives are wanted, by
// type, serial number, test bench, verdict, a time range, up to three pairs of additional
// information and data of a kind in a test state. The dialog collects and checks the values; its
// caller fills them before the run and reads them after OK.

#include "archive-presentation/PellionUiExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/core/CString.h"
#include "platform/core/Time.h"
#include "platform/ui/DateTimeCtrl.h"

class PELLIONUI_EXPORT CArchivFilterFileDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 186;
    enum : int {
        IdTyp = 1005,
        IdSerienNr = 1201,
        IdPruefstand = 1202,
        IdZeitraum = 1203,
        IdErgebnis = 1206,
        IdVonDatum = 1072,
        IdBisDatum = 1073,
        IdVonZeit = 1075,
        IdBisZeit = 1076,
        IdInfoTitel1 = 1218,
        IdInfoWert1 = 1245,
        IdDatenArt = 1251,
        IdPruefzustand = 1252
    };

    // The last seven days up to now: the start's time of day that of the instant 0, the end's
    // 23:59:59 local of today.
    explicit CArchivFilterFileDialog(CWnd* parent = nullptr);

    // Start: the start date's day with the start time's time of day; end likewise; both local.
    void GetZeitraum(CTime& start, CTime& end) const;

    int m_ergebnisIndex = 0;
    CString m_pruefstand;
    CString m_serienNr;
    CString m_typ;
    int m_zeitraum = 0;
    CTime m_bisDatum;
    CTime m_vonDatum;
    CTime m_bisZeit;
    CTime m_vonZeit;
    CString m_infoTitel[3];
    CString m_infoWert[3];
    CString m_pruefzustand;
    int m_datenArt = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    void ZeitfelderFreigeben();

    CDateTimeCtrl m_vonDatumFeld;
    CDateTimeCtrl m_bisDatumFeld;
    CDateTimeCtrl m_vonZeitFeld;
    CDateTimeCtrl m_bisZeitFeld;
};
