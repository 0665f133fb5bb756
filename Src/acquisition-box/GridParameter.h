#pragma once
// The typed settings that the box's settings pages edit in grids: CGridParameter (a list, an
// integer with its range, a flag that may be bound to an outside bool, a text, or a real with its
// range), kept in the configuration sea under "<prefix>-<name>" and in the configuration XML
// under a cleaned element name; and CGridParamCollection, the ordered parameters of one grid row
// with their column titles, which answers a change of any of them. Main thread.

#include "platform/core/CString.h"

#include <functional>
#include <memory>
#include <vector>
#include "acquisition-box/FenwickExport.h"

class CGridParamCollection;
class CResourceSea;
class xmlnode;

struct FENWICK_EXPORT CGridParameterItem {
    int id = 0;
    CString text;
};

class FENWICK_EXPORT CGridParameter {
public:
    enum Kind : int {
        Undefined = 0,
        List = 1,
        Integer = 2,
        Flag = 3,
        Text = 4,
        Real = 5
    };
    // The longest sea key ("<prefix>-<name>") a parameter reads.
    static constexpr int kMaxKeyLength = 199;

    CGridParameter() = default;
    CGridParameter(CGridParameter const&) = delete;
    CGridParameter& operator=(CGridParameter const&) = delete;
    virtual ~CGridParameter() = default;

    void DefineList(CGridParamCollection* collection, CString const& name, unsigned count, int const* ids,
                    wchar_t const* const* texts, int* bound);
    void DefineInteger(CGridParamCollection* collection, CString const& name, int value, int minimum, int maximum);
    void DefineFlag(CGridParamCollection* collection, CString const& name, bool value);
    void DefineFlag(CGridParamCollection* collection, CString const& name, bool* bound);
    void DefineText(CGridParamCollection* collection, CString const& name, CString const& text);
    void DefineReal(CGridParamCollection* collection, CString const& name, float value, float minimum, float maximum);

    int ListValue() const;
    int BoundListValue() const;
    CString ListText() const;
    bool FlagValue() const;
    // The flag's own value (the last set), also of a bound flag.
    bool OwnFlag() const { return m_flag; }
    CString ValueText() const;
    bool Select(int id);
    bool SetListValue(int id);
    bool SetText(CString const& text);
    bool SetFlag(bool value);
    bool SyncFromBound();
    CString XmlName() const;

    int ReadSea(CString const& prefix);
    bool ReadXml(xmlnode& node);
    void WriteXml(xmlnode& node);

    CString const& Name() const { return m_name; }
    int GetKind() const { return m_kind; }
    int IntValue() const { return m_intValue; }
    float RealValue() const { return m_realValue; }
    CString const& TextValue() const { return m_text; }
    std::vector<std::unique_ptr<CGridParameterItem>> const& Entries() const { return m_entries; }
    CGridParameterItem const* Selected() const { return m_selected; }
    bool Bound() const { return m_flagBound != nullptr || m_listBound != nullptr; }

private:
    void Begin(CGridParamCollection* collection, CString const& name, int kind);
    bool Changed();

    CString m_name;
    CGridParamCollection* m_collection = nullptr;
    int m_kind = Undefined;
    int m_intMinimum = 0;
    int m_intMaximum = 0;
    int m_intValue = 0;
    bool m_flag = false;
    bool* m_flagBound = nullptr;
    std::vector<std::unique_ptr<CGridParameterItem>> m_entries;
    CGridParameterItem* m_selected = nullptr;
    int* m_listBound = nullptr;
    CString m_text;
    float m_realMinimum = 0.0f;
    float m_realMaximum = 0.0f;
    float m_realValue = 0.0f;
};

class FENWICK_EXPORT CGridParamCollection {
public:
    CGridParamCollection(CString const& name, CResourceSea* sea, unsigned columns);
    CGridParamCollection(CGridParamCollection const&) = delete;
    CGridParamCollection& operator=(CGridParamCollection const&) = delete;
    virtual ~CGridParamCollection() = default;

    virtual int ReadParams();
    virtual xmlnode ReadXml(xmlnode node);
    virtual xmlnode WriteXml(xmlnode node);
    virtual bool OnParamChanged(CGridParameter* parameter);

    // Name + "." + title.
    CString ParamKeyPrefix() const;
    CString const& Title() const { return m_title; }
    void SetTitle(CString const& title) { m_title = title; }
    CString const& ClassName() const { return m_name; }
    unsigned ColumnCount() const { return m_columns; }
    std::vector<CString>& ColumnTitles() { return m_columnTitles; }
    std::vector<CString> const& ColumnTitles() const { return m_columnTitles; }
    // Not owned; in column order.
    std::vector<CGridParameter*>& Parameters() { return m_parameters; }
    std::vector<CGridParameter*> const& Parameters() const { return m_parameters; }
    CResourceSea* Sea() const { return m_sea; }

protected:
    CString m_title;

private:
    CString const m_name;
    unsigned const m_columns;
    std::vector<CString> m_columnTitles;
    std::vector<CGridParameter*> m_parameters;
    CResourceSea* m_sea;
};

namespace fenwick {

// The XML element name of a setting: characters that are not printable become "$", white space
// "-", and \ / : * ? ' " < > | become - - - . . ` ´ ( ) !; whether anything changed.
FENWICK_EXPORT bool CleanXmlName(CString& name);
// The text of a node (element or attribute).
FENWICK_EXPORT CString NodeText(xmlnode const& node);
// A whole decimal number with an optional sign and nothing else but blanks around it; false
// for any other text or a number beyond 64 bits.
FENWICK_EXPORT bool ParseWholeNumber(CString const& text, long long& value);

// Hears of a value a setting refuses to read from a configuration document (not a finite
// number): the element's name, its line (0 when not known), the value's text and the text of
// the value the setting keeps. None set: refused without a word.
using XmlRefusal = std::function<void(CString const& element, long line, CString const& value, CString const& kept)>;
FENWICK_EXPORT void SetXmlRefusal(XmlRefusal refusal);

}  // namespace fenwick
