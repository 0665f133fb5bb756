#pragma once
// CDatenBoxAlleInfos, the group of the general information (type 2, subtype 16), which lists
// all information of the measurements as one table.

#include "archive-presentation/data-boxes/DatenBox.h"

#include <utility>
#include <vector>

class PELLION_EXPORT CDatenBoxAlleInfos : public CDatenBox {
    DECLARE_DYNAMIC(CDatenBoxAlleInfos)
public:
    CDatenBoxAlleInfos();
    ~CDatenBoxAlleInfos() override;

    // Subtype 16 with the base.
    void Initialisieren(CMessungReferenzSammlung* sammlung, int typ, int untertyp) override;
    // The base, then the lines anew by the display options' layout: the list layout's result
    // (-1 when no row is left), or the info layout's line count. Flags: 1 only marked, 2 only
    // unmarked, 8 descending.
    int Extrahieren(CGtrExtraktor* extraktor, int flags) override;
    // Columns as in the list page (time always; bit i of the list's columns shows info column i),
    // each as wide as its longest text plus 3, never narrower than its title; a number column
    // with `nummern`.
    int ZeilenWieListe(int flags, bool nummern);
    // A column per info box (the further information's too), as wide as its longest text plus
    // 2; with `mitKopf` the boxes whose listed texts are all one text become the summary head
    // instead; a group column when a listed measurement is in a group.
    int ZeilenNachInfos(int flags, bool mitKopf, bool nummern);
    // Each line after its mark: ">" marked, "*" focus, else a blank; string 7 without lines.
    CString TabellenText();
    int TextBoxBeliefern(CGTextBox* modul, int flags) override;
    int KeysTextBoxBeliefern(CGKeysTextBox* modul, int flags) override;
    bool HatDaten(bool rekursiv) override;
    // Display options (6003) before the last item; with data Excel export (6002) at the end.
    int KontextMenueErgaenzen(CMenu* menu) override;
    bool KontextMenueKommando(int code) override;

    // The table's lines in order, each with the reference of its measurement (null for head and
    // summary lines); the references belong to the sub-boxes.
    std::vector<std::pair<CDatenReferenz*, CString>> zeilen;
};
