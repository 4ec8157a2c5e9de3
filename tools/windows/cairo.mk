# cairo as a static library for Windows (image, Win32 and recording surfaces, FreeType and Win32
# fonts, PNG), built with a mingw-w64 compiler from Debian's source without a configure step: the
# source lists come from cairo's own src/Makefile.sources (as its Windows makefile takes them), the
# feature header and the few facts a configure run would find are said here. cairo's private header
# (cairoint.h, with windows.h under it) is parsed once, into a precompiled header that every file
# starting with it takes: most of the build's time was that parse, a hundred times over.
#
#   make -f cairo.mk SRC=<cairo source> OUT=<build folder> PREFIX=<install folder> \
#        HOST=<x86_64|i686>-w64-mingw32 VERSION=<version> install
# PREFIX must already hold pixman, FreeType, libpng (and the toolchain's zlib).
include $(SRC)/src/Makefile.sources

CC := $(HOST)-gcc-posix
AR := $(HOST)-gcc-ar-posix
features := WIN32_SURFACE WIN32_FONT PNG_FUNCTIONS FT_FONT IMAGE_SURFACE MIME_SURFACE RECORDING_SURFACE USER_FONT
# What configure finds for this compiler and Debian's FreeType 2.12.
facts := HAVE_STDINT_H HAVE_INTTYPES_H HAVE_UINT64_T HAVE_CXX11_ATOMIC_PRIMITIVES \
  HAVE_FT_GLYPHSLOT_EMBOLDEN HAVE_FT_GLYPHSLOT_OBLIQUE HAVE_FT_LOAD_SFNT_TABLE HAVE_FT_LIBRARY_SETLCDFILTER \
  HAVE_FT_GET_VAR_DESIGN_COORDINATES HAVE_FT_DONE_MM_VAR
CPPFLAGS := -I$(OUT)/include -I$(SRC)/src -I$(PREFIX)/include/pixman-1 -I$(PREFIX)/include/freetype2 \
  -I$(PREFIX)/include/libpng16 -DCAIRO_WIN32_STATIC_BUILD=1 $(addsuffix =1,$(addprefix -D,$(facts)))
CFLAGS := -O2 -fno-strict-aliasing -w
# Nothing here prints, writes PDF or PostScript, or observes a surface: the Win32 printing surface,
# the output helpers only it and the PDF and PostScript surfaces use, and the observer surface are
# left out (no deliverable or test program links them).
unused := win32/cairo-win32-printing-surface.c cairo-pdf-operators.c cairo-pdf-shading.c \
  cairo-type3-glyph-surface.c cairo-tag-attributes.c cairo-deflate-stream.c cairo-base64-stream.c \
  cairo-base85-stream.c cairo-lzw.c cairo-image-info.c cairo-surface-observer.c
sources := $(filter-out $(unused),$(cairo_sources) $(cairo_win32_sources) $(cairo_win32_font_sources) \
  $(cairo_png_sources) $(cairo_ft_sources))
objects := $(patsubst %.c,$(OUT)/%.o,$(sources))
# The files that say something before cairo's private header: compiled without the precompiled one.
apart := $(patsubst %.c,$(OUT)/%.o,$(filter win32/%,$(sources)) cairo-version.c)
headers := $(cairo_headers) $(cairo_win32_headers) $(cairo_ft_headers) cairo-version.h

$(OUT)/include/cairo-features.h:
	@mkdir -p $(dir $@)
	( echo '#ifndef CAIRO_FEATURES_H'; echo '#define CAIRO_FEATURES_H 1'; \
	  for f in $(features); do echo "#define CAIRO_HAS_$$f 1"; done; echo '#endif' ) > $@

$(OUT)/pch/cairoint.h.gch: $(OUT)/include/cairo-features.h
	@mkdir -p $(dir $@)
	echo '#include "$(SRC)/src/cairoint.h"' > $(OUT)/pch/cairoint.h
	$(CC) $(CPPFLAGS) $(CFLAGS) -x c-header $(OUT)/pch/cairoint.h -o $@

$(OUT)/%.o: $(SRC)/src/%.c $(OUT)/pch/cairoint.h.gch
	@mkdir -p $(dir $@)
	$(CC) $(CPPFLAGS) $(CFLAGS) $(if $(filter $@,$(apart)),,-include $(OUT)/pch/cairoint.h -Winvalid-pch) -c $< -o $@

$(OUT)/libcairo.a: $(objects)
	$(AR) rcs $@ $^

install: $(OUT)/libcairo.a
	mkdir -p $(PREFIX)/lib/pkgconfig $(PREFIX)/include/cairo
	cp $(OUT)/libcairo.a $(PREFIX)/lib/
	cp $(addprefix $(SRC)/src/,$(headers)) $(OUT)/include/cairo-features.h $(PREFIX)/include/cairo/
	for pc in cairo cairo-win32 cairo-ft cairo-png; do \
	  printf '%s\n' "Name: $$pc" 'Description: Multi-platform 2D graphics library' 'Version: $(VERSION)' \
	    'Requires.private: pixman-1 freetype2 libpng16' 'Cflags: -I$(PREFIX)/include/cairo' \
	    'Libs: -L$(PREFIX)/lib -lcairo' 'Libs.private: -lgdi32 -lmsimg32 -luser32' \
	    > $(PREFIX)/lib/pkgconfig/$$pc.pc; \
	done
.PHONY: install
