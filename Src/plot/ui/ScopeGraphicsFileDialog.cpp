/*
 * Asks for the file a scope's picture is saved to. The scope's export format selects one of two
 * constant records, which supply the filter, extension and title. Both public functions run Ask,
 * which builds the dialog, shows it modally and reads the path back; they differ in the mode and
 * in whether a name goes in and comes out. The dialog structure only points to its texts, so these
 * are kept in members that live as long as the dialog.
 */
#include "plot/ui/ScopeGraphicsFileDialog.h"

#include "platform/core/LibraryStrings.h"

#include "plot/ui/Scope.h"
#include "plot/ui/TraceonLibrary.h"

#include "platform/core/FileSystem.h"

#include <algorithm>
#include <cwchar>

namespace {

struct Format {
    wchar_t const* extension;
    wchar_t const* defaultExtension;
    unsigned filter;  // string ids
    unsigned title;
};

// Format 0 writes the vector drawing (SVG); every other format a PNG picture.
Format const kDrawing{L".svg", L"svg", 65, 31};
Format const kPicture{L".png", L"png", 66, 32};

// A missing scope counts as the picture format, so the result is always a valid record.
Format const& FormatOf(CnScope const* scope) { return scope && scope->GrafikExportFormat() == 0 ? kDrawing : kPicture; }

bool Ask(CnScope* scope, CString& path, int mode, CString* name) {
    path.Empty();
    CnScopeGraphicsFileDialog dialog(scope, mode, name ? name->GetString() : nullptr);
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    // Written only after OK: a cancelled dialog leaves the caller's name as it was, while the path
    // has already been emptied.
    if (name)
        *name = dialog.ProposedName();
    return !path.IsEmpty();
}

}  // namespace

wchar_t const* CnScopeGraphicsFileDialog::Extension(int format) {
    return format == 0 ? kDrawing.extension : kPicture.extension;
}

CnScopeGraphicsFileDialog::CnScopeGraphicsFileDialog(CnScope* scope, int mode, wchar_t const* name)
    : CFileDialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, nullptr, 0, TRUE),
      m_scope(scope), m_mode(mode) {
    const Format& format = FormatOf(scope);
    // A null or empty name falls back to the scope's title, and without a scope to an empty
    // proposal.
    m_proposedName = name && *name ? CString(name) : (scope ? scope->Titel : CString());

    // The filter with a zero for every bar: it ends with two zeros.
    std::wcsncpy(m_filterBuffer, platform::LoadLibraryOwnString(format.filter).GetString(), Puffer - 1);
    // wcsncpy writes no terminator when the text fills the space it is given, so the last place is
    // set by hand. A filter text "a|b||" becomes a, 0, b, 0, 0, the list form the dialog expects.
    m_filterBuffer[Puffer - 1] = L'\0';
    for (wchar_t& c : m_filterBuffer)
        if (c == L'|')
            c = L'\0';
    m_ofn.lpstrFilter = m_filterBuffer;

    CString file = m_proposedName.IsEmpty() && scope ? scope->Titel : m_proposedName;
    // The extension is appended as it stands: the proposal "Scan" becomes "Scan.svg" in format 0
    // and "Scan.png" in the others.
    file += format.extension;
    std::wcsncpy(m_fileNameBuffer, file.GetString(), Puffer - 1);
    m_fileNameBuffer[Puffer - 1] = L'\0';
    m_ofn.lpstrFile = m_fileNameBuffer;
    m_ofn.nMaxFile = Puffer;
    m_ofn.lpstrDefExt = format.defaultExtension;

    wchar_t folder[Puffer] = {};
    if (::GetTempPathW(Puffer, folder) > 0)
        m_folder = folder;
    // Without a temporary folder the pointer stays null and the system chooses the starting
    // folder.
    m_ofn.lpstrInitialDir = m_folder.IsEmpty() ? nullptr : m_folder.GetString();
    m_title = platform::LoadLibraryOwnString(format.title);
    m_ofn.lpstrTitle = m_title;
}

bool GrafikDateinameAbfragen(CnScope* scope, CString& path, bool mode) {
    return Ask(scope, path, mode ? 1 : 0, nullptr);
}

bool GrafikDateinameAbfragenMitName(CnScope* scope, CString& path, CString& name) { return Ask(scope, path, 2, &name); }
