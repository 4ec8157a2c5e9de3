#pragma once
// The platform's dialogs as a test scripts them: each file question takes the next scripted answer
// (a path, or a cancel when none is left), and every question and every opened address is kept.

#include "platform/iplug/graphics/IPlatformPrompts.h"

#include <deque>
#include <string>
#include <vector>

namespace editortest {

class ScriptedPrompts : public iplug::igraphics::IPlatformPrompts
{
public:
  struct FileQuestion
  {
    iplug::igraphics::EFileAction action;
    std::string startFolder;
    std::string ext;
  };

  // The answer to the next file question: a full path, or "" for a cancelled dialog.
  void Answer(const std::string& path) { mAnswers.push_back(path); }

  bool PromptForFile(WDL_String& fileName, WDL_String& path, iplug::igraphics::EFileAction action,
                     const char* ext) override
  {
    mFileQuestions.push_back({action, path.Get(), ext ? ext : ""});
    std::string answer;
    if (!mAnswers.empty())
    {
      answer = mAnswers.front();
      mAnswers.pop_front();
    }
    fileName.Set(answer.c_str());
    if (answer.empty())
      return false;
    path.Set(answer.substr(0, answer.rfind('/')).c_str());
    return true;
  }
  bool PromptForDirectory(WDL_String& path) override
  {
    (void) path;
    return false;
  }
  bool OpenURL(const char* url) override
  {
    mOpenedURLs.push_back(url ? url : "");
    return true;
  }

  std::deque<std::string> mAnswers;
  std::vector<FileQuestion> mFileQuestions;
  std::vector<std::string> mOpenedURLs;
};

} // namespace editortest
