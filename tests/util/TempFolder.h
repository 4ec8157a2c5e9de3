#pragma once

// A fresh folder under /tmp for one test, removed with everything in it when the test ends.

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <unistd.h>

namespace testutil
{

class TempFolder
{
public:
  TempFolder()
  {
    char name[] = "/tmp/sheercut-test-XXXXXX";
    if (mkdtemp(name))
      mPath = name;
  }

  ~TempFolder()
  {
    if (!mPath.empty())
      nftw(mPath.c_str(), Remove, 16, FTW_DEPTH | FTW_PHYS);
  }

  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  /** The folder, without a trailing '/'; empty when it could not be made. */
  const std::string& Path() const { return mPath; }

  /** The folder joined with a relative name. */
  std::string operator/(const std::string& name) const { return mPath + "/" + name; }

  /** Writes a file in the folder with the given bytes; true on success. */
  bool WriteFile(const std::string& name, const std::string& bytes) const
  {
    FILE* pFile = std::fopen((*this / name).c_str(), "wb");
    if (!pFile)
      return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    return std::fclose(pFile) == 0 && ok;
  }

private:
  static int Remove(const char* pPath, const struct stat*, int, struct FTW*) { return std::remove(pPath); }

  std::string mPath;
};

} // namespace testutil
