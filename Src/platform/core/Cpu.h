#pragma once
// Kernels built in several variants for x86-64 processors (function multiversioning): the
// dynamic loader binds each call to the variant the processor runs. Everything a kernel calls
// is inlined into it (flatten), so that its helpers are compiled for the kernel's variant.
// Variants are built by g++ on x86-64 ELF only. The ThreadSanitizer build has one variant: the
// loader calls the variants' resolver before the sanitizer's runtime is set up, and g++
// instruments the resolver, so the library would crash as it loads. PLATFORM_SINGLE_VARIANT
// builds every kernel once, for the target the compiler is told (-march), so that tests can run
// each variant by itself.

#include "platform/core/SanitizerBuild.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__ELF__) &&                             \
    !defined(PLATFORM_THREAD_SANITIZER) && !defined(PLATFORM_SINGLE_VARIANT)
#define PLATFORM_KERNEL_VARIANTS 1
#define PLATFORM_KERNEL(...) __attribute__((target_clones(__VA_ARGS__), flatten))
#else
#define PLATFORM_KERNEL_VARIANTS 0
#define PLATFORM_KERNEL(...) __attribute__((flatten))
#endif
