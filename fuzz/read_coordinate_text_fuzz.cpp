// Differential: the edit-text reader against the C library's strtod in the
// "C" locale, applied to the prefix that an independent scanner accepts
// (d and D mapped to e; hexadecimal, infinity and not-a-number spellings
// never reach strtod, since the scanner wants a decimal digit first).

#include "ui/number_text.h"

#include <locale.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <regex>
#include <string>

namespace {

double Reference(const std::string& text) {
  // Only the first 31 bytes count; a NUL ends the text earlier.
  std::string visible = text.substr(0, strnlen(text.c_str(), kCoordinateTextSize - 1));
  static const std::regex number(
      "^[ \t\n\v\f\r]*([+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eEdD][+-]?[0-9]+)?)",
      std::regex::extended);
  std::smatch m;
  if (!std::regex_search(visible, m, number)) return 0.0;
  std::string accepted = m[1].str();
  for (char& c : accepted) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  return strtod(accepted.c_str(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setlocale(LC_ALL, "C");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader must look at no byte past the 31st even without a NUL: hand
  // it exactly the input bytes when they are fewer, so ASan sees overreads.
  std::string text(reinterpret_cast<const char*>(data), size);
  const size_t n = size < kCoordinateTextSize - 1 ? size : kCoordinateTextSize - 1;
  char* exact = static_cast<char*>(malloc(n + 1));
  memcpy(exact, data, n);
  exact[n] = '\0';

  const double got = ReadCoordinateText(exact);
  const double want = Reference(text);
  if (memcmp(&got, &want, sizeof got) != 0) {
    fprintf(stderr, "ReadCoordinateText(\"%s\") = %a, strtod gives %a\n", exact, got, want);
    abort();
  }
  free(exact);
  return 0;
}
