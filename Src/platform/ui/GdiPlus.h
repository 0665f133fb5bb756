#pragma once
// GDI+ (namespace Gdiplus).

#include "platform/ui/GdiPlusTypes.h"
