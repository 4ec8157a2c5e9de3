/*
 * Checks the clip-response codec and its file functions against texts built by hand with the
 * ClpText helpers. EncodeClipResponse must produce the layout byte for byte. DecodeClipResponse
 * runs over a table of damaged texts and over random mutations checked against ReferenceDecode,
 * and it must leave the output values untouched whenever it refuses. The file tests write and read
 * through WriteClipResponseFile and ReadClipResponseFile. They cover replacing an older file, a
 * read that stops at the first line break, size limits, and paths that are not regular files.
 */
#include "presets/ClipResponseFile.h"

#include "ClpText.h"
#include "util/FifoGuard.h"
#include "util/TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace clptest;
using testutil::TempFolder;

namespace {

using Values = double[kNumClipResponseParams];

// Holds the same four-character magic at both ends, version 1 and the sample values; every
// accepted decode in this file must give these values back.
std::string ValidText() { return Text(ClpLayout{{' ', 'P', 'L', 'C'}, 1, SampleValues(), {' ', 'P', 'L', 'C'}}); }

// Reads in binary mode in 512-byte chunks; a file that cannot be opened gives an empty string.
std::string ReadWholeFile(const std::string& path)
{
  std::string text;
  if (FILE* pFile = std::fopen(path.c_str(), "rb"))
  {
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0)
      text.append(buffer, n);
    std::fclose(pFile);
  }
  return text;
}

TEST(ClipResponseEncode, MatchesTheByteLayoutBuiltByHand)
{
  // The hand-built text stores numbers little-endian, so the comparison only holds on such a host.
  ASSERT_TRUE(HostIsLittleEndian());
  const std::vector<double> sample = SampleValues();
  Values values;
  std::copy(sample.begin(), sample.end(), values);
  char text[kClipResponseFileChars + 1];
  EncodeClipResponse(values, text);
  EXPECT_EQ(std::string(text), ValidText());
  // 232 characters are 116 bytes: 4 of magic, 4 of version, 13 values of 8 bytes and 4 of trailing
  // magic.
  EXPECT_EQ(std::string(text).size(), 232u);
  // The first 8 characters are the magic, and the next 8 are version 1 as a little-endian 32-bit
  // number.
  EXPECT_EQ(std::string(text).substr(0, 16), "20504C4301000000");
  // 3.0 is 0x4008000000000000, stored little-endian.
  EXPECT_EQ(std::string(text).substr(16, 16), "0000000000000840");
  // The last 8 characters, from 224 on, are the trailing magic.
  EXPECT_EQ(std::string(text).substr(224), "20504C43");
}

struct DecodeCase
{
  const char* name;
  std::string text;
  EClipResponseFileResult expected;
};

void PrintTo(const DecodeCase& c, std::ostream* pStream) { *pStream << c.name; }

std::string WithValue(int index, double value)
{
  std::vector<double> values = SampleValues();
  values[static_cast<size_t>(index)] = value;
  return Text(ClpLayout{{' ', 'P', 'L', 'C'}, 1, values, {' ', 'P', 'L', 'C'}});
}

