// The common dialogs over QFileDialog, QColorDialog and QFontDialog; without a display they
// answer at once as their default button would.

#include "platform/ui/CommonDialogs.h"

#include "platform/ui/internal/Peer.h"

#include "platform/core/CLocale.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

// An item here is nothing more than a folder path in a fixed buffer. It holds no pointers, so one
// free releases it whole.
struct ITEMIDLIST {
    WCHAR path[MAX_PATH];
};

namespace platform::ui {
namespace {

void Report(const QString& line) {
    // The line goes out as UTF-8 bytes with an explicit length, whatever the C locale is, and is
    // flushed at once so that it shows before the caller carries on.
    const QByteArray text = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
    std::fflush(stderr);
}

QWidget* OwnerWidget(HWND owner) {
    QWidget* widget = owner ? WidgetOf(owner) : nullptr;
    // A handle may belong to a child control; window() climbs to its top-level window, so the
    // dialog is modal to that. A null result makes a dialog without an owner.
    return widget ? widget->window() : nullptr;
}

// "Text (*.txt)\0*.txt\0\0" as Qt's name filters "Text (*.txt) (*.txt)".
QStringList NameFilters(LPCWSTR filter) {
    QStringList filters;
    if (!filter)
        return filters;
    const wchar_t* at = filter;
    // The text is a run of zero-terminated pairs, description then patterns. An empty string where
    // a description should start is the end of the list.
    while (*at) {
        const QString description = QString::fromWCharArray(at);
        at += std::wcslen(at) + 1;
        // A description with no patterns after it is dropped, not turned into a filter that
        // matches nothing.
        if (!*at)
            break;
        QString patterns = QString::fromWCharArray(at);
        at += std::wcslen(at) + 1;
        // Windows parts patterns with ';' and Qt with spaces: "*.wav;*.mp3" becomes "*.wav *.mp3".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Both texts are filled in by one arg call, so a "%2" that happens to stand in the
        // description is not replaced.
        filters << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return filters;
}

// The order matters: in headless mode the test stops at the first half and EnsureApplication is
// not called.
bool AnyDisplay() { return !IsHeadless() && EnsureApplication(); }

}  // namespace
}  // namespace platform::ui

using platform::ui::FromQString;
using platform::ui::ToQString;

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

// ---- CFileDialog ----

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog) {
    m_ofn.lStructSize = sizeof(OPENFILENAME);
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
    // The structure points into this object's own buffer. A caller may put a larger buffer here
    // before DoModal, as AskWithFileDialog does, and the getters then read from that one.
    m_ofn.lpstrFile = m_fileBuffer;
    m_ofn.nMaxFile = static_cast<DWORD>(std::size(m_fileBuffer));
    m_ofn.lpstrFileTitle = m_titleBuffer;
    m_ofn.nMaxFileTitle = static_cast<DWORD>(std::size(m_titleBuffer));
    // Filter indices count from 1, so this preselects the first filter.
    m_ofn.nFilterIndex = 1;
    if (lpszDefExt) {
        // The extension is kept in a member because m_ofn stores only a pointer, which must
        // outlive the caller's string.
        m_defExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_defExt;
    }
    if (lpszFileName)
        wcsncpy(m_fileBuffer, lpszFileName, std::size(m_fileBuffer) - 1);
    if (lpszFilter) {
        m_filter = lpszFilter;
        // The '|' separators become the zeros the dialog reads.
        const int length = m_filter.GetLength();
        LPWSTR buffer = m_filter.GetBuffer(length + 1);
        // "Text|*.txt||" becomes "Text", zero, "*.txt", zero, zero, which is the layout
        // NameFilters walks. Only the separators change, so the length stays the same.
        for (int i = 0; i < length; ++i)
            if (buffer[i] == L'|')
                buffer[i] = L'\0';
        buffer[length] = L'\0';
        // The length must be given: measured up to the first zero, the string would shrink to its
        // first description.
        m_filter.ReleaseBuffer(length);
        m_ofn.lpstrFilter = m_filter.GetString();
    }
}

