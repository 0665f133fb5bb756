// The library's start-up and end, the window hook, and its module classes, creatable by class
// name from any configuration.

#include "processing-modules/AddMuxChannels.h"
#include "processing-modules/BlockZerteilerModul.h"
#include "processing-modules/CVFilterModule.h"
#include "processing-modules/ChannelAverage.h"
#include "processing-modules/ChannelDifference.h"
#include "processing-modules/Geyser.h"
#include "processing-modules/Logarithm.h"
#include "processing-modules/MuxDentist.h"
#include "processing-modules/MuxFftModul.h"
#include "processing-modules/MuxMittelungsModul.h"
#include "processing-modules/ModulationsSpektrum.h"
#include "processing-modules/Modulationsspektrogramm.h"
#include "processing-modules/SpektrogrammFlaechenModul.h"
#include "processing-modules/MultitrackWire.h"
#include "processing-modules/MuxKurtosis.h"
#include "processing-modules/MuxMaximierungsModul.h"
#include "processing-modules/ProcModuleWindows.h"
#include "processing-modules/PeakCog.h"
#include "processing-modules/RawFilter.h"
#include "processing-modules/RectifyMuxChannels.h"
#include "processing-modules/TransformSpectraModule.h"

#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE TessilDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's classes and texts are found.
const platform::ExtensionLibrary g_tessilLifetime(TessilDLL, L"Tessil.DLL Initializing\n", L"Tessil.DLL Terminating\n");

CModuleRegister g_muxFftModul(RUNTIME_CLASS(CMuxFftModul), L"CMuxFftModul");
CModuleRegister g_transformSpectraModule(RUNTIME_CLASS(CTransformSpectraModule), L"CTransformSpectraModule");
CModuleRegister g_rawFilter(RUNTIME_CLASS(CRawFilter), L"CRawFilter");
CModuleRegister g_cvFilterModule(RUNTIME_CLASS(CCVFilterModule), L"CCVFilterModule");
CModuleRegister g_channelDifference(RUNTIME_CLASS(CChannelDifference), L"CChannelDifference");
CModuleRegister g_muxMittelungsModul(RUNTIME_CLASS(CMuxMittelungsModul), L"CMuxMittelungsModul");
CModuleRegister g_blockZerteilerModul(RUNTIME_CLASS(CBlockZerteilerModul), L"CBlockZerteilerModul");
CModuleRegister g_geyser(RUNTIME_CLASS(CGeyser), L"CGeyser");
CModuleRegister g_rectifyMuxChannels(RUNTIME_CLASS(CRectifyMuxChannels), L"CRectifyMuxChannels");
CModuleRegister g_addMuxChannels(RUNTIME_CLASS(CAddMuxChannels), L"CAddMuxChannels");
CModuleRegister g_logarithmModule(RUNTIME_CLASS(CLogarithmModule), L"CLogarithmModule");
CModuleRegister g_channelAverage(RUNTIME_CLASS(CChannelAverage), L"CChannelAverage");
CModuleRegister g_muxDentist(RUNTIME_CLASS(CMuxDentist), L"CMuxDentist");
CModuleRegister g_peakCog(RUNTIME_CLASS(CPeakCog), L"CPeakCog");
CModuleRegister g_multitrackWire(RUNTIME_CLASS(CtMultitrackWire), L"CtMultitrackWire");
CModuleRegister g_muxKurtosis(RUNTIME_CLASS(CMuxKurtosis), L"CMuxKurtosis");
CModuleRegister g_muxMaximierungsModul(RUNTIME_CLASS(CMuxMaximierungsModul), L"CMuxMaximierungsModul");
CModuleRegister g_modulationsspektrogramm(RUNTIME_CLASS(CModulationsspektrogramm), L"CModulationsspektrogramm");
CModuleRegister g_modulationsSpektrum(RUNTIME_CLASS(CModulationsSpektrum), L"CModulationsSpektrum");
CModuleRegister g_spektrogrammFlaechen(RUNTIME_CLASS(CSpektrogrammFlaechen), L"CSpektrogrammFlaechen");

tessil::ProcModuleWindows*& TessilWindowsSlot() {
    static tessil::ProcModuleWindows* windows = nullptr;
    return windows;
}

}  // namespace

namespace tessil {

void RegisterProcModuleWindows(ProcModuleWindows* windows) { TessilWindowsSlot() = windows; }
ProcModuleWindows* GetProcModuleWindows() { return TessilWindowsSlot(); }

void ForgetProcModuleDialog(void const* dialog) {
    if (ProcModuleWindows* windows = TessilWindowsSlot())
        windows->ForgetDialog(dialog);
}

}  // namespace tessil
