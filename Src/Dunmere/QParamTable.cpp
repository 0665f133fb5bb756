#include "Dunmere/QParamTable.h"

namespace qparam_rows {

void DumpLine(const std::wstring& text) { PrWin::Output(text.c_str(), PrWin::CatParameterDataBase, PrWin::StyleLine); }

void ReportRow(const wchar_t* table, unsigned row, const FieldProgress& progress, bool parsed) {
    CString text;
    if (parsed)
        text.Format(L"%s: Table '%s', row %u: field %u and the fields after it are missing, defaults kept\n",
                    kReadContext, table, row, progress.firstMissing);
    else
        text.Format(L"%s: Table '%s', row %u: field %u is not valid, row left out\n", kReadContext, table, row,
                    progress.field);
    PrWin::Output(text.GetString(), PrWin::CatParameterDataBase, PrWin::StyleWarning);
}

void ReportNotAList(const wchar_t* table, const CString& seaName) {
    PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                  L"CQParamSeaTypedTable< T >::WriteTable(): %s sea: '%s' is a value, not a table; the table is not "
                  L"written\n",
                  seaName, table);
}

}  // namespace qparam_rows
