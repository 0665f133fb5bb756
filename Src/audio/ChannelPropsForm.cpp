#include "audio/ChannelPropsForm.h"

#include "audio/SondrelStrings.h"

#include <cwchar>

namespace AudioFile {

namespace {

constexpr unsigned kSpeedText = 47;  // "Speed"

CString FormatG(float value) {
    CString text;
    text.Format(L"%g", double(value));
    return text;
}

// False for a text that is not a number.
bool ParseFloat(CString text, float& value) {
    text.Replace(L',', L'.');
    text.Trim();
    if (text.IsEmpty())
        return false;
    wchar_t* end = nullptr;
    double const parsed = std::wcstod(text.GetString(), &end);
    if (end == text.GetString() || *end != L'\0')
        return false;
    value = float(parsed);
    return true;
}

int WordId(int word) { return (word & 0xFFFF) == 0xFFFF ? -1 : word & 0xFFFF; }

}  // namespace

CChannelPropsForm CChannelPropsForm::Load(CAudioChannelProps const& props) {
    CChannelPropsForm form;
    form.name = props.m_name;
    form.id1 = props.m_signalId;
    form.calibration = FormatG(props.m_calibFactor);
    form.dcOffset = FormatG(props.m_dcOffset);
    form.logReference = FormatG(props.m_logRef);
    form.scaleFactor = FormatG(props.m_scaleFactor);
    form.pulses1 = props.m_pulsesPerRev;
    form.pulsesShown = (props.m_signalType & 2) != 0;
    form.sensor = (props.m_signalType & 1) != 0;
    form.speed = (props.m_signalType & 2) != 0;
    form.controlValue = (props.m_signalType & 8) != 0;
    form.analysis = (props.m_signalType & 16) != 0;
    form.qrt = props.m_dataType == 3;
    form.can = (props.m_kind & 8) != 0;
    form.analog = (props.m_kind & 2) != 0;
    switch (props.m_dataType) {
    case 1: form.coding = L"int32"; break;
    case 2: form.coding = L"IEEE float"; break;
    case 4: form.coding = L"unsigned int32"; break;
    case 5: form.coding = L"short int"; break;
    case 3:
        form.coding.Format(L"QRT %s", SondrelLoadString(kSpeedText).GetString());
        form.id1 = WordId(int(unsigned(props.m_signalId) >> 16));
        form.id2 = WordId(props.m_signalId);
        form.id2Enabled = true;
        form.pulses1 = props.m_pulsesPerRev & 0xFFFF;
        form.pulses2 = int(unsigned(props.m_pulsesPerRev) >> 16);
        form.pulsesShown = true;
        break;
    case 6:
        form.coding = L"2 x int16";
        form.id1 = props.m_signalId >> 16;
        form.id2 = props.m_signalId & 0xFFFF;
        form.id2Enabled = true;
        break;
    default: form.coding.Format(L"(%d)", props.m_dataType); break;
    }
    if (form.can) {
        form.coding = L"CAN Bus data";
        form.controlValue = true;
        form.analog = true;
    }
    if (form.qrt || form.can)
        form.sensor = false;
    form.unit = props.m_unit.prefixunit(false);
    return form;
}

bool CChannelPropsForm::Store(CAudioChannelProps& props) const {
    CAudioChannelProps const before = props;
    props.m_name = name;
    if (props.m_kind == 1)
        props.m_signalId = int((unsigned(id1) & 0xFFFF) << 16 | (unsigned(id2) & 0xFFFF));
    else if (props.m_dataType == 3)
        props.m_signalId = int((unsigned(id1) & 0xFFFF) << 16 | (unsigned(id2) & 0xFFFF));
    else
        props.m_signalId = id1;
    float value = 0.0f;
    if (ParseFloat(calibration, value) && value != 0.0f)
        props.m_calibFactor = value;
    if (ParseFloat(scaleFactor, value) && value != 0.0f)
        props.m_scaleFactor = value;
    // An offset may go back to 0.
    if (ParseFloat(dcOffset, value))
        props.m_dcOffset = value;
    if (ParseFloat(logReference, value))
        props.m_logRef = value;
    if (!qrt && !can) {
        props.m_signalType = (sensor ? 1 : 0) + (speed ? 2 : 0) + (controlValue ? 8 : 0) + (analysis ? 16 : 0);
        if (analog)
            props.m_kind |= 2;
        if (!unit.IsEmpty())
            props.m_unit = CMeasuringUnit(unit);
    }
    props.m_pulsesPerRev =
        props.m_dataType == 3 ? int(unsigned(pulses2) << 16 | (unsigned(pulses1) & 0xFFFF)) : pulses1;
    return props != before;
}

}  // namespace AudioFile
