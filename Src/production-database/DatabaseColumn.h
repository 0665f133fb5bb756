#pragma once
// Typed column objects: a query names a list of them, the reader fills their values row by row,
// and the same objects give the condition that selects rows and the values of a row to write.
// Values never enter a statement's text: ValueAsSql is the placeholder '?', and SqlValue the
// value bound to it. Names are written in brackets ([Name]) for the dialect to quote.
//
// CDatabaseConstraintBase: first table.first column equals second table.second column, for join
// queries; columns are told apart by address.
//
// Threads: columns belong to the thread that uses their table or reader.

#include "platform/core/CString.h"
#include "platform/core/Time.h"
#include "platform/db/Value.h"

#include "production-database/HolletExport.h"

class CDatabaseTableAccessor;

class HOLLET_EXPORT CDatabaseColumn {
public:
    static const CString EQUALS;

    CDatabaseColumn(const CString& name, const CString& op = EQUALS);
    virtual ~CDatabaseColumn();

    const CString& ColumnName() const { return m_name; }
    const CString& Operator() const { return m_operator; }
    // "[table].[column]".
    CString FullColumnName(const CDatabaseTableAccessor& table) const;
    // "[name] op ?", with the column's own operator or the given one.
    CString WhereExpression() const { return WhereExpression(m_operator); }
    virtual CString WhereExpression(const CString& op) const;
    // Takes the value of a cell of the current row; the SQL state of a failure (the value is
    // NULL or does not fit), or null when it was taken.
    virtual const wchar_t* ReadValue(const platform::db::Value& field) = 0;
    virtual CString ValueAsSql() const { return L"?"; }
    virtual platform::db::Value SqlValue() const = 0;

private:
    CString m_name;
    CString m_operator;
};

template <class T>
class CDatabaseColumnWithValue : public CDatabaseColumn {
public:
    using CDatabaseColumn::CDatabaseColumn;
    T m_value{};
};

class HOLLET_EXPORT CDatabaseColumnLong : public CDatabaseColumnWithValue<long> {
public:
    using CDatabaseColumnWithValue::CDatabaseColumnWithValue;
    ~CDatabaseColumnLong() override;
    // The value is a 32-bit number; a wider one does not fit.
    long operator=(long value);
    const wchar_t* ReadValue(const platform::db::Value& field) override;
    platform::db::Value SqlValue() const override;
};

// A 64-bit number (byte positions in large files).
class HOLLET_EXPORT CDatabaseColumnLongLong : public CDatabaseColumnWithValue<int64_t> {
public:
    using CDatabaseColumnWithValue::CDatabaseColumnWithValue;
    ~CDatabaseColumnLongLong() override;
    int64_t operator=(int64_t value);
    const wchar_t* ReadValue(const platform::db::Value& field) override;
    platform::db::Value SqlValue() const override;
};

class HOLLET_EXPORT CDatabaseColumnFloat : public CDatabaseColumnWithValue<float> {
public:
    using CDatabaseColumnWithValue::CDatabaseColumnWithValue;
    ~CDatabaseColumnFloat() override;
    // Infinities become the largest finite floats of their sign; NaN is kept (and written as NULL,
    // which reads back as NaN).
    float operator=(float value);
    const wchar_t* ReadValue(const platform::db::Value& field) override;
    platform::db::Value SqlValue() const override;
};

class HOLLET_EXPORT CDatabaseColumnString : public CDatabaseColumnWithValue<CString> {
public:
    using CDatabaseColumnWithValue::CDatabaseColumnWithValue;
    ~CDatabaseColumnString() override;
    const CString& operator=(const wchar_t* value);
    const CString& operator=(const CString& value);
    // A text read keeps its first 255 characters.
    const wchar_t* ReadValue(const platform::db::Value& field) override;
    platform::db::Value SqlValue() const override;
};

// Times in local time; written as "YYYY-MM-DD hh:mm:ss". A NULL or a text that is no time leaves
// the value as it was; a time before 1970 or after 3000 does not fit.
class HOLLET_EXPORT CDatabaseColumnTime : public CDatabaseColumnWithValue<CTime> {
public:
    using CDatabaseColumnWithValue::CDatabaseColumnWithValue;
    ~CDatabaseColumnTime() override;
    CTime operator=(CTime value);
    const wchar_t* ReadValue(const platform::db::Value& field) override;
    platform::db::Value SqlValue() const override;
    static CString SqlText(CTime time);
};

// A time shown as text in the user's format.
class HOLLET_EXPORT CDatabaseColumnFormattedTime : public CDatabaseColumnWithValue<CString> {
public:
    CDatabaseColumnFormattedTime(const CString& name, const CString& op = EQUALS);
    ~CDatabaseColumnFormattedTime() override;
    const wchar_t* ReadValue(const platform::db::Value& field) override;
    platform::db::Value SqlValue() const override { return m_time.SqlValue(); }
    CDatabaseColumnTime m_time;
};

// The latest-flag as text: "latest" for 1, "previous" for anything else.
class HOLLET_EXPORT CDatabaseColumnThisLast : public CDatabaseColumnWithValue<CString> {
public:
    CDatabaseColumnThisLast(const CString& name, const CString& op = EQUALS);
    ~CDatabaseColumnThisLast() override;
    const wchar_t* ReadValue(const platform::db::Value& field) override;
    platform::db::Value SqlValue() const override { return m_number.SqlValue(); }
    CDatabaseColumnLong m_number;

private:
    CString m_latest;
    CString m_previous;
};

class HOLLET_EXPORT CDatabaseConstraintBase {
public:
    CDatabaseConstraintBase(const CString& firstTable, CDatabaseColumn* firstColumn, const CString& secondTable,
                            CDatabaseColumn* secondColumn);
    CDatabaseConstraintBase(const CDatabaseConstraintBase&) = default;
    virtual ~CDatabaseConstraintBase() = 0;

    const CString& FirstTableName() const { return m_firstTable; }
    const CString& SecondTableName() const { return m_secondTable; }
    const CDatabaseColumn& FirstColumn() const { return *m_firstColumn; }
    const CDatabaseColumn& SecondColumn() const { return *m_secondColumn; }

private:
    CString m_firstTable;
    CString m_secondTable;
    CDatabaseColumn* m_firstColumn;
    CDatabaseColumn* m_secondColumn;
};
