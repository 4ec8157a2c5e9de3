/*
 * Checks ClipResponseFileList::Scan on temporary folders. It keeps regular files, and symlinks to
 * them, whose names contain a lowercase clp anywhere. Records are sorted by path, and each
 * record's name is the file name without a trailing .clp. A rescan replaces all records but keeps
 * the selected index. A missing, empty or null folder gives an empty list, and a file whose path
 * does not fit a record is left out.
 */
#include "presets/ClipResponseFileList.h"

#include "util/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using testutil::TempFolder;

namespace {

// Flattens the list into path and name pairs, so one comparison checks both order and content and
// prints both on a mismatch.
std::vector<std::pair<std::string, std::string>> Records(const ClipResponseFileList& list)
{
  std::vector<std::pair<std::string, std::string>> records;
  for (int i = 0; i < list.GetSize(); ++i)
    records.emplace_back(list.Get(i)->mPath, list.Get(i)->mName);
  return records;
}

TEST(ClipResponseFileList, ListsRegularFilesWithClpInTheirNameAlphabetically)
{
  TempFolder folder;
  // x.CLP shows that the match is case-sensitive. clp and myclpfile show that .clp need not be an
  // extension, and such names are kept whole.
  for (const char* name : {"b.clp", "a.clp", "myclpfile", "c.d.clp", "x.CLP", "notes.txt", "clp"})
    ASSERT_TRUE(folder.WriteFile(name, "x"));
  ASSERT_EQ(mkdir((folder / "dir.clp").c_str(), 0777), 0);
  ASSERT_EQ(symlink((folder / "a.clp").c_str(), (folder / "link.clp").c_str()), 0);
  // A link to a folder is skipped like the folder itself, while link.clp, which points at a file,
  // is listed under its own path.
  ASSERT_EQ(symlink((folder / "dir.clp").c_str(), (folder / "dirlink.clp").c_str()), 0);

  ClipResponseFileList list;
  list.Scan(folder.Path().c_str());
  const std::vector<std::pair<std::string, std::string>> expected = {
    {folder / "a.clp", "a"},         {folder / "b.clp", "b"},       {folder / "c.d.clp", "c.d"},
    {folder / "clp", "clp"},         {folder / "link.clp", "link"}, {folder / "myclpfile", "myclpfile"},
  };
  EXPECT_EQ(Records(list), expected);
}

TEST(ClipResponseFileList, RescanReplacesRecordsAndKeepsTheSelection)
{
  TempFolder folder;
  ASSERT_TRUE(folder.WriteFile("a.clp", "x"));
  ASSERT_TRUE(folder.WriteFile("b.clp", "x"));
  ClipResponseFileList list;
  EXPECT_EQ(list.GetSelectedIdx(), -1);
  EXPECT_EQ(list.GetSelectedPath(), nullptr);

  list.Scan(folder.Path().c_str());
  list.SetSelectedIdx(1);
  EXPECT_EQ(list.GetSelectedPath(), folder / "b.clp");

  ASSERT_EQ(unlink((folder / "a.clp").c_str()), 0);
  list.Scan(folder.Path().c_str());
  ASSERT_EQ(list.GetSize(), 1);
  // The selection is an index, not a path: once a.clp is gone, index 1 is past the end, so no path
  // is returned even though b.clp still exists.
  EXPECT_EQ(list.GetSelectedIdx(), 1);
  EXPECT_EQ(list.GetSelectedPath(), nullptr); // the index now lies outside the list
  list.SetSelectedIdx(0);
  EXPECT_EQ(list.GetSelectedPath(), folder / "b.clp");
}

TEST(ClipResponseFileList, UnreadableOrMissingFolderGivesAnEmptyList)
{
  TempFolder folder;
  ASSERT_TRUE(folder.WriteFile("a.clp", "x"));
  ClipResponseFileList list;
  list.Scan(folder.Path().c_str());
  ASSERT_EQ(list.GetSize(), 1);
  list.Scan((folder / "missing").c_str());
  EXPECT_EQ(list.GetSize(), 0);
  list.Scan("");
  EXPECT_EQ(list.GetSize(), 0);
  list.Scan(nullptr);
  EXPECT_EQ(list.GetSize(), 0);
}

TEST(ClipResponseFileList, PathsThatDoNotFitARecordAreLeftOut)
{
  // Nested folders make a path longer than a record holds; a cut path would name another file.
  TempFolder folder;
  std::string deep = folder.Path();
  // Each level adds 201 characters until the folder path alone reaches the record size, so no file
  // path inside it can fit.
  while (deep.size() < ClipResponseFileRecord::kTextSize)
  {
    deep += "/" + std::string(200, 'f');
    ASSERT_EQ(mkdir(deep.c_str(), 0777), 0);
  }
  FILE* pFile = std::fopen((deep + "/long.clp").c_str(), "wb");
  ASSERT_NE(pFile, nullptr);
  std::fclose(pFile);
  ClipResponseFileList list;
  list.Scan(deep.c_str());
  // The file is skipped rather than stored under a cut path.
  EXPECT_EQ(list.GetSize(), 0);

  // The same file name in a short folder is listed.
  ASSERT_TRUE(folder.WriteFile("long.clp", "x"));
  list.Scan(folder.Path().c_str());
  EXPECT_EQ(list.GetSize(), 1);
}

} // namespace
