/*
 * Turns the text of flow-control code 25 into error entries for the result shop. OnCommand checks
 * that a test object is inserted and passes the text to ReadList, which splits it at commas and
 * has ReadItem parse each piece. The entries gather in a local list, and the shop is touched after
 * the whole text has been accepted, so a refused list changes nothing there.
 */
#include "command-centre/plugins/ExtErrorPlugin.h"

#include "command-centre/centre/CommandCenter.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include "Bellcove/PrWin.h"

#include <cwchar>
#include <utility>
#include <vector>

IMPLEMENT_DYNCREATE(CCommandCenterPluginExtErrorJZ, CCommandCenterPlugin)

namespace {

// One item: a number, then up to three numbers; anything after a number that does not read
// ends the item. False when the item does not begin with a number.
bool ReadItem(CString const& item, int& number, float (&values)[3]) {
    wchar_t const* cursor = item.GetString();
    wchar_t* end = nullptr;
    long const read = std::wcstol(cursor, &end, 10);
    if (end == cursor)
        return false;
    // Clamping keeps a huge number from wrapping when narrowed to int: 5000000000 becomes
    // 2147483647 and is then looked up like other numbers.
    number = read < -0x7FFFFFFF ? -0x7FFFFFFF : read > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(read);
    // Each number starts where the last one ended. "7 1.5 x" yields number 7 and the values 1.5, 0
    // and 0.
    for (float& value : values) {
        cursor = end;
        value = std::wcstof(cursor, &end);
        if (end == cursor) {
            value = 0.0f;
            break;
        }
    }
    return true;
}

}  // namespace

bool CCommandCenterPluginExtErrorJZ::ReadList(CString const& text, CQUniqueTable<QIdx1, QVExternalError> const& table,
                                              Errors& errors) {
    errors.clear();
    int start = 0;
    // Empty pieces are skipped, so "12,,7" gives two entries. The start positions run 0, 3, 4 and
    // then 6, which is past the length 5 and ends the loop.
    while (start <= text.GetLength()) {
        int end = text.Find(L',', start);
        if (end < 0)
            end = text.GetLength();
        CString item = text.Mid(start, end - start);
        start = end + 1;
        item.Trim();
        if (item.IsEmpty())
            continue;
        int number = 0;
        float values[3] = {0.0f, 0.0f, 0.0f};
        // An item that is no number is refused like number 0: nothing of the list is entered.
        if (!ReadItem(item, number, values) || number < 1) {
            PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                          L"SetExtError: %s --\u00bb ExtError No. 0 not allowed!", text.GetString());
            errors.clear();
            return false;
        }
        auto entry = table.find(QIdx1(number));
        bool const found = entry != table.end();
        if (!found)
            entry = table.find(QIdx1(0));
        if (entry == table.end()) {
            PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                          L"SetExtError: %s --\u00bb no default entry in 'ExternalError' table in parameter data "
                          L"base!\n",
                          text.GetString());
            errors.clear();
            return false;
        }
        // A number found in the table takes the table's code. One that falls back to entry 0 keeps
        // its own, so an unlisted 4711 is filed under the default key with code 4711.
        int const errorCode = found ? entry->second.ErrorCode : number;
        // The third measured number goes behind a fixed zero: "7 1 2 3" passes 1, 2, 0, 3.
        errors.emplace_back(static_cast<QClavis>(entry->second),
                            QEvStoreError(errorCode, values[0], values[1], 0.0f, values[2], -1));
    }
    return true;
}

bool CCommandCenterPluginExtErrorJZ::OnCommand(int code, void const*, wchar_t const* rawText, long*) {
    CCommandCenter* centre = CommandCenter();
    if (code != 25 || centre == nullptr || !centre->Inserted())
        return false;
    Errors errors;
    if (!ReadList(rawText != nullptr ? rawText : L"", m_instance.ExternalError(), errors))
        return false;
    // An empty text, or one of commas alone, is accepted but triggers neither a merge nor a
    // rebuild. Otherwise the merge comes first, so that the rebuilt report can include the new
    // errors.
    if (!errors.empty()) {
        if (CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1))
            shop->UnifyAndRePriorize(errors);
        if (CCommandDispatcher* dispatcher = CommandDispatcher())
            dispatcher->ProcessCommand(mcAblaufsteuerKommando, 10, nullptr, nullptr);
    }
    return true;
}
