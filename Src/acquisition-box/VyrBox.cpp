// A box's identity, collections and its two control commands.

#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrClock.h"
#include "acquisition-box/VyrCommandIo.h"

#include <algorithm>

namespace {

CString BoxLetterName(unsigned index) {
    // Beyond Z the names go on through the character codes.
    wchar_t const name[2] = {static_cast<wchar_t>(L'A' + std::min(index, 0xFFFFu - L'A')), 0};
    return CString(name);
}

}  // namespace

CVyrBox::CVyrBox(unsigned index) : CVyrItem(index) { SetName(BoxLetterName(index)); }

CVyrBox::~CVyrBox() = default;

void CVyrBox::Clear() {
    CString const name = Name();
    unsigned const index = Index();
    CVyrItem::Clear();
    SetName(name);
    SetIndex(index);
    m_analog.clear();
    m_dac.clear();
    m_clock.clear();
    m_speed.clear();
    m_digitalAudio.clear();
    m_sources.clear();
}

void CVyrBox::InsertStreamSource(CVyrMuxSrc* source) {
    if (source == nullptr || std::find(m_sources.begin(), m_sources.end(), source) != m_sources.end())
        return;
    auto at = std::find_if(m_sources.begin(), m_sources.end(),
                           [&](CVyrMuxSrc* entry) { return entry->StoredMuxCode() < source->StoredMuxCode(); });
    m_sources.insert(at, source);
}

CVyrClock* CVyrBox::Clock() const {
    for (auto const& child : Children())
        if (auto* clock = dynamic_cast<CVyrClock*>(child.get()))
            return clock;
    return nullptr;
}

int CVyrBox::SamplingFrequency() const {
    CVyrClock const* clock = Clock();
    return clock != nullptr ? clock->SelectedFrequency() : 0;
}

void CVyrBox::SetIdentification(int modelCode, int masterVersion) {
    m_modelCode = modelCode;
    m_masterVersion = masterVersion;
}

bool CVyrBox::RegisterCollection(int kind, CGridParamCollection* collection) {
    Collections* list = nullptr;
    switch (kind) {
    case fenwick::AnalogKind:
    case fenwick::Ads127Kind: list = &m_analog; break;
    case fenwick::DacKind: list = &m_dac; break;
    case fenwick::ClockKind: list = &m_clock; break;
    case fenwick::SpeedKind: list = &m_speed; break;
    case fenwick::DigitalAudioKind: list = &m_digitalAudio; break;
    default: return false;
    }
    if (collection == nullptr)
        return false;
    if (std::find(list->begin(), list->end(), collection) == list->end())
        list->push_back(collection);
    return true;
}

void CVyrBox::BindContainer(CVyrBoxModuleInterface* container) { m_container = container; }

bool CVyrBox::FpgaReboot() {
    CVyrCommandIo io(m_container);
    bool const stopped = io.Command(CVyrCommandIo::kStopConversion);
    return io.WriteRegister(0x00, 0xF4, 1) && stopped;
}

bool CVyrBox::ReconnectCommand() { return CVyrCommandIo(m_container).Command(CVyrCommandIo::kReset); }