namespace {

// The names of a name box holding quoted names; empty when it holds none.
QStringList QuotedNames(const QString& text) {
    QStringList names;
    qsizetype at = 0;
    while ((at = text.indexOf(QLatin1Char('"'), at)) >= 0) {
        // For "a.wav" "b.wav" the first pair of quotes is at 0 and 6, so mid(1, 5) gives a.wav.
        // The search resumes at 7 and finds the next opening quote at 8.
        const qsizetype end = text.indexOf(QLatin1Char('"'), at + 1);
        // A quote without its partner voids the whole text, including names already found, and the
        // caller then treats the text as one plain name.
        if (end < 0)
            return {};
        // An empty pair of quotes adds no name.
        if (end > at + 1)
            names.push_back(text.mid(at + 1, end - at - 1));
        at = end + 1;
    }
    return names;
}

}  // namespace

// Writes the chosen paths into lpstrFile in the layout Chosen reads back, so the buffer is the
// only record of the answer. False means nothing was chosen or the buffer is too small, and
// DoModal reports either as a cancel.
bool CFileDialog::StoreResult(const std::vector<CString>& paths) {
    if (paths.empty() || !m_ofn.lpstrFile || m_ofn.nMaxFile == 0)
        return false;
    std::wstring block;
    if (paths.size() == 1) {
        block = paths[0].GetString();
        block.push_back(L'\0');
    } else {
        // Several files: the folder, then each name, each ending with a zero.
        const QString folder = QFileInfo(ToQString(paths[0])).absolutePath();
        // Only the first path's folder is kept, so this layout stands for files of one folder.
        // /s/a.wav and /s/b.wav become "/s", "a.wav" and "b.wav", each with its zero, plus the
        // closing zero: 3 + 6 + 6 + 1 = 16 characters.
        block = QDir::toNativeSeparators(folder).toStdWString();
        block.push_back(L'\0');
        for (const CString& path : paths) {
            block += QFileInfo(ToQString(path)).fileName().toStdWString();
            block.push_back(L'\0');
        }
    }
    // This second zero ends the list. Chosen also needs it after a single path, to see that no
    // names follow.
    block.push_back(L'\0');
    // The size already counts every zero, so a block of exactly nMaxFile characters still fits.
    // The check comes before the copy, which leaves the buffer untouched on failure.
    if (block.size() > m_ofn.nMaxFile)
        return false;
    std::copy(block.begin(), block.end(), m_ofn.lpstrFile);
    if (paths.size() == 1) {
        const QString path = ToQString(paths[0]);
        // For /s/a.wav the slash is at 2 and the dot at 4, giving a name offset of 3 and an
        // extension offset of 5. Without a slash the name starts at -1 + 1 = 0. A dot inside a
        // folder name, as in /a.b/c, lies before the slash and counts as no extension.
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        m_ofn.nFileOffset = static_cast<WORD>(slash + 1);
        m_ofn.nFileExtension = static_cast<WORD>(dot > slash ? dot + 1 : 0);
        if (m_ofn.lpstrFileTitle && m_ofn.nMaxFileTitle > 0) {
            // The title is the name with its extension, cut to leave one place for the zero. With
            // several files it is not written.
            const std::wstring title =
                path.mid(slash + 1).left(static_cast<qsizetype>(m_ofn.nMaxFileTitle) - 1).toStdWString();
            std::copy(title.begin(), title.end(), m_ofn.lpstrFileTitle);
            m_ofn.lpstrFileTitle[title.size()] = L'\0';
        }
    } else {
        // With several files the offset skips the folder and its zero, so it lands on the first
        // name.
        m_ofn.nFileOffset = static_cast<WORD>(std::wcslen(m_ofn.lpstrFile) + 1);
        m_ofn.nFileExtension = 0;
    }
    return true;
}

