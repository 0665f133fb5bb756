#pragma once
// The decoder's window ("Command Decoder"): the last command line and the last answer, the
// logging switches and the "Decoder active" switch. The logging switches are stored at once;
// the active switch only goes to the decoder. Modeless. Main thread.

#include "command-centre/decoders/VyrDecoder.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "platform/ui/GdiClasses.h"

#include "command-centre/PluvetUiExport.h"

class PLUVETUI_EXPORT CVyrDecoderWnd : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 145;
    // The "Decoder active" images: clear and set.
    static constexpr UINT kInactiveBitmap = 194;
    static constexpr UINT kActiveBitmap = 180;
    enum : int {
        IdLastCommand = 1028,
        IdAnswer = 1029,
        IdQuarnMode = 1169,
        IdVerbose = 1170,
        IdQuietStatus = 1223,
        IdActive = 1274
    };

    explicit CVyrDecoderWnd(CVyrDecoder& decoder);
    ~CVyrDecoderWnd() override;
    // Shows the window, or brings it forward refilled; false when it could not be made.
    bool Open();
    void Close();
    // The decoder's values into the controls (only while open).
    void Fill();
    // The last command and answer only.
    void ShowTexts();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override { Close(); }

private:
    // The controls into the decoder.
    void TakeValues();
    void ShowActiveImage();

    CVyrDecoder& m_decoder;
    int m_verbose = 0;
    int m_quietStatus = 0;
    int m_quarn = 0;
    int m_active = 1;
    CBitmap m_inactiveImage;
    CBitmap m_activeImage;
};

// The window made for a decoder, open or not; null when none was made.
PLUVETUI_EXPORT CVyrDecoderWnd* VyrDecoderWindow(CVyrDecoder& decoder);
