// The calibration module's base.

#include "acquisition-box/VyrCalibrator.h"

IMPLEMENT_DYNAMIC(CCalibratorInterface, CSpecialModeClient)

CCalibratorInterface::~CCalibratorInterface() = default;
