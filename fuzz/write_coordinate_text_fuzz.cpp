// The edit-text writer on any double: never more than 31 characters, always
// a NUL, nothing written past the buffer; its text equals an independent
// rendering (glibc's exact %.16e digits, then a decimal half-away rounding
// at the third decimal, done on the digit string); and reading the text back
// gives the value rounded to three decimals.

#include "ui/number_text.h"

#include <locale.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

// "%.3f" of the value first taken to 17 significant digits, a half rounding
// away from zero; cut to 31 characters.
std::string Reference(double v) {
  if (isnan(v)) return "nan";
  if (isinf(v)) return v < 0 ? "-inf" : "inf";
  char e[64];
  snprintf(e, sizeof e, "%.16e", fabs(v));  // d.dddddddddddddddde±x, exact
  std::string digits;
  digits += e[0];
  digits.append(e + 2, 16);
  const int exponent = atoi(strchr(e, 'e') + 1);
  // value = 0.digits * 10^(exponent + 1); the decimal point sits after
  // (exponent + 1) digits. Pad so that there are at least 4 decimals and
  // at least one integer digit.
  int point = exponent + 1;
  if (point < 1) {
    digits.insert(0, static_cast<size_t>(1 - point), '0');
    point = 1;
  }
  while (static_cast<int>(digits.size()) < point + 4) digits += '0';
  std::string kept = digits.substr(0, static_cast<size_t>(point + 3));
  if (digits[static_cast<size_t>(point + 3)] >= '5') {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i < 0) {
      kept.insert(0, 1, '1');
      ++point;
    } else {
      ++kept[static_cast<size_t>(i)];
    }
  }
  // Leading zeros of the integer part go, but one digit stays.
  size_t lead = 0;
  while (lead + 1 < static_cast<size_t>(point) && kept[lead] == '0') ++lead;
  std::string text = kept.substr(lead, static_cast<size_t>(point) - lead) + "." +
                     kept.substr(static_cast<size_t>(point), 3);
  if (signbit(v)) text.insert(0, 1, '-');
  return text.substr(0, kCoordinateTextSize - 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setlocale(LC_ALL, "C");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(double)) return 0;
  double v;
  memcpy(&v, data, sizeof v);

  struct {
    unsigned char before[16];
    char text[kCoordinateTextSize];
    unsigned char after[16];
  } guarded;
  memset(&guarded, 0xA5, sizeof guarded);
  WriteCoordinateText(v, guarded.text);

  for (unsigned char b : guarded.before) {
    if (b != 0xA5) abort();
  }
  for (unsigned char b : guarded.after) {
    if (b != 0xA5) abort();
  }
  const void* nul = memchr(guarded.text, '\0', sizeof guarded.text);
  if (nul == nullptr) abort();

  const std::string want = Reference(v);
  if (want != guarded.text) {
    fprintf(stderr, "WriteCoordinateText(%a) = \"%s\", expected \"%s\"\n", v, guarded.text, want.c_str());
    abort();
  }
  // A text that was not cut reads back as the value rounded to three
  // decimals, which is what the reference text says in decimal.
  if (isfinite(v) && want.size() < kCoordinateTextSize - 1) {
    const double back = ReadCoordinateText(guarded.text);
    const double rounded = strtod(want.c_str(), nullptr);
    if (memcmp(&back, &rounded, sizeof back) != 0) {
      fprintf(stderr, "\"%s\" reads back as %a, not %a\n", guarded.text, back, rounded);
      abort();
    }
  }
  return 0;
}
