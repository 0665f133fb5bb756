// Virtual test steps of the parameter instance: packing of ids and their display names.

#include "Dunmere/QtParamInstance.h"

#include <cmath>
#include <cwchar>
#include <iterator>

namespace {

constexpr int kDigitBits = 6;
constexpr int kDigitMask = (1 << kDigitBits) - 1;
constexpr size_t kModeNameSize = 500;

// Text in the general floating format with six significant digits for a precision of 0.
CString GeneralNumber(float value, int precision) {
    CString text;
    text.Format(L"%.*g", precision > 0 ? precision : 6, static_cast<double>(value));
    return text;
}

}  // namespace

int CQtParamInstance::VirtModeExtension(const int* choices) const {
    uint32_t extension = 0;
    uint32_t weight = 1;
    for (size_t i = 0; i < AutoModeParams().size(); ++i, weight <<= kDigitBits)
        extension += static_cast<uint32_t>(choices[i] + 1) * weight;
    return static_cast<int>(extension);
}

int CQtParamInstance::VirtModeGenerateId(int base, int extension) {
    if (base < 0)
        return base;
    return static_cast<int>(static_cast<uint32_t>(base) + (static_cast<uint32_t>(extension) << 11));
}

float CQtParamInstance::VirtModePosition(const QVAutoModeParams& params, unsigned interval) {
    return std::floor((static_cast<float>(interval) + 0.5f) * params.Step + params.Start + 0.5f);
}

CString CQtParamInstance::VirtModeNameFragment(size_t entry, int interval, int direction, int precision) const {
    if (entry >= AutoModeParams().size())
        return CString();
    const auto param = std::next(AutoModeParams().begin(), static_cast<std::ptrdiff_t>(entry));
    auto& signals = d().m_appSignalProperty;
    const auto signal = signals.find(param->first);
    if (signal == signals.end())
        return CString();
    QVAppSignalProperty& props = signal->second;
    // Unit codes 0 and 2 to 29 name the unit themselves: the stored text is renewed from the code.
    if (!props.UnitFromText())
        TableType::strcopy(props.UnitText, props.Unit().prefixunit().GetString(), kNameSize);
    CString text = GeneralNumber(VirtModePosition(param->second, static_cast<unsigned>(interval)), precision);
    text += props.UnitText;
    if (param->second.SplitZS != 0)
        text += (direction & 1) ? L"--Z" : L"--S";
    return text;
}

CString CQtParamInstance::VirtModeName(int mode) const {
    const int physMode = PhysModeId(mode);
    if (!IsVirtualMode(mode) || physMode == -1)
        return CString();
    const int extension = VirtModeExtension(mode);
    CString name;
    if (AutoModeParams().empty()) {
        name.Format(L"%ls#%d", d().m_mode.Name(VirtMode2BaseMode(mode)), extension);
        return name;
    }
    name = PhysModeName(physMode);
    size_t entry = 0;
    for (auto it = AutoModeParams().begin(); it != AutoModeParams().end(); ++it, ++entry) {
        const int choice = ((extension >> (kDigitBits * entry)) & kDigitMask) - 1;
        const int interval = it->second.SplitZS != 0 ? (choice >> 1) : choice;
        name += L'\u00B7';
        name += VirtModeNameFragment(entry, interval, choice & 1);
    }
    return name;
}

const wchar_t* CQtParamInstance::ModeName(int mode) const {
    if (mode < 0)
        return L"";
    if (d().m_mode.IsValidId(mode))
        return d().m_mode.Name(mode);
    static wchar_t buffer[kModeNameSize];
    const CString name = VirtModeName(mode);
    std::wcsncpy(buffer, name.GetString(), kModeNameSize - 1);
    buffer[kModeNameSize - 1] = 0;
    return buffer;
}
