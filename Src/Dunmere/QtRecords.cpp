#include "Dunmere/QtRecords.h"

#include "Dunmere/DunmereLibrary.h"

#include <climits>
#include <cwchar>

namespace {

// A text of this library's string table; false when it has none under the id.
bool LoadText(int id, CString& text) {
    if (id < 0)
        return false;
    text = DunmereLoadString(static_cast<UINT>(id));
    return !text.IsEmpty();
}

// Base of the value texts and last listed value of the enumerated calculation parameters.
struct EnumTexts {
    int number;
    int base;
    int last;
};
constexpr EnumTexts kEnums[QVIpCalcParameter::NumEnums] = {{0, 200, 6},  {2, 300, 8},  {9, 500, 4},
                                                           {27, 400, 4}, {33, 250, 3}, {34, 290, 2}};

const EnumTexts* FindEnum(int number) {
    for (const EnumTexts& e : kEnums)
        if (e.number == number)
            return &e;
    return nullptr;
}

CString Numbered(unsigned number) {
    CString text;
    text.Format(L"(%u)", number);
    return text;
}

}  // namespace

int32_t QVIpCalcParameter::ValueInt() const {
    if (Val[0] == 0)
        return -1;
    const long long value = std::wcstoll(Val, nullptr, 10);
    return static_cast<int32_t>(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value);
}

float QVIpCalcParameter::ValueFloat() const { return static_cast<float>(std::wcstod(Val, nullptr)); }

CString QVIpCalcParameter::GetCalcParamEnumText(int32_t number) {
    CString text;
    if (LoadText(100 + number, text))
        return text;
    CString base;
    LoadText(99, base);
    text.Format(L"%s #%d", base.GetString(), number);
    return text;
}

uint32_t QVIpCalcParameter::GetCalcParamEnumTexts(std::list<CString>& texts) {
    texts.clear();
    for (int number = 0; number < kCount; ++number) {
        CString text;
        texts.push_back(LoadText(100 + number, text) ? text : Numbered(static_cast<unsigned>(number)));
    }
    return static_cast<uint32_t>(texts.size());
}

CString QVIpCalcParameter::GetCalcParamEnumSubText(int32_t number, int32_t value) {
    CString text;
    if (const EnumTexts* e = FindEnum(number); e == nullptr || !LoadText(e->base + value, text))
        return CString();
    return text;
}

uint32_t QVIpCalcParameter::GetCalcParamEnumSubTexts(int32_t number, std::list<CString>& texts) {
    texts.clear();
    // A number without values lists the id range 0 to 0, which holds no text.
    constexpr EnumTexts kNoValues{-1, 0, 0};
    const EnumTexts* found = FindEnum(number);
    const EnumTexts& e = found != nullptr ? *found : kNoValues;
    for (int value = 0; value <= e.last; ++value) {
        CString text;
        texts.push_back(LoadText(e.base + value, text) ? text : Numbered(static_cast<unsigned>(value)));
    }
    return static_cast<uint32_t>(texts.size());
}

uint32_t QVShadowGroupProperty::EffectiveMask(int32_t group) const {
    if (group <= 0)
        return 0;
    const uint32_t lower = group >= 32 ? 0xFFFFFFFFu : (1u << group) - 1u;
    return static_cast<uint32_t>(ShadowMask) & ~lower;
}

void QVClavisUserNames::Clavis(const QIdx5& key, QClavis& clavis) {
    clavis.part[1] = key.part[0];
    clavis.part[2] = key.part[1];
    clavis.part[5] = key.part[2];
    clavis.part[3] = key.part[3];
    clavis.part[4] = key.part[4];
}

bool QVAppSignalProperty::UnitFromText() const { return UnitIndex < 0 || UnitIndex == 1 || UnitIndex > 29; }

CMeasuringUnit QVAppSignalProperty::Unit() const {
    CMeasuringUnit unit(CMeasuringUnit::muNone, 0, 1, 1.0f, 0);
    if (UnitFromText()) {
        if (std::wcscmp(UnitText, L"----") != 0)
            unit.set(UnitText);
        return unit;
    }
    const short exponent = (UnitExponent == 1 || UnitExponent == -1) ? short(0) : static_cast<short>(UnitExponent);
    unit.set(static_cast<unsigned>(UnitIndex), exponent, 1, 1.0f, 0);
    return unit;
}
