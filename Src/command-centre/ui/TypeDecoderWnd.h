#pragma once
// The type decoders' window: the type box, and by the decoder's class its identification with
// "Auto-start", and the current and maximum counts. OK hands the values to the decoder.
// Modeless. Main thread.

#include "command-centre/type-decoders/TypeDecoders.h"

#include "command-centre/ui/PluvetModelessWnd.h"

#include "command-centre/PluvetUiExport.h"

class PLUVETUI_EXPORT CTypeDecoderWnd : public CPluvetModelessWnd {
public:
    static constexpr UINT kTypeTemplateId = 141;
    static constexpr UINT kIdentificationTemplateId = 149;
    static constexpr UINT kCountingTemplateId = 169;
    enum : int {
        IdType = 1166,
        IdIdentification = 1042,
        IdAutoStart = 1169,
        IdMaximum = 1200,
        IdCurrent = 1202
    };

    explicit CTypeDecoderWnd(CTypeDecoderModule& decoder);
    void Fill();

protected:
    BOOL OnInitDialog() override;
    void OnReopen() override { Fill(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { Close(); }

private:
    void FillTypes();

    CTypeDecoderModule& m_decoder;
    CTypeIdDecoderModule* m_identified;
    CTypeIdCntDecoderModule* m_counting;
};

// The window made for a decoder, open or not; null when none was made.
PLUVETUI_EXPORT CTypeDecoderWnd* TypeDecoderWindow(CTypeDecoderModule& decoder);
