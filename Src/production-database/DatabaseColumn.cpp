/*
 * Converts database cells into typed values and typed values back into bound parameters. ReadValue
 * tests and converts a cell, returns null when it is done with it and an SQL state when the cell
 * is refused; m_value is written only after the tests, so a refused cell leaves the earlier value
 * in place. A NULL is refused by the number and string columns, becomes NaN in a float column and
 * is passed over by a time column. For a condition, WhereExpression gives the text with a
 * placeholder and SqlValue the value for it, so both have to be collected from the columns in the
 * same order.
 */
#include "production-database/DatabaseColumn.h"

#include "production-database/DatabaseTableAccessor.h"
#include "production-database/HolletLibrary.h"

#include "Fundrel/DateTimeFormat.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr const wchar_t* kNullValue = L"22002";   // a NULL where a value is needed
constexpr const wchar_t* kOutOfRange = L"22003";  // a number that does not fit
constexpr const wchar_t* kNotANumber = L"22018";  // a text that is no number
// a time before 1970 or after 3000
constexpr const wchar_t* kTimeOutOfRange = L"22008";

}  // namespace

const CString CDatabaseColumn::EQUALS = L"=";

CDatabaseColumn::CDatabaseColumn(const CString& name, const CString& op) : m_name(name), m_operator(op) {}
CDatabaseColumn::~CDatabaseColumn() = default;

CString CDatabaseColumn::FullColumnName(const CDatabaseTableAccessor& table) const {
    return L"[" + table.TableName() + L"].[" + m_name + L"]";
}

// A column Time with the operator >= gives "[Time] >= ?". The operator goes into the text as it
// stands, while the value is bound apart from it.
CString CDatabaseColumn::WhereExpression(const CString& op) const {
    return L"[" + m_name + L"] " + op + L" " + ValueAsSql();
}

// ---- long ----

CDatabaseColumnLong::~CDatabaseColumnLong() = default;

long CDatabaseColumnLong::operator=(long value) { return m_value = value; }

const wchar_t* CDatabaseColumnLong::ReadValue(const platform::db::Value& field) {
    if (field.IsNull())
        return kNullValue;
    int32_t value = 0;
    // The wider conversions only choose the error: 3000000000 fits 64 bits but not 32 and gives
    // kOutOfRange, while a text such as "abc" converts to nothing and gives kNotANumber.
    if (!field.ToInt32(value)) {
        int64_t wide = 0;
        double real = 0;
        return field.ToInt64(wide) || (field.ToDouble(real) && std::isfinite(real)) ? kOutOfRange : kNotANumber;
    }
    m_value = value;
    return nullptr;
}

platform::db::Value CDatabaseColumnLong::SqlValue() const {
    // Only 32-bit values are stored; a wider value is bound as it is and refused by the server.
    return platform::db::Value(static_cast<int64_t>(m_value));
}

// ---- 64-bit ----

CDatabaseColumnLongLong::~CDatabaseColumnLongLong() = default;

int64_t CDatabaseColumnLongLong::operator=(int64_t value) { return m_value = value; }

const wchar_t* CDatabaseColumnLongLong::ReadValue(const platform::db::Value& field) {
    if (field.IsNull())
        return kNullValue;
    int64_t value = 0;
    // No wider integer is left to try, so a finite double stands for a number that does not fit.
    if (!field.ToInt64(value)) {
        double real = 0;
        return field.ToDouble(real) && std::isfinite(real) ? kOutOfRange : kNotANumber;
    }
    m_value = value;
    return nullptr;
}

platform::db::Value CDatabaseColumnLongLong::SqlValue() const { return platform::db::Value(m_value); }

// ---- float ----

CDatabaseColumnFloat::~CDatabaseColumnFloat() = default;

float CDatabaseColumnFloat::operator=(float value) {
    // NaN fails this test and is stored unchanged, which SqlValue relies on to write NULL.
    if (std::isinf(value))
        value = value > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
    return m_value = value;
}

const wchar_t* CDatabaseColumnFloat::ReadValue(const platform::db::Value& field) {
    // A NaN is written as NULL (SqlValue), so a NULL reads back as NaN.
    if (field.IsNull()) {
        m_value = std::numeric_limits<float>::quiet_NaN();
        return nullptr;
    }
    double value = 0;
    if (!field.ToDouble(value)) {
        // A server may send NaN as text. The comparison is exact, so another spelling is refused
        // as no number.
        const std::wstring text = field.ToText();
        if (text == L"NaN") {
            m_value = std::numeric_limits<float>::quiet_NaN();
            return nullptr;
        }
        return kNotANumber;
    }
    // Rounding to the nearest float: the servers' texts of the largest float read back as it.
    const float rounded = static_cast<float>(value);
    // 1e39 is finite as a double but infinite once it is a float, so it is refused. A cell that is
    // itself infinite passes and is stored as infinity.
    if (std::isfinite(value) && std::isinf(rounded))
        return kOutOfRange;
    m_value = rounded;
    return nullptr;
}

