#include "production-database/TypeIdTable.h"

#include "production-database/DatabaseReader.h"

const CString CBaseTypeIdTable::TABLE = L"BaseTypeId";
const CString CTypeIdTable::TABLE = L"TypeId";

namespace {

// The name cut to the length of its column, with a message.
CString Cut(const CIdStringTable& table, const CString& name) {
    CString text = name;
    table.TruncateIfTooLong(text);
    return text;
}

}  // namespace

// ---- Base types ----

CBaseTypeIdTable::CBaseTypeIdTable(const CDatabaseConnectionData& settings)
    : CIdentityTableAccessor(settings, TABLE), m_typeClasses(settings, L"TypeClassId", false),
      m_names(settings, TABLE, false) {}

CBaseTypeIdTable::~CBaseTypeIdTable() = default;

void CBaseTypeIdTable::AddNewRow() {
    // A base type that another writer entered meanwhile stays as that writer entered it.
    const CString name = m_text.m_value;
    long present = 0;
    for (int attempt = 0; attempt < kInsertAttempts; ++attempt)
        if (CIdentityTableAccessor::AddNewRowUnlessPresent(CDatabaseColumnList{&m_text, &m_typeClass}, m_id) ||
            m_names.GetID(name, present, false))
            return;
    throw CDatabaseAccessorException(L"The base type '" + name + L"' cannot be entered into '" + TABLE + L"'.");
}

void CBaseTypeIdTable::AddBaseType(const CString& name, const CString& typeClassName) {
    m_text = Cut(m_names, name);
    long classId = -1;
    m_typeClasses.GetCutID(typeClassName, classId, true);
    m_typeClass = classId;
    AddNewRow();
}

bool CBaseTypeIdTable::GetBaseTypeName(long id, CString& name) { return m_names.GetName(id, name); }

bool CBaseTypeIdTable::GetBaseTypeId(const CString& name, long& id) {
    if (name.IsEmpty()) {
        id = 1;
        return true;
    }
    return m_names.GetCutID(name, id, false);
}

// ---- Types ----

CTypeIdTable::CTypeIdTable(const CDatabaseConnectionData& settings)
    : CIdentityTableAccessor(settings, TABLE), m_typeClasses(settings, L"TypeClassId", false), m_baseTypes(settings),
      m_names(settings, TABLE, false), m_longNames(settings, TABLE, L"LongName", false) {}

CTypeIdTable::~CTypeIdTable() = default;

void CTypeIdTable::AddNewRow() {
    // A type that another writer entered meanwhile stays as that writer entered it.
    const CString name = m_name.m_value;
    long present = 0;
    for (int attempt = 0; attempt < CBaseTypeIdTable::kInsertAttempts; ++attempt)
        if (CIdentityTableAccessor::AddNewRowUnlessPresent(
                CDatabaseColumnList{&m_name, &m_longName, &m_baseType, &m_typeClass}, m_id) ||
            m_names.GetID(name, present, false))
            return;
    throw CDatabaseAccessorException(L"The type '" + name + L"' cannot be entered into '" + TABLE + L"'.");
}

void CTypeIdTable::AddType(const CString& name, const CString& longName, const CString& baseTypeName,
                           const CString& typeClassName) {
    long baseId = -1;
    long classId = -1;
    if (!m_baseTypes.GetBaseTypeId(baseTypeName, baseId)) {
        m_baseTypes.AddBaseType(baseTypeName, typeClassName);
        m_baseTypes.GetBaseTypeId(baseTypeName, baseId);
    }
    m_typeClasses.GetCutID(typeClassName, classId, true);
    m_name = Cut(m_names, name);
    m_longName = Cut(m_longNames, longName);
    m_baseType = baseId;
    m_typeClass = classId;
    AddNewRow();
}

void CTypeIdTable::AddType(const CString& name, const CString& longName, const CString& baseTypeName,
                           long typeClassId) {
    CString className;
    if (!m_typeClasses.GetName(typeClassId, className)) {
        CString text;
        text.Format(L"TypeClass of Id %ld doesn't exist in table 'TypeClassId'\n", typeClassId);
        throw CDatabaseAccessorException(text);
    }
    AddType(name, longName, baseTypeName, className);
}

void CTypeIdTable::AddType(const CString& name, const CString& longName, long baseTypeId, long typeClassId) {
    CString baseName;
    if (!m_baseTypes.GetBaseTypeName(baseTypeId, baseName)) {
        CString text;
        text.Format(L"BaseType of Id %ld doesn't exist in table '%s'\n", baseTypeId,
                    CBaseTypeIdTable::TABLE.GetString());
        throw CDatabaseAccessorException(text);
    }
    AddType(name, longName, baseName, typeClassId);
}

bool CTypeIdTable::GetTypeId(const CString& name, long& id) { return m_names.GetCutID(name, id, false); }

bool CTypeIdTable::ReadColumn(long typeId, CDatabaseColumnLong& column, long& value) {
    m_id = typeId;
    CDatabaseReader reader = GetTableReader(m_id.WhereExpression(), {&column}, {m_id.SqlValue()});
    if (reader->Empty())
        return false;
    value = column.m_value;
    return true;
}

bool CTypeIdTable::GetBaseTypeId(long typeId, long& baseTypeId) { return ReadColumn(typeId, m_baseType, baseTypeId); }

bool CTypeIdTable::GetTypeClassId(long typeId, long& typeClassId) {
    return ReadColumn(typeId, m_typeClass, typeClassId);
}

void CTypeIdTable::SetBaseType(long typeId, const CString& baseTypeName) {
    long oldId = -1;
    long newId = -1;
    GetBaseTypeId(typeId, oldId);
    if (!m_baseTypes.GetBaseTypeId(baseTypeName, newId)) {
        // In the default class by its name; without a row of it, in the class of the empty name.
        CString className;
        m_typeClasses.GetName(DefaultTypeClassId(), className);
        m_baseTypes.AddBaseType(baseTypeName, className);
        m_baseTypes.GetBaseTypeId(baseTypeName, newId);
    }
    if (newId == oldId)
        return;
    m_id = typeId;
    m_baseType = newId;
    ExecuteSqlCommand(L"UPDATE [" + TABLE + L"] SET " + m_baseType.WhereExpression() + L" WHERE " +
                          m_id.WhereExpression(),
                      {m_baseType.SqlValue(), m_id.SqlValue()});
}
