#pragma once
// The scope's options sheet and curve information dialog: each has a header of its own.

#include "plot/KurvenInfoDialog.h"
#include "plot/ScopePropertySheet.h"
