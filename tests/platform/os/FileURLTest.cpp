#include "platform/os/FileURL.h"

#include <gtest/gtest.h>

#include <string>

// What the editor hands a desktop opener comes back unchanged through the reader a drop uses: every
// byte that could end, split or escape a URL is written as an escape.
TEST(FileURL, APathWrittenAsAURLReadsBackExactly)
{
  for (const char* path : {"/home/user/Sheercut", "/a b/100% #1?.krs", "/tab\there/new\nline", "/\xC3\xA9t\xC3\xA9/~x-y_z.clp",
                           "/folder/", "/"})
  {
    const std::string url = os::FileURLOfPath(path);
    EXPECT_EQ(url.find_first_of(" %#?\t\n", 7), url.find('%', 7)) << "only escapes: " << url;
    std::string back;
    ASSERT_TRUE(os::PathOfFileURL(url, nullptr, back)) << url;
    EXPECT_EQ(back, path);
  }
  EXPECT_EQ(os::FileURLOfPath("/a b/100%"), "file:///a%20b/100%25");
}
