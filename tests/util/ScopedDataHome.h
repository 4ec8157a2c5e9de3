#pragma once
// Points XDG_DATA_HOME (where the plug-in's data folder lies) at a fresh temporary folder for the
// lifetime of the object, and puts the old value back afterwards.

#include "util/TempFolder.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace testutil {

class ScopedDataHome
{
public:
  // homeName: a folder of that name inside the temporary folder is the data home (a name with
  // blanks or '%' tests paths that must be written out or escaped); empty: the temporary folder.
  explicit ScopedDataHome(const std::string& homeName = std::string())
  : mHome(homeName.empty() ? mFolder.Path() : mFolder / homeName)
  {
    if (!homeName.empty())
      mkdir(mHome.c_str(), 0755);
    const char* pOld = std::getenv("XDG_DATA_HOME");
    mHadOld = pOld != nullptr;
    if (pOld)
      mOld = pOld;
    setenv("XDG_DATA_HOME", mHome.c_str(), 1);
  }
  ~ScopedDataHome()
  {
    if (mHadOld)
      setenv("XDG_DATA_HOME", mOld.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  ScopedDataHome(const ScopedDataHome&) = delete;
  ScopedDataHome& operator=(const ScopedDataHome&) = delete;

  const TempFolder& Folder() const { return mFolder; }
  const std::string& Home() const { return mHome; }
  // <data home>/Sheercut and <data home>/Sheercut/Headless, created.
  std::string DataFolder() const { return mHome + "/Sheercut"; }
  std::string FormatFolder() const { return DataFolder() + "/Headless"; }
  void CreateFolders() const
  {
    mkdir(DataFolder().c_str(), 0755);
    mkdir(FormatFolder().c_str(), 0755);
  }

private:
  TempFolder mFolder;
  std::string mHome;
  std::string mOld;
  bool mHadOld = false;
};

} // namespace testutil
