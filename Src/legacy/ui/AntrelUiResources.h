#pragma once
// Ids of the window library's resources: the module tree's context menu and its two picture
// strips (25 x 25 pictures, 8-bit colour, magenta as the mask colour).

#include "platform/core/WinTypes.h"

#include "legacy/ui/AntrelUiExport.h"

namespace antrel_resources {
constexpr UINT ModuleMenu = 3000;
constexpr UINT ModulePictures = 3001;  // 81 pictures, ids 0 to 80
constexpr UINT MorePictures = 3002;    // 9 pictures, ids 81 to 89
constexpr int PictureSize = 25;
constexpr int ModulePictureCount = 81;
constexpr int MorePictureCount = 9;
constexpr UINT ModuleInfoCommand = 10000;
constexpr UINT SecondModuleInfoCommand = 10100;

// The body colour of a picture (its centre pixel), for the pictures' own checks.
ANTRELUI_EXPORT COLORREF PictureBodyColour(int picture);
}  // namespace antrel_resources
