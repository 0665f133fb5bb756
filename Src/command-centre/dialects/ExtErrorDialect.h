#pragma once
// CVyrDecoderPluginExtError takes the PLC's "SetExtError" and "ExtError" and hands them to the
// decoder's own "SetExtError" handler, which enters the external errors at the command centre.
// Its window lets the operator send or clear up to five preselected error codes by hand, with
// a measured value, limit and position when wanted; the main program works the window by remote
// control through "ExtErrorRemoteControl". The window's five codes are read from the status sea
// when it opens and written back by its OK. Main thread.

#include "command-centre/decoders/VyrDecoderPlugin.h"

#include "module-framework/CommandDispatcher.h"

#include <array>
#include <functional>

class PLUVETENGINE_EXPORT CVyrDecoderPluginExtError : public CVyrDecoderPlugin, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CVyrDecoderPluginExtError)
public:
    static constexpr int kRows = 5;
    // The text handed to the decoder holds at most this many characters.
    static constexpr int kTextLimit = 199;

    CVyrDecoderPluginExtError();
    ~CVyrDecoderPluginExtError() override;
    void SetDecoder(CVyrDecoder* decoder) override;
    // Makes the window on first use, then shows it or brings it forward.
    void OnPopupDialog() override;
    int DecodeCommand(CString const& command, CString const& arguments) override;

    long OnRemoteControl(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    // The window has been made once: remote sends and clears need it.
    bool WindowMade() const { return m_windowMade; }
    // The window's five manual codes (-1 none); the remote control sends these.
    std::array<int, kRows> const& ManualCodes() const { return m_manualCodes; }
    void SetManualCode(int row, int code);
    // Takes the codes kept in "SetExtErrorManualCodes", when there are any.
    void LoadManualCodes();
    // Takes the codes and keeps them in "SetExtErrorManualCodes".
    void StoreManualCodes(std::array<int, kRows> const& codes);
    // Sends ("-" before the code when clearing) the code of a row, with the three values when
    // `withValues`; a code below 1 sends nothing. Returns whether a text was sent.
    bool SendCode(int code, bool clear, bool withValues, float value, float limit, float position);
    CQtParamInstance& Tables() { return ParamInstance(); }
    // The window's own send or clear of a row (row, clear), which the remote control uses while
    // the window is open.
    void SetWindowSend(std::function<void(int, bool)> send) { m_windowSend = std::move(send); }

private:
    bool m_windowMade = false;
    std::array<int, kRows> m_manualCodes{-1, -1, -1, -1, -1};
    std::function<void(int, bool)> m_windowSend;
};
