#pragma once
// CDatenBoxZKT, the box of one measured quantity's curves and limits: a grouping level (subtype
// 0) or a leaf of spectra (7), curves (8), spectrograms (9), gear-shift forces (10) or curves of
// the second kind (11): its key texts, plot title and legends, and the fetch of one
// measurement's curve and limit from its archive.

#include "archive-presentation/data-boxes/DatenBox.h"

class CSigCurveExt;
class CSigPairs;
class CSignal;

class PELLION_EXPORT CDatenBoxZKT : public CDatenBox {
    DECLARE_DYNAMIC(CDatenBoxZKT)
public:
    // The appended part of the key text holds at most this many characters.
    static constexpr int SchluesselTexteLaenge = 200;

    CDatenBoxZKT();
    ~CDatenBoxZKT() override;

    // "%d-%d" of type and subtype, then "_mode_channel_location" and "_parameter" when that is
    // not empty, blanks made "_"; the appended part is cut to SchluesselTexteLaenge - 1.
    void SchluesselText(wchar_t* puffer) override;
    // "name mode location channel".
    CString BeschreibungText() override;

    // Stores the five texts (null empties one), makes the quinter from the six key texts and
    // clears ausgewertet.
    void TexteSetzen(wchar_t const* mode, wchar_t const* instrument, wchar_t const* channel, wchar_t const* location,
                     wchar_t const* parameter);
    // Every non-null text equals its key text exactly.
    bool PasstZuTexten(wchar_t const* mode, wchar_t const* instrument, wchar_t const* channel, wchar_t const* location,
                       wchar_t const* parameter) const;

    // One measurement's data for subtypes 7 and 8, read from the store datenQuinter names in the
    // archive the presentation names for the measurement. The extractor's archive is reused while
    // it is the one this extractor last opened for a fetch; another archive is opened in its
    // place. The objects handed back belong to the store and live until its next read. With a
    // null extractor every extractor's kept archive is forgotten. An exception of the reader closes
    // the archive and passes on. Subtype 10 reports
    // "Unbekannter Subtyp in CDatenBoxZKT::DatenBeschaffen()!", as does any other without a store.
    bool DatenBeschaffen(CGtrExtraktor* extraktor, CDatenReferenz* referenz, CSigCurveExt** kurve,
                         CSigCurveExt** grenze, CSigPairs** paare, CSigPairs** grenzPaare);

    // The title of the box's plots: the path name. Spectra (a level "SpecReport" or "SpecProtocol"
    // under a limit-curve box standing for that box): with the curve name in the title (legend bit
    // 0x400) the curve name when there is one. Curves with that bit: "mode / channel / location"
    // and " / parameter" when that is not empty.
    CString PlotTitel() const;

    // The legend of a measurement's curve by the legend bits, each part followed by a blank:
    // 1 the channel (for a measurement of the second kind the signal's name), 0x20 the box's
    // name, 2 serial number, 4 time, 8 type, 0x10 test bench, then 0x40 the additional
    // information named in the options, without a blank. Empty without options.
    CString KurvenLegende(CMessungReferenz const* messung, CSignal const* signal) const;

    // The channel ratio of the spectra's store; the x factor of the curves when orders are scaled.
    float xSkalierung = 1.0f;
    // The largest x maximum of the curves of the last extraction.
    float xMaximum = 0.0f;
    // The signal name of the first fetched point list or curve.
    CString kurvenName;
    bool alleArrays = false;
    // The store's location text.
    CString ortText;
};
