#pragma once
// Edits a saved state the way a user could edit a saved project: the parameter text inside the
// state holds every value as a name and a number with six decimals, so a value of the same length
// can take its place without touching any size of the framing around it.

#include <cstdio>
#include <string>
#include <vector>

namespace testutil {

// The state with the parameter called name at value instead; empty when the state holds no such
// parameter or the new value's text is not as long as the old one's.
inline std::vector<unsigned char> WithParamValue(const std::vector<unsigned char>& state, const std::string& name,
                                                 double value)
{
  const std::string key = "<Param name=\"" + name + "\" val=\"";
  const std::string text(state.begin(), state.end());
  const size_t keyPos = text.find(key);
  if (keyPos == std::string::npos)
    return {};
  const size_t valuePos = keyPos + key.size();
  const size_t valueEnd = text.find('"', valuePos);
  char number[64];
  std::snprintf(number, sizeof(number), "%f", value);
  if (valueEnd == std::string::npos || valueEnd - valuePos != std::string(number).size())
    return {};
  std::vector<unsigned char> edited = state;
  std::copy(number, number + (valueEnd - valuePos), edited.begin() + static_cast<long>(valuePos));
  return edited;
}

} // namespace testutil
