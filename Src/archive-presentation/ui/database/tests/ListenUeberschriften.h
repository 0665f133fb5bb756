#pragma once
// The headings of a list control's columns, for the tests of the lists of measurements.

#include "platform/ui/ListCtrl.h"

#include <string>
#include <vector>

namespace listentest {

// Left to right.
inline std::vector<std::wstring> Spalten(CListCtrl& liste) {
    std::vector<std::wstring> namen;
    for (int i = 0;; ++i) {
        wchar_t text[300] = {};
        LVCOLUMN spalte{};
        spalte.mask = LVCF_TEXT;
        spalte.pszText = text;
        spalte.cchTextMax = 299;
        if (!liste.GetColumn(i, &spalte))
            return namen;
        namen.emplace_back(text);
    }
}

}  // namespace listentest