platform::db::Value CDatabaseColumnFloat::SqlValue() const {
    // SQLite has no NaN: a value that is no number is stored as NULL on every server.
    if (std::isnan(m_value))
        return platform::db::Value::Null();
    // The limit of operator= is repeated here because m_value can also be set directly or hold an
    // infinity taken by ReadValue.
    float value = m_value;
    if (std::isinf(value))
        value = value > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
    return platform::db::Value(static_cast<double>(value));
}

// ---- string ----

CDatabaseColumnString::~CDatabaseColumnString() = default;

const CString& CDatabaseColumnString::operator=(const wchar_t* value) {
    // A null pointer is stored as empty text.
    m_value = value ? value : L"";
    return m_value;
}

const CString& CDatabaseColumnString::operator=(const CString& value) {
    m_value = value;
    return m_value;
}

const wchar_t* CDatabaseColumnString::ReadValue(const platform::db::Value& field) {
    if (field.IsNull())
        return kNullValue;
    // The cut applies to reading only; SqlValue binds the text at its full length.
    m_value = CString(field.ToText().c_str()).Left(255);
    return nullptr;
}

platform::db::Value CDatabaseColumnString::SqlValue() const { return platform::db::Value(m_value.GetString()); }

// ---- time ----

CDatabaseColumnTime::~CDatabaseColumnTime() = default;

CTime CDatabaseColumnTime::operator=(CTime value) { return m_value = value; }

CString CDatabaseColumnTime::SqlText(CTime time) {
    struct tm local {};
    CString text;
    // struct tm counts years from 1900 and months from 0, so 124 and 0 are written as 2024-01. A
    // time without a local form gives an empty text.
    if (time.GetLocalTm(&local))
        text.Format(L"%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

const wchar_t* CDatabaseColumnTime::ReadValue(const platform::db::Value& field) {
    if (!field.IsText())
        return nullptr;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    wchar_t separator = 0;
    // All seven fields must be found, the separator among them. Scanning ends after the seconds,
    // so "2024-03-05 07:08:09.250" is taken as 07:08:09.
    if (std::swscanf(field.ToText().c_str(), L"%4d-%2d-%2d%lc%2d:%2d:%2d", &year, &month, &day, &separator, &hour,
                     &minute, &second) != 7 ||
        (separator != L'T' && separator != L' ') || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
        minute > 59 || second > 60)
        return nullptr;
    // A well-formed time outside the range is an error, unlike a text that is no time, which
    // returns null above.
    if (year < 1970 || year > 3000)
        return kTimeOutOfRange;
    const CTime time(year, month, day, hour, minute, second, -1);
    // The year test alone lets through the first hours of 1970 in zones ahead of UTC: 00:30 on 1
    // January at UTC+1 is -1800 seconds.
    if (time.GetTime() < 0)
        return kTimeOutOfRange;
    m_value = time;
    return nullptr;
}

platform::db::Value CDatabaseColumnTime::SqlValue() const { return platform::db::Value(SqlText(m_value).GetString()); }

// ---- formatted time and latest-flag ----

CDatabaseColumnFormattedTime::CDatabaseColumnFormattedTime(const CString& name, const CString& op)
    : CDatabaseColumnWithValue(name, op), m_time(name, op) {}
CDatabaseColumnFormattedTime::~CDatabaseColumnFormattedTime() = default;

const wchar_t* CDatabaseColumnFormattedTime::ReadValue(const platform::db::Value& field) {
    if (const wchar_t* failure = m_time.ReadValue(field))
        return failure;
    // When m_time passed over a NULL, its kept time is formatted again. m_value is for display
    // only: SqlValue binds m_time, so a new time to write has to be set there.
    m_value = DateTimeFormat_Imp::UserDefaultFormat(m_time.m_value, DateTimeFormat_Imp::dtf_date_time_sec);
    return nullptr;
}

CDatabaseColumnThisLast::CDatabaseColumnThisLast(const CString& name, const CString& op)
    : CDatabaseColumnWithValue(name, op), m_number(name, op), m_latest(HolletLoadString(44)),
      m_previous(HolletLoadString(45)) {}
CDatabaseColumnThisLast::~CDatabaseColumnThisLast() = default;

const wchar_t* CDatabaseColumnThisLast::ReadValue(const platform::db::Value& field) {
    if (const wchar_t* failure = m_number.ReadValue(field))
        return failure;
    // The labels were loaded in the constructor, so a row costs only a comparison. SqlValue binds
    // m_number and not this text.
    m_value = m_number.m_value == 1 ? m_latest : m_previous;
    return nullptr;
}

// ---- constraint ----

CDatabaseConstraintBase::CDatabaseConstraintBase(const CString& firstTable, CDatabaseColumn* firstColumn,
                                                 const CString& secondTable, CDatabaseColumn* secondColumn)
    : m_firstTable(firstTable), m_secondTable(secondTable), m_firstColumn(firstColumn), m_secondColumn(secondColumn) {}
// The destructor is pure virtual in the class, yet needs this body because destructors of derived
// classes call it. It deletes no column: the constraint only points at columns, which have to
// outlive it.
CDatabaseConstraintBase::~CDatabaseConstraintBase() = default;
