#include "Dunmere/TableType.h"

#include "Bellcove/PrWin.h"

#include <cwchar>

namespace TableType {

bool strcopy(wchar_t* destination, const wchar_t* source, unsigned capacity) {
    if (capacity == 0)
        return false;
    const size_t length = std::wcslen(source);
    if (length < capacity) {
        std::wmemcpy(destination, source, length + 1);
        return true;
    }
    std::wmemcpy(destination, source, capacity - 1);
    destination[capacity - 1] = 0;
    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                  L"TableType::strcopy(): copy truncated because destination string with length %d can't take '%s'\n",
                  static_cast<int>(capacity), source);
    return false;
}

}  // namespace TableType
