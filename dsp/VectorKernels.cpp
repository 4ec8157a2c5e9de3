/*
 * Picks the kernel table once: AVX-512 if avx512f is reported, else AVX2 if both avx2 and fma are,
 * else SSE2. GetAvx512 and GetAvx2 return null where the CPU lacks the set.
 */
#include "dsp/VectorKernels.h"

namespace vectorkernels {

namespace avx512 {
const Table& GetTable();
}
namespace avx2 {
const Table& GetTable();
}
namespace sse2 {
const Table& GetTable();
}

const Table* GetAvx512()
{
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") ? &avx512::GetTable() : nullptr;
}

const Table* GetAvx2()
{
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? &avx2::GetTable() : nullptr;
}

const Table& GetSse2() { return sse2::GetTable(); }

const Table& Get()
{
  // The function-local static is initialised once, so the CPU is probed only on the first call.
  static const Table& table = [] () -> const Table& {
    if (const Table* t = GetAvx512())
      return *t;
    if (const Table* t = GetAvx2())
      return *t;
    return GetSse2();
  }();
  return table;
}

} // namespace vectorkernels
