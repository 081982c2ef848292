// Stands in for zu-xlsread in tests: what it does is the first word of the
// file it is given (after the 8 bytes of the OLE2 signature).
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void Put(const std::string& s) { fwrite(s.data(), 1, s.size(), stdout); }

// A whole stream of one sheet "表" with the text "值" in A1.
std::string Whole() {
  std::string s = "ZUXV1\n";
  s += std::string("S\x03\0\0\0", 5) + "表";
  s += std::string("T\0\0\0\0\0\0\x03\0\0\0", 11) + "值";
  return s + "Z";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  FILE* f = fopen(argv[1], "rb");
  if (!f) return 2;
  char head[64] = {};
  const size_t n = fread(head, 1, sizeof head - 1, f);
  fclose(f);
  const std::string word = n > 8 ? std::string(head + 8, n - 8) : std::string();
  if (word.rfind("whole", 0) == 0) {
    Put(Whole());
  } else if (word.rfind("crash", 0) == 0) {
    Put(Whole().substr(0, 12));
    fflush(stdout);
    raise(SIGKILL);
  } else if (word.rfind("exit1", 0) == 0) {
    Put(Whole());
    return 1;
  } else if (word.rfind("hang", 0) == 0) {
    for (;;) pause();
  } else if (word.rfind("flood", 0) == 0) {
    // Each write alone is past any limit the tests set.
    const std::string chunk(4 << 20, 'x');
    for (;;) Put(chunk);
  } else if (word.rfind("garbage", 0) == 0) {
    Put("ZUXV1\nQ\x01\x02");
  } else if (word.rfind("silent", 0) == 0) {
    // Ends without a word.
  }
  return 0;
}
