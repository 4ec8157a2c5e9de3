#pragma once
// The interface version a CLAP entry, descriptor or host announces, and the fixed-size text limits
// of the interface. Everything in platform/clap is laid out exactly as the CLAP 1.x C ABI.

#include <cstdint>

extern "C" {

typedef uint32_t clap_id;

// Marks "no id" wherever an id is asked for.
static const clap_id CLAP_INVALID_ID = UINT32_MAX;

// Capacities of the fixed text fields, terminating zero included.
enum
{
  CLAP_NAME_SIZE = 256,
  CLAP_PATH_SIZE = 1024
};

typedef struct clap_version
{
  uint32_t major;
  uint32_t minor;
  uint32_t revision;
} clap_version_t;

} // extern "C"

namespace clap {

// The version this side of the interface is written against.
constexpr clap_version_t kClapVersion = {1, 2, 3};

// Every 1.x release is binary compatible with every other; 0.x releases were not.
constexpr bool IsVersionCompatible(const clap_version_t& version) { return version.major >= 1; }

} // namespace clap

static_assert(sizeof(clap_version_t) == 12, "clap_version layout");
