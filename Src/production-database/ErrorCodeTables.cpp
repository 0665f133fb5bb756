/*
 * Keeps error texts, category texts and the code-to-category mapping in three tables, each read by
 * its key. The member columns carry the key into a statement and receive what the reader fetches,
 * so a lookup overwrites them and a write has to set them afresh. Storing an unknown code inserts
 * its row and then resets its mapping, which in turn asks the category table whether the category
 * exists.
 */
#include "production-database/ErrorCodeTables.h"

#include "production-database/DatabaseReader.h"

#include "Bellcove/PrWin.h"

namespace {

// A null text becomes an empty one. Each apostrophe turns into the prime sign U+2032, one
// character for one, so "can't" keeps its five characters.
CString WithPrimes(const wchar_t* text) {
    CString result(text ? text : L"");
    result.Replace(L'\'', L'\u2032');
    return result;
}

}  // namespace

// ---- categories ----

const CString CErrorCategoryCodes::TABLE = L"ErrorCategoryCodes";

CErrorCategoryCodes::CErrorCategoryCodes(const CDatabaseConnectionData& settings)
    : CDatabaseTableAccessor(settings, TABLE) {}
CErrorCategoryCodes::~CErrorCategoryCodes() = default;

void CErrorCategoryCodes::AddNewRow() { CDatabaseTableAccessor::AddNewRow({&m_id, &m_text}, true); }

// On false the caller's text is left unchanged.
bool CErrorCategoryCodes::GetText(long id, CString& text) {
    m_id = id;
    CDatabaseReader reader = GetTableReader(m_id.WhereExpression(), {&m_text}, {m_id.SqlValue()});
    if (reader->Empty())
        return false;
    text = m_text.m_value;
    return true;
}

void CErrorCategoryCodes::SetText(long id, const CString& text) {
    CString stored;
    const bool known = GetText(id, stored);
    // The lookup above has used m_text as its target, so the new value must be assigned after it,
    // not before.
    m_id = id;
    m_text = text;
    if (!known)
        AddNewRow();
    else if (!RowsExist({&m_id, &m_text}))  // compared by the server: reads keep 255 characters
        ExecuteSqlCommand(L"UPDATE [" + TABLE + L"] SET " + m_text.WhereExpression() + L" WHERE " +
                              m_id.WhereExpression(),
                          {m_text.SqlValue(), m_id.SqlValue()});
}

// ---- mapping ----

const CString CErrorCategoryMapping::TABLE = L"ErrorCategoryMapping";

CErrorCategoryMapping::CErrorCategoryMapping(const CDatabaseConnectionData& settings)
    : CDatabaseTableAccessor(settings, TABLE), m_categories(settings) {}
CErrorCategoryMapping::~CErrorCategoryMapping() = default;

void CErrorCategoryMapping::AddNewRow() { CDatabaseTableAccessor::AddNewRow({&m_code, &m_category}, true); }

// The old mapping is deleted before the category is looked up, so an unknown category returns
// false and leaves the code without a mapping. With no mapping table nothing is touched.
bool CErrorCategoryMapping::SetCategory(long internCode, long category) {
    if (!TableExists())
        return false;
    COpenConnection token = GetOpenConnection();
    m_code = internCode;
    ExecuteSqlCommand(L"DELETE FROM [" + TABLE + L"] WHERE " + m_code.WhereExpression(), {m_code.SqlValue()});
    CString text;
    if (!m_categories.GetText(category, text))
        return false;
    m_code = internCode;
    m_category = category;
    AddNewRow();
    return true;
}

bool CErrorCategoryMapping::GetCategory(long internCode, long& category) {
    m_code = internCode;
    CDatabaseReader reader = GetTableReader(m_code.WhereExpression(), {&m_category}, {m_code.SqlValue()});
    if (reader->Empty())
        return false;
    category = m_category.m_value;
    return true;
}

// ---- codes ----

const CString CErrorCodeTable::TABLE = L"ErrorCodes";

CErrorCodeTable::CErrorCodeTable(const CDatabaseConnectionData& settings)
    : CDatabaseTableAccessor(settings, TABLE), m_mapping(settings) {}
CErrorCodeTable::~CErrorCodeTable() = default;

// The column list is built on first use and again only when the settings' version exceeds the one
// last checked. A failed check counts as done too, so the two-column list then stays until the
// version rises.
void CErrorCodeTable::RefreshColumns() {
    if (Settings().Version() <= m_checkedVersion && !m_written.empty())
        return;
    m_written = {&m_code, &m_text};
    try {
        // The presence of m_extern decides for m_group as well.
        if (ColumnExists(m_extern)) {
            m_written.push_back(&m_extern);
            m_written.push_back(&m_group);
        }
    } catch (const CDatabaseAccessorException&) {
        // Without an answer only the two columns every catalogue has are written.
    }
    m_checkedVersion = Settings().Version();
}

void CErrorCodeTable::AddNewRow() {
    m_extern = 0;
    m_group = 0;
    RefreshColumns();
    CDatabaseTableAccessor::AddNewRow(m_written, true);
    // Category 0 gets a mapping row only if it has a text in the category table; otherwise this
    // just removes any mapping left for the code.
    m_mapping.SetCategory(m_code.m_value, 0);
}

bool CErrorCodeTable::GetText(long code, CString& text) {
    m_code = code;
    CDatabaseReader reader = GetTableReader(m_code.WhereExpression(), {&m_text}, {m_code.SqlValue()});
    if (reader->Empty())
        return false;
    text = m_text.m_value;
    return true;
}

void CErrorCodeTable::Store(long code, const wchar_t* text) {
    RefreshColumns();
    // Primes are set before the comparison, so the text is compared in the form in which it is
    // stored, cut to kMaxText characters.
    const CString newText = WithPrimes(text).Left(kMaxText);
    CString oldText;
    if (!GetText(code, oldText)) {
        m_code = code;
        m_text = newText;
        AddNewRow();
        return;
    }
    // Compared by the server: a text read back keeps only its first 255 characters.
    m_code = code;
    m_text = newText;
    if (RowsExist({&m_code, &m_text}))
        return;
    CString number;
    number.Format(L"%ld", code);
    const CString message = L"Fehlertext zum Fehlercode " + number + L" hat sich geändert:\n alter Text: " + oldText +
                            L"\n neuer Text: " + newText + L"\nNeuer Wert überschreibt alten Wert.\n";
    // The message goes in as an argument, so a percent sign within an error text is not read as a
    // format.
    PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine, L"%s\n", message.GetString());
    ExecuteSqlCommand(L"UPDATE [" + TABLE + L"] SET " + m_text.WhereExpression() + L" WHERE " +
                          m_code.WhereExpression(),
                      {m_text.SqlValue(), m_code.SqlValue()});
}
