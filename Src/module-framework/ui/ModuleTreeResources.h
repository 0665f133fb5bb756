#pragma once
// Ids of the framework's resources for its tree windows: the module icon strips, the toolbars
// of the tree and favourites panes with their images, and their texts.

#include "platform/core/WinTypes.h"

namespace nodara_resources {
constexpr UINT ModuleIcons = 135;      // 81 icons of 25 x 25
constexpr UINT MoreModuleIcons = 144;  // 15 icons of 25 x 25
constexpr UINT TreeToolBar = 152;
constexpr UINT TreeToolBarImages = 156;
constexpr UINT TreeToolBarHotImages = 159;
constexpr UINT FavouritesToolBar = 157;
constexpr UINT FavouritesToolBarImages = 160;
constexpr UINT FavouritesToolBarHotImages = 161;
constexpr int ModuleIconSize = 25;
constexpr int ModuleIconCount = 96;
}  // namespace nodara_resources

// Commands of the panes' toolbars (their tooltips are the texts of the same ids).
namespace nodara_commands {
constexpr UINT SystreeReset = 32829;
constexpr UINT SystreeAddFavorite = 32831;
constexpr UINT MoveUp = 32832;
constexpr UINT MoveDown = 32833;
constexpr UINT RemoveFavorite = 32834;
constexpr UINT SystreeRebuild = 32835;
constexpr UINT NeutralLang = 32836;
constexpr UINT SystreeNeutralLang = 32837;
}  // namespace nodara_commands
