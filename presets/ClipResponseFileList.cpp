#include "presets/ClipResponseFileList.h"

#include "platform/os/CodePage.h"
#include "platform/os/FolderListing.h"
#include "platform/os/PathSeparator.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Length of text cut to at most maxLength bytes without splitting a UTF-8 sequence.
int CutAtCharacter(const char* pText, int length, int maxLength)
{
  if (length <= maxLength)
    return length;
  int cut = maxLength;
  while (cut > 0 && (static_cast<unsigned char>(pText[cut]) & 0xC0) == 0x80)
    --cut;
  return cut;
}

} // namespace

void ClipResponseFileList::Scan(const char* pFolder)
{
  Empty();
  std::vector<std::string> names;
  if (!pFolder || os::ListRegularFiles(pFolder, "clp", os::kNameContains, names) <= 0)
    return;

  for (const std::string& name : names)
  {
    // The folder listing gives names in the ANSI code page; paths are UTF-8.
    std::string path = std::string(pFolder) + os::kPathSeparator;
    if (!os::AppendANSIAsUTF8(name, path))
      continue;
    if (path.size() >= static_cast<size_t>(ClipResponseFileRecord::kTextSize))
      continue; // a cut path would name another file

    auto* pRecord = new ClipResponseFileRecord;
    std::memcpy(pRecord->mPath, path.c_str(), path.size() + 1);
    const size_t dot = name.rfind('.');
    const int nameLength = static_cast<int>(dot == std::string::npos ? name.size() : dot);
    std::snprintf(pRecord->mName, sizeof(pRecord->mName), "%.*s",
                  CutAtCharacter(name.c_str(), nameLength, kMaxNameLength), name.c_str());
    if (!mFiles.Add(pRecord))
    {
      delete pRecord;
      return;
    }
  }
}

const char* ClipResponseFileList::GetSelectedPath() const
{
  const ClipResponseFileRecord* pRecord = Get(mSelectedIdx);
  return pRecord && pRecord->mPath[0] ? pRecord->mPath : nullptr;
}
