#pragma once
// The playback decoder's window: start and stop, the command being played, the cycle's progress
// and the completed cycles; behind "Settings" the file with its listing, the help text, the
// editor, echo, the parameter text, manual single step or automatic run and "next step".
// Modeless. Main thread.

#include "command-centre/drivers/PlaybackDecoder.h"

#include "command-centre/ui/PluvetModelessWnd.h"

#include "platform/ui/GdiClasses.h"

#include "command-centre/PluvetUiExport.h"

class PLUVETUI_EXPORT CPlaybackDecoderWnd : public CPluvetModelessWnd {
public:
    static constexpr UINT kTemplateId = 140;
    // The start button's images while running and while stopped.
    static constexpr UINT kRunningBitmap = 190;
    static constexpr UINT kStoppedBitmap = 191;
    enum : int {
        IdStart = 1014,
        IdSettings = 1222,
        IdCurrent = 1028,
        IdProgress = 1247,
        IdCycles = 1181,
        IdFileLabel = 1248,
        IdPath = 1008,
        IdBrowse = 1011,
        IdListing = 1245,
        IdInfo = 1012,
        IdEditor = 1246,
        IdOptions = 1229,
        IdEcho = 1015,
        IdParameterLabel = 1249,
        IdParameter = 1056,
        IdManual = 1010,
        IdAutomatic = 1009,
        IdNextStep = 1016
    };

    explicit CPlaybackDecoderWnd(CPlaybackDecoder& decoder);
    // The decoder's state into the controls (only while open).
    void Fill();

protected:
    BOOL OnInitDialog() override;
    void OnReopen() override { Fill(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void TakeValues();
    void ShowSettings(bool expanded);
    void ShowNextStep();

    void ShowStartImage();

    CPlaybackDecoder& m_decoder;
    unsigned int m_shownListing = 0;
    CBitmap m_runningImage;
    CBitmap m_stoppedImage;
    // Window heights with the settings shown and hidden (down to the progress bar).
    int m_expandedHeight = 0;
    int m_collapsedHeight = 0;
};

// The window made for a decoder, open or not; null when none was made.
PLUVETUI_EXPORT CPlaybackDecoderWnd* PlaybackWindow(CPlaybackDecoder& decoder);
