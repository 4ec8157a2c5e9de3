/*
 * Tests IDesktopPrompts by pointing it at a shell script in a temporary folder, written by SetUp,
 * in place of the dialog program. The script saves its arguments to "args", prints the file
 * "answer" and exits with the code in "status". Each test sets the reply with Answer, runs a
 * prompt, then checks the returned name and folder, and through Args the exact argument list. The
 * cases cover Zenity and KDialog arguments, cancelled or unusable replies, added extensions,
 * extension-list spelling, the idle callback during a slow dialog, and a missing program.
 */
#include "platform/iplug/graphics/x11/IDesktopPrompts.h"

#include "util/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace iplug;
using namespace iplug::igraphics;
using EChooser = IDesktopPrompts::EChooser;

namespace {

// A stand-in chooser: records its arguments one per line, prints the file "answer" and exits
// with the status in the file "status".
class DesktopPromptsTest : public testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_FALSE(mTemp.Path().empty());
    mChooser = mTemp / "chooser";
    const std::string t = mTemp.Path();
    // One argument per line lets Args compare the whole list as a string; a file named "delay"
    // makes the script sleep 0.2 s.
    ASSERT_TRUE(mTemp.WriteFile("chooser", "#!/bin/sh\n"
                                           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + t + "/args'\n"
                                           "[ -f '" + t + "/delay' ] && sleep 0.2\n"
                                           "cat '" + t + "/answer'\n"
                                           "exit $(cat '" + t + "/status')\n"));
    // The script must be executable or the prompt cannot run it.
    ASSERT_EQ(chmod(mChooser.c_str(), 0755), 0);
    // The default reply is a cancel, empty text with status 1, so a test that never calls Answer
    // sees a cancelled dialog.
    Answer("", 1);
  }

  void Answer(const std::string& text, int status)
  {
    ASSERT_TRUE(mTemp.WriteFile("answer", text));
    ASSERT_TRUE(mTemp.WriteFile("status", std::to_string(status) + "\n"));
  }

  std::string Args() const
  {
    std::ifstream in(mTemp / "args");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testutil::TempFolder mTemp;
  std::string mChooser;
};

} // namespace

TEST_F(DesktopPromptsTest, ChosenFileSetsNameAndFolder)
{
  IDesktopPrompts prompts(EChooser::Zenity, mChooser.c_str());
  ASSERT_EQ(prompts.GetChooser(), EChooser::Zenity);
  Answer("/home/me/My Presets/warm.xml\n", 0);
  WDL_String fileName, path("/home/me");
  ASSERT_TRUE(prompts.PromptForFile(fileName, path, kFileOpen, "xml"));
  EXPECT_STREQ(fileName.Get(), "/home/me/My Presets/warm.xml");
  EXPECT_STREQ(path.Get(), "/home/me/My Presets");
  // The start folder "/home/me" is passed with a trailing slash, and the extension "xml" becomes
  // the filter "*.xml".
  EXPECT_EQ(Args(), "--file-selection\n--title=Open\n--filename=/home/me/\n--file-filter=*.xml\n");
}

TEST_F(DesktopPromptsTest, CancelAndUnusableAnswersChooseNothing)
{
  struct Case
  {
    const char* what;
    const char* answer;
    int status;
  };
  // A non-zero status cancels even when text was printed; status 0 still fails for an empty,
  // relative or two-line reply.
  const Case cases[] = {
    {"cancelled", "", 1},
    {"cancelled with text", "/tmp/a.xml\n", 1},
    {"empty", "", 0},
    {"relative", "a.xml\n", 0},
    {"two lines", "/tmp/a.xml\n/tmp/b.xml\n", 0},
    {"crashed", "/tmp/a.xml\n", 139},
  };
  IDesktopPrompts prompts(EChooser::Zenity, mChooser.c_str());
  for (const Case& c : cases)
  {
    Answer(c.answer, c.status);
    // Both start non-empty: on failure fileName must be cleared and path left as it was.
    WDL_String fileName("proposed.xml"), path("/start");
    EXPECT_FALSE(prompts.PromptForFile(fileName, path, kFileSave, "xml")) << c.what;
    EXPECT_STREQ(fileName.Get(), "") << c.what;
    EXPECT_STREQ(path.Get(), "/start") << c.what;
    WDL_String folder("/start");
    EXPECT_FALSE(prompts.PromptForDirectory(folder)) << c.what;
    EXPECT_STREQ(folder.Get(), "/start") << c.what;
  }
}

TEST_F(DesktopPromptsTest, SavedNameGetsTheExtension)
{
  IDesktopPrompts prompts(EChooser::KDialog, mChooser.c_str());
  const struct
  {
    const char* answer;
    const char* expected;
  } cases[] = {{"/p/new\n", "/p/new.fxp"}, {"/p/new.XML\n", "/p/new.XML"}, {"/p.d/new\n", "/p.d/new.fxp"}};
  for (const auto& c : cases)
  {
    Answer(c.answer, 0);
    WDL_String fileName, path;
    ASSERT_TRUE(prompts.PromptForFile(fileName, path, kFileSave, "*.fxp xml"));
    EXPECT_STREQ(fileName.Get(), c.expected);
  }
}

