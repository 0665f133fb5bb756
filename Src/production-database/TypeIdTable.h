#pragma once
// The types of the tested units ("TypeId": name, long name, base type, type class), their base
// types ("BaseTypeId": name and type class) and the type classes ("TypeClassId", id/text). The
// collectors find a type's id, register a new type with its base type and class, read a type's
// base type and class and move a type to another base type.
//
// Base type 1 is the base type of types without one: an empty base name means 1 without a
// query (the schema holds the row). Type class 1 is the default class. No operation opens a
// transaction of its own; ids of new rows are not returned (GetTypeId finds a type just added).
// Names travel as bound values; a name longer than its column is cut to it, with a message.
//
// Threads: one thread per object.

#include "production-database/DatabaseTableAccessor.h"
#include "production-database/IdStringTable.h"

#include "production-database/HolletExport.h"

class HOLLET_EXPORT CBaseTypeIdTable : public CIdentityTableAccessor {
public:
    static const CString TABLE;
    // Tries of an insert whose computed key another writer keeps taking first.
    static constexpr int kInsertAttempts = 10;

    explicit CBaseTypeIdTable(const CDatabaseConnectionData& settings);
    ~CBaseTypeIdTable() override;

    void AddNewRow() override;
    void AddBaseType(const CString& name, const CString& typeClassName);
    bool GetBaseTypeName(long id, CString& name);
    bool GetBaseTypeId(const CString& name, long& id);

private:
    CDatabaseColumnLong m_id{L"ID"};
    CDatabaseColumnString m_text{L"Text"};
    CDatabaseColumnLong m_typeClass{L"TypeClass"};
    CIdTextTable m_typeClasses;
    CIdTextTable m_names;
};

class HOLLET_EXPORT CTypeIdTable : public CIdentityTableAccessor {
public:
    static const CString TABLE;

    explicit CTypeIdTable(const CDatabaseConnectionData& settings);
    ~CTypeIdTable() override;

    void AddNewRow() override;
    void AddType(const CString& name, const CString& longName, const CString& baseTypeName,
                 const CString& typeClassName);
    void AddType(const CString& name, const CString& longName, const CString& baseTypeName, long typeClassId);
    void AddType(const CString& name, const CString& longName, long baseTypeId, long typeClassId);
    bool GetTypeId(const CString& name, long& id);
    bool GetBaseTypeId(long typeId, long& baseTypeId);
    bool GetTypeClassId(long typeId, long& typeClassId);
    void SetBaseType(long typeId, const CString& baseTypeName);
    static long DefaultTypeClassId() { return 1; }

private:
    // The type's value of the column; false without a row.
    bool ReadColumn(long typeId, CDatabaseColumnLong& column, long& value);

    CDatabaseColumnLong m_id{L"ID"};
    CDatabaseColumnString m_name{L"Name"};
    CDatabaseColumnString m_longName{L"LongName"};
    CDatabaseColumnLong m_baseType{L"BaseType"};
    CDatabaseColumnLong m_typeClass{L"TypeClass"};
    CIdTextTable m_typeClasses;
    CBaseTypeIdTable m_baseTypes;
    CIdNameTable m_names;
    CIdStringTable m_longNames;
};
