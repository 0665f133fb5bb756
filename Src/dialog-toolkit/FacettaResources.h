#pragma once
// Ids of the library's own resources: the dialog icons and the popup menu of the dialog base.

#include "platform/core/WinTypes.h"

constexpr UINT IDR_FACETTA_POPUP = 120;
constexpr UINT IDI_FACETTA_DIALOG = 121;
constexpr UINT IDI_FACETTA_INFO = 123;
constexpr UINT IDI_FACETTA_SETTINGS = 124;
constexpr UINT IDI_FACETTA_WARNING = 125;