TEST_F(DesktopPromptsTest, ArgumentsAreFixedWhateverTheFolderAndName)
{
  // Hostile folder and file names travel as data: never as an option, never through a shell,
  // and a proposed name cannot climb out of the folder.
  struct Case
  {
    EChooser kind;
    EFileAction action;
    const char* folder;
    const char* name;
    bool directory;
    const char* args;
  };
  // Relative folders gain "./", so "-rf" and "--help" cannot read as options. The proposed name
  // keeps only its last part, "x; $(touch y).xml". KDialog takes the folder as a plain argument,
  // and directory prompts pass no filter.
  const Case cases[] = {
    {EChooser::Zenity, kFileSave, "-rf", "../../x; $(touch y).xml", false,
     "--file-selection\n--title=Save\n--save\n--filename=./-rf/x; $(touch y).xml\n--file-filter=*.xml\n"},
    {EChooser::KDialog, kFileOpen, "--help", "", false, "--getopenfilename\n./--help\n*.xml\n"},
    {EChooser::KDialog, kFileSave, "/a b/", "n.xml", false, "--getsavefilename\n/a b/n.xml\n*.xml\n"},
    {EChooser::Zenity, kFileOpen, "/", "", true, "--file-selection\n--directory\n--title=Choose folder\n--filename=/\n"},
    {EChooser::KDialog, kFileOpen, "-x", "", true, "--getexistingdirectory\n./-x\n"},
  };
  for (const Case& c : cases)
  {
    IDesktopPrompts prompts(c.kind, mChooser.c_str());
    Answer("", 1);
    WDL_String fileName(c.name), path(c.folder);
    if (c.directory)
      prompts.PromptForDirectory(path);
    else
      prompts.PromptForFile(fileName, path, c.action, "xml");
    EXPECT_EQ(Args(), c.args);
  }
  struct stat status;
  // No file "y" in the working directory shows that no shell ran the name's $(touch y).
  EXPECT_NE(stat("y", &status), 0);
}

TEST_F(DesktopPromptsTest, EmptyStartFolderIsTheHomeFolder)
{
  const char* home = std::getenv("HOME");
  const std::vector<std::string> args = IDesktopPrompts::FolderArguments(EChooser::KDialog, "");
  ASSERT_EQ(args.size(), 2u);
  // The expected folder is HOME with trailing slashes removed, for example "/home/u//" gives
  // "/home/u", or "/" when HOME is unset or not absolute.
  EXPECT_EQ(args[1], home && home[0] == '/' ? std::string(home).substr(0, std::string(home).find_last_not_of('/') + 1)
                                            : std::string("/"));
}

TEST_F(DesktopPromptsTest, ExtensionListsInEveryCommonSpelling)
{
  EXPECT_EQ(IDesktopPrompts::SplitExtensions("xml"), std::vector<std::string>{"xml"});
  // Spaces, semicolons and commas all separate entries, and a leading "*." or "." is dropped;
  // "a/b" and a bare "*" yield nothing.
  EXPECT_EQ(IDesktopPrompts::SplitExtensions("*.xml; .fxp,fxb  wav"),
            (std::vector<std::string>{"xml", "fxp", "fxb", "wav"}));
  EXPECT_TRUE(IDesktopPrompts::SplitExtensions("").empty());
  EXPECT_TRUE(IDesktopPrompts::SplitExtensions(nullptr).empty());
  EXPECT_TRUE(IDesktopPrompts::SplitExtensions("a/b *").empty());
}

TEST_F(DesktopPromptsTest, WindowKeepsBeingServedWhileTheChooserIsOpen)
{
  int calls = 0;
  // The callback passed third is called while the dialog runs; against the script's 200 ms sleep,
  // at least three calls are expected.
  IDesktopPrompts prompts(EChooser::Zenity, mChooser.c_str(), [&calls]() { ++calls; });
  ASSERT_TRUE(mTemp.WriteFile("delay", ""));
  Answer("/x/y.xml\n", 0);
  WDL_String fileName, path;
  EXPECT_TRUE(prompts.PromptForFile(fileName, path, kFileOpen, ""));
  EXPECT_GE(calls, 3) << "about every 20 ms of a 200 ms wait";
}

TEST_F(DesktopPromptsTest, WithoutAChooserEveryDialogIsCancelled)
{
  // A program that does not exist makes the chooser None; every prompt then fails, clearing
  // fileName but keeping the folder.
  IDesktopPrompts prompts(EChooser::Zenity, (mTemp / "missing").c_str());
  EXPECT_EQ(prompts.GetChooser(), EChooser::None);
  WDL_String fileName("a.xml"), path("/p");
  EXPECT_FALSE(prompts.PromptForFile(fileName, path, kFileOpen, "xml"));
  EXPECT_STREQ(fileName.Get(), "");
  EXPECT_FALSE(prompts.PromptForDirectory(path));
  EXPECT_STREQ(path.Get(), "/p");
}