std::string Lowercase(std::string text)
{
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Overwrites as many characters as with holds, starting at position, so the length stays the same.
std::string Replaced(std::string text, size_t position, const std::string& with)
{
  return text.replace(position, with.size(), with);
}

std::vector<DecodeCase> DecodeCases()
{
  const std::string valid = ValidText();
  // These rows fix the order of checks. Every character must be a hex digit before anything else
  // is read, so a trailing line break fails as NotHex. The trailing magic, a lone last digit and
  // anything after 232 characters are not checked, so those OK rows pass. Position 40 lies inside
  // the second value. ThreeBytes has fewer than 4 bytes and MagicOnly exactly 4. VersionHighByte
  // changes byte 7, the top byte of the version, which must be zero. TwelveValues has 208
  // characters; LastValueCut has 223, which is 111 whole bytes, one short of 112.
  return {
    {"Valid", valid, kClipResponseFileOK},
    {"Lowercase", Lowercase(valid), kClipResponseFileOK},
    {"WrongTrailingMagic", valid.substr(0, 224) + "00000000", kClipResponseFileOK},
    {"NoTrailingMagic", valid.substr(0, 224), kClipResponseFileOK},
    {"OddLength", valid.substr(0, 225), kClipResponseFileOK},
    {"ExtraBytes", valid + "ABCDEF0123", kClipResponseFileOK},
    {"Empty", "", kClipResponseFileEmpty},
    {"TrailingLineBreak", valid + "\n", kClipResponseFileNotHex},
    {"TrailingCarriageReturn", valid + "\r\n", kClipResponseFileNotHex},
    {"LetterG", Replaced(valid, 40, "G"), kClipResponseFileNotHex},
    {"Blank", Replaced(valid, 40, " 0"), kClipResponseFileNotHex},
    {"Sign", Replaced(valid, 40, "+F"), kClipResponseFileNotHex},
    {"HexPrefix", Replaced(valid, 40, "0x"), kClipResponseFileNotHex},
    {"Zero", Replaced(valid, 40, std::string(1, '\0')), kClipResponseFileNotHex},
    {"HighByte", Replaced(valid, 40, "\xC3"), kClipResponseFileNotHex},
    {"ThreeBytes", valid.substr(0, 6), kClipResponseFileBadMagic},
    {"WrongMagic", Replaced(valid, 0, "21"), kClipResponseFileBadMagic},
    {"MagicOnly", valid.substr(0, 8), kClipResponseFileBadVersion},
    {"Version2", Replaced(valid, 8, "02"), kClipResponseFileBadVersion},
    {"VersionHighByte", Replaced(valid, 14, "01"), kClipResponseFileBadVersion},
    {"NoValues", valid.substr(0, 16), kClipResponseFileTooFewValues},
    {"TwelveValues", valid.substr(0, 16 + 12 * 16), kClipResponseFileTooFewValues},
    {"LastValueCut", valid.substr(0, 223), kClipResponseFileTooFewValues},
    {"NaN", WithValue(4, std::numeric_limits<double>::quiet_NaN()), kClipResponseFileBadValue},
    {"Infinity", WithValue(12, -std::numeric_limits<double>::infinity()), kClipResponseFileBadValue},
  };
}

class ClipResponseDecodeTest : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(ClipResponseDecodeTest, ResultAndValues)
{
  const DecodeCase& c = GetParam();
  Values values;
  // -7.0 is a sentinel: a refused text must leave every value at it, and an accepted one must
  // overwrite all of them.
  std::fill(std::begin(values), std::end(values), -7.0);
  EXPECT_EQ(DecodeClipResponse(c.text.data(), c.text.size(), values), c.expected);
  const std::vector<double> sample = SampleValues();
  for (int i = 0; i < kNumClipResponseParams; ++i)
    EXPECT_EQ(values[i], c.expected == kClipResponseFileOK ? sample[static_cast<size_t>(i)] : -7.0) << i;
}

INSTANTIATE_TEST_SUITE_P(Table, ClipResponseDecodeTest, ::testing::ValuesIn(DecodeCases()),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// What a reader must make of a text, worked out straight from the layout: every character a hex
// digit, pairs as bytes, magic, version 1, 13 whole finite values.
EClipResponseFileResult ReferenceDecode(const std::string& text, std::vector<double>& values)
{
  if (text.empty())
    return kClipResponseFileEmpty;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c)))
      return kClipResponseFileNotHex;
  std::vector<unsigned char> bytes;
  // With an odd length the last pair has one digit; it is converted but then ignored through
  // wholeBytes.
  for (size_t i = 0; i < text.size(); i += 2)
    bytes.push_back(static_cast<unsigned char>(std::strtoul(text.substr(i, 2).c_str(), nullptr, 16)));
  const size_t wholeBytes = text.size() / 2; // a lone last digit completes no field
  // The checks run in the decoder's order, so a text with several faults gets the code of the
  // first one. 112 bytes are the 8-byte header plus 13 values of 8 bytes.
  if (wholeBytes < 4 || bytes[0] != 0x20 || bytes[1] != 0x50 || bytes[2] != 0x4C || bytes[3] != 0x43)
    return kClipResponseFileBadMagic;
  if (wholeBytes < 8 || bytes[4] != 1 || bytes[5] != 0 || bytes[6] != 0 || bytes[7] != 0)
    return kClipResponseFileBadVersion;
  if (wholeBytes < 112)
    return kClipResponseFileTooFewValues;
  values.assign(13, 0.0);
  for (size_t i = 0; i < 13; ++i)
  {
    // Copies the bytes into the double exactly as they lie, which matches the encoder on a
    // little-endian host.
    std::memcpy(&values[i], &bytes[8 + 8 * i], 8);
    if (!std::isfinite(values[i]))
      return kClipResponseFileBadValue;
  }
  return kClipResponseFileOK;
}