// Takes its input from m_ofn, which the caller may have changed since construction, and answers
// either by rule, without a display, or through a QFileDialog. Both ways collect paths and finish
// in StoreResult, so the getters work the same after either.
INT_PTR CFileDialog::DoModal() {
    const platform::NumbersLocaleScope numbers;
    const QString title =
        m_ofn.lpstrTitle ? ToQString(m_ofn.lpstrTitle) : QString(m_bOpenFileDialog ? "Open" : "Save As");
    const QString initialDir = m_ofn.lpstrInitialDir ? ToQString(m_ofn.lpstrInitialDir) : QString();
    // lpstrFile serves both ways: it holds the proposed name now and StoreResult overwrites it, so
    // the name must be copied out first.
    const QString name = m_ofn.lpstrFile ? ToQString(m_ofn.lpstrFile) : QString();
    const QString defExt = m_ofn.lpstrDefExt ? ToQString(m_ofn.lpstrDefExt) : QString();
    std::vector<CString> paths;

    if (!platform::ui::AnyDisplay()) {
        if (!m_bOpenFileDialog) {
            platform::SaveFileRequest request;
            request.fileName = FromQString(name);
            request.title = FromQString(title);
            request.initialFolder = FromQString(initialDir);
            request.defaultExtension = FromQString(defExt);
            request.flags = m_ofn.Flags;
            CString path;
            // This question can come back here through the hook that g_fileHooks installs, when a
            // display is expected but no application can be had. The asking flag in
            // AskWithFileDialog ends that loop with a refusal.
            if (!platform::AskSaveFileName(request, path))
                return IDCANCEL;
            paths.push_back(path);
        } else {
            // The Open button with the proposed name; nothing proposed leaves the dialog open.
            if (name.isEmpty()) {
                platform::ui::Report(title + QStringLiteral(": [Cancel]"));
                return IDCANCEL;
            }
            // Several files typed as quoted names ("a.wav" "b.wav"), as the Windows dialog takes
            // them with multiple selection: all must exist.
            const QStringList quoted = (m_ofn.Flags & OFN_ALLOWMULTISELECT) ? QuotedNames(name) : QStringList();
            // A single quoted name does not take this branch; it goes on below as the plain text
            // it is.
            if (quoted.size() > 1) {
                bool all = true;
                for (const QString& each : quoted) {
                    const QString path =
                        QDir::isAbsolutePath(each) || initialDir.isEmpty() ? each : QDir(initialDir).filePath(each);
                    // Once one file is missing the result stays false, yet the remaining paths are
                    // still collected.
                    all = all && QFileInfo::exists(path);
                    paths.push_back(FromQString(path));
                }
                platform::ui::Report(QStringLiteral("%1: %2 [%3]")
                                         .arg(title, name, all ? QStringLiteral("Open") : QStringLiteral("Cancel")));
                return all && StoreResult(paths) ? IDOK : IDCANCEL;
            }
            // A relative name is looked up in the initial folder when there is one, otherwise in
            // the current folder.
            QString path = QDir::isAbsolutePath(name) || initialDir.isEmpty() ? name : QDir(initialDir).filePath(name);
            if (!defExt.isEmpty() && QFileInfo(path).suffix().isEmpty())
                path += QLatin1Char('.') + defExt;
            const bool exists = QFileInfo::exists(path);
            platform::ui::Report(
                QStringLiteral("%1: %2 [%3]")
                    .arg(title, path, exists || !(m_ofn.Flags & OFN_FILEMUSTEXIST) ? "Open" : "Cancel"));
            // A missing file is refused outright under OFN_FILEMUSTEXIST. With only
            // OFN_PATHMUSTEXIST it is refused just when its folder is missing too, and with
            // neither flag the name is accepted as it stands.
            if (!exists && (m_ofn.Flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST)) &&
                ((m_ofn.Flags & OFN_FILEMUSTEXIST) || !QFileInfo(path).dir().exists()))
                return IDCANCEL;
            paths.push_back(FromQString(path));
        }
        return StoreResult(paths) ? IDOK : IDCANCEL;
    }

    // Starts as a cancel, so leaving the lambda early needs no further step.
    INT_PTR answer = IDCANCEL;
    // The lambda captures locals by reference and answer is read right after, so this relies on
    // the call returning only once the lambda has finished.
    platform::ui::RunOnGuiThread([&] {
        QFileDialog dialog(platform::ui::OwnerWidget(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : m_ofn.hwndOwner),
                           title, initialDir);
        dialog.setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // The order of the cases decides: saving accepts a new name whatever the flags say, and
        // multiple selection wins over OFN_FILEMUSTEXIST.
        dialog.setFileMode(!m_bOpenFileDialog                     ? QFileDialog::AnyFile
                           : (m_ofn.Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                           : (m_ofn.Flags & OFN_FILEMUSTEXIST)    ? QFileDialog::ExistingFile
                                                                  : QFileDialog::AnyFile);
        // Qt asks before overwriting by default, whereas the Windows flag has to ask for it, so
        // the question is switched off when the flag is absent.
        if (!(m_ofn.Flags & OFN_OVERWRITEPROMPT))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const QStringList filters = platform::ui::NameFilters(m_ofn.lpstrFilter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // From counting at 1 to counting at 0: index 2 selects filters[1]. Zero falls back to
            // the first filter, and an index past the end leaves Qt's own choice.
            const qsizetype index = m_ofn.nFilterIndex > 0 ? static_cast<qsizetype>(m_ofn.nFilterIndex) - 1 : 0;
            if (index < filters.size())
                dialog.selectNameFilter(filters[index]);
        }
        if (!defExt.isEmpty())
            dialog.setDefaultSuffix(defExt);
        if (!name.isEmpty())
            dialog.selectFile(name);
        if (dialog.exec() != QDialog::Accepted)
            return;
        for (const QString& file : dialog.selectedFiles())
            paths.push_back(FromQString(file));
        // indexOf gives -1 for a filter that is not in the list, so the stored index becomes 0,
        // which means none of them.
        m_ofn.nFilterIndex = static_cast<DWORD>(filters.indexOf(dialog.selectedNameFilter()) + 1);
        answer = IDOK;
    });
    // An accepted choice that does not fit the caller's buffer ends as a cancel, so IDOK means
    // that the buffer holds the answer.
    if (answer == IDOK && !StoreResult(paths))
        answer = IDCANCEL;
    return answer;
}

