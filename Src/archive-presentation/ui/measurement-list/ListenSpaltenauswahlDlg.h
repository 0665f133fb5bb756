#pragma once
// "Spaltenauswahl" (dialog 195): the columns of the measurement list, the names of its two
// extra-information columns, the part of the serial number that sorting by serial number looks
// at, and whether hidden extra information is listed in the content tree ("ZeigeAlleInfosImBaum"
// of the messages sea).

#include "archive-presentation/PellionUiExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"

class PELLIONUI_EXPORT CListenSpaltenauswahlDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 195;
    enum : int {
        IdZeit = 1011,
        IdSerie = 1012,
        IdTyp = 1013,
        IdBasistyp = 1572,
        IdPruefstand = 1015,
        IdBewertung = 1014,
        IdArt = 1417,
        IdGruppe = 1259,
        IdDatei = 1016,
        IdInfo1 = 1216,
        IdInfo2 = 1217,
        IdInfoName1 = 1218,
        IdInfoName2 = 1219,
        IdVerborgene = 1595,
        IdTeil = 1583,
        IdAb = 1584,
        IdAnzahl = 1585
    };
    // The column bits the dialog offers, with their check boxes.
    static constexpr int kSpalten = 11;
    static int const kBits[kSpalten];
    static int const kIds[kSpalten];

    explicit CListenSpaltenauswahlDlg(CWnd* parent);
    // The check boxes from the bits (others are dropped); the hidden-information check box from
    // the messages sea.
    void SpaltenSetzen(unsigned bits);
    unsigned Spalten() const;

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString infoName1;
    CString infoName2;
    int teilSortierung = 0;
    // Counted from 1.
    int abPosition = 0;
    int anzahl = 1000;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FelderFreigeben();

    int m_checks[kSpalten] = {1, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0};
    int m_verborgene = 0;
};
