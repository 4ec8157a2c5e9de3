/*
 * POSIX file-system calls. Each UTF-16 form converts its path (and mode) to UTF-8 with ToUTF8 and
 * then calls the UTF-8 form; a failed conversion returns false or null. The UTF-8 forms refuse a
 * null or empty path before any system call. OpenRegularFileForReading opens without blocking,
 * checks the type and size on the opened descriptor, and only then wraps it in a stdio stream. It
 * closes the descriptor on every path that returns null.
 */
#include "platform/os/FileAccess.h"

#include "platform/os/CodePage.h"

#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace os
{
namespace
{

// The UTF-8 form of a zero-terminated UTF-16 text; false for null or empty.
bool ToUTF8(const char16_t* pText, std::string& utf8)
{
  if (!pText || !pText[0])
    return false;
  // With a source length of -1 the count includes the converted terminator, which pop_back later
  // drops; a count of 1 or less means nothing but the terminator came out.
  const int length = WideCharToMultiByte(kCodePageUTF8, pText, -1, nullptr, 0);
  if (length <= 1)
    return false;
  utf8.assign(static_cast<size_t>(length), '\0');
  // The second call fills the buffer; a count other than the first one means the conversion failed
  // or gave a different length.
  if (WideCharToMultiByte(kCodePageUTF8, pText, -1, &utf8[0], length) != length)
    return false;
  utf8.pop_back(); // the converted terminator
  return true;
}

} // namespace

bool PathExists(const char* pPath)
{
  struct stat status;
  // stat follows symbolic links, so a link to nothing counts as missing.
  return pPath && pPath[0] && stat(pPath, &status) == 0;
}

bool PathExists(const char16_t* pPath)
{
  std::string path;
  return ToUTF8(pPath, path) && PathExists(path.c_str());
}

bool CreateDirectory(const char* pPath)
{
  // The process umask reduces mode 0777; mkdir fails on a path that already exists, so that case
  // returns false.
  return pPath && pPath[0] && mkdir(pPath, 0777) == 0;
}

bool CreateDirectory(const char16_t* pPath)
{
  std::string path;
  return ToUTF8(pPath, path) && CreateDirectory(path.c_str());
}

bool CreateDirectoryIfMissing(const char* pPath)
{
  if (!pPath || !pPath[0])
    return false;
  // The result of the creation is not checked: only the final stat decides, so a folder that
  // another process made in between still counts.
  if (!PathExists(pPath))
    CreateDirectory(pPath);
  struct stat status;
  return stat(pPath, &status) == 0 && S_ISDIR(status.st_mode);
}

FILE* OpenFile(const char* pPath, const char* pMode)
{
  if (!pPath || !pPath[0] || !pMode || !pMode[0])
    return nullptr;
  return std::fopen(pPath, pMode);
}

FILE* OpenFile(const char16_t* pPath, const char16_t* pMode)
{
  std::string path, mode;
  if (!ToUTF8(pPath, path) || !ToUTF8(pMode, mode))
    return nullptr;
  return OpenFile(path.c_str(), mode.c_str());
}

FILE* OpenRegularFileForReading(const char* pPath, long long maxBytes, EFileOpenResult* pResult)
{
  EFileOpenResult unused;
  // Callers may pass null for pResult; the local then absorbs every write.
  EFileOpenResult& result = pResult ? *pResult : unused;
  result = EFileOpenResult::kCannotOpen;
  if (!pPath || !pPath[0])
    return nullptr;
  struct stat status;
  // O_NONBLOCK keeps open from waiting on a FIFO without a writer, O_NOCTTY keeps a terminal from
  // becoming the controlling one, and O_CLOEXEC keeps the descriptor out of launched programs.
  const int fd = open(pPath, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
  {
    // Some systems refuse to open a folder for reading: it is no regular file either way.
    if (stat(pPath, &status) == 0 && !S_ISREG(status.st_mode))
      result = EFileOpenResult::kNotRegular;
    return nullptr;
  }
  FILE* pFile = nullptr;
  // Type and size come from the opened descriptor, not the path, so a different file put at the
  // path after the open cannot slip past the checks.
  if (fstat(fd, &status) != 0)
    result = EFileOpenResult::kCannotOpen;
  else if (!S_ISREG(status.st_mode))
    result = EFileOpenResult::kNotRegular;
  else if (status.st_size > maxBytes)
    result = EFileOpenResult::kTooLarge;
  // A regular file never makes a read wait; the stream reads in the ordinary blocking mode.
  else if (fcntl(fd, F_SETFL, O_RDONLY) == 0 && (pFile = fdopen(fd, "rb")) != nullptr)
    result = EFileOpenResult::kOpened;
  // A failed check, fcntl or fdopen leaves pFile null with the descriptor still open here; once
  // fdopen succeeds, closing the stream closes the descriptor.
  if (!pFile)
    close(fd);
  return pFile;
}

FILE* OpenRegularFileForReading(const char16_t* pPath, long long maxBytes, EFileOpenResult* pResult)
{
  std::string path;
  if (!ToUTF8(pPath, path))
  {
    // This form reports a failed conversion itself, because the UTF-8 form that would set the
    // result is never reached.
    if (pResult)
      *pResult = EFileOpenResult::kCannotOpen;
    return nullptr;
  }
  return OpenRegularFileForReading(path.c_str(), maxBytes, pResult);
}

} // namespace os