// Parses the buffer anew on each call instead of keeping a list, so the getters follow whatever
// lpstrFile holds, even a name proposed before DoModal. The text must be followed by a second
// zero, because the character after the first one is read.
std::vector<CString> CFileDialog::Chosen() const {
    std::vector<CString> paths;
    if (!m_ofn.lpstrFile || !*m_ofn.lpstrFile)
        return paths;
    const wchar_t* first = m_ofn.lpstrFile;
    const wchar_t* next = first + std::wcslen(first) + 1;
    // Nothing after the first string means that it is a full path. Otherwise it is the folder and
    // the names that follow are joined to it.
    if (!*next) {
        paths.emplace_back(first);
        return paths;
    }
    const QString folder = QString::fromWCharArray(first);
    for (; *next; next += std::wcslen(next) + 1)
        paths.push_back(FromQString(QDir(folder).filePath(QString::fromWCharArray(next))));
    return paths;
}

CString CFileDialog::GetPathName() const {
    // With several files chosen this is the first one; GetFileName and the getters built on it
    // describe that file too.
    const std::vector<CString> paths = Chosen();
    return paths.empty() ? CString() : paths.front();
}

CString CFileDialog::GetFileName() const {
    const QString path = ToQString(GetPathName());
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole text.
    return FromQString(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

CString CFileDialog::GetFileExt() const {
    const QString name = ToQString(GetFileName());
    // The last dot counts: a.tar.gz has the extension gz here and the title a.tar in GetFileTitle.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? CString() : FromQString(name.mid(dot + 1));
}

CString CFileDialog::GetFileTitle() const {
    const QString name = ToQString(GetFileName());
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return FromQString(dot < 0 ? name : name.left(dot));
}

CString CFileDialog::GetFolderPath() const {
    const QString path = ToQString(GetPathName());
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? CString() : FromQString(path.left(slash));
}

POSITION CFileDialog::GetStartPosition() const {
    // A position is the file's index plus 1, dressed as a pointer. The first file is therefore 1,
    // and null stays free to mean the end.
    return Chosen().empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(1));
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
    const std::vector<CString> paths = Chosen();
    const size_t index = static_cast<size_t>(reinterpret_cast<INT_PTR>(pos)) - 1;
    // A null position wraps to a huge index and a stale one may lie past the end; both give an
    // empty string and a null position, so a loop stops.
    if (!pos || index >= paths.size()) {
        pos = nullptr;
        return CString();
    }
    // With two files, position 1 returns index 0 and moves on to 2; position 2 returns index 1 and
    // becomes null. The buffer must not change between calls, as each one counts through it again.
    pos = index + 1 < paths.size() ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(index + 2)) : nullptr;
    return paths[index];
}

