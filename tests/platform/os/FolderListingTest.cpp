/*
 * Exercises the folder scan and the filtered listing of regular files over a fixture folder
 * holding files, a subfolder, a link to a file and a dangling link. ScanFolder returns every entry
 * with a regular-file flag, and ListRegularFiles returns only the names of regular files that
 * match. Both replace the output's old contents and return -1 for a folder they cannot read.
 */
#include "platform/os/FolderListing.h"

#include "util/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
using Names = std::vector<std::string>;

// A preset folder with the things that must and must not be listed.
class FolderListingTest : public testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_FALSE(mTemp.Path().empty());
    for (const char* pName : {"b.krs", "A.krs", "c.krs.bak", "notes.txt", "Warm.clp", "\xC3\x9C" "ber.krs"})
      ASSERT_TRUE(mTemp.WriteFile(pName, "x"));
    ASSERT_EQ(mkdir((mTemp / "d.krs").c_str(), 0777), 0);         // a folder is not a file
    // The link target is relative, so it resolves inside the fixture folder to b.krs.
    ASSERT_EQ(symlink("b.krs", (mTemp / "link.krs").c_str()), 0);  // a link to a file is one
    ASSERT_EQ(symlink("gone", (mTemp / "broken.krs").c_str()), 0); // a dangling link is not
  }

  testutil::TempFolder mTemp;
};
} // namespace

TEST_F(FolderListingTest, ScanGivesEveryEntryInAlphasortOrder)
{
  std::vector<os::FolderEntry> entries;
  // 11 entries: six files, the subfolder, two links, plus "." and "..".
  ASSERT_EQ(os::ScanFolder(mTemp.Path().c_str(), entries), 11);
  Names names;
  for (const os::FolderEntry& entry : entries)
    names.push_back(entry.name);
  // Byte order (the C locale's collation), "." and ".." included.
  EXPECT_EQ(names, (Names{".", "..", "A.krs", "Warm.clp", "b.krs", "broken.krs", "c.krs.bak", "d.krs", "link.krs",
                          "notes.txt", "\xC3\x9C" "ber.krs"}));
  EXPECT_FALSE(entries[0].isRegularFile);
  EXPECT_TRUE(entries[2].isRegularFile);
  // Index 5 is broken.krs and index 7 is d.krs; index 8, link.krs, counts as a regular file
  // because the flag follows the link.
  EXPECT_FALSE(entries[5].isRegularFile);
  EXPECT_FALSE(entries[7].isRegularFile);
  EXPECT_TRUE(entries[8].isRegularFile);
}

TEST_F(FolderListingTest, RegularFilesFilteredByNamePattern)
{
  struct Case { const char* pattern; os::ENameMatch match; Names expected; };
  const Case cases[] = {
    {".krs", os::kNameEndsWith, {"A.krs", "b.krs", "link.krs", "\xC3\x9C" "ber.krs"}},
    {".krs", os::kNameContains, {"A.krs", "b.krs", "c.krs.bak", "link.krs", "\xC3\x9C" "ber.krs"}},
    {"clp", os::kNameContains, {"Warm.clp"}},
    {".KRS", os::kNameEndsWith, {}}, // case matters, as in the file system
    {"", os::kNameContains, {"A.krs", "Warm.clp", "b.krs", "c.krs.bak", "link.krs", "notes.txt", "\xC3\x9C" "ber.krs"}},
  };
  for (const Case& c : cases)
  {
    // The stale name checks that the list is replaced, not appended to.
    Names names{"stale"};
    EXPECT_EQ(os::ListRegularFiles(mTemp.Path().c_str(), c.pattern, c.match, names),
              static_cast<int>(c.expected.size()));
    EXPECT_EQ(names, c.expected) << c.pattern;
  }
}

TEST(FolderListing, UnreadableFolderIsRefused)
{
  // Prefilled to show that even a failed scan clears the output.
  std::vector<os::FolderEntry> entries{{"stale", true}};
  EXPECT_EQ(os::ScanFolder("/nonexistent/sheercut", entries), -1);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(os::ScanFolder(nullptr, entries), -1);
  EXPECT_EQ(os::ScanFolder("", entries), -1);
  Names names{"stale"};
  EXPECT_EQ(os::ListRegularFiles("/nonexistent/sheercut", ".krs", os::kNameEndsWith, names), -1);
  EXPECT_TRUE(names.empty());
}
