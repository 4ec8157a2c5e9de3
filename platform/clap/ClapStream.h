#pragma once
// Byte streams the host hands to the state extension.

#include <cstdint>

extern "C" {

typedef struct clap_istream
{
  void* ctx; // the host's
  // Reads up to size bytes; returns the count read, 0 at the end, a negative value on error.
  int64_t (*read)(const struct clap_istream* stream, void* buffer, uint64_t size);
} clap_istream_t;

typedef struct clap_ostream
{
  void* ctx; // the host's
  // Writes up to size bytes; returns the count written, a negative value on error.
  int64_t (*write)(const struct clap_ostream* stream, const void* buffer, uint64_t size);
} clap_ostream_t;

} // extern "C"

#if defined(__x86_64__)
static_assert(sizeof(clap_istream_t) == 16 && sizeof(clap_ostream_t) == 16, "stream layout");
#endif
