/*
 * Covers what construction does to the filesystem, the about text, and the manual update check.
 * Each test runs with its own data home from ScopedDataHome. Construction creates a data folder
 * under that home and a format subfolder named by the plugin API string. The update tests point
 * mVersionCheckSite at a LocalHttpServer and call CheckForUpdate. That call returns true only when
 * an update is available and records mUpdateCheckMessage, mResultCode and mMessage.
 */
#include "plugin/Sheercut.h"

#include "util/LocalHttpServer.h"
#include "util/ScopedDataHome.h"
#include "util/TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <curl/curl.h>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using testutil::LocalHttpServer;
using testutil::TempFolder;

namespace {

bool IsFolder(const std::string& path)
{
  struct stat status;
  // True only when the path exists and is a directory; a regular file at the path gives false.
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// True when text has the shape of pattern: '9' stands for a digit, 'A' for an uppercase and 'a' for
// a lowercase letter, '_' for a blank or a digit; every other character stands for itself.
bool HasShape(const std::string& text, const std::string& pattern)
{
  // Each pattern character covers exactly one byte, so texts of a different length cannot match.
  if (text.size() != pattern.size())
    return false;
  for (size_t i = 0; i < text.size(); ++i)
  {
    // The ctype functions need a value representable as unsigned char; a negative char from a high
    // byte would be out of range.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    bool ok;
    switch (pattern[i])
    {
      case '9': ok = std::isdigit(c) != 0; break;
      case 'A': ok = std::isupper(c) != 0; break;
      case 'a': ok = std::islower(c) != 0; break;
      // '_' lets a one-digit day padded with a blank match as well as a two-digit day.
      case '_': ok = c == ' ' || std::isdigit(c) != 0; break;
      default: ok = text[i] == pattern[i]; break;
    }
    if (!ok)
      return false;
  }
  return true;
}

// Splits at each '\n'. Text after the last break is not returned, which is why the check below
// flags it.
std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "every line ends with a line break";
  return lines;
}

// Each test gets its own local data folder.
class IMPlugPathsTest : public ::testing::Test
{
protected:
  // curl reads these proxy variables, so they are removed to make requests go straight to the
  // local server.
  void SetUp() override
  {
    ASSERT_FALSE(mHome.Path().empty());
    for (const char* pName : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(pName);
  }

  // The default null host name leaves the host unidentified.
  std::unique_ptr<Sheercut> MakePlug(const char* hostName = nullptr)
  {
    iplug::InstanceInfo info;
    info.hostName = hostName;
    return std::make_unique<Sheercut>(info);
  }

  // The data home, a fresh folder for each test.
  testutil::ScopedDataHome mDataHome;
  // This reference points into mDataHome, so it must be declared after mDataHome to be initialised
  // after it.
  const TempFolder& mHome = mDataHome.Folder();
};

TEST_F(IMPlugPathsTest, ConstructionCreatesDataAndFormatFolders)
{
  auto plug = MakePlug();
  const std::string data = mHome / "Sheercut";
  const std::string format = data + "/" + plug->GetAPIStr();
  EXPECT_EQ(plug->GetDataPath().Get(), data);
  EXPECT_EQ(plug->GetFormatPath().Get(), format);
  EXPECT_TRUE(IsFolder(data));
  EXPECT_TRUE(IsFolder(format));
}

// Construction must reuse a folder that already exists and leave the files in it alone.
TEST_F(IMPlugPathsTest, ExistingFoldersAndTheirFilesAreKept)
{
  ASSERT_EQ(mkdir((mHome / "Sheercut").c_str(), 0777), 0);
  ASSERT_TRUE(mHome.WriteFile("Sheercut/mine.clp", "keep"));
  auto plug = MakePlug();
  FILE* pFile = std::fopen((mHome / "Sheercut/mine.clp").c_str(), "rb");
  ASSERT_NE(pFile, nullptr);
  char text[8] = {};
  // Four bytes are expected; the zeroed 8-byte buffer keeps the text terminated for the string
  // comparison.
  EXPECT_EQ(std::fread(text, 1, sizeof(text), pFile), 4u);
  std::fclose(pFile);
  EXPECT_STREQ(text, "keep");
  EXPECT_TRUE(IsFolder(plug->GetFormatPath().Get()));
}

TEST_F(IMPlugPathsTest, FoldersThatCannotBeCreatedLeaveConstructionIntact)
{
  // A file where the data folder should be: neither folder can exist.
  ASSERT_TRUE(mHome.WriteFile("Sheercut", "not a folder"));
  auto plug = MakePlug();
  EXPECT_FALSE(IsFolder(plug->GetDataPath().Get()));
  EXPECT_FALSE(IsFolder(plug->GetFormatPath().Get()));
  // A failed folder creation must not stop construction: all parameters still exist.
  EXPECT_EQ(plug->NParams(), kNumParams);
}

// The data home is redirected to a folder that does not exist. Construction must not create that
// parent folder, yet must still report the data path beneath it.
TEST_F(IMPlugPathsTest, OnlyTheTwoLevelsAreCreated)
{
  setenv("XDG_DATA_HOME", (mHome / "missing").c_str(), 1);
  auto plug = MakePlug();
  EXPECT_FALSE(IsFolder(mHome / "missing"));
  EXPECT_EQ(plug->GetDataPath().Get(), mHome / "missing/Sheercut");
}

TEST_F(IMPlugPathsTest, AboutTextOfAnInstanceInAnUnknownHost)
{
  auto plug = MakePlug("Some Host Nobody Knows");
  // The channel pair given to HostReset becomes the first pair on the Channels line; the pair in
  // parentheses stays 2-2 in both tests.
  plug->HostReset(48000.0, 512, 2, 2);
  plug->SetLatency(96);
  WDL_String text;
  plug->MakeAboutText(text);
  const std::vector<std::string> lines = Lines(text.Get());
  // The line count is asserted, so the indexed checks below never read past the end.
  ASSERT_EQ(lines.size(), 19u) << text.Get();

  EXPECT_EQ(lines[0], "Manufacturer: Kestrune");
  EXPECT_EQ(lines[1], "Plugin name: Sheercut");
  EXPECT_EQ(lines[2], "Version: 1.0.3");
  // Build date and time vary between builds, so only their shape is checked.
  EXPECT_TRUE(HasShape(lines[3], "Build date: Aaa _9 9999")) << lines[3];
  EXPECT_TRUE(HasShape(lines[4], "Build time: 99:99:99")) << lines[4];
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], std::string("Format: ") + plug->GetAPIStr() + " x86-64 (INTEL, NANOVG, OPENGL)");
  EXPECT_EQ(lines[7], "Host: Unknown");
  EXPECT_EQ(lines[8], "Channels: 2-2 (2-2)");
  // 96 samples at 48000 Hz is 2.0 ms.
  EXPECT_EQ(lines[9], "Plugin delay: 96 smp (2.0 ms)");
  EXPECT_EQ(lines[10], "Sample Rate: 48000.00 Hz");
  EXPECT_EQ(lines[11], "Block Size: 512 smp");
  EXPECT_EQ(lines[12], "");
  EXPECT_EQ(lines[13], "https://kestrune.example");
  EXPECT_EQ(lines[14], "");
  EXPECT_EQ(lines[15], "Trademarks:");
  EXPECT_EQ(lines[16], "VST/VST3: Steinberg Media Technologies GmbH");
  EXPECT_EQ(lines[17], "AAX: Avid Technology Inc.");
  EXPECT_EQ(lines[18], "AU: Apple Inc.");
}