// ---- CColorDialog ----

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd) {
    m_cc.lStructSize = sizeof(CHOOSECOLOR);
    // Black is 0 and leaves the flag unset, but DoModal falls back to black without the flag, so
    // the starting colour is the same.
    m_cc.Flags = dwFlags | (clrInit ? CC_RGBINIT : 0);
    m_cc.rgbResult = clrInit;
    // Points at the shared array, so custom colours edited in one dialog appear in the next. A
    // caller may set its own array of 16, or null to leave them out.
    m_cc.lpCustColors = GetSavedCustomColors();
}

COLORREF* CColorDialog::GetSavedCustomColors() {
    static COLORREF colours[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                   RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                   RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                   RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    return colours;
}

INT_PTR CColorDialog::DoModal() {
    const platform::NumbersLocaleScope numbers;
    const COLORREF initial = (m_cc.Flags & CC_RGBINIT) ? m_cc.rgbResult : RGB(0, 0, 0);
    if (!platform::ui::AnyDisplay()) {
        // COLORREF keeps red in its lowest byte, so the parts are put in the reverse order for the
        // usual notation: RGB(255, 128, 0) prints as ff8000. The padding keeps leading zeros, as
        // in 0000ff for pure blue.
        platform::ui::Report(
            QStringLiteral("Color: #%1 [OK]")
                .arg(QString::number((GetRValue(initial) << 16) | (GetGValue(initial) << 8) | GetBValue(initial), 16)
                         .rightJustified(6, QLatin1Char('0'))));
        m_cc.rgbResult = initial;
        return IDOK;
    }
    INT_PTR answer = IDCANCEL;
    platform::ui::RunOnGuiThread([&] {
        QColorDialog dialog(platform::ui::ToQColor(initial),
                            platform::ui::OwnerWidget(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : m_cc.hwndOwner));
        // Qt holds its custom colours for the whole program, not per dialog, so they are loaded
        // anew before each showing. Colours left there by a cancelled dialog are overwritten this
        // way.
        if (m_cc.lpCustColors)
            for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
                QColorDialog::setCustomColor(i, platform::ui::ToQColor(m_cc.lpCustColors[i]));
        // On a cancel neither rgbResult nor the caller's custom colours are touched.
        if (dialog.exec() != QDialog::Accepted)
            return;
        const QColor chosen = dialog.selectedColor();
        m_cc.rgbResult = RGB(chosen.red(), chosen.green(), chosen.blue());
        if (m_cc.lpCustColors)
            for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i) {
                const QColor custom = QColorDialog::customColor(i);
                m_cc.lpCustColors[i] = RGB(custom.red(), custom.green(), custom.blue());
            }
        answer = IDOK;
    });
    return answer;
}

// ---- CFontDialog ----

