// The library's start-up and end, and its chunk classes, creatable by class name.

#include "archive/CairnelLibrary.h"
#include "archive/CurveStore.h"
#include "archive/EzakeweStore.h"
#include "archive/GtrInfoStore.h"
#include "archive/GtrProtocolStore.h"
#include "archive/GtrReportStore.h"
#include "archive/InfoChunks.h"
#include "archive/LearnChunks.h"
#include "archive/MainChunkStore.h"
#include "archive/ReportStore.h"
#include "archive/ValMonStore.h"

#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"

// Starts out marked as not initialised and with null fields; g_libraryLifetime below is handed
// this record. It stands above that object because objects of one source file are constructed from
// top to bottom and destroyed in reverse.
AFX_EXTENSION_MODULE CairnelDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's resources and classes are found.
const platform::ExtensionLibrary g_libraryLifetime(CairnelDLL, L"Cairnel.DLL Initializing!\n",
                                                   L"Cairnel.DLL Terminating!\n");

// These objects work through their constructors alone, which run when the library is loaded; the
// unnamed namespace keeps them local, so no other source file can refer to them. Each text is
// written separately from the class beside it, so a renamed class needs both changed, and a new
// chunk class needs an entry here to be created by name.
CModuleRegister g_channelInfoChunk(RUNTIME_CLASS(CChannelInfoChunk), L"CChannelInfoChunk");
CModuleRegister g_trackInfoChunk(RUNTIME_CLASS(CTrackInfoChunk), L"CTrackInfoChunk");
CModuleRegister g_gtrChunkStore(RUNTIME_CLASS(CGtrChunkStore), L"CGtrChunkStore");
CModuleRegister g_gtrCurveStore(RUNTIME_CLASS(CGtrCurveStore), L"CGtrCurveStore");
CModuleRegister g_gtrInfoStore(RUNTIME_CLASS(CGtrInfoStore), L"CGtrInfoStore");
CModuleRegister g_gtrMccStore(RUNTIME_CLASS(CGtrMCCStore), L"CGtrMCCStore");
CModuleRegister g_ezakeweStore(RUNTIME_CLASS(CEzakeweStore), L"CEzakeweStore");
// CReportStore and CGtrReportStore are two different classes, so both have an entry.
CModuleRegister g_reportStore(RUNTIME_CLASS(CReportStore), L"CReportStore");
CModuleRegister g_gtrProtocolStore(RUNTIME_CLASS(CGtrProtocolStore), L"CGtrProtocolStore");
CModuleRegister g_gtrReportStore(RUNTIME_CLASS(CGtrReportStore), L"CGtrReportStore");
CModuleRegister g_gtrValMonStore(RUNTIME_CLASS(CGtrValMonStore), L"CGtrValMonStore");
CModuleRegister g_gtrVmcStore(RUNTIME_CLASS(CGtrVMCStore), L"CGtrVMCStore");
CModuleRegister g_gtrVmsStore(RUNTIME_CLASS(CGtrVMSStore), L"CGtrVMSStore");
CModuleRegister g_sigNdChunkStore(RUNTIME_CLASS(CSigNDChunkStore), L"CSigNDChunkStore");
CModuleRegister g_qTableChunk(RUNTIME_CLASS(CQTableChunk), L"CQTableChunk");
CModuleRegister g_qLearnDataChunk(RUNTIME_CLASS(CQLearnDataChunk), L"CQLearnDataChunk");

}  // namespace
