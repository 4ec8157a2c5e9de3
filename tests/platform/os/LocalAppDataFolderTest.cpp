/*
 * Checks how the local application data folder is derived. An absolute XDG_DATA_HOME wins, with
 * trailing slashes removed; otherwise HOME plus /.local/share is used; without a usable HOME, the
 * password database's home folder is used. The fixture saves both variables in SetUp and restores
 * them in TearDown, unsetting any that were absent, so each test may change them freely.
 */
#include "platform/os/LocalAppDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace
{
// Saves and restores the two variables the lookup reads.
class LocalAppDataFolderTest : public testing::Test
{
protected:
  void SetUp() override
  {
    Save("XDG_DATA_HOME", mDataHome, mHadDataHome);
    Save("HOME", mHome, mHadHome);
  }

  void TearDown() override
  {
    Restore("XDG_DATA_HOME", mDataHome, mHadDataHome);
    Restore("HOME", mHome, mHadHome);
  }

  static void Set(const char* pName, const char* pValue)
  {
    if (pValue)
      setenv(pName, pValue, 1);
    else
      unsetenv(pName);
  }

private:
  static void Save(const char* pName, std::string& value, bool& had)
  {
    const char* p = std::getenv(pName);
    had = p != nullptr;
    // had keeps an unset variable apart from one set to the empty string.
    value = p ? p : "";
  }

  static void Restore(const char* pName, const std::string& value, bool had)
  {
    Set(pName, had ? value.c_str() : nullptr);
  }

  std::string mDataHome, mHome;
  bool mHadDataHome = false, mHadHome = false;
};
} // namespace

TEST_F(LocalAppDataFolderTest, FollowsTheXdgRules)
{
  struct Case { const char* dataHome; const char* home; const char* expected; };
  const Case cases[] = {
    {"/data/xdg", "/home/u", "/data/xdg"},
    {"/data/xdg/", "/home/u", "/data/xdg"},           // trailing '/' dropped
    {"/data/Müller", "/home/u", "/data/Müller"},       // UTF-8 kept as it is
    {"relative/xdg", "/home/u", "/home/u/.local/share"}, // a relative value is ignored
    {"", "/home/u", "/home/u/.local/share"},
    {nullptr, "/home/u", "/home/u/.local/share"},
    {nullptr, "/home/u//", "/home/u/.local/share"},
    {nullptr, "/", "/.local/share"},
  };
  for (const Case& c : cases)
  {
    Set("XDG_DATA_HOME", c.dataHome);
    Set("HOME", c.home);
    std::string folder = "stale";
    EXPECT_TRUE(os::GetLocalAppDataFolder(folder));
    EXPECT_EQ(folder, c.expected) << (c.dataHome ? c.dataHome : "(unset)") << " / " << c.home;
  }
}

TEST_F(LocalAppDataFolderTest, WithoutHomeUsesThePasswordDatabase)
{
  const passwd* pEntry = getpwuid(getuid());
  if (!pEntry || !pEntry->pw_dir || pEntry->pw_dir[0] != '/')
    GTEST_SKIP() << "no password entry for this user";
  std::string home = pEntry->pw_dir;
  // The expected value is derived as the code under test does: trailing slashes trimmed, and a
  // root home adding nothing before /.local/share.
  while (home.size() > 1 && home.back() == '/')
    home.pop_back();
  const std::string expected = (home == "/" ? std::string() : home) + "/.local/share";
  Set("XDG_DATA_HOME", nullptr);
  // Unset, empty and relative HOME values all fall back to the database entry.
  for (const char* pHome : {static_cast<const char*>(nullptr), "", "not/absolute"})
  {
    Set("HOME", pHome);
    std::string folder;
    EXPECT_TRUE(os::GetLocalAppDataFolder(folder));
    EXPECT_EQ(folder, expected);
  }
}
