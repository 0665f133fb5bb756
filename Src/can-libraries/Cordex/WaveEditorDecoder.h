#pragma once
// The decoder the outside wave editor drives through the common decoder interface: the CAN
// message blocks of a measurement file decoded by a DBC description into application-signal
// values (at most 64 per block; more are counted and reported once per session), with the
// announced application signals marked as seen. Without its DBC decoder (before Create, or when
// an outside component is missing) it decodes nothing. One thread drives it.

#include "can-libraries/Cordex/DbcDecoder.h"

#include "Sibrant/CanMessageFinder.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <memory>
#include "can-libraries/Cordex/CordexExport.h"

class CORDEX_EXPORT CCanDecoder4WaveEditor : public CCanMessageDecoderBase {
public:
    CCanDecoder4WaveEditor();
    // Deletes the DBC decoder, then the runtime stores its settings.
    ~CCanDecoder4WaveEditor() override;
    // One owner deletes the DBC decoder: not copied.
    CCanDecoder4WaveEditor(CCanDecoder4WaveEditor const&) = delete;
    CCanDecoder4WaveEditor& operator=(CCanDecoder4WaveEditor const&) = delete;

    bool Create() override;
    void SetDecoderXmlFile(wchar_t const* canDescriptionFile) override;
    void SetDecoderXmlText(wchar_t const* canDescriptionXml) override;
    bool GetDecoderXmlFile(CString& fileName);
    bool GetDecoderXmlText(CString& dbcText);
    void SetAutoSaveXmlFile(bool as);
    void CallDecoderSettings() override;
    void RegisterWindowsCallback(HWND ziel, unsigned nachricht, unsigned wParam) override;
    void StartDecoderSession() override;
    void EndDecoderSession() override;
    unsigned DecodeCanMessage(CanMessageBlock_s const& message) override;
    CString const& GetCreateErrorText() const { return m_createError; }

    // Decoded values that did not fit the 64 results since the session began.
    uint64_t DroppedResults() const { return m_dropped; }
    CDbcDecoder* Decoder() { return m_decoder.get(); }

    // Makes the DBC decoder; a test stands in a failing one. Throws what the construction throws.
    using DecoderMaker = std::function<std::unique_ptr<CDbcDecoder>(CDbcDecoder::DecodedFn)>;
    static void SetDecoderMakerForTesting(DecoderMaker maker);

private:
    void DbcDecodeCallback(int dataId, int appSignalId, float value, int time);
    void HandSignals();

    std::unique_ptr<CDbcDecoder> m_decoder;
    CString m_createError;
    unsigned m_count = 0;
    uint64_t m_dropped = 0;
};
