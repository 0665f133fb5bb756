#pragma once
// The record the main program hands by address as the data of "Project" 4 (back-up) and 9
// (restore). The project folder is srcTopDir followed by the path of dstBaseDir below dstTopDir.

#include "platform/core/CString.h"

#include <cstdint>

struct ProjectBackupInfo {
    int32_t depth = 0;   // folder levels between the top folders and the project folder (1)
    CString srcTopDir;   // parent of the project folder
    CString dstTopDir;   // the back-up folder
    CString dstBaseDir;  // the back-up's copy of the project folder
};
