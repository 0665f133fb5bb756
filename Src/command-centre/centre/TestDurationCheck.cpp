#include "command-centre/centre/TestDurationCheck.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "Bellcove/SeaBase.h"

wchar_t const* const CPruefzeitUeberwachung::kKeyName = L"Pr\u00fcfzeit\u00dcberwachungsClavis";

void CPruefzeitUeberwachung::LookupKey(int mode) {
    if (CSeaBase::ApplicationSea() != nullptr)
        m_key.SeaLookup(mode, kKeyName);
}

CClavis CPruefzeitUeberwachung::StepKey(int step) const {
    CClavis key = m_key;
    key.Mode(step);
    return key;
}

void CPruefzeitUeberwachung::PrepareKey() {
    m_key.Instrument(kDurationInstrument);
    int const signal = m_instance.TimeSignalId();
    if (signal != -1)
        m_key.Sensor(signal);
}

bool CPruefzeitUeberwachung::Reference(int step, float& seconds) const {
    CClavis const key = StepKey(step);
    QClavis const quantity(key[0], key[1], key[2], key[3], key[4], key[5]);
    auto const& parameterised = m_instance.IpParamAndStore();
    if (parameterised.find(quantity) == parameterised.end())
        return false;
    CQEvValueStore const* store = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
    if (store == nullptr)
        return false;
    auto const& values = store->SingleValueMap();
    auto const found = values.find(quantity);
    if (found == values.end())
        return false;
    seconds = found->second.Reference;
    return true;
}

void CPruefzeitUeberwachung::Record(int step, float seconds) {
    m_durations[step] = seconds;
    if (m_view != nullptr)
        m_view->StepRecorded(step);
}

void CPruefzeitUeberwachung::ClearDurations() {
    for (auto& [step, seconds] : m_durations)
        seconds = -1.0f;
    if (m_view != nullptr)
        m_view->Rebuild();
}

CString CPruefzeitUeberwachung::StepName(int step) const {
    wchar_t const* name = m_instance.ModeName(step);
    return name != nullptr ? CString(name) : CString();
}
