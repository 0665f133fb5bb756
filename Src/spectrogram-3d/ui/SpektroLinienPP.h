#pragma once
// CGSpektroLinienPP, the "Ordnungslinien" page of a spectrogram module: the order or frequency
// lines drawn over the colour map, each a position with an optional colour, edited as free text
// one line per row. The module draws the applied lines; the page edits a copy, Apply hands it
// over and Cancel goes back to it. The page also keeps the lines in the module's settings.

#include "spectrogram-3d/TrivoltExport.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"

#include <cstdint>
#include <vector>

class CGraphMod;
class CResourceSea;

class TRIVOLT_EXPORT CGSpektroLinienPP : public CPropertyPage3d {
public:
    static constexpr unsigned int kTemplateId = 166;
    static constexpr int IdLinesOn = 1010;
    static constexpr int IdFrequencies = 1132;
    static constexpr int IdOrders = 1133;
    static constexpr int IdText = 1134;

    // A colour is red + 256 green + 65536 blue; 0 draws in the module's pen colour.
    struct Line {
        float position = 0.0F;
        uint32_t colour = 0;
        bool operator==(Line const&) const = default;
    };
    using Lines = std::vector<Line>;

    // The rows of a text as lines; rows that are not valid are left out, and those that hold
    // something (not only blanks) are listed in `refused` when it is given.
    static Lines ParseText(CString const& text, std::vector<CString>* refused = nullptr);
    static CString WriteText(Lines const& lines);

    CGSpektroLinienPP();

    // The module whose lines these are; the edited lines become the applied ones.
    void Attach(CGraphMod* module);
    CGraphMod* Module() const { return m_module; }
    // Stores (mode 2), loads (other modes) or deletes (mode 7) the lines under the module name.
    void LookupParams(CString const& moduleName, int mode, CResourceSea* sea);

    Lines const& AppliedLines() const { return m_applied; }
    Lines const& EditedLines() const { return m_edited; }
    int LinesOn() const { return m_linesOn; }
    // 0 frequencies, 1 orders, -1 not known.
    int QuantityShown() const { return m_quantity; }
    void SetQuantityShown(int quantity);
    CString const& Text() const { return m_text; }
    // The applied lines and switches of another page (a sheet's page takes the module's).
    void TakeState(CGSpektroLinienPP const& other);

    BOOL OnSetActive() override;
    BOOL OnApply() override;
    void OnReset() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The text into the edited lines and back (normalised); refused rows are reported.
    void Normalise();

    CGraphMod* m_module = nullptr;
    Lines m_applied;
    Lines m_edited;
    int m_linesOn = 0;
    CString m_text;
    int m_quantity = -1;
};
