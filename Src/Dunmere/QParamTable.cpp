#include "Dunmere/QParamTable.h"

namespace QParamRows {

void DumpLine(const std::wstring& text)
{
    PrWin::Output(text.c_str(), PrWin::CatParameterDataBase, PrWin::StyleLine);
}

} // namespace QParamRows
