// The window library's side of the archive's dialog hook: the open-file dialog for archives,
// registered while the library is loaded.

#include "archive/ArchiveDialogs.h"

#include "platform/ui/CommonDialogs.h"

#include <cwchar>
#include <vector>

namespace {

class ArchiveDialogsUi : public cairnel::ArchiveDialogs {
public:
    bool AskArchives(CString const& folder, CString const& filter, CString const& title, bool multiple,
                     std::vector<CString>& chosen) override {
        DWORD flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
        if (multiple)
            flags |= OFN_ALLOWMULTISELECT | OFN_EXPLORER;
        CFileDialog dialog(TRUE, L"*.mzq", nullptr, flags, filter);
        // The result: one path, or the folder and the names, each ended by a zero.
        std::vector<wchar_t> result(multiple ? 26101 : MAX_PATH, L'\0');
        dialog.m_ofn.lpstrFile = result.data();
        dialog.m_ofn.nMaxFile = DWORD(result.size());
        dialog.m_ofn.lpstrTitle = title;
        if (!folder.IsEmpty())
            dialog.m_ofn.lpstrInitialDir = folder;
        if (dialog.DoModal() != IDOK || result[0] == L'\0')
            return false;
        chosen.clear();
        for (wchar_t const* part = result.data(); *part; part += std::wcslen(part) + 1) {
            chosen.emplace_back(part);
            if (!multiple)
                break;
        }
        return true;
    }
};

// Fills the hook while the library is loaded.
class ArchiveDialogsRegistration {
public:
    ArchiveDialogsRegistration() { cairnel::RegisterArchiveDialogs(&m_dialogs); }
    ~ArchiveDialogsRegistration() {
        if (cairnel::GetArchiveDialogs() == &m_dialogs)
            cairnel::RegisterArchiveDialogs(nullptr);
    }
    ArchiveDialogsRegistration(ArchiveDialogsRegistration const&) = delete;
    ArchiveDialogsRegistration& operator=(ArchiveDialogsRegistration const&) = delete;

    ArchiveDialogsUi m_dialogs;
} g_archiveDialogs;

}  // namespace
