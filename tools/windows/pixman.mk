# pixman as a static library for Windows, built with a mingw-w64 compiler from Debian's source
# without a configure step: the source lists come from pixman's own pixman/Makefile.sources (as its
# Windows makefile takes them), the rest is said here.
#
#   make -f pixman.mk SRC=<pixman source> OUT=<build folder> PREFIX=<install folder> \
#        HOST=<x86_64|i686>-w64-mingw32 install
include $(SRC)/pixman/Makefile.sources

CC := $(HOST)-gcc-posix
AR := $(HOST)-gcc-ar-posix
CPPFLAGS := -I$(SRC)/pixman -DPACKAGE=pixman-1 -DPACKAGE_VERSION='""' -DPACKAGE_BUGREPORT='""' \
  -DHAVE_BUILTIN_CLZ=1 -DUSE_SSE2 -DUSE_SSSE3
# TLS: the compiler's __thread.
CPPFLAGS += -DTLS=__thread
CFLAGS := -O2 -fno-strict-aliasing -w
sources := $(libpixman_sources) pixman-sse2.c pixman-ssse3.c
objects := $(patsubst %.c,$(OUT)/%.o,$(sources))

$(OUT)/pixman-sse2.o: CFLAGS += -msse2
$(OUT)/pixman-ssse3.o: CFLAGS += -mssse3

$(OUT)/%.o: $(SRC)/pixman/%.c
	@mkdir -p $(dir $@)
	$(CC) $(CPPFLAGS) $(CFLAGS) -c $< -o $@

$(OUT)/libpixman-1.a: $(objects)
	$(AR) rcs $@ $^

install: $(OUT)/libpixman-1.a
	mkdir -p $(PREFIX)/lib/pkgconfig $(PREFIX)/include/pixman-1
	cp $(OUT)/libpixman-1.a $(PREFIX)/lib/
	cp $(SRC)/pixman/pixman.h $(SRC)/pixman/pixman-version.h $(PREFIX)/include/pixman-1/
	printf '%s\n' 'Name: Pixman' 'Description: The pixman library (version 1)' 'Version: $(VERSION)' \
	  'Cflags: -I$(PREFIX)/include/pixman-1' 'Libs: -L$(PREFIX)/lib -lpixman-1' > $(PREFIX)/lib/pkgconfig/pixman-1.pc
.PHONY: install
