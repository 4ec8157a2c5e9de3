#pragma once
// The command lines of the project's programs (sheercut-host, sheercut-demo, sheercut-juce-host):
// one table of the options or commands a program takes, from which both its usage text and the
// check of its arguments come, and the one-line complaint about a bad call (exit code 2).

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace commandline {

// Exit code of a call the program cannot make sense of.
constexpr int kBadUsage = 2;

// An option ("--render") or a command ("measure") with the names of the values that follow it
// ("IN OUT"; "" for none) and what it does (lines after the first start with '\n').
struct Entry
{
  const char* name;
  const char* values;
  const char* help;
};

template <size_t N>
const Entry* Find(const Entry (&entries)[N], const std::string& name)
{
  for (const Entry& entry : entries)
  {
    if (name == entry.name)
      return &entry;
  }
  return nullptr;
}

// How many values follow the entry on the command line.
inline int ValueCount(const Entry& entry)
{
  int count = 0;
  for (const char* p = entry.values; *p; ++p)
  {
    if (*p != ' ' && (p == entry.values || p[-1] == ' '))
      ++count;
  }
  return count;
}

// The entry's values from argv after argv[at] into values, moving at to the last of them; false
// when the command line ends before all of them.
inline bool TakeValues(const Entry& entry, int argc, char** argv, int& at, std::vector<std::string>& values)
{
  const int count = ValueCount(entry);
  if (at + count >= argc)
    return false;
  values.assign(argv + at + 1, argv + at + 1 + count);
  at += count;
  return true;
}

// The one-line complaint about the entry's missing values.
inline std::string MissingValues(const Entry& entry)
{
  return std::string(entry.name) + " needs " + entry.values;
}

// The entries as a usage text prints them: name and values in a column, what they do beside it.
template <size_t N>
void PrintEntries(FILE* pOut, const Entry (&entries)[N])
{
  constexpr int kColumn = 24;
  for (const Entry& entry : entries)
  {
    const std::string head = std::string(entry.name) + (*entry.values ? " " : "") + entry.values;
    std::fprintf(pOut, "  %-*s", kColumn, head.c_str());
    if (head.size() >= static_cast<size_t>(kColumn))
      std::fprintf(pOut, "\n  %-*s", kColumn, "");
    for (const char* p = entry.help; *p; ++p)
    {
      std::fputc(*p, pOut);
      if (*p == '\n')
        std::fprintf(pOut, "  %-*s", kColumn, "");
    }
    std::fputc('\n', pOut);
  }
}

// A usage text: what comes before the table of entries (the usage line, what the program does),
// the table, and what comes after it (examples, exit codes).
template <size_t N>
void PrintUsage(FILE* pOut, const char* before, const Entry (&entries)[N], const char* after)
{
  std::fputs(before, pOut);
  PrintEntries(pOut, entries);
  std::fputs(after, pOut);
}

// Prints "program: message (program --help shows the usage)" and returns kBadUsage.
inline int UsageError(const char* program, const std::string& message)
{
  std::fprintf(stderr, "%s: %s (%s --help shows the usage)\n", program, message.c_str(), program);
  return kBadUsage;
}

inline bool IsHelp(const char* arg)
{
  return std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0;
}

} // namespace commandline
