/*
 * Fills dialog captions and controls from a library's string table and reports the ids that table
 * cannot supply. Both public functions collect missing ids in a local vector and pass it to one
 * formatter, whose empty result means nothing was missing. TexteSetzen changes a live dialog,
 * while MissingTexts reads a template without needing a window.
 */
#include "dialog-toolkit/ui/DialogTexts.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"

#include <vector>

namespace facetta {

namespace {

CString Report(HINSTANCE library, std::vector<unsigned> const& missing) {
    if (missing.empty())
        return CString();
    CString report = platform::ModuleName(library) + L": no text for ";
    for (size_t i = 0; i < missing.size(); ++i) {
        CString id;
        id.Format(i == 0 ? L"%u" : L", %u", missing[i]);
        report += id;
    }
    return report;
}

void NoteIfMissing(HINSTANCE library, const wchar_t* text, std::vector<unsigned>& missing) {
    // Template texts are string pointers or ids packed into a pointer. Null also passes
    // IS_INTRESOURCE, so without the first test it would be reported as id 0.
    if (text == nullptr || !IS_INTRESOURCE(text))
        return;
    const auto id = static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(text));
    if (platform::FindStringResource(library, id) == nullptr)
        missing.push_back(id);
}

}  // namespace

CString TexteSetzen(CWnd& dialog, HINSTANCE library, std::initializer_list<DialogText> texts) {
    std::vector<unsigned> missing;
    for (DialogText const& entry : texts) {
        const wchar_t* text = platform::FindStringResource(library, entry.text);
        // An empty entry counts as missing too, so it does not blank the control.
        if (text == nullptr || *text == L'\0') {
            missing.push_back(entry.text);
            continue;
        }
        if (entry.control == 0)
            dialog.SetWindowText(text);
        else
            dialog.SetDlgItemText(entry.control, text);
    }
    const CString report = Report(library, missing);
    if (!report.IsEmpty())
        TRACE(L"%s\n", static_cast<const wchar_t*>(report));
    return report;
}

CString MissingTexts(const DialogTemplate& dialogTemplate, HINSTANCE library) {
    if (library == nullptr)
        library = platform::ModuleFromAddress(&dialogTemplate);
    std::vector<unsigned> missing;
    NoteIfMissing(library, dialogTemplate.caption, missing);
    for (DialogItemTemplate const& item : dialogTemplate.items)
        NoteIfMissing(library, item.text, missing);
    return Report(library, missing);
}

}  // namespace facetta