TEST_F(IMPlugPathsTest, AboutTextShowsConnectedChannelsAndHost)
{
  auto plug = MakePlug("REAPER");
  plug->HostReset(44100.0, 64, 1, 1);
  WDL_String text;
  plug->MakeAboutText(text);
  const std::vector<std::string> lines = Lines(text.Get());
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[7], "Host: Reaper");
  EXPECT_EQ(lines[8], "Channels: 1-1 (2-2)");
  // Zero latency is printed as 0.0 ms.
  EXPECT_EQ(lines[9], "Plugin delay: 0 smp (0.0 ms)");
  EXPECT_EQ(lines[10], "Sample Rate: 44100.00 Hz");
}

TEST_F(IMPlugPathsTest, ShowAboutWithoutEditorDoesNothing)
{
  auto plug = MakePlug();
  ASSERT_EQ(plug->GetUI(), nullptr);
  plug->ShowAbout(); // no editor, no message box: must simply return
  EXPECT_EQ(plug->mUpdateCheckMessage, nullptr);
}

TEST_F(IMPlugPathsTest, ManualCheckReportsAvailableUpdate)
{
  // The server answers 200 with the body "1.0.4", which the plugin reports as an available update.
  LocalHttpServer server({200, "1.0.4", false});
  auto plug = MakePlug();
  plug->mVersionCheckSite.Set(server.Site().c_str());
  EXPECT_TRUE(plug->CheckForUpdate("Sheercut"));
  EXPECT_STREQ(plug->mUpdateCheckMessage, "Plugin update is available");
  EXPECT_EQ(plug->mResultCode, CURLE_OK);
  ASSERT_EQ(server.RequestLines().size(), 1u);
  // The server records the exact request line, so the path and product query are fixed.
  EXPECT_EQ(server.RequestLines()[0], "GET /versioncheck?productname=Sheercut HTTP/1.1");
}

