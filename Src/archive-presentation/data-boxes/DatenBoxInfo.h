#pragma once
// CDatenBoxInfo, the info box (type 3): one kind of information text of the measurements (the
// time, the serial number, an additional info of a name, a speed channel's ratio...). Each
// reference's text value is that information; the box keeps the common text of its references
// and that text read as a number.

#include "archive-presentation/data-boxes/DatenBox.h"

class CGtrInfoStore;

class PELLION_EXPORT CDatenBoxInfo : public CDatenBox {
    DECLARE_DYNAMIC(CDatenBoxInfo)
public:
    // Subtype of the additional info named like the box.
    static constexpr int UntertypZusatzInfo = 6;

    CDatenBoxInfo();
    ~CDatenBoxInfo() override;

    // The base, then the module kinds of the subtype: multi-value displays for 2 to 6, curve
    // plots for 33 and 34, curve plots and arrays for 35.
    void Initialisieren(CMessungReferenzSammlung* sammlung, int typ, int untertyp) override;
    // "%d-%d"; for subtype 6 followed by "_" and the name, cut to the buffer.
    void SchluesselText(wchar_t* puffer) override;
    // The base; a new or found reference of subtypes 1 to 5, 15, 30, 44, 46 and 47 takes its
    // text from the measurement.
    CDatenReferenz* NeueReferenz(CMessungReferenz* messung, uint64_t startImFile) override;
    // Only sub-boxes count, and only with `rekursiv`.
    bool HatDatenGeladen(bool rekursiv) override;

    void TextWertSetzen(CString const& text, CDatenReferenz* referenz);
    // Subtypes 1 to 5, 15, 30, 44, 46 and 47: the reference's text becomes the measurement's own.
    void MessungsTextUebernehmen(CDatenReferenz* referenz) const;
    // The reference's text becomes the store's additional info named like the box (empty when
    // it has none); whether the store knew the name.
    bool ZusatzInfoUebernehmen(CGtrInfoStore const* speicher, CDatenReferenz* referenz);
    // zahlenWert when zahlGueltig; returns zahlGueltig.
    bool ZahlenWert(float& wert) const;
    // Names beginning with "{" and the two database versions.
    bool IstSystemInfo() const;

    CString summenText;
    float zahlenWert = 0;
    bool zahlGueltig = false;
    // The box is a column of the all-infos table.
    bool inTabelle = true;
};
