// The vector kernels for avx2 (see VectorKernels.h and VectorKernelsBody.h).

#include "dsp/VectorKernels.h"

#include <immintrin.h>

#define VK_NAMESPACE avx2
#define VK_ISA_NAME "avx2"
// Four doubles fill a 256-bit vector.
#define VK_WIDTH 4
#if defined(SHEERCUT_SLEEF)
#include <sleef.h>
#define VK_NATIVE __m256d
// The u35 functions are within 3.5 units in the last place, while the u10 exp and pow are within
// one.
#define VK_TANH Sleef_tanhd4_u35avx2
#define VK_SIN Sleef_sind4_u35avx2
#define VK_TAN Sleef_tand4_u35avx2
#define VK_EXP Sleef_expd4_u10avx2
#define VK_POW Sleef_powd4_u10avx2
#else
#define VK_XSIMD_ARCH xsimd::fma3<xsimd::avx2>
#include "dsp/VectorKernelsXsimdInclude.h"
#endif

#include "dsp/VectorKernelsBody.h"
