/*
 * Binds the generic fieldbus port module to the process-wide cifX driver.
 */
#include "io-backends/Fieldor/CifxPortModule.h"

#include "io-backends/Fieldor/DrvCifxBrenlo.h"

IMPLEMENT_DYNCREATE(CCifxPortModule, CFieldbusPortModule)

CFieldbusCardDriver& CCifxPortModule::CardDriver() { return CDrvCifxBrenlo::Instance(); }
