// What the Windows layer adds to the shared tests: the known folder, the ANSI code page, listings
// of wide names, and the refusals of the URL opener.
#include "platform/os/CodePage.h"
#include "platform/os/FileAccess.h"
#include "platform/os/FileURL.h"
#include "platform/os/FolderListing.h"
#include "platform/os/LocalAppDataFolder.h"
#include "platform/os/OpenURL.h"
#include "platform/os/PathSeparator.h"

#include "platform/os/RegularFileCase.h"
#include "util/TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>
#undef CreateDirectory

#include <filesystem>
#include <fstream>

TEST(WindowsFacilities, LocalAppDataIsTheUsersExistingLocalFolder)
{
  std::string folder;
  ASSERT_TRUE(os::GetLocalAppDataFolder(folder));
  ASSERT_GE(folder.size(), 3u);
  EXPECT_EQ(folder.substr(1, 2), ":\\") << folder;
  EXPECT_NE(folder.back(), '\\');
  EXPECT_EQ(folder.substr(folder.size() - 6), "\\Local") << folder;
  EXPECT_TRUE(os::PathExists(folder.c_str()));
}

TEST(WindowsFacilities, AnsiCodePageReplacesWhatItCannotHold)
{
  // A character of every Windows ANSI code page survives; one outside the page becomes its
  // default character (unless the page is UTF-8, which holds everything).
  char16_t wide[] = u"Preset A";
  char ansi[16] = {};
  ASSERT_EQ(os::WideCharToMultiByte(os::kCodePageANSI, wide, -1, ansi, sizeof ansi), 9);
  EXPECT_STREQ(ansi, "Preset A");

  const char16_t* pCJK = u"\u65E5";
  char out[8] = {};
  const int n = os::WideCharToMultiByte(os::kCodePageANSI, pCJK, -1, out, sizeof out);
  if (GetACP() == CP_UTF8)
    EXPECT_STREQ(out, "\xE6\x97\xA5");
  else if (GetACP() == 1252)
  {
    EXPECT_EQ(n, 2);
    EXPECT_STREQ(out, "?");
  }
  std::string utf8 = "x";
  EXPECT_TRUE(os::AppendANSIAsUTF8("Preset", utf8));
  EXPECT_EQ(utf8, "xPreset");
}

TEST(WindowsFacilities, ListingSortsNamesAndSkipsFolders)
{
  testutil::TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  // (Names differ in more than case: Windows' file names ignore it.)
  for (const char* pName : {"b.krs", "a.krs", "C.krs", "c.clp"})
    ASSERT_TRUE(temp.WriteFile(pName, "x"));
  ASSERT_TRUE(os::CreateDirectory((temp / "d.krs").c_str()));
  // A name outside the ANSI code page cannot be named by a narrow listing: it is left out.
  std::ofstream(std::filesystem::path(temp.Path()) / L"\u65E5.krs") << "x";

  std::vector<std::string> names;
  ASSERT_EQ(os::ListRegularFiles(temp.Path().c_str(), ".krs", os::kNameEndsWith, names), GetACP() == CP_UTF8 ? 4 : 3);
  EXPECT_EQ(names[0], "C.krs"); // byte order: capitals first
  EXPECT_EQ(names[1], "a.krs");
  EXPECT_EQ(names[2], "b.krs");

  std::vector<os::FolderEntry> entries;
  EXPECT_GE(os::ScanFolder(temp.Path().c_str(), entries), 6);
  EXPECT_EQ(os::ScanFolder((temp / "missing").c_str(), entries), -1);
  EXPECT_TRUE(entries.empty());
}

TEST(WindowsFacilities, PathsUseBackslashes)
{
  EXPECT_EQ(os::kPathSeparator, '\\');
  EXPECT_TRUE(os::IsPathSeparator('/'));
  EXPECT_TRUE(os::IsPathSeparator('\\'));
}

// A drive's path is written as the shell reads a file URL ("file:///C:/..."), and comes back whole.
TEST(WindowsFacilities, DrivePathsAsFileURLs)
{
  struct Case
  {
    const char* path;
    const char* url;
  };
  for (const Case& c : {Case{"C:\\Users\\A B\\AppData\\Local\\Sheercut", "file:///C:/Users/A%20B/AppData/Local/Sheercut"},
                        Case{"d:\\100% #1?.krs", "file:///d:/100%25%20%231%3F.krs"},
                        Case{"C:\\", "file:///C:/"}})
  {
    EXPECT_EQ(os::FileURLOfPath(c.path), c.url);
    std::string back;
    ASSERT_TRUE(os::PathOfFileURL(c.url, nullptr, back)) << c.url;
    EXPECT_EQ(back, c.path);
  }
  std::string path;
  EXPECT_FALSE(os::PathOfFileURL("file://server/share/x", nullptr, path));
}

TEST(WindowsFacilities, BadAddressesAreRefusedBeforeTheShellSeesThem)
{
  EXPECT_FALSE(os::OpenURL(nullptr));
  EXPECT_FALSE(os::OpenURL(""));
  EXPECT_FALSE(os::OpenURL("-help"));
  EXPECT_FALSE(os::OpenURL("https://example.com/\n"));
  EXPECT_FALSE(os::OpenURLWith("sheercut-no-such-launcher", "https://example.com"));
}

TEST(WindowsFacilities, RegularFileOpeningRefusesFoldersDevicesAndLargeFiles)
{
  testutil::TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  ASSERT_TRUE(temp.WriteFile("ten", "0123456789"));
  const RegularFileCase cases[] = {
    {temp / "ten", 10, os::EFileOpenResult::kOpened},
    {temp / "ten", 9, os::EFileOpenResult::kTooLarge},
    {temp / "missing", 10, os::EFileOpenResult::kCannotOpen},
    {temp.Path(), 10, os::EFileOpenResult::kNotRegular},
    {"NUL", 10, os::EFileOpenResult::kNotRegular},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.path);
    os::EFileOpenResult result = os::EFileOpenResult::kOpened;
    FILE* pFile = os::OpenRegularFileForReading(c.path.c_str(), c.maxBytes, &result);
    ExpectOpening(c, pFile, result);
  }
}
