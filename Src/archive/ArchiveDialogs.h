#pragma once
// The hook through which the window library of the archive (CairnelUi) shows the open-file
// dialog for archives. Without a registered implementation no dialog opens and nothing is chosen.
// Main thread only.

#include "archive/GtrChunkInfo.h"

#include "platform/core/CString.h"

#include <vector>
#include "archive/CairnelExport.h"

class CStoreModuleTree;

namespace cairnel {

// What the chunk-information dialog edits: a copy of one entry and, per property, whether the
// user changes it. Only the ticked properties reach an entry.
class CAIRNEL_EXPORT ChunkInfoEdit {
public:
    enum Property : unsigned {
        Time,
        Serial,
        Type,
        BaseType,
        Bench,
        Verdict,
        Kind,
        Properties
    };
    // The entry (an empty one for null) with no property ticked.
    void Take(CGtrChunkInfo const* entry);
    bool HasChanges() const;
    void ApplyTo(CGtrChunkInfo& target) const;
    // The list position of a kind of measurement and back: kinds 0 to 4 at 0 to 4, a separator
    // line at 5, kinds 10 to 13 at 6 to 9. No position or the separator is kind 0.
    static int KindPosition(int kind);
    static int KindOfPosition(int position);

    CGtrChunkInfo entry;
    bool ticked[Properties] = {};
};

class CAIRNEL_EXPORT ArchiveDialogs {
public:
    virtual ~ArchiveDialogs() = default;

    // An open-file dialog of existing files starting in `folder` (empty: the dialog's own), with
    // the filter (in "text|pattern|...||" form) and the title. False when it was cancelled.
    // Otherwise `chosen` holds the chosen file's full path alone, or, for several files, the
    // folder followed by the file names.
    virtual bool AskArchives(CString const& folder, CString const& filter, CString const& title, bool multiple,
                             std::vector<CString>& chosen) = 0;
    // The modal chunk-information dialog over `edit`; IDOK (1) or IDCANCEL (2).
    virtual int ShowChunkInfo(ChunkInfoEdit& edit);
    // The window of a chunk-object tree, titled.
    virtual void ShowModuleTree(CStoreModuleTree& tree, CString const& title);
    // The tree ends: its window goes with it.
    virtual void ForgetModuleTree(CStoreModuleTree const& tree);
};

// Registers the implementation (null removes it).
CAIRNEL_EXPORT void RegisterArchiveDialogs(ArchiveDialogs* dialogs);
CAIRNEL_EXPORT ArchiveDialogs* GetArchiveDialogs();

}  // namespace cairnel
