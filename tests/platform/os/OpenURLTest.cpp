/*
 * Tests launching an address through an external opener, with a shell script written into a
 * temporary folder standing as the launcher. The script records its argument count and then each
 * argument on its own line, and a polling reader returns that record. A test can thus check that
 * the address arrived as exactly one argument, and that bad addresses or launchers never start it.
 */
#include "platform/os/OpenURL.h"

#include "util/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace
{
// A stand-in launcher that records how many arguments it got and each one on its own line.
class OpenURLTest : public testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_FALSE(mTemp.Path().empty());
    mLauncher = mTemp / "fake-open";
    mRecord = mTemp / "record";
    ASSERT_TRUE(mTemp.WriteFile("fake-open",
                                "#!/bin/sh\n"
                                "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + mRecord + ".tmp'\n"
                                "mv '" + mRecord + ".tmp' '" + mRecord + "'\n"));
    ASSERT_EQ(chmod(mLauncher.c_str(), 0755), 0);
  }

  // The launcher runs detached: wait for its record.
  std::string WaitForRecord() const
  {
    // 500 tries of 10 ms give the detached launcher about five seconds.
    for (int i = 0; i < 500; ++i)
    {
      std::ifstream in(mRecord);
      if (in)
      {
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "<no record>";
  }

  testutil::TempFolder mTemp;
  std::string mLauncher, mRecord;
};
} // namespace

TEST_F(OpenURLTest, AddressReachesTheLauncherAsOneUninterpretedArgument)
{
  // The address carries shell syntax; a record of one argument equal to it, and no file named
  // pwned, show it was passed on without a shell.
  const std::string url = "https://example.com/a b?x=1&y=$(touch pwned);`id` 'q' \"r\" | * ~ \\";
  ASSERT_TRUE(os::OpenURLWith(mLauncher.c_str(), url.c_str()));
  EXPECT_EQ(WaitForRecord(), "1\n" + url + "\n");
  struct stat status;
  EXPECT_NE(stat("pwned", &status), 0) << "nothing of the address ran";
}

TEST_F(OpenURLTest, LauncherIsFoundOnThePath)
{
  const char* pOldPath = std::getenv("PATH");
  const std::string oldPath = pOldPath ? pOldPath : "";
  // The leading /nonexistent entry checks that the search moves past a missing folder.
  setenv("PATH", ("/nonexistent:" + mTemp.Path() + ":/usr/bin:/bin").c_str(), 1);
  const bool started = os::OpenURLWith("fake-open", "file:///home/u/.local/share/Sheercut");
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_TRUE(started);
  EXPECT_EQ(WaitForRecord(), "1\nfile:///home/u/.local/share/Sheercut\n");
}

TEST_F(OpenURLTest, BadAddressesAndMissingLauncherAreRefused)
{
  // Refused: null, empty, addresses starting with a dash, and addresses holding control
  // characters.
  for (const char* pURL : {static_cast<const char*>(nullptr), "", "-e", "--help", "a\nb", "tab\there", "del\x7f"})
    EXPECT_FALSE(os::OpenURLWith(mLauncher.c_str(), pURL)) << (pURL ? pURL : "(null)");
  EXPECT_FALSE(os::OpenURLWith("sheercut-no-such-launcher", "https://example.com"));
  EXPECT_FALSE(os::OpenURLWith((mTemp / "absent").c_str(), "https://example.com"));
  EXPECT_FALSE(os::OpenURLWith(nullptr, "https://example.com"));
  std::ifstream in(mRecord);
  EXPECT_FALSE(in) << "the launcher never ran";
}
