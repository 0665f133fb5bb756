// The plug-in's start-up and end, and the registration of the calibrator's class by name.

#include "calibration/Calibrator.h"

#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE MensorExtensionModule = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

CModuleRegister const g_calibrator(RUNTIME_CLASS(CCalibrator), L"CCalibrator");

// Joins the chain of extension libraries, so the plug-in's resources and classes are found.
const platform::ExtensionLibrary g_mensorLifetime(MensorExtensionModule, L"Mensor.DLL Initializing!\n",
                                                  L"Mensor.DLL Terminating!\n");

}  // namespace
