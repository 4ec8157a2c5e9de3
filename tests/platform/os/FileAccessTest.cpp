/*
 * Checks the path helpers against the real file system inside a temporary folder: folder creation
 * one level at a time, narrow UTF-8 and wide UTF-16 names reaching the same files, and, on POSIX,
 * regular-file opening that refuses folders, FIFOs and devices without blocking. A local helper
 * confirms folders independently of the code under test, through std::filesystem on Windows and
 * stat elsewhere.
 */
#include "platform/os/FileAccess.h"

#include "platform/os/RegularFileCase.h"
#if !defined(_WIN32)
#include "util/FifoGuard.h"
#endif
#include "util/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#if defined(_WIN32)
#include <filesystem>
#else
#include <sys/stat.h>
#endif

namespace
{
bool IsFolder(const std::string& path)
{
#if defined(_WIN32)
  std::error_code error;
  // The error_code overload returns false instead of throwing when the path cannot be examined,
  // and u8path reads the bytes as UTF-8.
  return std::filesystem::is_directory(std::filesystem::u8path(path), error);
#else
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
#endif
}
} // namespace

TEST(FileAccess, CreateDirectoryIfMissingMakesOneLevel)
{
  testutil::TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  const std::string folder = temp / "Sheercut";
  EXPECT_FALSE(os::PathExists(folder.c_str()));
  EXPECT_TRUE(os::CreateDirectoryIfMissing(folder.c_str()));
  EXPECT_TRUE(IsFolder(folder));
  EXPECT_TRUE(os::CreateDirectoryIfMissing(folder.c_str())) << "an existing folder is fine";
  // CreateDirectory, unlike the IfMissing variant, reports false for a folder that already exists.
  EXPECT_FALSE(os::CreateDirectory(folder.c_str())) << "but it is not created twice";

  // Only one level: a missing parent is not made.
  const std::string deep = temp / "missing/VST3";
  EXPECT_FALSE(os::CreateDirectoryIfMissing(deep.c_str()));
  EXPECT_FALSE(os::PathExists((temp / "missing").c_str()));

  // A file in the way is not a folder.
  ASSERT_TRUE(temp.WriteFile("file", "x"));
  // Only an existing folder satisfies the call; a regular file of that name makes it fail.
  EXPECT_FALSE(os::CreateDirectoryIfMissing((temp / "file").c_str()));

  EXPECT_FALSE(os::CreateDirectoryIfMissing(nullptr));
  EXPECT_FALSE(os::CreateDirectoryIfMissing(""));
  EXPECT_FALSE(os::PathExists(static_cast<const char*>(nullptr)));
}

TEST(FileAccess, WidePathsReachTheSameFiles)
{
  testutil::TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  // The UTF-8 name is spelled out in bytes; the UTF-16 path is the compiler's encoding.
  const std::string utf8Folder = temp / "M\xC3\xBCller \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\x9B";
  std::u16string wideFolder;
  // Widening byte by byte is correct only because the temporary path is ASCII; a multi-byte name
  // would be split into wrong units.
  for (char c : temp.Path())
    wideFolder += static_cast<char16_t>(static_cast<unsigned char>(c)); // the temporary folder is ASCII
  wideFolder += u"/Müller 日本 🎛";

  EXPECT_FALSE(os::PathExists(wideFolder.c_str()));
  EXPECT_TRUE(os::CreateDirectory(wideFolder.c_str()));
  EXPECT_TRUE(IsFolder(utf8Folder));
  EXPECT_TRUE(os::PathExists(wideFolder.c_str()));

  const std::u16string wideFile = wideFolder + u"/Wärme.krs";
  FILE* pOut = os::OpenFile(wideFile.c_str(), u"wb");
  ASSERT_NE(pOut, nullptr);
  std::fputs("<PresetXMLTree/>", pOut);
  std::fclose(pOut);

  // Reading back through the UTF-8 spelling shows that both encodings name the same file.
  FILE* pIn = os::OpenFile((utf8Folder + "/W\xC3\xA4rme.krs").c_str(), "rb");
  ASSERT_NE(pIn, nullptr);
  char text[32] = {};
  // 16 is the length of the written text; the buffer leaves room for a zero terminator.
  EXPECT_EQ(std::fread(text, 1, sizeof text - 1, pIn), 16u);
  std::fclose(pIn);
  EXPECT_STREQ(text, "<PresetXMLTree/>");

  EXPECT_EQ(os::OpenFile((wideFolder + u"/none.krs").c_str(), u"rb"), nullptr);
  EXPECT_EQ(os::OpenFile(static_cast<const char16_t*>(nullptr), u"rb"), nullptr);
  EXPECT_EQ(os::OpenFile(u"", u"rb"), nullptr);
  EXPECT_EQ(os::OpenFile(wideFile.c_str(), u""), nullptr);
}

#if !defined(_WIN32) // POSIX FIFOs and devices; Windows' own cases are in win/WindowsFacilitiesTest.cpp
// Only a regular file of at most the bound opens; nothing else the path may name is waited on.
TEST(FileAccess, RegularFileOpeningRefusesEverythingElseAtOnce)
{
  testutil::TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  ASSERT_TRUE(temp.WriteFile("ten", "0123456789"));
  const std::string fifo = temp / "fifo";
  // Opening a FIFO with no writer for reading would block, so each case runs through
  // FinishesWithoutWaitingOn on this FIFO.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const RegularFileCase cases[] = {
    {temp / "ten", 10, os::EFileOpenResult::kOpened},
    {temp / "ten", 9, os::EFileOpenResult::kTooLarge},
    {temp / "missing", 10, os::EFileOpenResult::kCannotOpen},
    {"", 10, os::EFileOpenResult::kCannotOpen},
    {temp.Path(), 10, os::EFileOpenResult::kNotRegular},
    {fifo, 10, os::EFileOpenResult::kNotRegular},
    {"/dev/zero", 10, os::EFileOpenResult::kNotRegular},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.path);
    // Starting from kOpened means a call that never writes the result fails every case except the
    // one expecting kOpened.
    os::EFileOpenResult result = os::EFileOpenResult::kOpened;
    FILE* pFile = nullptr;
    EXPECT_TRUE(testutil::FinishesWithoutWaitingOn(
      fifo, [&] { pFile = os::OpenRegularFileForReading(c.path.c_str(), c.maxBytes, &result); }));
    ExpectOpening(c, pFile, result);
  }
  // An empty wide path is refused too; here the result pointer is left out.
  EXPECT_EQ(os::OpenRegularFileForReading(u"", 10), nullptr);
}
#endif
