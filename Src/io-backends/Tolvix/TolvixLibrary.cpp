// The plug-in's module class, creatable by class name once it is loaded.

#include "io-backends/Tolvix/BufferManagerPCI1500.h"

#include "module-framework/ModuleMaker.h"

namespace {
CModuleRegister const g_imageRegister(RUNTIME_CLASS(CBufferManagerPCI1500), L"CBufferManagerPCI1500");
}  // namespace
