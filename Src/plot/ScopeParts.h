#pragma once
// The windows around a scope's panes: the scale areas of the x, y and z axes, the scale button
// area and the per-pane legends.

#include "plot/Legend.h"
#include "plot/ScaleArea.h"
#include "plot/ScaleButtonArea.h"