CFontDialog::CFontDialog(LPLOGFONT lplfInitial, DWORD dwFlags, CDC*, CWnd* pParentWnd) : CCommonDialog(pParentWnd) {
    m_cf.lStructSize = sizeof(CHOOSEFONT);
    m_cf.Flags = dwFlags;
    // Points at the member by default. If the caller directs it to another LOGFONT, DoModal copies
    // an accepted font there at the end.
    m_cf.lpLogFont = &m_lf;
    if (lplfInitial) {
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    } else {
        // 8 points at 96 dots per inch is 10.67 pixels, rounded to 11. The minus sign marks a
        // character height, as opposed to a cell height.
        m_lf.lfHeight = -MulDiv(8, 96, 72);
        m_lf.lfWeight = FW_NORMAL;
        wcsncpy(m_lf.lfFaceName, L"MS Shell Dlg", LF_FACESIZE - 1);
    }
    // iPointSize is in tenths of a point: a height of -11 gives 11 * 720 / 96 = 82.5, rounded to
    // 83. The sign of the height is ignored.
    m_cf.iPointSize = MulDiv(m_lf.lfHeight < 0 ? -m_lf.lfHeight : m_lf.lfHeight, 720, 96);
}

INT_PTR CFontDialog::DoModal() {
    const platform::NumbersLocaleScope numbers;
    if (!platform::ui::AnyDisplay()) {
        platform::ui::Report(QStringLiteral("Font: %1 [OK]").arg(QString::fromWCharArray(m_lf.lfFaceName)));
        // Worked out again because m_lf may have been changed after the constructor ran.
        m_cf.iPointSize = MulDiv(m_lf.lfHeight < 0 ? -m_lf.lfHeight : m_lf.lfHeight, 720, 96);
        return IDOK;
    }
    INT_PTR answer = IDCANCEL;
    platform::ui::RunOnGuiThread([&] {
        QFont initial(QString::fromWCharArray(m_lf.lfFaceName));
        // Qt refuses a pixel size of 0, which is a valid LOGFONT height meaning the default, so
        // the size is held at 1 or more.
        initial.setPixelSize(std::max(1, static_cast<int>(m_lf.lfHeight < 0 ? -m_lf.lfHeight : m_lf.lfHeight)));
        // Weight 0 means no preference and becomes 400, the normal weight; others are held to 100
        // to 900.
        initial.setWeight(
            static_cast<QFont::Weight>(std::clamp(static_cast<int>(m_lf.lfWeight ? m_lf.lfWeight : 400), 100, 900)));
        initial.setItalic(m_lf.lfItalic);
        initial.setUnderline(m_lf.lfUnderline);
        initial.setStrikeOut(m_lf.lfStrikeOut);
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(
            &ok, initial, platform::ui::OwnerWidget(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : m_cf.hwndOwner));
        if (!ok)
            return;
        // A font set in points reports -1 as its pixel size, so the real size is taken from
        // QFontInfo.
        const QFontInfo info(chosen);
        m_lf.lfHeight = -info.pixelSize();
        m_lf.lfWeight = chosen.weight();
        m_lf.lfItalic = chosen.italic() ? 1 : 0;
        m_lf.lfUnderline = chosen.underline() ? 1 : 0;
        m_lf.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
        const std::wstring face = chosen.family().left(LF_FACESIZE - 1).toStdWString();
        // Clearing the whole array first removes the tail of a longer old name and supplies the
        // closing zero, since at most LF_FACESIZE - 1 characters are copied.
        std::fill(std::begin(m_lf.lfFaceName), std::end(m_lf.lfFaceName), L'\0');
        std::copy(face.begin(), face.end(), m_lf.lfFaceName);
        m_cf.iPointSize = static_cast<INT>(chosen.pointSizeF() * 10.0 + 0.5);
        answer = IDOK;
    });
    if (answer == IDOK && m_cf.lpLogFont && m_cf.lpLogFont != &m_lf)
        *m_cf.lpLogFont = m_lf;
    return answer;
}

// ---- The folder browser ----

