/*
 * Binds the generic fieldbus port module to the process-wide CIF driver.
 */
#include "io-backends/Fieldane/CifPortModule.h"

#include "io-backends/Fieldane/DrvCifBrenlo.h"

IMPLEMENT_DYNCREATE(CCifPortModule, CFieldbusPortModule)

CFieldbusCardDriver& CCifPortModule::CardDriver() { return CDrvCifBrenlo::Instance(); }
