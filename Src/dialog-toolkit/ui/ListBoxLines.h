#pragma once
// The chosen lines of a list box with several choices: as numbers, as text to copy, deleted.

#include "platform/core/CString.h"
#include "platform/ui/ListBox.h"

#include <algorithm>
#include <vector>

namespace list_box_lines {

// The selected line numbers in ascending order, at most `limit` of them.
inline std::vector<int> Selected(const CListBox& list, int limit) {
    std::vector<int> lines(static_cast<size_t>(std::max(0, limit)));
    const int n = list.GetSelItems(limit, lines.data());
    lines.resize(static_cast<size_t>(std::max(0, n)));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The selected lines, or every line when none is selected, each ended by CR LF.
inline CString Text(const CListBox& list, int limit) {
    std::vector<int> lines = Selected(list, limit);
    if (lines.empty())
        for (int i = 0; i < list.GetCount(); ++i)
            lines.push_back(i);
    CString all;
    for (int line : lines) {
        CString text;
        list.GetText(line, text);
        all += text + L"\r\n";
    }
    return all;
}

// Deletes the selected lines; false (nothing deleted) when none is selected.
inline bool DeleteSelected(CListBox& list, int limit) {
    const std::vector<int> lines = Selected(list, limit);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        list.DeleteString(static_cast<UINT>(*line));
    return !lines.empty();
}

}  // namespace list_box_lines
