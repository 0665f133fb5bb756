#pragma once
// The wheels decoder's settings window: the marking direction and correction for Z and S, and
// the severity limits of "Rework" and "not OK". OK refuses a correction outside -100 to 100.
// Modeless. Main thread.

#include "command-centre/decoders/WheelsDecoder.h"

#include "command-centre/ui/PluvetModelessWnd.h"

#include "command-centre/PluvetUiExport.h"

class PLUVETUI_EXPORT CWheelsDecoderDlg : public CPluvetModelessWnd {
public:
    static constexpr UINT kTemplateId = 156;
    enum : int {
        IdZDirection = 1051,
        IdSDirection = 1053,
        IdZCorrection = 1023,
        IdSCorrection = 1022,
        IdRework = 1252,
        IdNotOk = 1253
    };

    explicit CWheelsDecoderDlg(CWheelsDecoder& decoder);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { Close(); }
    // Asked to show while open, it stays where it is.
    bool RaisedOnReopen() const override { return false; }

private:
    CWheelsDecoder& m_decoder;
};

// The window made for a decoder, open or not; null when none was made.
PLUVETUI_EXPORT CWheelsDecoderDlg* WheelsDecoderWindow(CWheelsDecoder& decoder);
