#pragma once
// Extension "clap.posix-fd-support": file descriptors the host watches on its main thread for the
// plug-in (an editor's connection to the X server, for one).

#include "platform/clap/ClapPlugin.h"

extern "C" {

static const char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";

// What a descriptor is watched for.
enum
{
  CLAP_POSIX_FD_READ = 1 << 0,
  CLAP_POSIX_FD_WRITE = 1 << 1,
  CLAP_POSIX_FD_ERROR = 1 << 2,
};
typedef uint32_t clap_posix_fd_flags_t;

typedef struct clap_plugin_posix_fd_support
{
  // [main-thread] fd is ready for what flags say.
  void (*on_fd)(const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t flags);
} clap_plugin_posix_fd_support_t;

typedef struct clap_host_posix_fd_support
{
  // [main-thread] starts watching fd; false when the host cannot.
  bool (*register_fd)(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
  // [main-thread] changes what a registered fd is watched for.
  bool (*modify_fd)(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
  // [main-thread] stops watching fd.
  bool (*unregister_fd)(const clap_host_t* host, int fd);
} clap_host_posix_fd_support_t;

} // extern "C"

#if defined(__x86_64__)
static_assert(sizeof(clap_plugin_posix_fd_support_t) == 8 && sizeof(clap_host_posix_fd_support_t) == 24,
              "posix fd support extension layout");
#endif
