// The wave editor's CAN decoder.

#include "can-libraries/Cordex/WaveEditorDecoder.h"

#include "can-libraries/Cordex/CordexRuntime.h"

#include "can-libraries/components/ApplicationContext.h"

#include "platform/can/CanLib.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"

#include <cstring>

namespace {

// Turns CAN message blocks into native frames and gathers the decoded values as results of the
// base class. Create makes the DBC decoder with a callback into DbcDecodeCallback;
// DecodeCanMessage then runs the decoder, and the callback fills the results before it returns.
// The settings dialog and each session start first hand the announced signals to the decoder
// through HandSignals.
CCanDecoder4WaveEditor::DecoderMaker& Maker() {
    static CCanDecoder4WaveEditor::DecoderMaker maker;
    return maker;
}

}  // namespace

CCanDecoder4WaveEditor::CCanDecoder4WaveEditor() = default;

CCanDecoder4WaveEditor::~CCanDecoder4WaveEditor() {
    // Members are destroyed only after this body, so without the explicit reset the settings would
    // be stored while the decoder still exists.
    m_decoder.reset();
    CordexRuntime::StoreSettingsToMedium();
}

// The maker is shared by all instances and read in Create, so it must be set before that call. An
// empty one brings back the normal construction.
void CCanDecoder4WaveEditor::SetDecoderMakerForTesting(DecoderMaker maker) { Maker() = std::move(maker); }

bool CCanDecoder4WaveEditor::Create() {
    auto onDecoded = [this](int dataId, int appSignalId, float value, int time) {
        DbcDecodeCallback(dataId, appSignalId, value, time);
    };
    try {
        // Only a missing component is turned into false; any other exception passes to the caller.
        m_decoder = Maker() ? Maker()(onDecoded) : std::make_unique<CDbcDecoder>(L"DBC Decoder", onDecoded);
    } catch (Brenlo::Project::MissingComponentError const& error) {
        // A missing component file: no decoder, and the reason kept for the host.
        m_decoder.reset();
        m_createError = platform::Utf8ToWide(error.what()).c_str();
        return false;
    }
    CordexRuntime::InitStatelessApplication();
    m_decoder->Create();
    return true;
}

void CCanDecoder4WaveEditor::SetDecoderXmlFile(wchar_t const* canDescriptionFile) {
    if (!m_decoder)
        return;
    if (!m_decoder->SetFileName(canDescriptionFile != nullptr ? canDescriptionFile : L"")) {
        AfxMessageBox(L"Error in reading DBC/XML file! Please choose a different file later.", MB_OK | MB_ICONWARNING);
        return;
    }
    m_decoder->DbcXmlBeschreibungInterpretieren();
}

void CCanDecoder4WaveEditor::SetDecoderXmlText(wchar_t const* canDescriptionXml) {
    if (m_decoder && m_decoder->SetDbcXmlContent(canDescriptionXml != nullptr ? canDescriptionXml : L""))
        m_decoder->DbcXmlBeschreibungInterpretieren();
}

bool CCanDecoder4WaveEditor::GetDecoderXmlFile(CString& fileName) {
    return m_decoder && m_decoder->GetFileName(fileName);
}

bool CCanDecoder4WaveEditor::GetDecoderXmlText(CString& dbcText) {
    return m_decoder && m_decoder->GetDbcXmlContent(dbcText);
}

// Needs a decoder: a flag set before Create is not kept.
void CCanDecoder4WaveEditor::SetAutoSaveXmlFile(bool as) {
    if (m_decoder)
        m_decoder->SetAutoSave(as);
}

// Uses m_decoder without a check, so callers must test it first, as both do. A signal without a
// record is listed with an empty name.
void CCanDecoder4WaveEditor::HandSignals() {
    Cordex::AppSignalList list;
    for (unsigned i = 0; i < AppSignalAnzahl(); ++i) {
        int const id = AppSignal(i);
        AppSignalRecord const* record = FindSignal(id);
        // The base keeps no type number: every signal is offered as a number (type 8).
        list.AddTail(Cordex::CAppSignal(id, record != nullptr ? record->name : CString(), L"(not set)", 8));
    }
    m_decoder->SetApplicationSignals(list);
}

void CCanDecoder4WaveEditor::CallDecoderSettings() {
    if (!m_decoder)
        return;
    HandSignals();
    m_decoder->ChangeSettings();
}

void CCanDecoder4WaveEditor::RegisterWindowsCallback(HWND ziel, unsigned nachricht, unsigned wParam) {
    if (m_decoder)
        m_decoder->RegisterWindowsCallback(ziel, nachricht, wParam);
}

void CCanDecoder4WaveEditor::StartDecoderSession() {
    CCanMessageDecoderBase::StartDecoderSession();
    // Zeroing the count also lets the trace line for dropped values appear again in the new
    // session.
    m_dropped = 0;
    if (m_decoder)
        HandSignals();
}

// Leaves the dropped count alone, so DroppedResults can be read until the next session starts.
void CCanDecoder4WaveEditor::EndDecoderSession() {}

unsigned CCanDecoder4WaveEditor::DecodeCanMessage(CanMessageBlock_s const& message) {
    // Cleared before the decoder check, so a call without a decoder leaves no results of the
    // previous block.
    m_count = 0;
    SetResultCount(0);
    if (!m_decoder)
        return 0;
    Cordex::CanMessage frame;
    frame.channel = static_cast<int8_t>(message.Bus());
    frame.dlc = message.DataLength();
    frame.id = static_cast<int32_t>(message.Identifier());
    frame.flags = message.Extended() ? canMSG_EXT : 0u;
    for (unsigned i = 0; i < Cordex::CanMessage::message_len; ++i)
        frame.data[i] = message.Data(i);
    frame.time = 0;
    m_decoder->Decode(frame);
    return m_count;
}

void CCanDecoder4WaveEditor::DbcDecodeCallback(int dataId, int appSignalId, float value, int time) {
    (void)dataId;
    (void)time;
    // Comes before the limit check, so a signal whose value is dropped is still marked as seen.
    AppSigIdSammeln(appSignalId);
    if (m_count >= kMaxResults) {
        // With 66 values in the session's first overflowing block, 64 are kept, m_dropped becomes
        // 2 and one line is traced; later overflows only add to the count.
        if (m_dropped++ == 0)
            AfxTrace(L"CCanDecoder4WaveEditor: a frame gave more than %u values; the rest are dropped\n", kMaxResults);
        return;
    }
    // m_count is the next free index: the third value goes to index 2 and the count becomes 3.
    SetResult(m_count, appSignalId, value);
    ++m_count;
    SetResultCount(m_count);
}
