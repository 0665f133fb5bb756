#pragma once
// "Clavis-Filter": the six-part key pattern with which the data page exports all single values
// into a table. It shows the target pattern when opened; Apply and OK take the edits (an empty
// edit is "*") into its own pattern and into the target; "Rücksetzen" sets all six parts to
// "*". Modeless; a second show while open brings it to the top. Main thread only.

#include "archive-presentation/PellionUiExport.h"

#include "archive/QuinterMFC.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include <array>

class PELLIONUI_EXPORT CEzakeweClavisFilter : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 261;
    enum : int {
        IdModus = 1596,
        IdInstrument = 1597,
        IdParameter = 1598,
        IdOrt = 1599,
        IdKanal = 1600,
        IdSensor = 1601,
        IdUebernehmen = 1154,
        IdRuecksetzen = 1285,
        IdPruefen = 1198,
    };

    explicit CEzakeweClavisFilter(CWnd* parent = nullptr);
    ~CEzakeweClavisFilter() override;

    void Zeigen();
    bool Offen() const { return m_offen; }
    CQuinterMFC const& Muster() const { return m_muster; }
    // The pattern the filter writes into (the data page's); null: none.
    CQuinterMFC* ziel = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnUebernehmen();
    void OnRuecksetzen();
    DECLARE_MESSAGE_MAP()

private:
    void Anwenden();

    bool m_offen = false;
    CQuinterMFC m_muster;
    std::array<CString, 6> m_teile;
};
