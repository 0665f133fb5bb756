#pragma once
// One cell of a row or one bound parameter of a statement: NULL, an integer, a floating-point
// number or a text. Conversions answer false where the value does not fit; nothing is guessed.

#include <cstdint>
#include <string>
#include <variant>
#include "platform/db/PlatformDbExport.h"

namespace platform::db {

class PLATFORMDB_EXPORT Value {
public:
    Value() = default;
    Value(int value) : m_value(int64_t{value}) {}
    Value(int64_t value) : m_value(value) {}
    Value(double value) : m_value(value) {}
    Value(std::wstring text) : m_value(std::move(text)) {}
    Value(const wchar_t* text) : m_value(std::wstring(text ? text : L"")) {}

    static Value Null() { return Value(); }

    bool IsNull() const { return std::holds_alternative<std::monostate>(m_value); }
    bool IsInteger() const { return std::holds_alternative<int64_t>(m_value); }
    bool IsReal() const { return std::holds_alternative<double>(m_value); }
    bool IsText() const { return std::holds_alternative<std::wstring>(m_value); }

    // An integer, a real without fraction inside the range, or a text that is a whole decimal
    // integer inside the range; NULL and everything else give false.
    bool ToInt32(int32_t& out) const;
    bool ToInt64(int64_t& out) const;
    // An integer, a real or a text that is a whole decimal number.
    bool ToDouble(double& out) const;
    // The text; numbers in decimal ("C" locale); NULL gives an empty text.
    std::wstring ToText() const;

    const std::variant<std::monostate, int64_t, double, std::wstring>& Raw() const { return m_value; }

private:
    std::variant<std::monostate, int64_t, double, std::wstring> m_value;
};

}  // namespace platform::db
