# FFTW in single precision (the spectrum display's transform) as static libraries for Windows,
# built with a mingw-w64 compiler from Debian's source without a configure step: the source lists
# are those of FFTW's own CMake build (no Fortran, tests or tools), the configuration is said here.
# The 64-bit build has the SIMD codelets that Debian's Linux build has, SSE2 and AVX, which FFTW's
# planner takes where the CPU runs them; the 32-bit one the scalar codelets alone. Aligned memory
# comes from FFTW's own allocator, as its Windows builds have it. libfftw3f_threads holds the
# planner's lock for several threads.
#
#   make -f fftw.mk SRC=<fftw source> OUT=<build folder> PREFIX=<install folder> \
#        HOST=<x86_64|i686>-w64-mingw32 VERSION=<version> install
CC := $(HOST)-gcc-posix
AR := $(HOST)-gcc-ar-posix
CFLAGS := -O2 -g0 -fno-strict-aliasing -w
CPPFLAGS := -I$(OUT) -I$(SRC) -I$(SRC)/kernel -I$(SRC)/dft -I$(SRC)/dft/scalar -I$(SRC)/rdft \
  -I$(SRC)/rdft/scalar -I$(SRC)/reodft -I$(SRC)/simd-support -I$(SRC)/api -I$(SRC)/threads

pointer_size := $(if $(findstring x86_64,$(HOST)),8,4)
dirs := api dft dft/scalar dft/scalar/codelets dft/simd kernel rdft rdft/scalar rdft/scalar/r2cb \
  rdft/scalar/r2cf rdft/scalar/r2r rdft/simd reodft simd-support
simd := $(if $(filter 8,$(pointer_size)),'HAVE_SSE2 1' 'HAVE_AVX 1')
ifneq ($(simd),)
dirs += dft/simd/sse2 rdft/simd/sse2 dft/simd/avx rdft/simd/avx
endif
sources := $(foreach d,$(dirs),$(patsubst $(SRC)/%,%,$(wildcard $(SRC)/$(d)/*.c)))
threads := threads/api.c threads/conf.c threads/ct.c threads/dft-vrank-geq1.c threads/f77api.c threads/hc2hc.c \
  threads/rdft-vrank-geq1.c threads/vrank-geq1-rdft2.c threads/threads.c
objects := $(patsubst %.c,$(OUT)/%.o,$(sources))
thread_objects := $(patsubst %.c,$(OUT)/%.o,$(threads))

$(OUT)/config.h:
	@mkdir -p $(OUT)
	printf '#define %s\n' 'FFTW_SINGLE 1' 'BENCHFFT_SINGLE 1' 'DISABLE_FORTRAN 1' 'FFTW_ENABLE_ALLOCA 1' \
	  'HAVE_ALLOCA 1' 'HAVE_MALLOC_H 1' 'HAVE_STDINT_H 1' 'HAVE_INTTYPES_H 1' 'HAVE_STDLIB_H 1' \
	  'HAVE_STRING_H 1' 'HAVE_STDDEF_H 1' 'HAVE_LIMITS_H 1' 'HAVE_SYS_TYPES_H 1' 'HAVE_UNISTD_H 1' \
	  'HAVE_UINTPTR_T 1' 'HAVE_LIBM 1' 'HAVE_SQRT 1' 'HAVE_MEMSET 1' 'HAVE_SNPRINTF 1' 'HAVE_ISNAN 1' \
	  'HAVE_LONG_DOUBLE 1' 'HAVE_SINL 1' 'HAVE_COSL 1' 'HAVE_DECL_SINL 1' 'HAVE_DECL_COSL 1' \
	  'HAVE_DECL_SINQ 0' 'HAVE_DECL_COSQ 0' 'HAVE_DECL_MEMALIGN 0' 'HAVE_DECL_POSIX_MEMALIGN 0' \
	  'HAVE_DECL_DRAND48 0' 'HAVE_DECL_SRAND48 0' 'STDC_HEADERS 1' 'HAVE_THREADS 1' 'USING_POSIX_THREADS 1' \
	  'SIZEOF_INT 4' 'SIZEOF_LONG 4' 'SIZEOF_LONG_LONG 8' 'SIZEOF_UNSIGNED_INT 4' 'SIZEOF_UNSIGNED_LONG 4' \
	  'SIZEOF_UNSIGNED_LONG_LONG 8' 'SIZEOF_FLOAT 4' 'SIZEOF_DOUBLE 8' 'SIZEOF_FFTW_R2R_KIND 4' \
	  'SIZEOF_SIZE_T $(pointer_size)' 'SIZEOF_PTRDIFF_T $(pointer_size)' 'SIZEOF_VOID_P $(pointer_size)' \
	  'PACKAGE "fftw"' 'PACKAGE_VERSION "$(VERSION)"' 'VERSION "$(VERSION)"' 'FFTW_CC "$(CC)"' \
	  'WITH_OUR_MALLOC 1' $(simd) > $@

# The AVX codelets with AVX instructions (FFTW's simd-support asks the CPU before using them).
$(OUT)/dft/simd/avx/%.o $(OUT)/rdft/simd/avx/%.o: CFLAGS += -mavx

$(OUT)/%.o: $(SRC)/%.c $(OUT)/config.h
	@mkdir -p $(dir $@)
	@$(CC) $(CPPFLAGS) $(CFLAGS) -c $< -o $@

$(OUT)/libfftw3f.a: $(objects)
	rm -f $@ && $(AR) rcs $@ $^
$(OUT)/libfftw3f_threads.a: $(thread_objects)
	rm -f $@ && $(AR) rcs $@ $^

install: $(OUT)/libfftw3f.a $(OUT)/libfftw3f_threads.a
	mkdir -p $(PREFIX)/lib/pkgconfig $(PREFIX)/include
	cp $^ $(PREFIX)/lib/
	cp $(SRC)/api/fftw3.h $(PREFIX)/include/
	printf '%s\n' 'Name: FFTW' 'Description: fast Fourier transform library (single precision)' 'Version: $(VERSION)' \
	  'Cflags: -I$(PREFIX)/include' 'Libs: -L$(PREFIX)/lib -lfftw3f' > $(PREFIX)/lib/pkgconfig/fftw3f.pc
.PHONY: install
