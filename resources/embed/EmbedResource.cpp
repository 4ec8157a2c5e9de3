// Build-time tool: turns one file into a C++ source that defines its bytes as an array.
//
//   sheercut_embed_resource <input file> <output .cpp> <symbol>
//
// The output defines `const unsigned char <symbol>[]` (the bytes plus one terminating zero, so a text
// resource can also be read as a C string) and `const std::size_t <symbol>Size` (the file's size
// without that zero), both inside namespace sheercutembedded. The output is only rewritten when its
// contents change, so an untouched resource never forces a rebuild.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool ReadAll(const char* path, std::string& out)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool IsIdentifier(const std::string& s)
{
  if (s.empty() || (s[0] >= '0' && s[0] <= '9'))
    return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 4 || !IsIdentifier(argv[3]))
  {
    std::fprintf(stderr, "usage: %s <input file> <output .cpp> <C++ identifier>\n", argc > 0 ? argv[0] : "embed");
    return 2;
  }
  std::string bytes;
  if (!ReadAll(argv[1], bytes))
  {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }

  const std::string symbol = argv[3];
  std::ostringstream src;
  src << "// Generated from " << argv[1] << " at build time; do not edit.\n"
      << "#include <cstddef>\n\nnamespace sheercutembedded {\n\n"
      << "extern const unsigned char " << symbol << "[];\n"
      << "extern const std::size_t " << symbol << "Size;\n\n"
      << "alignas(16) const unsigned char " << symbol << "[] = {\n";
  static const char kDigits[] = "0123456789abcdef";
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i)
  {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    line += "0x";
    line += kDigits[b >> 4];
    line += kDigits[b & 15];
    line += ',';
    if (i % 24 == 23)
    {
      src << line << '\n';
      line.clear();
    }
  }
  src << line << "0x00\n};\n\nconst std::size_t " << symbol << "Size = " << bytes.size() << ";\n\n"
      << "} // namespace sheercutembedded\n";

  const std::string out = src.str();
  std::string existing;
  if (ReadAll(argv[2], existing) && existing == out)
    return 0;
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file << out;
  file.close();
  if (!file)
  {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
