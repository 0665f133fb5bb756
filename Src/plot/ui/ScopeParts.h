#pragma once
// The windows around a scope's panes: the scale areas of the x, y and z axes, the scale button
// area and the per-pane legends.

#include "plot/ui/Legend.h"
#include "plot/ui/ScaleArea.h"
#include "plot/ui/ScaleButtonArea.h"
