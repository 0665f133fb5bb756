#pragma once
// CDatenBoxEzakewe, the single-value box (type 5): a main box (subtype 0) for one measured
// quantity with one column sub-box per protocol column below it. Each measurement's reference
// carries value, limit, position and learned average and the protocol text of the three first;
// the box carries one unit and one further-information text.

#include "archive-presentation/data-boxes/DatenBox.h"

#include <utility>
#include <vector>

class CSigPairs;

class PELLION_EXPORT CDatenBoxEzakewe : public CDatenBox {
    DECLARE_DYNAMIC(CDatenBoxEzakewe)
public:
    // The column kinds (subtypes of the sub-boxes).
    enum Spalte {
        SpalteWert = 25,
        SpalteGrenze = 26,
        SpaltePosition = 27,
        SpalteEinheit = 28,
        SpalteZusatz = 29,
        SpalteLernMw = 45
    };

    CDatenBoxEzakewe();
    ~CDatenBoxEzakewe() override;

    // Takes the key: quinter, the six key texts, the title and the name (short naming with
    // `kurzerName`). A sub-box is named by its column, shows in text boxes, tables and multi-value
    // displays only, and takes its parent as main box.
    void QuinterSetzen(CQuinterMFC const& schluessel, bool kurzerName);
    // The six parts of the key equal the key texts, letter case counting.
    bool PasstZuQuinter(CQuinterMFC const& schluessel) const;
    // One measurement's result: the protocol text "value / limit / position" in the display
    // options' number format and the four numbers into the reference; the unit and the further
    // information of the whole box are replaced (a null text empties it).
    void WerteSetzen(CDatenReferenz* referenz, float wert, float grenze, float position, float lernMw,
                     CString const& einheit, wchar_t const* zusatzText);

    // "%d-%d" followed by "_mode_channel_location_instrument_parameter", blanks made "_"; cut to
    // the buffer.
    void SchluesselText(wchar_t* puffer) override;

    // The protocol's number format of the root's display options; "%5.2f" without them.
    CString ZahlenFormat() const;

    CDatenBoxEzakewe* wertBox = nullptr;
    CDatenBoxEzakewe* grenzBox = nullptr;
    CDatenBoxEzakewe* positionBox = nullptr;
    CDatenBoxEzakewe* einheitBox = nullptr;
    CDatenBoxEzakewe* zusatzBox = nullptr;
    CDatenBoxEzakewe* lernMwBox = nullptr;
    CDatenBoxEzakewe* hauptBox = nullptr;
    // The protocol's lines, each with the reference of its measurement (null for head lines).
    std::vector<std::pair<CDatenReferenz*, CString>> zeilen;
    float wert = 0;
    float grenze = 0;
    float position = 0;
    float lernMw = 0;
    CString titel;
    CString protokollText;
    CString kopfText;
    // Owned: one point (value, limit) per listed measurement, and per marked one.
    CSigPairs* allePunkte = nullptr;
    CSigPairs* markiertePunkte = nullptr;
    double mittelwert = 0;
    double quadratMittel = 0;
    double standardAbw = 0;
    float minimum = 0;
    float maximum = 0;
    float grenzMittel = 0;
    float positionMin = 0;
    float positionMax = 0;
    bool hatWerte = false;
    CString einheit;
    CString zusatzText;
};
