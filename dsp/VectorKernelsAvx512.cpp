// The vector kernels for avx512 (see VectorKernels.h and VectorKernelsBody.h).

#include "dsp/VectorKernels.h"

// GCC 12's AVX-512 intrinsics start some results from a variable set to itself, which its
// uninitialised-use warnings take for a fault once inlined here.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#define VK_NAMESPACE avx512
#define VK_ISA_NAME "avx512"
#define VK_WIDTH 8
#if defined(SHEERCUT_SLEEF)
#include <sleef.h>
#define VK_NATIVE __m512d
#define VK_TANH Sleef_tanhd8_u35avx512f
#define VK_SIN Sleef_sind8_u35avx512f
#define VK_TAN Sleef_tand8_u35avx512f
#define VK_EXP Sleef_expd8_u10avx512f
#define VK_POW Sleef_powd8_u10avx512f
#else
#define VK_XSIMD_ARCH xsimd::avx512f
#include "dsp/VectorKernelsXsimdInclude.h"
#endif

#include "dsp/VectorKernelsBody.h"
