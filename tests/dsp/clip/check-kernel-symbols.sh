#!/usr/bin/env bash
# The vector kernels of each instruction set share no code with any other file: every external
# symbol that VectorKernels<Isa>.cpp's object defines names its own instruction set (its namespace,
# its architecture's template arguments, its own names for plain helpers). Otherwise the linker
# would keep one copy of a function for the whole program, compiled perhaps with instructions that
# the CPU running it lacks.
#
#   check-kernel-symbols.sh <nm> <object files...>     (other objects than the kernels' are skipped)
set -euo pipefail
nm=$1
shift
checked=0
shared=0
for object in "$@"; do
  case $(basename "$object") in
    VectorKernelsSse2.*) isa=sse2 ;;
    VectorKernelsAvx2.*) isa=avx2 ;;
    VectorKernelsAvx512.*) isa=avx512 ;;
    *) continue ;;
  esac
  checked=$((checked + 1))
  while IFS= read -r symbol; do
    case $symbol in
      *"$isa"* | DW.ref.__gxx_personality_v0) ;;
      *) echo "$(basename "$object") defines $symbol" >&2; shared=$((shared + 1)) ;;
    esac
  done < <("$nm" -C --defined-only --extern-only "$object" | cut -d' ' -f3-)
done
[ "$checked" -eq 3 ] || { echo "expected the three kernels' objects, got $checked" >&2; exit 1; }
[ "$shared" -eq 0 ]
echo "the three kernels' objects define only their own instruction set's symbols"
