#pragma once
// The picture ids of the list and groups pages: the state images (ListenBilder.cpp) and the
// buttons' icons (the library's button pictures, KnopfBilder.cpp).

#include "platform/core/WinTypes.h"

// The list's state images: three of 15 pixels (none, marked, focus), white transparent.
constexpr UINT kListenZustandsBilder = 145;
constexpr int kListenZustandsBreite = 15;
// The groups page's small images: three of 15 x 15 (a group, a hidden group, an empty group),
// magenta transparent, in a list of 8-bit colour with room for 21 and growth 5.
constexpr UINT kGruppenBilder = 197;
constexpr int kGruppenBildGroesse = 15;
constexpr int kGruppenBilderAnfang = 21;
constexpr int kGruppenBilderZuwachs = 5;

// Button icons of the list page.
constexpr UINT kBildAktualisieren = 159;
constexpr UINT kBildHervorheben = 153;
constexpr UINT kBildMarkieren = 152;
constexpr UINT kBildMarkenLoeschen = 212;
constexpr UINT kBildOptionen = 194;
// Button icons of the groups page: hide toggle for a visible / hidden group, forward, back.
constexpr UINT kBildGruppeSichtbar = 159;
constexpr UINT kBildGruppeVerborgen = 244;
constexpr UINT kBildVor = 181;
constexpr UINT kBildZurueck = 182;
