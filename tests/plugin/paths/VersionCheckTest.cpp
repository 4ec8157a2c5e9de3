/*
 * Drives the version check against a LocalHttpServer on 127.0.0.1. Fetch builds the address with
 * MakeVersionCheckURL and hands it to FetchAndCompareVersion. Each test then checks the result
 * code, the library code and error text left in the fixture, and the request line the server saw.
 * Parameterised cases map an HTTP status and body to a result code. The other tests cover a closed
 * port, a stalled server cut off by the transfer limit, an overlong answer, escaping, the
 * 1023-character address limit, the three-number parse and the message for each code.
 */
#include "plugin/VersionCheck.h"

#include "util/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <cstdlib>
#include <curl/curl.h>
#include <string>

using testutil::LocalHttpServer;

namespace {

// The tests talk to 127.0.0.1 only: no proxy from the environment may come between.
class VersionCheckTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // This runs before every test, so each Fetch sees none of these variables; libcurl reads them
    // to choose a proxy.
    for (const char* pName : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(pName);
  }

  // Fetches the version-check path of a site; leaves the error text and library code behind.
  int Fetch(const std::string& site, long transferLimitMs = 5000)
  {
    WDL_String url;
    EXPECT_TRUE(MakeVersionCheckURL(url, site.c_str(), "Sheercut"));
    // The sentinel is reset on every call, so any other value found later was written by
    // FetchAndCompareVersion during this transfer.
    mCurlResult = -12345;
    return FetchAndCompareVersion(url.Get(), mErrorText, mCurlResult, transferLimitMs);
  }

  // Starts as a known text so a test can tell whether the transfer wrote a message into it.
  char mErrorText[kVersionCheckErrorTextSize] = "untouched";
  int mCurlResult = -12345;
};

// One row of the status-and-body table; name only labels the case in test output and in the
// generated test name.
struct AnswerCase
{
  const char* name;
  int status;
  std::string body;
  int expected;
};

void PrintTo(const AnswerCase& c, std::ostream* pStream) { *pStream << c.name; }

class VersionCheckAnswerTest : public VersionCheckTest, public ::testing::WithParamInterface<AnswerCase>
{
};

TEST_P(VersionCheckAnswerTest, AnswerGivesResultCode)
{
  const AnswerCase& c = GetParam();
  LocalHttpServer server({c.status, c.body, false});
  // A zero port ends the case before any fetch is tried.
  ASSERT_NE(server.Port(), 0);
  // For SameWeightedSum, 0.100.3 gives (0 * 100 + 100) * 100 + 3 = 10003, the same as our own
  // 1.0.3, so it counts as up to date. A 204 with no body is a completed transfer with nothing to
  // parse, so it is not found rather than failed.
  EXPECT_EQ(Fetch(server.Site()), c.expected) << "answer \"" << c.body << "\"";
  // Exactly one request line must arrive, so the 301 case also shows that the redirect is not
  // followed, and no case retries.
  ASSERT_EQ(server.RequestLines().size(), 1u);
  // The exact line pins the path and query built by MakeVersionCheckURL, the plain product name
  // and HTTP/1.1.
  EXPECT_EQ(server.RequestLines()[0], "GET /versioncheck?productname=Sheercut HTTP/1.1");
}