// Random edits of a valid text (deterministic seed): every outcome must agree with the reference.
TEST(ClipResponseDecode, RandomMutationsAgreeWithTheLayout)
{
  // A fixed seed makes every run try the same 20000 texts, so a failure can be repeated.
  std::mt19937 random(20261213);
  const std::string valid = ValidText();
  const std::string hexDigits = "0123456789ABCDEFabcdef";
  int accepted = 0;
  for (int iteration = 0; iteration < 20000; ++iteration)
  {
    std::string text = valid;
    // One to four edits per text, so some texts stay decodable and others stack several faults.
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e)
    {
      const size_t position = text.empty() ? 0 : random() % text.size();
      switch (random() % 6)
      {
        case 0: // any byte
          if (!text.empty())
            text[position] = static_cast<char>(random() % 256);
          break;
        case 1: // another hex digit: changes values, magic or version
          if (!text.empty())
            text[position] = hexDigits[random() % hexDigits.size()];
          break;
        case 2: text.insert(position, 1, static_cast<char>(random() % 256)); break;
        case 3:
          if (!text.empty())
            text.erase(position, 1);
          break;
        // Truncates to a random length from 0 up to the full size, which can empty the text.
        case 4: text.resize(random() % (text.size() + 1)); break;
        // Appends a copy of up to 63 leading characters; a valid text stays hex-only and just
        // grows longer, which the decoder still accepts.
        case 5: text += text.substr(0, random() % 64); break;
      }
    }
    std::vector<double> expectedValues;
    const EClipResponseFileResult expected = ReferenceDecode(text, expectedValues);
    Values values;
    std::fill(std::begin(values), std::end(values), -7.0);
    const EClipResponseFileResult result = DecodeClipResponse(text.data(), text.size(), values);
    ASSERT_EQ(result, expected) << "text: " << text;
    for (int i = 0; i < kNumClipResponseParams; ++i)
    {
      if (result == kClipResponseFileOK)
        ASSERT_EQ(std::memcmp(&values[i], &expectedValues[static_cast<size_t>(i)], 8), 0) << text;
      else
        ASSERT_EQ(values[i], -7.0);
    }
    accepted += result == kClipResponseFileOK;
  }
  // The loop reaches both outcomes.
  EXPECT_GT(accepted, 100);
  // The lower bound catches edits that almost never leave a valid text, and the upper bound a
  // decoder that accepts almost anything.
  EXPECT_LT(accepted, 19000);
}

class ClipResponseFileIOTest : public ::testing::Test
{
protected:
  TempFolder mFolder;
};

TEST_F(ClipResponseFileIOTest, WriteThenReadGivesTheSameValuesAndExactly232Characters)
{
  const std::vector<double> sample = SampleValues();
  Values values;
  std::copy(sample.begin(), sample.end(), values);
  const std::string path = mFolder / "curve.clp";
  ASSERT_TRUE(WriteClipResponseFile(path.c_str(), values));
  // The file holds the text and nothing more, with no line break after it.
  EXPECT_EQ(ReadWholeFile(path), ValidText());

  Values read;
  ASSERT_EQ(ReadClipResponseFile(path.c_str(), read), kClipResponseFileOK);
  for (int i = 0; i < kNumClipResponseParams; ++i)
    EXPECT_EQ(read[i], values[i]);
}

