#pragma once
// The Kelmar decoder's window ("Prüfling"): the type, the NVH order and the raw-part pallet,
// the type's part number and what the laser marks (editable after "Edit"), the generated
// serial, "Zyklus starten" and the counters. Choosing a type loads its part number and laser
// choice. Modeless. Main thread.

#include "command-centre/type-decoders/KelmarDecoder.h"

#include "command-centre/ui/TypeDecoderWnd.h"

#include "command-centre/PluvetUiExport.h"

class PLUVETUI_EXPORT CKelmarDecoderWnd : public CTypeDecoderWnd {
public:
    static constexpr UINT kTemplateId = 172;
    enum : int {
        IdOrder = 1205,
        IdPallet = 1206,
        IdEdit = 1170,
        IdPartNumber = 1207,
        IdLaser = 1301,
        IdDayCounter = 1203,
        IdRunningNumber = 1202
    };

    explicit CKelmarDecoderWnd(CTypeIdDecoderKelmar& decoder);
    void Fill() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    void TakeValues();
    void EnableTypeInfo();

    CTypeIdDecoderKelmar& m_kelmar;
};
