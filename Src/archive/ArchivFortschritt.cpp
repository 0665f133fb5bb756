/*
 * Builds the indexing caption from the file name part of the path and the loaded text, separated
 * by a colon.
 */
#include "archive/ArchivFortschritt.h"

#include "archive/CairnelStrings.h"

#include "file-services/FileNames.h"

namespace cairnel {

CString IndexFortschrittText(CString const& path) {
    CString caption;
    caption.Format(L"%s: %s", FileIO::getFileName(path).GetString(),
                   CairnelLoadString(cairnel_text::BuildingIndex).GetString());
    return caption;
}

}  // namespace cairnel