TEST_F(ClipResponseFileIOTest, WriteReplacesAnOlderLongerFileAndLeavesNoTemporaryFile)
{
  const std::string path = mFolder / "curve.clp";
  // The older file is longer, so the new file must not keep its tail; its size must drop to 232.
  ASSERT_TRUE(mFolder.WriteFile("curve.clp", std::string(5000, 'Z')));
  Values values = {};
  ASSERT_TRUE(WriteClipResponseFile(path.c_str(), values));
  EXPECT_EQ(ReadWholeFile(path).size(), 232u);

  int entries = 0;
  if (DIR* pDir = opendir(mFolder.Path().c_str()))
  {
    while (dirent* pEntry = readdir(pDir))
      entries += pEntry->d_name[0] != '.';
    closedir(pDir);
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(ClipResponseFileIOTest, WriteIntoAMissingFolderFails)
{
  Values values = {};
  // A folder that does not exist and an empty path both make the write fail.
  EXPECT_FALSE(WriteClipResponseFile((mFolder / "missing/curve.clp").c_str(), values));
  EXPECT_FALSE(WriteClipResponseFile("", values));
}

TEST_F(ClipResponseFileIOTest, ReadStopsAfterTheFirstLineBreak)
{
  // The text read ends with the line break, which is not a hex digit.
  ASSERT_TRUE(mFolder.WriteFile("a.clp", ValidText() + "\nmore"));
  Values values;
  EXPECT_EQ(ReadClipResponseFile((mFolder / "a.clp").c_str(), values), kClipResponseFileNotHex);
  // With the line break at the start, nothing but the line break is read.
  ASSERT_TRUE(mFolder.WriteFile("b.clp", "\n" + ValidText()));
  EXPECT_EQ(ReadClipResponseFile((mFolder / "b.clp").c_str(), values), kClipResponseFileNotHex);
}

TEST_F(ClipResponseFileIOTest, RefusesWhatIsNoReadableClipResponseFile)
{
  ASSERT_TRUE(mFolder.WriteFile("empty.clp", ""));
  // huge is 232 characters over kClipResponseMaxFileChars and is refused before decoding. largest
  // is exactly that size and is accepted, so the limit is inclusive, and its trailing zeros are
  // extra bytes the decoder ignores.
  ASSERT_TRUE(mFolder.WriteFile("huge.clp", ValidText() + std::string(kClipResponseMaxFileChars, '0')));
  ASSERT_TRUE(mFolder.WriteFile("largest.clp", ValidText() + std::string(kClipResponseMaxFileChars - 232, '0')));
  const struct
  {
    std::string path;
    EClipResponseFileResult expected;
  } cases[] = {
    {mFolder / "missing.clp", kClipResponseFileCannotOpen},
    {mFolder.Path(), kClipResponseFileCannotOpen},
    {"", kClipResponseFileCannotOpen},
    {mFolder / "empty.clp", kClipResponseFileEmpty},
    {mFolder / "huge.clp", kClipResponseFileTooLarge},
    {mFolder / "largest.clp", kClipResponseFileOK},
  };
  // A folder path gives CannotOpen, the same as a missing file.
  for (const auto& c : cases)
  {
    Values values;
    EXPECT_EQ(ReadClipResponseFile(c.path.c_str(), values), c.expected) << c.path;
  }
}

// A FIFO no one writes to and an endless device are refused at once, never waited on or read.
TEST_F(ClipResponseFileIOTest, PathsThatAreNoRegularFilesAreRefusedAtOnce)
{
  const std::string fifo = mFolder / "fifo.clp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero")})
  {
    Values values;
    // Preset to OK, so the check below shows the read really returned CannotOpen.
    EClipResponseFileResult result = kClipResponseFileOK;
    // Opening a FIFO with no writer for reading can block, and /dev/zero never reaches end of
    // file, so either would hang a read that did not refuse them first.
    EXPECT_TRUE(testutil::FinishesWithoutWaitingOn(fifo, [&] { result = ReadClipResponseFile(path.c_str(), values); }))
      << path;
    EXPECT_EQ(result, kClipResponseFileCannotOpen) << path;
  }
}

} // namespace
