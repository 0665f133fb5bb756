#include "production-database/MeasurementListFile.h"

#include "production-database/DatabaseReader.h"
#include "production-database/HolletLibrary.h"
#include "production-database/KeyTables.h"
#include "production-database/TemporaryTable.h"
#include "production-database/TransactionScope.h"

#include "file-services/XmlNode.h"

#include <climits>
#include <optional>
#include <set>
#include <string>

const wchar_t* const CMeasurementListFile::ROOT = L"MessungenListe";
const wchar_t* const CMeasurementListFile::IDENTS = L"PkIdents";
const wchar_t* const CMeasurementListFile::COUNT = L"Anzahl";

namespace {

constexpr UINT kFileDialogFilter = 9;

long TokenValue(const wchar_t* begin, const wchar_t* end) {
    const wchar_t* at = begin;
    bool negative = false;
    if (at < end && (*at == L'-' || *at == L'+'))
        negative = *at++ == L'-';
    long long value = 0;
    for (; at < end && *at >= L'0' && *at <= L'9'; ++at) {
        value = value * 10 + (*at - L'0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    return value < INT_MIN || value > INT_MAX ? 0 : static_cast<long>(value);
}

// The text of the root's first child "PkIdents"; none when the file cannot be read.
std::optional<CString> ListText(const CString& file) {
    CXmlDocument document;
    if (document.ReadDocument(file) == 0)
        return std::nullopt;
    CXmlNodeList& children = document.RootNode()->SubNodes();
    for (POSITION at = children.GetHeadPosition(); at;) {
        CXmlNode* child = children.GetNextNode(at);
        if (child->Type() == CXmlNode::TypeElement && child->Name() == CMeasurementListFile::IDENTS)
            return child->Value();
    }
    return CString();
}

int AddIdents(CTemporaryTable& set, const CString& text, long* removed) {
    const std::vector<long> idents = CMeasurementListFile::ParseIdents(text);
    COpenConnection token = set.GetOpenConnection();
    CTransactionScope transaction(set);
    std::set<long> held;
    {
        CDatabaseColumnLong ident(set.m_ident.ColumnName());
        CDatabaseReader reader = set.GetTableReader(CString(), {&ident});
        for (bool more = !reader->Empty(); more; more = reader->MoveNext())
            held.insert(ident.m_value);
    }
    {
        auto inserter = set.GetBatchInserter();
        for (long ident : idents)
            if (held.insert(ident).second)
                set.AddNewRow(ident);
        inserter.Flush();
    }
    const long gone = set.ExecuteSqlCommand(L"DELETE FROM [" + set.TableName() + L"] WHERE [" +
                                            set.m_ident.ColumnName() + L"] NOT IN (SELECT [PkIdent] FROM [MainData])");
    transaction.Commit();
    if (removed)
        *removed = gone;
    return static_cast<int>(static_cast<long>(idents.size()) - gone);
}

}  // namespace

std::vector<long> CMeasurementListFile::ParseIdents(const CString& text) {
    std::vector<long> idents;
    const wchar_t* at = text.GetString();
    const wchar_t* const end = at + text.GetLength();
    while (at < end) {
        const wchar_t* stop = at;
        while (stop < end && *stop != SEPARATOR)
            ++stop;
        if (stop > at)
            idents.push_back(TokenValue(at, stop));
        at = stop + 1;
    }
    return idents;
}

int CMeasurementListFile::ReadAdd(CTemporaryTable& set, const CString& file, long* removed) {
    const std::optional<CString> text = ListText(file);
    if (!text)
        return 0;
    return AddIdents(set, *text, removed);
}

int CMeasurementListFile::Read(CTemporaryTable& set, const CString& file, long* removed) {
    // The set is emptied only once the file has been read.
    const std::optional<CString> text = ListText(file);
    if (!text)
        return 0;
    COpenConnection token = set.GetOpenConnection();
    CTransactionScope transaction(set);
    set.ClearTable(CString());
    const int count = AddIdents(set, *text, removed);
    transaction.Commit();
    return count;
}

bool CMeasurementListFile::Write(const CString& file, CTemporaryTable& set) {
    CDatabaseColumnLong ident(set.m_ident.ColumnName());
    CDatabaseReader reader = set.GetTableReader(CString(), {&ident});
    std::wstring text;
    for (bool more = !reader->Empty(); more; more = reader->MoveNext()) {
        text += std::to_wstring(ident.m_value);
        text.push_back(SEPARATOR);
    }
    CXmlDocument document;
    document.StartNewDocument();
    CXmlNode* root = document.RootNode();
    root->SetName(ROOT);
    CXmlNode* idents = root->NewSubNode(IDENTS);
    idents->NewAttribute(COUNT)->SetValue(static_cast<int>(reader->Rows()));
    idents->SetValue(CString(text.c_str()));
    if (document.WriteDocument(file, CString()) == 1)
        return true;
    KeyTableReports::Report(L"The measurement list '" + file + L"' could not be written: " + document.ErrorMessage());
    return false;
}

CString CMeasurementListFile::FileDialogFilter() { return HolletLoadString(kFileDialogFilter); }
