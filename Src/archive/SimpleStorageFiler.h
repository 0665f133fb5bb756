#pragma once
// The simple storage filer: on the user's request appends every file of a source folder that
// matches a filter to one target file, and optionally deletes each source after appending it.
// Main thread only; its dialog comes from the window library.

#include "module-framework/Module.h"

#include "platform/core/CString.h"
#include "platform/core/File.h"

#include <vector>
#include "archive/CairnelExport.h"

// What the filer's dialog edits.
struct SimpleStorageFilerChoice {
    CString sourceFolder;
    CString targetFolder;
    CString targetName;
    CString filter;
    int deleteSources = 0;

    // The dialog's check before it closes with "Execute": trims the target name and the source
    // folder, adds the missing backslashes; false with the text to show when something is missing.
    CAIRNEL_EXPORT bool Check(CString& message);
};

// The dialog, filled by the window library: shows the choice modally; true on "Execute".
class CAIRNEL_EXPORT SimpleStorageFilerDialog {
public:
    virtual ~SimpleStorageFilerDialog() = default;
    virtual bool Ask(SimpleStorageFilerChoice& choice) = 0;
};
CAIRNEL_EXPORT void RegisterSimpleStorageFilerDialog(SimpleStorageFilerDialog* dialog);

class CAIRNEL_EXPORT CSimpleStorageFiler : public CModule {
    DECLARE_DYNCREATE(CSimpleStorageFiler)
public:
    static constexpr int kBlock = 8192;

    CSimpleStorageFiler();
    ~CSimpleStorageFiler() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int BuildContextMenu(CMenu*) override { return 0; }
    void ProcessContextMenu(int) override {}

    // Reads (1) or writes (2) the settings.
    void Lookup(int mode);
    // Appends the matching files to the target file; the number appended.
    int Sammeln(CString const& source, CString const& filter);
    // 1 appended, 0 skipped, -1 the gathering ends.
    int DateiAnhaengen(CString const& path, CFile& target);
    // The lengths of the blocks the last appended file was read in.
    std::vector<unsigned> const& LetzteBloecke() const { return m_lastBlocks; }

    CString m_sourceFolder = L"C:\\tmp\\";
    CString m_targetPath;
    CString m_targetFolder = L"C:\\tmp\\";
    CString m_filter = L"*.mzq";
    int m_deleteSources = 0;

private:
    std::vector<unsigned char> m_buffer;
    std::vector<unsigned> m_lastBlocks;
};
