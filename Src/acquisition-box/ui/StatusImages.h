#pragma once
// The status windows' images (bitmap 1036): eight images of 15 x 15 pixels, white transparent:
// 0 none, 1 grey (not set), 2 green (good), 3 red (bad), 4 amber; 5 to 7 blank.

#include "platform/ui/ImageList.h"

namespace fenwickui {

constexpr UINT kStatusBitmap = 1036;
constexpr int kStatusImageSize = 15;
constexpr int kStatusImages = 8;

// Makes `images` from the bitmap on the window background colour; false when it cannot.
bool MakeStatusImages(CImageList& images);

}  // namespace fenwickui
