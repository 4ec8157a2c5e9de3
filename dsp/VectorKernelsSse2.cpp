// The vector kernels for sse2 (see VectorKernels.h and VectorKernelsBody.h).

#include "dsp/VectorKernels.h"

#include <immintrin.h>

// Each kernel call works on two double lanes, one 128-bit register.
#define VK_NAMESPACE sse2
#define VK_ISA_NAME "sse2"
#define VK_WIDTH 2
#if defined(SHEERCUT_SLEEF)
#include <sleef.h>
#define VK_NATIVE __m128d
#define VK_TANH Sleef_tanhd2_u35sse2
#define VK_SIN Sleef_sind2_u35sse2
#define VK_TAN Sleef_tand2_u35sse2
#define VK_EXP Sleef_expd2_u10sse2
#define VK_POW Sleef_powd2_u10sse2
#else
// Without SLEEF, xsimd's sse2 architecture supplies tanh, sin, tan, exp and pow and the native
// vector type.
#define VK_XSIMD_ARCH xsimd::sse2
#include "dsp/VectorKernelsXsimdInclude.h"
#endif

#include "dsp/VectorKernelsBody.h"
