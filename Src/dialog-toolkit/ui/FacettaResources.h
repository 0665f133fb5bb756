#pragma once
// Ids of the library's own resources: the dialog icons and the popup menu of the dialog base.

#include "platform/core/WinTypes.h"

constexpr UINT IDR_FACETTA_POPUP = 120;
constexpr UINT IDI_FACETTA_DIALOG = 121;
constexpr UINT IDI_FACETTA_INFO = 123;
constexpr UINT IDI_FACETTA_SETTINGS = 124;
constexpr UINT IDI_FACETTA_WARNING = 125;
constexpr UINT IDI_FACETTA_SELECT_ALL = 126;
constexpr UINT IDI_FACETTA_DESELECT_ALL = 127;
constexpr UINT IDI_FACETTA_OK = 128;
constexpr UINT IDI_FACETTA_CANCEL = 129;
constexpr UINT IDI_FACETTA_BROWSE = 131;
