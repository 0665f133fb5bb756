// The plug-in's module class, creatable by class name once it is loaded.

#include "io-backends/Tolvar/BufferManagerAddi.h"

#include "module-framework/ModuleMaker.h"

namespace {
CModuleRegister const g_imageRegister(RUNTIME_CLASS(CBufferManagerAddi), L"CBufferManagerAddi");
}  // namespace
