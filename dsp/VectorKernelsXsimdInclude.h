// xsimd for one instruction set's vector kernels (VectorKernels<Isa>.cpp, after VK_NAMESPACE).
//
// Its functions are templates of the architecture, so each instruction set compiles its own; but
// the large-argument reduction behind its sin and tan is two plain inline functions, which every
// instruction set's file would compile with its own instructions and the linker would then take
// from any one of them for all. They are named after the instruction set here instead.
// (tests/dsp/clip/check-kernel-symbols.sh checks that the kernels' files share no code.)

#define VK_XSIMD_JOIN2(a, b) a##_##b
#define VK_XSIMD_JOIN(a, b) VK_XSIMD_JOIN2(a, b)
#define __ieee754_rem_pio2 VK_XSIMD_JOIN(__ieee754_rem_pio2, VK_NAMESPACE)
#define __kernel_rem_pio2 VK_XSIMD_JOIN(__kernel_rem_pio2, VK_NAMESPACE)
#include <xsimd/xsimd.hpp>
#undef __ieee754_rem_pio2
#undef __kernel_rem_pio2
#undef VK_XSIMD_JOIN
#undef VK_XSIMD_JOIN2
