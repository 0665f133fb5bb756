#pragma once
// The remote control decoder's log window: the received command lines and the sent texts, the
// newest selected. Modeless. Main thread.

#include "command-centre/decoders/VyrDecoderRemoteControl.h"

#include "command-centre/ui/PluvetModelessWnd.h"

#include "command-centre/PluvetUiExport.h"

class PLUVETUI_EXPORT CRemoteControlLogWnd : public CPluvetModelessWnd {
public:
    static constexpr UINT kTemplateId = 217;
    enum : int {
        IdLabel = 1282,
        IdLog = 1281
    };

    explicit CRemoteControlLogWnd(CVyrDecoderRemoteControl& decoder);
    // A line added to the decoder's log, into the list while open.
    void AddLine(CString const& line);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { Close(); }
    void OnCancel() override { Close(); }

private:
    CVyrDecoderRemoteControl& m_decoder;
};

// The window made for a decoder, open or not; null when none was made.
PLUVETUI_EXPORT CRemoteControlLogWnd* RemoteControlLogWindow(CVyrDecoderRemoteControl& decoder);
