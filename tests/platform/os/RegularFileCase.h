#pragma once
// One case of OpenRegularFileForReading over a folder holding "ten" ("0123456789"): the result it
// must give, and the file's ten bytes read back where it opens.

#include "platform/os/FileAccess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

struct RegularFileCase
{
  std::string path;
  long long maxBytes;
  os::EFileOpenResult expected;
};

inline void ExpectOpening(const RegularFileCase& c, FILE* pFile, os::EFileOpenResult result)
{
  EXPECT_EQ(result, c.expected);
  EXPECT_EQ(pFile != nullptr, c.expected == os::EFileOpenResult::kOpened);
  if (pFile)
  {
    char text[16] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof(text), pFile), 10u);
    EXPECT_STREQ(text, "0123456789");
    std::fclose(pFile);
  }
}
