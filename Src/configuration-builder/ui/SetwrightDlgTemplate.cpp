// The dialog's template; its texts come from the program's table in the user's language.

#include "configuration-builder/ui/SetwrightDlg.h"

#include "platform/core/Resources.h"

#include <utility>

namespace {

// Builds the dialog's layout in code, once, and hands out references to that one object. Captions
// are stored as resource numbers rather than text, so the cached layout serves both languages.
constexpr DWORD kEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kLabel = SS_LEFT | WS_VISIBLE;

DialogTemplate MakeTemplate() {
    DialogTemplate result{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_CENTER,
                          0,
                          0,
                          0,
                          320,
                          264,
                          MAKEINTRESOURCEW(110),
                          L"MS Shell Dlg",
                          8,
                          {}};
    // Six labelled edit fields, one under the other.
    const std::pair<const wchar_t*, UINT> fields[] = {
        {MAKEINTRESOURCEW(111), IDC_WORKING_DIR},        {MAKEINTRESOURCEW(112), IDC_BASE_FILE},
        {MAKEINTRESOURCEW(113), IDC_RESULT_FILE},        {MAKEINTRESOURCEW(114), IDC_GENERAL_FOLDERS},
        {MAKEINTRESOURCEW(115), IDC_ADDITIONAL_FOLDERS}, {MAKEINTRESOURCEW(116), IDC_ADDITIONAL_COMMANDS},
    };
    // Each row takes 30 units. The sixth label lands at 7 + 5 * 30 = 157 and its edit field spans
    // 167 to 181, which leaves the row at 189 free for the button and the message.
    short y = 7;
    for (const auto& [label, id] : fields) {
        // The labels share the id -1, so they cannot be told apart by id, only by their order.
        result.items.push_back({WC_STATIC, static_cast<UINT>(-1), label, kLabel, 10, y, 300, 9});
        result.items.push_back({WC_EDIT, id, L"", kEdit, 10, static_cast<short>(y + 10), 300, 14});
        y = static_cast<short>(y + 30);
    }
    result.items.push_back(
        {WC_BUTTON, IDC_DO_IT, MAKEINTRESOURCEW(117), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 10, 189, 60, 16});
    result.items.push_back({WC_EDIT, IDC_MESSAGE, L"",
                            ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_BORDER | WS_VISIBLE, 80, 189, 230, 48});
    result.items.push_back(
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(118), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 200, 244, 52, 14});
    // 258 + 52 = 310 lines up with the right edge of the edit fields (10 + 300) and of the message
    // (80 + 230).
    result.items.push_back(
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(119), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 258, 244, 52, 14});
    return result;
}

}  // namespace

// The static is built on the first call and lives until the program ends, so callers may keep the
// reference.
const DialogTemplate& SetwrightDialogTemplate() {
    static const DialogTemplate dialogTemplate = MakeTemplate();
    return dialogTemplate;
}
