#pragma once
// GDI+ (namespace Gdiplus): anti-aliased drawing with pens, brushes, paths, fonts and string
// formats on a Graphics over a window DC or a Bitmap, bitmaps with pixel access, and saving
// images through the PNG, JPEG, BMP, GIF and TIFF encoders that GetImageEncoders lists.
// New code includes the header of the class it uses.

#include "platform/ui/GdiPlusTypes.h"
#include "platform/ui/GdiPlusColor.h"
#include "platform/ui/GdiPlusGeometry.h"
#include "platform/ui/GdiPlusMatrix.h"
#include "platform/ui/GdiPlusStartup.h"
#include "platform/ui/GdiPlusBrushes.h"
#include "platform/ui/GdiPlusPen.h"
#include "platform/ui/GdiPlusFonts.h"
#include "platform/ui/GdiPlusPath.h"
#include "platform/ui/GdiPlusImage.h"
#include "platform/ui/GdiPlusBitmap.h"
#include "platform/ui/GdiPlusRegion.h"
#include "platform/ui/GdiPlusGraphics.h"