TEST_F(IMPlugPathsTest, ManualCheckIsFalseForEveryOtherResult)
{
  const std::pair<std::string, const char*> cases[] = {
    {"1.0.3", "Plugin is up to date"},
    {"1.0.2", "Older plugin version available"},
    {"1.1", "Product not found"},
  };
  // One instance is reused across three servers, so each check must overwrite the previous
  // message.
  auto plug = MakePlug();
  for (const auto& c : cases)
  {
    LocalHttpServer server({200, c.first, false});
    plug->mVersionCheckSite.Set(server.Site().c_str());
    EXPECT_FALSE(plug->CheckForUpdate("Sheercut")) << c.first;
    EXPECT_STREQ(plug->mUpdateCheckMessage, c.second) << c.first;
  }
}

TEST_F(IMPlugPathsTest, ManualCheckWithoutServiceKeepsLibraryErrorText)
{
  auto plug = MakePlug();
  // ClosedPort gives a port with no listener, so the connection is refused.
  plug->mVersionCheckSite.Set(("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort())).c_str());
  EXPECT_FALSE(plug->CheckForUpdate("Sheercut"));
  EXPECT_STREQ(plug->mUpdateCheckMessage, "Service not available");
  EXPECT_EQ(plug->mResultCode, CURLE_COULDNT_CONNECT);
  // mMessage keeps curl's own error text for the failure code.
  EXPECT_STREQ(plug->mMessage, curl_easy_strerror(CURLE_COULDNT_CONNECT));
}

TEST_F(IMPlugPathsTest, ManualCheckOfStalledServiceEndsAtItsLimit)
{
  // The third field makes the server stall, so only the transfer limit ends the request.
  LocalHttpServer server({200, "", true});
  auto plug = MakePlug();
  plug->mVersionCheckSite.Set(server.Site().c_str());
  // A short limit keeps the test fast; the timeout code shows the limit, not the server, ended the
  // transfer.
  plug->mVersionCheckTransferLimitMs = 300;
  EXPECT_FALSE(plug->CheckForUpdate("Sheercut"));
  EXPECT_STREQ(plug->mUpdateCheckMessage, "Service not available");
  EXPECT_EQ(plug->mResultCode, CURLE_OPERATION_TIMEDOUT);
}

TEST_F(IMPlugPathsTest, FreshInstanceHasNoCheckResult)
{
  auto plug = MakePlug();
  // -1 means no check has run yet.
  EXPECT_EQ(plug->mResultCode, -1);
  EXPECT_STREQ(plug->mMessage, "");
  EXPECT_EQ(plug->mVersionCheckTransferLimitMs, kVersionCheckTransferLimitMs);
  EXPECT_STREQ(plug->mVersionCheckSite.Get(), "https://versioncheck.kestrune.example");
}

} // namespace
