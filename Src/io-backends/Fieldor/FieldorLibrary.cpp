// The plug-in's module classes, creatable by class name once it is loaded.

#include "io-backends/Fieldor/BufferManagerCifx.h"
#include "io-backends/Fieldor/CifxPortModule.h"

#include "module-framework/ModuleMaker.h"

namespace {
CModuleRegister const g_imageRegister(RUNTIME_CLASS(CBufferManagerCifx), L"CBufferManagerCifx");
CModuleRegister const g_portRegister(RUNTIME_CLASS(CCifxPortModule), L"CCifxPortModule");
}  // namespace
