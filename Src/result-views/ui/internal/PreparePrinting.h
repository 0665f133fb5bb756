#pragma once
// The print preparation of the printable views: direct printing (default printer, no dialog)
// for the one call when the view prints at once. Internal to the library.

#include "platform/core/WinTypes.h"

class CView;
class CPrintInfo;

BOOL PreparePrinting(CView& view, CPrintInfo* info, bool direct);
