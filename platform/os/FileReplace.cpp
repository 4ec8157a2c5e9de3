/*
 * Replaces a file as a whole: it creates a uniquely named temporary beside the target, writes
 * every byte, closes it and renames it over the target. A failure at any step removes the
 * temporary and returns false.
 */
#include "platform/os/FileReplace.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <unistd.h>

namespace os
{
namespace
{

bool WriteAll(int fd, const char* pData, size_t size)
{
  while (size > 0)
  {
    // write may take fewer bytes than asked, so the loop advances by what it took; 10 written of
    // 100 leaves 90 for the next call.
    const ssize_t written = write(fd, pData, size);
    if (written < 0)
    {
      // A signal interrupted the call before anything was written, so the same bytes are tried
      // again.
      if (errno == EINTR)
        continue;
      return false;
    }
    pData += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

} // namespace

bool WriteFileReplacing(const char* pPath, const void* pData, size_t size)
{
  if (!pPath || !pPath[0] || (!pData && size > 0))
    return false;
  // A new name beside the file, created exclusively with the permissions of any new file.
  static std::atomic<unsigned> counter{0};
  std::string temporary;
  int fd = -1;
  // The name joins the process id and a process-wide counter, such as "a.cfg.tmp1234-0". With
  // O_EXCL a taken name fails with EEXIST, and the loop tries the next counter, up to 16 times;
  // any other error gives up at once.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt)
  {
    temporary = std::string(pPath) + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST)
      return false;
  }
  if (fd < 0)
    return false;

  bool ok = WriteAll(fd, static_cast<const char*>(pData), size);
  // close is checked as well, because a write error can show only there; its result counts even
  // when writing already failed.
  ok = close(fd) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), pPath) == 0;
  if (!ok)
    std::remove(temporary.c_str());
  return ok;
}

} // namespace os
