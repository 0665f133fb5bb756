// The plug-in's module classes, creatable by class name once it is loaded.

#include "io-backends/Fieldane/BufferManagerCif.h"
#include "io-backends/Fieldane/CifPortModule.h"

#include "module-framework/ModuleMaker.h"

namespace {
CModuleRegister const g_imageRegister(RUNTIME_CLASS(CBufferManagerCif), L"CBufferManagerCif");
CModuleRegister const g_portRegister(RUNTIME_CLASS(CCifPortModule), L"CCifPortModule");
}  // namespace
