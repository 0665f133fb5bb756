/*
 * Turns CAN records from sample blocks into signal values by way of a Cormant DBC decoder, and
 * keeps the registry from which decoder classes are picked by name. init builds the inner decoder
 * for a channel and must come first: until then decode, file_name and xml_content return false.
 * decode copies a record into a driver message, and the values come back through on_decoded to the
 * callback. The map of signal names is filled at init and rebuilt after a modification or the
 * settings dialog.
 */
#include "can-modules/engine/CanDecoders.h"

#include "Dunmere/QtParamInstance.h"
#include "Dunmere/QtRecords.h"

#include "Sibrant/MeasuringUnit.h"

#include "platform/can/CanLib.h"
#include "platform/core/CodePage.h"

#include <algorithm>
#include <cwchar>

using ZorCanDriverKvaser::CanMessage;

// The base class only carries run-time type information; CCanDbcDecoder can also be created from
// its CRuntimeClass.
IMPLEMENT_DYNAMIC(CCanDecoder, CObject)
IMPLEMENT_DYNCREATE(CCanDbcDecoder, CCanDecoder)

CString CCanDecoder::class_name() const {
    return CString(platform::Utf8ToWide(GetRuntimeClass()->m_lpszClassName).c_str());
}

// The inner decoder holds lambdas that capture this, so it goes while the other members still
// exist.
CCanDbcDecoder::~CCanDbcDecoder() { m_dbc.reset(); }

// Channel 3 gives "CCanDbcDecoder_3". The inner decoder is created under this name, and
// SinkBench.cpp stores DBC settings under it beforehand, so a changed format would separate the
// two.
CString CCanDbcDecoder::instance_name(int channel) {
    if (channel == 0)
        return L"DBC Decoder";
    CString name;
    name.Format(L"%s_%u",
                CString(platform::Utf8ToWide(RUNTIME_CLASS(CCanDbcDecoder)->m_lpszClassName).c_str()).GetString(),
                static_cast<unsigned>(channel));
    return name;
}

bool CCanDbcDecoder::init(int channel) {
    // A second init is refused and leaves the first decoder and its channel in place.
    if (m_dbc)
        return false;
    m_dbc = std::make_unique<Cormant::CDbcDecoder>(
        instance_name(channel),
        [this](int dataId, int appSignalId, float value, int time) { on_decoded(dataId, appSignalId, value, time); });
    m_dbc->Create();
    m_dbc->EnumSignals([this](Cormant::CDbcSignal& signal) { on_signal(signal); });
    m_dbc->RegisterOnDecoderModification([this] { on_decoder_modified(); });
    return true;
}

// True means that the record was handed over, not that a signal was found in it.
bool CCanDbcDecoder::decode(CanMessageBlock_s const& record, unsigned frame) {
    if (!m_dbc)
        return false;
    CanMessage message;
    // Limited to the message's array, so a larger length in the record cannot write past it.
    unsigned const length = std::min<unsigned>(record.DataLength(), CanMessage::message_len);
    // Bytes behind the frame's length were not sent: zero.
    for (unsigned k = 0; k < length; ++k)
        message.data[k] = record.Data(k);
    message.id = static_cast<int32_t>(record.Identifier());
    message.flags = record.Extended() ? canMSG_EXT : 0u;
    message.dlc = length;
    message.channel = record.Bus();
    message.dir = CanMessage::eReceived;
    // The caller's frame position, not a clock time; the bench passes the record's word index in
    // the block.
    message.time = frame;
    m_dbc->Decode(message);
    return true;
}

void CCanDbcDecoder::on_decoded(int dataId, int appSignalId, float value, int time) {
    (void)dataId;
    if (m_callback)
        m_callback(appSignalId, value, time);
}

// emplace keeps the first name for an id, so the map has to be cleared before signals are
// enumerated again, or a renamed signal would keep its old name.
void CCanDbcDecoder::on_signal(Cormant::CDbcSignal& signal) { m_signals.emplace(signal.appSignalId, signal.name); }

void CCanDbcDecoder::on_decoder_modified() {
    ASSERT(m_dbc);
    m_signals.clear();
    if (m_dbc)
        m_dbc->EnumSignals([this](Cormant::CDbcSignal& signal) { on_signal(signal); });
    // Called last, so that the listener already finds the new names.
    if (m_modified)
        m_modified();
}

bool CCanDbcDecoder::file_name(CString& name) const { return m_dbc && m_dbc->GetFileName(name); }

bool CCanDbcDecoder::xml_content(CString& text) const { return m_dbc && m_dbc->GetDbcXmlContent(text); }

void CCanDbcDecoder::open_settings() {
    CQtParamInstance params(nullptr);
    if (!params.Initialized())
        return;
    ASSERT(m_dbc);
    if (!m_dbc)
        return;
    Cormant::AppSignalList list(10);
    for (auto& [key, property] : params.AppSignalProperty()) {
        int const flags = property.SensorType;
        // Signals with neither bit are left out: flags 4 is skipped, while 2, 8 and 10 pass.
        if ((flags & (2 | 8)) == 0)
            continue;
        int const id = key.part[0];
        wchar_t const* name = params.ApplicationSignalName(id);
        ASSERT(name != nullptr);
        list.AddTail(
            Cormant::CAppSignal(id, name != nullptr ? CString(name) : CString(), korvid::unit_text(property), flags));
    }
    // The list is handed over before the dialog opens, since the call that follows works on it.
    m_dbc->SetApplicationSignals(list);
    m_dbc->CallSettingsDialog();
    m_signals.clear();
    m_dbc->EnumSignals([this](Cormant::CDbcSignal& signal) { on_signal(signal); });
}

namespace korvid {

// Built on the first call, so it is ready even for code that runs during static initialization;
// callers share and may change the one list.
DecoderClasses& decoder_classes() {
    static DecoderClasses classes;
    return classes;
}

// The comparison is exact, case included; an unknown name gives null.
CRuntimeClass* decoder_class(CString const& name) {
    std::string const narrow = platform::WideToUtf8(name.GetString());
    for (CRuntimeClass* c : decoder_classes())
        if (narrow == c->m_lpszClassName)
            return c;
    return nullptr;
}

// For codes 0 and 2 to 29 the text is derived from the unit and also written back into the
// property; for others, such as 1 or 30, the text already there is returned.
CString unit_text(QVAppSignalProperty& property) {
    int const code = property.UnitIndex;
    if (code == 0 || (code >= 2 && code <= 29)) {
        CString const text = property.Unit().prefixunit(false);
        std::wcsncpy(property.UnitText, text.GetString(), std::size(property.UnitText) - 1);
        // wcsncpy writes no terminator when the text fills the space, so the last element is set
        // by hand; longer texts are cut.
        property.UnitText[std::size(property.UnitText) - 1] = L'\0';
    }
    return CString(property.UnitText);
}

}  // namespace korvid