// Our own version is 1.0.3, i.e. (1 * 100 + 0) * 100 + 3 = 10003.
INSTANTIATE_TEST_SUITE_P(
  Answers, VersionCheckAnswerTest,
  ::testing::Values(AnswerCase{"Equal", 200, "1.0.3", kVersionCheckUpToDate},
                    AnswerCase{"Newer", 200, "1.0.4", kVersionCheckUpdate},
                    AnswerCase{"Older", 200, "1.0.2", kVersionCheckOlder},
                    AnswerCase{"NewerWithText", 200, "2.0.0 and more text", kVersionCheckUpdate},
                    AnswerCase{"TwoNumbers", 200, "1.1", kVersionCheckNotFound},
                    AnswerCase{"SameWeightedSum", 200, "0.100.3", kVersionCheckUpToDate},
                    AnswerCase{"Empty", 200, "", kVersionCheckNotFound},
                    AnswerCase{"NotANumber", 200, "<html>1.0.4</html>", kVersionCheckNotFound},
                    AnswerCase{"ServerError", 500, "9.9.9", kVersionCheckFailed},
                    AnswerCase{"NotFound", 404, "9.9.9", kVersionCheckFailed},
                    AnswerCase{"Redirect", 301, "9.9.9", kVersionCheckFailed},
                    AnswerCase{"NoContent", 204, "", kVersionCheckNotFound}),
  [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(VersionCheckTest, SuccessfulTransferLeavesLibraryCodeZero)
{
  LocalHttpServer server({200, "1.0.4", false});
  ASSERT_EQ(Fetch(server.Site()), kVersionCheckUpdate);
  // A completed transfer leaves CURLE_OK even though the answer names a newer version; the
  // comparison outcome is only in the return value.
  EXPECT_EQ(mCurlResult, CURLE_OK);
  // The error text is filled on success too, with libcurl's text for CURLE_OK.
  EXPECT_STREQ(mErrorText, curl_easy_strerror(CURLE_OK));
}

TEST_F(VersionCheckTest, ErrorStatusIsAFailedTransferWithItsText)
{
  LocalHttpServer server({500, "9.9.9", false});
  ASSERT_EQ(Fetch(server.Site()), kVersionCheckFailed);
  // A 500 status comes back from the library as CURLE_HTTP_RETURNED_ERROR, so the body 9.9.9 is
  // never compared.
  EXPECT_EQ(mCurlResult, CURLE_HTTP_RETURNED_ERROR);
  EXPECT_NE(std::string(mErrorText), "untouched");
  EXPECT_NE(mErrorText[0], '\0');
}

TEST_F(VersionCheckTest, ClosedPortIsAFailedTransfer)
{
  // This port has no listener, so the connection is refused instead of waiting for a timeout.
  const int port = LocalHttpServer::ClosedPort();
  ASSERT_NE(port, 0);
  EXPECT_EQ(Fetch("http://127.0.0.1:" + std::to_string(port)), kVersionCheckFailed);
  EXPECT_EQ(mCurlResult, CURLE_COULDNT_CONNECT);
  EXPECT_STREQ(mErrorText, curl_easy_strerror(CURLE_COULDNT_CONNECT));
}

TEST_F(VersionCheckTest, StalledServerEndsAtTheTransferLimit)
{
  LocalHttpServer server({200, "", true});
  const auto start = std::chrono::steady_clock::now();
  // A 300 ms limit replaces the 5000 ms default to keep the test short; the server never answers,
  // so the library code must be a timeout.
  EXPECT_EQ(Fetch(server.Site(), 300), kVersionCheckFailed);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(mCurlResult, CURLE_OPERATION_TIMEDOUT);
  // The limit ends it; without one the transfer would wait for the server forever.
  EXPECT_LT(elapsed, std::chrono::seconds(10));
}

TEST_F(VersionCheckTest, OverlongAnswerStopsTheTransfer)
{
  std::string body = "1.0.4 ";
  // The body is six characters plus kVersionCheckMaxAnswerBytes, so it passes the cap by six.
  // Although it starts with a newer version, the cut transfer is a failure with CURLE_WRITE_ERROR,
  // not an update.
  body.append(kVersionCheckMaxAnswerBytes, 'x');
  LocalHttpServer server({200, body, false});
  EXPECT_EQ(Fetch(server.Site()), kVersionCheckFailed);
  EXPECT_EQ(mCurlResult, CURLE_WRITE_ERROR);
}

TEST(VersionCheckURL, ProductNameIsAppendedAndEscaped)
{
  WDL_String url;
  ASSERT_TRUE(MakeVersionCheckURL(url, "https://site.example", "Sheercut"));
  EXPECT_STREQ(url.Get(), "https://site.example/versioncheck?productname=Sheercut");
  ASSERT_TRUE(MakeVersionCheckURL(url, "https://site.example", "A b&c=d/e"));
  // Space, &, = and / become %20, %26, %3D and %2F, so the whole name stays one query value.
  EXPECT_STREQ(url.Get(), "https://site.example/versioncheck?productname=A%20b%26c%3Dd%2Fe");
}

TEST(VersionCheckURL, RefusesAddressLongerThan1023Characters)
{
  WDL_String url;
  const std::string prefix = "https://site.example/versioncheck?productname=";
  // With this length the full address is exactly 1023 characters; one more character makes 1024,
  // which is refused.
  const std::string fits(1023 - prefix.size(), 'a');
  ASSERT_TRUE(MakeVersionCheckURL(url, "https://site.example", fits.c_str()));
  EXPECT_EQ(url.GetLength(), 1023);
  EXPECT_FALSE(MakeVersionCheckURL(url, "https://site.example", (fits + "a").c_str()));
  // A refused address leaves url empty; it does not keep the earlier 1023-character result.
  EXPECT_EQ(url.GetLength(), 0);
}

TEST(VersionCheckParse, ReadsThreeNumbersAsTheCLibraryDoes)
{
  struct Case
  {
    const char* text;
    bool ok;
    long long version;
  } cases[] = {
    {"1.0.3", true, 10003},         {" 1.0.4", true, 10004},      {"1. 2.3", true, 10203},
    {"2.0.0 and more", true, 20000}, {"1.2.3.4", true, 10203},     {"-1.0.0", true, -10000},
    {"1.1", false, 0},              {"1 .0.4", false, 0},         {"a1.0.4", false, 0},
    {"", false, 0},                 {"1..3", false, 0},           {"99999999999.0.0", false, 0},
  };
  for (const Case& c : cases)
  {
    // -1 is only a filler; version is checked only for accepted texts.
    long long version = -1;
    EXPECT_EQ(ParseVersionNumber(c.text, version), c.ok) << c.text;
    if (c.ok)
    {
      EXPECT_EQ(version, c.version) << c.text;
    }
  }
}

TEST(VersionCheckMessage, TextOfEveryResultCode)
{
  // Codes 0, 1, 3, 4 and 5 have texts; 2 and out-of-range codes such as -1 and 6 give Unknown.
  EXPECT_STREQ(GetVersionCheckMessage(-1), "Unknown");
  EXPECT_STREQ(GetVersionCheckMessage(0), "Service not available");
  EXPECT_STREQ(GetVersionCheckMessage(1), "Product not found");
  EXPECT_STREQ(GetVersionCheckMessage(2), "Unknown");
  EXPECT_STREQ(GetVersionCheckMessage(3), "Plugin is up to date");
  EXPECT_STREQ(GetVersionCheckMessage(4), "Plugin update is available");
  EXPECT_STREQ(GetVersionCheckMessage(5), "Older plugin version available");
  EXPECT_STREQ(GetVersionCheckMessage(6), "Unknown");
}

} // namespace
