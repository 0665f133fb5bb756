// A box's identity, collections and its two control commands.

#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrCommandIo.h"

#include <algorithm>

namespace {

CString BoxLetterName(unsigned index) {
    // Beyond Z the names go on through the character codes.
    wchar_t const name[2] = {static_cast<wchar_t>(L'A' + std::min(index, 0xFFFFu - L'A')), 0};
    return CString(name);
}

}  // namespace

CVyrBox::CVyrBox(unsigned index) : m_index(index), m_name(BoxLetterName(index)) {}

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
