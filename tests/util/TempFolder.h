#pragma once

// A fresh folder under /tmp (on Windows: under the user's temporary folder) for one test, removed
// with everything in it when the test ends. Paths are UTF-8.

#include <cstdio>
#include <cstdlib>
#include <string>
#if defined(_WIN32)
#include <filesystem>
#include <random>
#else
#include <ftw.h>
#include <unistd.h>
#endif

namespace testutil
{

class TempFolder
{
public:
#if defined(_WIN32)
  TempFolder()
  {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::random_device random;
    for (int attempt = 0; attempt < 16 && mPath.empty() && !error; ++attempt)
    {
      const std::filesystem::path folder = base / ("sheercut-test-" + std::to_string(random()));
      if (std::filesystem::create_directory(folder, error))
        mPath = folder.u8string();
    }
  }

  ~TempFolder()
  {
    std::error_code error;
    if (!mPath.empty())
      std::filesystem::remove_all(std::filesystem::u8path(mPath), error);
  }
#else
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
#endif

  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  /** The folder, without a trailing '/'; empty when it could not be made. */
  const std::string& Path() const { return mPath; }

  /** The folder joined with a relative name. */
  std::string operator/(const std::string& name) const { return mPath + kSeparator + name; }

  /** Writes a file in the folder with the given bytes; true on success. */
  bool WriteFile(const std::string& name, const std::string& bytes) const
  {
#if defined(_WIN32)
    FILE* pFile = _wfopen(std::filesystem::u8path(*this / name).c_str(), L"wb");
#else
    FILE* pFile = std::fopen((*this / name).c_str(), "wb");
#endif
    if (!pFile)
      return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    return std::fclose(pFile) == 0 && ok;
  }

private:
#if defined(_WIN32)
  static constexpr const char* kSeparator = "\\";
#else
  static constexpr const char* kSeparator = "/";
  static int Remove(const char* pPath, const struct stat*, int, struct FTW*) { return std::remove(pPath); }
#endif

  std::string mPath;
};

} // namespace testutil
