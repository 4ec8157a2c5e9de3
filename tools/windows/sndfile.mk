# libsndfile as a static library for 64-bit Windows (the host tool's WAV files), built with a
# mingw-w64 compiler from Debian's source without a configure step: the library's own sources (its
# built-in formats and codecs; no external codec libraries, programs, tests or documentation), the
# configuration its CMake build finds for this compiler said here.
#
#   make -f sndfile.mk SRC=<libsndfile source> OUT=<build folder> PREFIX=<install folder> \
#        HOST=x86_64-w64-mingw32 VERSION=<version> install
CC := $(HOST)-gcc-posix
AR := $(HOST)-gcc-ar-posix
CFLAGS := -O2 -g0 -std=gnu99
CPPFLAGS := -D__USE_MINGW_ANSI_STDIO=1 -I$(SRC)/include -I$(OUT) -I$(SRC)/src

sources := $(filter-out src/new.c src/test_%.c,$(patsubst $(SRC)/%,%,$(wildcard $(SRC)/src/*.c))) \
  $(filter-out src/G72x/g72x_test.c,$(patsubst $(SRC)/%,%,$(wildcard $(SRC)/src/G72x/*.c))) \
  $(patsubst $(SRC)/%,%,$(wildcard $(SRC)/src/GSM610/*.c $(SRC)/src/ALAC/*.c))
objects := $(patsubst %.c,$(OUT)/%.o,$(sources))

# What libsndfile's configuration checks find for this compiler (C library functions the code asks
# about, sizes, byte order); 1 for yes, 0 for no, as its CMake build writes them.
yes := COMPILER_IS_GCC CPU_IS_LITTLE_ENDIAN HAVE_DECL_S_IRGRP HAVE_FSTAT HAVE_GETTIMEOFDAY HAVE_INTTYPES_H \
  HAVE_LRINT HAVE_LRINTF HAVE_LSEEK HAVE_OPEN HAVE_READ HAVE_STDINT_H HAVE_SYS_TIME_H HAVE_SYS_TYPES_H \
  HAVE_UNISTD_H HAVE_IMMINTRIN_H HAVE_STDBOOL_H HAVE_WRITE OS_IS_WIN32 USE_WINDOWS_API
no := CPU_CLIPS_NEGATIVE CPU_CLIPS_POSITIVE CPU_IS_BIG_ENDIAN ENABLE_EXPERIMENTAL_CODE HAVE_ALSA_ASOUNDLIB_H \
  HAVE_BYTESWAP_H HAVE_CALLOC HAVE_CEIL HAVE_DLFCN_H HAVE_ENDIAN_H HAVE_EXTERNAL_XIPH_LIBS HAVE_MPEG HAVE_FLOOR \
  HAVE_FMOD HAVE_FREE HAVE_FSTAT64 HAVE_FSYNC HAVE_FTRUNCATE HAVE_GETPAGESIZE HAVE_LIBM HAVE_LOCALE_H HAVE_LROUND \
  HAVE_LSEEK64 HAVE_MALLOC HAVE_MEMORY_H HAVE_MMAP HAVE_PIPE HAVE_REALLOC HAVE_SETLOCALE HAVE_SNDIO_H \
  HAVE_SNPRINTF HAVE_SQLITE3 HAVE_SSIZE_T HAVE_STDLIB_H HAVE_STRINGS_H HAVE_STRING_H HAVE_SYS_STAT_H \
  HAVE_SYS_WAIT_H HAVE_VSNPRINTF HAVE_WAITPID OSX_DARWIN_VERSION OS_IS_OPENBSD WIN32_TARGET_DLL WORDS_BIGENDIAN \
  _MINIX
# Defined without a value: tested with #ifdef.
present := HAVE_DIRECT_H HAVE_GMTIME HAVE_IO_H HAVE_LOCALTIME

$(OUT)/config.h:
	@mkdir -p $(OUT)
	( for f in $(yes); do echo "#define $$f 1"; done; for f in $(no); do echo "#define $$f 0"; done; \
	  for f in $(present); do echo "#define $$f"; done; \
	  printf '#define %s\n' 'PACKAGE "libsndfile"' 'PACKAGE_BUGREPORT ""' 'PACKAGE_NAME "libsndfile"' \
	    'PACKAGE_STRING "libsndfile $(VERSION)"' 'PACKAGE_TARNAME "libsndfile"' 'PACKAGE_URL ""' \
	    'PACKAGE_VERSION "$(VERSION)"' 'VERSION "$(VERSION)"' 'SIZEOF_INT64_T 8' 'SIZEOF_LONG 4' \
	    'SIZEOF_LONG_LONG 8' 'SIZEOF_SSIZE_T 8' 'SIZEOF_WCHAR_T 2' ) > $@

$(OUT)/%.o: $(SRC)/%.c $(OUT)/config.h
	@mkdir -p $(dir $@)
	$(CC) $(CPPFLAGS) $(CFLAGS) -c $< -o $@

$(OUT)/libsndfile.a: $(objects)
	rm -f $@ && $(AR) rcs $@ $^

install: $(OUT)/libsndfile.a
	mkdir -p $(PREFIX)/lib/pkgconfig $(PREFIX)/include
	cp $(OUT)/libsndfile.a $(PREFIX)/lib/
	cp $(SRC)/include/sndfile.h $(SRC)/include/sndfile.hh $(PREFIX)/include/
	printf '%s\n' 'Name: sndfile' 'Description: A library for reading and writing audio files' 'Version: $(VERSION)' \
	  'Cflags: -I$(PREFIX)/include' 'Libs: -L$(PREFIX)/lib -lsndfile' > $(PREFIX)/lib/pkgconfig/sndfile.pc
.PHONY: install
