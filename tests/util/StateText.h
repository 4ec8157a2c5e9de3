#pragma once
// Edits a saved state the way a user could edit a saved project: the parameter text inside the
// state holds every value as a name and a number with six decimals, so a value of the same length
// can take its place without touching any size of the framing around it.

#include <cstdio>
#include <string>
#include <vector>

namespace testutil {

// The state with the parameter called name at value instead: in the first parameter text, or,
// with everyCopy, in every text that names the parameter (a host may keep several copies of a
// state in one record, and the A/B store holds it too). Empty when the state holds no such
// parameter or the new value's text is not as long as the old one's.
inline std::vector<unsigned char> WithParamValue(const std::vector<unsigned char>& state, const std::string& name,
                                                 double value, bool everyCopy = false)
{
  const std::string key = "<Param name=\"" + name + "\" val=\"";
  const std::string text(state.begin(), state.end());
  char number[64];
  std::snprintf(number, sizeof(number), "%f", value);
  const std::string replacement(number);
  std::vector<unsigned char> edited = state;
  size_t keyPos = text.find(key);
  if (keyPos == std::string::npos)
    return {};
  for (; keyPos != std::string::npos; keyPos = everyCopy ? text.find(key, keyPos + 1) : std::string::npos)
  {
    const size_t valuePos = keyPos + key.size();
    const size_t valueEnd = text.find('"', valuePos);
    if (valueEnd == std::string::npos || valueEnd - valuePos != replacement.size())
      return {};
    std::copy(replacement.begin(), replacement.end(), edited.begin() + static_cast<long>(valuePos));
  }
  return edited;
}

} // namespace testutil
