#pragma once
// CDatenBoxBerichte, the report texts of the loaded measurements (type 6): the focus
// measurement's measurement, long and defect report, all reports joined, and every report line
// with the reference of its measurement.

#include "archive-presentation/data-boxes/DatenBox.h"

#include <utility>
#include <vector>

class PELLION_EXPORT CDatenBoxBerichte : public CDatenBox {
    DECLARE_DYNAMIC(CDatenBoxBerichte)
public:
    CDatenBoxBerichte();
    ~CDatenBoxBerichte() override;

    // With data: "Export..." (6002) before the menu's last item; returns 1, else 0.
    int KontextMenueErgaenzen(CMenu* menu) override;
    bool KontextMenueKommando(int code) override;
    // Subtypes 12, 13, 14: the focus measurement's texts (1); 31: the reports of the listed
    // measurements by the mark bits (1 only marked, 2 only unmarked), their count; with 0x20
    // and not 8 the texts stay (1). 0 for subtype 0 or no reference.
    int Extrahieren(CGtrExtraktor* extraktor, int flags) override;
    // The subtype's text; another subtype shows "Unbekannter Subtyp in CDatenBoxBerichte!" (0).
    int TextBoxBeliefern(CGTextBox* modul, int flags) override;
    // Subtype 31: one key per report line in its measurement's colour; else as the text box.
    int KeysTextBoxBeliefern(CGKeysTextBox* modul, int flags) override;
    // The name, for one measurement's texts with its serial number and time.
    CString BeschreibungText() override;
    // The texts as an HTML page (escaped, UTF-16 declared) for the focus measurement, or the
    // first one when none has the focus; false and nothing written without a reference. Another
    // subtype stops after the measurement's table with false.
    bool Exportieren(CUnicodeFile* datei, int format, int anordnung) override;
    // One measurement's measurement report and defect-report text from its archive; on success
    // the archive stays open for the caller to close.
    bool BerichtLesen(CDatenReferenz* referenz, CGtrExtraktor* extraktor);

    CString messBericht;
    CString langerBericht;
    CString fehlerBericht;
    // The measurement reports of all listed measurements, each followed by "\r\n".
    CString alleBerichte;
    // The lines of all reports in listing order; the references are the box's own.
    std::vector<std::pair<CDatenReferenz*, CString>> berichtsZeilen;

private:
    bool BerichtAusArchiv(CDatenReferenz* referenz, CGtrExtraktor* extraktor, CString const& archiv);
};