namespace {

// Allocates with calloc so that ILFree and CoTaskMemFree can release the item with free, and so
// that the path, cut to MAX_PATH - 1 characters, ends in a zero without writing one. Returns null
// when memory runs out.
PIDLIST_ABSOLUTE MakeItem(const QString& path) {
    auto* item = static_cast<ITEMIDLIST*>(std::calloc(1, sizeof(ITEMIDLIST)));
    if (!item)
        return nullptr;
    const std::wstring wide = QDir::toNativeSeparators(path).left(MAX_PATH - 1).toStdWString();
    std::copy(wide.begin(), wide.end(), item->path);
    return item;
}

// The window the browser's callback talks to.
class BrowserWindow : public CWnd {
public:
    // The callback sets this by sending BFFM_SETSELECTIONW; SHBrowseForFolderW then uses it as the
    // starting folder or, without a display, as the answer.
    QString m_selection;
    QString m_status;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // wParam tells what lParam is: nonzero for a path string, zero for an item. A null lParam
        // leaves the selection as it was.
        if (message == BFFM_SETSELECTIONW) {
            if (wParam && lParam)
                m_selection = ToQString(reinterpret_cast<LPCWSTR>(lParam));
            else if (lParam)
                m_selection = ToQString(reinterpret_cast<ITEMIDLIST*>(lParam)->path);
            return TRUE;
        }
        if (message == BFFM_SETSTATUSTEXTW) {
            m_status = ToQString(reinterpret_cast<LPCWSTR>(lParam));
            return TRUE;
        }
        // Acknowledged without effect, as the OK button belongs to Qt's dialog and not to this
        // window.
        if (message == BFFM_ENABLEOK)
            return TRUE;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

// Creates the hidden window, lets the callback choose a starting folder, gets the answer and then
// reports it to the callback. Null means a cancel, a null argument or no memory. Otherwise the
// caller owns the item and releases it with ILFree or CoTaskMemFree.
PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW lpbi) {
    if (!lpbi)
        return nullptr;
    const platform::NumbersLocaleScope numbers;
    BrowserWindow window;
    // A message-only window is never shown; it exists to give the callback a handle to send its
    // BFFM_ messages to.
    window.CreateEx(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
    // This must come before m_selection is read below, because callbacks customarily set the
    // starting folder while handling BFFM_INITIALIZED.
    if (lpbi->lpfn)
        lpbi->lpfn(window.m_hWnd, BFFM_INITIALIZED, 0, lpbi->lParam);
    const QString title = lpbi->lpszTitle ? ToQString(lpbi->lpszTitle) : QStringLiteral("Browse for Folder");
    QString chosen;
    if (!platform::ui::AnyDisplay()) {
        // OK with the folder the browser opened at; with none, nothing can be confirmed.
        chosen = window.m_selection;
        // The starting folder counts as confirmed only if it exists and is a folder, so a plain
        // file or a vanished path becomes a cancel.
        const bool ok = !chosen.isEmpty() && QFileInfo(chosen).isDir();
        platform::ui::Report(QStringLiteral("%1: %2 [%3]").arg(title, chosen, ok ? "OK" : "Cancel"));
        if (!ok)
            return nullptr;
    } else {
        platform::ui::RunOnGuiThread([&] {
            chosen = QFileDialog::getExistingDirectory(platform::ui::OwnerWidget(lpbi->hwndOwner), title,
                                                       window.m_selection);
        });
        // Qt reports a cancelled dialog as an empty path.
        if (chosen.isEmpty())
            return nullptr;
    }
    PIDLIST_ABSOLUTE item = MakeItem(chosen);
    // Sent once, after the choice is final, and while the window still exists, so a callback that
    // records the selection sees the folder that is returned.
    if (item && lpbi->lpfn)
        lpbi->lpfn(window.m_hWnd, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(item), lpbi->lParam);
    // Only the folder's own name goes here, not its path. The buffer carries no size, so it must
    // hold MAX_PATH characters.
    if (item && lpbi->pszDisplayName) {
        const std::wstring name = QFileInfo(chosen).fileName().left(MAX_PATH - 1).toStdWString();
        std::copy(name.begin(), name.end(), lpbi->pszDisplayName);
        lpbi->pszDisplayName[name.size()] = L'\0';
    }
    return item;
}

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR pszPath) {
    if (!pidl || !pszPath)
        return FALSE;
    // The copy has no limit of its own: pszPath must have room for MAX_PATH characters, the most
    // an item's path takes with its zero.
    std::wcscpy(pszPath, pidl->path);
    return TRUE;
}

// Pairs with the calloc in MakeItem; the two must change together. Null is accepted, as free
// ignores it.
void ILFree(PIDLIST_ABSOLUTE pidl) { std::free(pidl); }
void CoTaskMemFree(LPVOID pv) { std::free(pv); }

// ---- The save-file and open-file questions of libraries without windows ----

namespace platform::ui {

// Turns a request from the core into a CFileDialog and returns the chosen paths. paths is written
// only on success and then holds at least one entry, which AskForOne relies on.
bool AskWithFileDialog(BOOL open, const platform::FileDialogRequest& request, std::vector<CString>& paths) {
    // A dialog that cannot be shown (no application on this thread) must not ask again.
    static thread_local bool asking = false;
    if (asking)
        return false;
    asking = true;
    // Clears the flag on each way out, exceptions included; a flag left set would refuse every
    // later question on this thread.
    struct Reset {
        ~Reset() { asking = false; }
    } reset;
    CString filter = request.filter;
    CFileDialog dialog(open, request.defaultExtension.IsEmpty() ? nullptr : request.defaultExtension.GetString(),
                       request.fileName, request.flags, filter.IsEmpty() ? nullptr : filter.GetString());
    // Declared outside the block below because the dialog keeps a pointer to its data, and the
    // getters read it after DoModal.
    std::vector<wchar_t> names;
    if (request.nameChars > 0) {
        // The zero fill matters: copying at most size - 1 characters leaves the last one as the
        // terminator. With nameChars at 0 the dialog's built-in buffer stays in use.
        names.assign(request.nameChars, L'\0');
        std::wcsncpy(names.data(), request.fileName.GetString(), names.size() - 1);
        dialog.m_ofn.lpstrFile = names.data();
        dialog.m_ofn.nMaxFile = request.nameChars;
    }
    if (!request.title.IsEmpty())
        dialog.m_ofn.lpstrTitle = request.title;
    if (!request.initialFolder.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = request.initialFolder;
    if (dialog.DoModal() != IDOK)
        return false;
    std::vector<CString> chosen;
    // Without the multiple selection flag only one path is taken, even for opening.
    if (open && (request.flags & OFN_ALLOWMULTISELECT) != 0) {
        for (POSITION position = dialog.GetStartPosition(); position != nullptr;)
            chosen.push_back(dialog.GetNextPathName(position));
    } else {
        chosen.push_back(dialog.GetPathName());
    }
    if (chosen.empty())
        return false;
    paths = std::move(chosen);
    return true;
}

}  // namespace platform::ui

namespace {
bool AskForOne(BOOL open, const platform::FileDialogRequest& request, CString& path) {
    std::vector<CString> paths;
    if (!platform::ui::AskWithFileDialog(open, request, paths))
        return false;
    path = paths.front();
    return true;
}

// The lambda runs during static initialization, so the hooks are in place without an explicit
// call. The constant merely records whether they were installed; the work is the side effect.
const bool g_fileHooks = [] {
    // Without a display the core's own answers (Save button, open cancelled) stay.
    if (platform::ui::IsHeadless())
        return false;
    platform::SetSaveFileHook(
        [](const platform::SaveFileRequest& request, CString& path) { return AskForOne(FALSE, request, path); });
    platform::SetOpenFileHook(
        [](const platform::OpenFileRequest& request, CString& path) { return AskForOne(TRUE, request, path); });
    // This hook passes the whole list on, whereas the two above go through AskForOne and yield a
    // single path.
    platform::SetOpenFilesHook([](const platform::OpenFileRequest& request, std::vector<CString>& paths) {
        return platform::ui::AskWithFileDialog(TRUE, request, paths);
    });
    return true;
}();
}  // namespace
