#include "ui/number_text.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kTextLimit = kCoordinateTextSize - 1;

// Beyond this a decimal exponent is out of the double range whatever the (at
// most kTextLimit) digits are, and the clamp keeps every sum far from int
// overflow however many exponent digits are typed.
constexpr int kExponentClamp = 100000;

// Significant digits a double is first rounded to before the fixed-point text.
constexpr int kSignificantDigits = 17;

// Decimals written after the point.
constexpr int kDecimals = 3;

bool IsBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The C runtime's conversion, fed only digits and an exponent (never a
// decimal point), so the locale has nothing to change. msvcrt's own strtod
// does not always round correctly; the MinGW runtime's does, as glibc's does.
double ConvertDigitsAndExponent(const char* text) {
  int savedErrno = errno;
#ifdef __MINGW32__
  double value = __mingw_strtod(text, nullptr);
#else
  double value = strtod(text, nullptr);
#endif
  errno = savedErrno;
  return value;
}

// Exact arithmetic for the decimal digits of a double m * 2^e, written here
// rather than taken from the C runtime for the DLLs' size: MinGW's exact
// __mingw_snprintf("%.16e") with decimal-string rounding would take the DLLs
// up to or past the size limit that tests/tools/check_dll_imports.py holds
// them to, and std::to_chars far past it. The runtime's internal __dtoa
// would be small, but it is no published interface and allocates, so it can
// fail where this routine cannot. The largest number needed, m * 5^1074
// with m < 2^53, has 2547 bits and 767 digits.
constexpr int kMaxBits = 2547;
constexpr int kMaxDecimalDigits = 767;
constexpr int kLimbs = (kMaxBits + 31) / 32;
constexpr int kChunkDigits = 9;
constexpr uint32_t kChunk = 1000000000u;
constexpr int kMaxDigits = (kMaxDecimalDigits + kChunkDigits - 1) / kChunkDigits * kChunkDigits;

struct BigInteger {
  uint32_t limb[kLimbs];
  int size;  // limbs in use; 0 is the number 0
};

void MultiplyInPlace(BigInteger& n, uint32_t factor) {
  uint64_t carry = 0;
  for (int i = 0; i < n.size; ++i) {
    uint64_t t = static_cast<uint64_t>(n.limb[i]) * factor + carry;
    n.limb[i] = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) n.limb[n.size++] = static_cast<uint32_t>(carry);
}

// Returns the remainder.
uint32_t DivideInPlace(BigInteger& n, uint32_t divisor) {
  uint64_t remainder = 0;
  for (int i = n.size - 1; i >= 0; --i) {
    uint64_t t = (remainder << 32) | n.limb[i];
    n.limb[i] = static_cast<uint32_t>(t / divisor);
    remainder = t % divisor;
  }
  while (n.size > 0 && n.limb[n.size - 1] == 0) --n.size;
  return static_cast<uint32_t>(remainder);
}

uint64_t PowerOfTen(int k) {
  uint64_t p = 1;
  while (k-- > 0) p *= 10;
  return p;
}

// Decimal digits of n (which is used up), most significant first, without
// leading zeros: 0 has none. Returns where they start in store.
const char* DecimalDigits(BigInteger& n, char (&store)[kMaxDigits], int& count) {
  char* end = store + kMaxDigits;
  char* p = end;
  while (n.size > 0) {
    uint32_t chunk = DivideInPlace(n, kChunk);
    for (int k = 0; k < kChunkDigits; ++k, chunk /= 10) *--p = static_cast<char>('0' + chunk % 10);
  }
  while (p < end && *p == '0') ++p;
  count = static_cast<int>(end - p);
  return p;
}

// Appends to the caller's buffer, silently dropping what does not fit.
struct TruncatingAppender {
  char* buffer;
  int length;
  void Put(char c) {
    if (length < kTextLimit) buffer[length++] = c;
  }
  void Put(const char* s) {
    while (*s != '\0') Put(*s++);
  }
};

}  // namespace

double ReadCoordinateText(const char* text) {
  if (text == nullptr) return 0.0;
  // A byte is only looked at once the one before it was accepted, and no
  // accepted byte is a NUL, so nothing past the terminator or the limit is read.
  auto at = [text](int i) -> unsigned char {
    return i < kTextLimit ? static_cast<unsigned char>(text[i]) : '\0';
  };

  int i = 0;
  while (IsBlank(at(i))) ++i;
  bool negative = false;
  if (at(i) == '+' || at(i) == '-') negative = at(i++) == '-';

  // The number is digits * 10^(exponent + scale): digits without leading or
  // trailing zeros, then 'e' and the exponent, for the C runtime to round.
  char normal[kTextLimit + 16];
  int count = 0;
  int scale = 0;
  bool anyDigit = false;
  bool seenPoint = false;
  for (;; ++i) {
    unsigned char c = at(i);
    if (c == '.' && !seenPoint) {
      seenPoint = true;
      continue;
    }
    if (!IsDigit(c)) break;
    anyDigit = true;
    if (seenPoint) --scale;
    if (count > 0 || c != '0') normal[count++] = static_cast<char>(c);
  }
  if (!anyDigit) return 0.0;

  int exponent = 0;
  unsigned char letter = at(i);
  if (letter == 'e' || letter == 'E' || letter == 'd' || letter == 'D') {
    int j = i + 1;
    bool exponentNegative = false;
    if (at(j) == '+' || at(j) == '-') exponentNegative = at(j++) == '-';
    for (; IsDigit(at(j)); ++j) {
      if (exponent < kExponentClamp) exponent = exponent * 10 + (at(j) - '0');
    }
    if (exponentNegative) exponent = -exponent;
  }

  while (count > 0 && normal[count - 1] == '0') {
    --count;
    ++scale;
  }
  if (count == 0) return negative ? -0.0 : 0.0;

  exponent += scale;
  char* p = normal + count;
  *p++ = 'e';
  if (exponent < 0) {
    *p++ = '-';
    exponent = -exponent;
  }
  char reversed[8];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + exponent % 10);
    exponent /= 10;
  } while (exponent != 0);
  while (n > 0) *p++ = reversed[--n];
  *p = '\0';

  double value = ConvertDigitsAndExponent(normal);
  return negative ? -value : value;
}

void WriteCoordinateText(double value, char (&buffer)[kCoordinateTextSize]) {
  TruncatingAppender out{buffer, 0};
  uint64_t bits;
  memcpy(&bits, &value, sizeof bits);
  bool negative = (bits >> 63) != 0;
  int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);

  if (biasedExponent == 0x7FF) {
    if (mantissa != 0) {
      out.Put("nan");
    } else {
      if (negative) out.Put('-');
      out.Put("inf");
    }
    buffer[out.length] = '\0';
    return;
  }

  // value = mantissa * 2^binaryExponent = whole * 10^decimalExponent exactly.
  int binaryExponent = -1074;
  if (biasedExponent != 0) {
    mantissa |= uint64_t{1} << 52;
    binaryExponent = biasedExponent - 1075;
  }
  BigInteger whole;
  whole.limb[0] = static_cast<uint32_t>(mantissa);
  whole.limb[1] = static_cast<uint32_t>(mantissa >> 32);
  whole.size = whole.limb[1] != 0 ? 2 : (whole.limb[0] != 0 ? 1 : 0);
  int decimalExponent = 0;
  if (binaryExponent >= 0) {
    for (int k = binaryExponent; k > 0; k -= 31) MultiplyInPlace(whole, uint32_t{1} << (k < 31 ? k : 31));
  } else {
    // 2^-k = 5^k * 10^-k; 5^13 is the largest power of five in 32 bits.
    decimalExponent = binaryExponent;
    for (int k = -binaryExponent; k > 0; k -= 13) {
      uint32_t power = 1;
      for (int j = k < 13 ? k : 13; j > 0; --j) power *= 5;
      MultiplyInPlace(whole, power);
    }
  }
  char store[kMaxDigits];
  int count;
  const char* digits = DecimalDigits(whole, store, count);

  // significant * 10^exponent10: the first 17 digits, a tie going to even.
  int keep = count < kSignificantDigits ? count : kSignificantDigits;
  uint64_t significant = 0;
  for (int k = 0; k < keep; ++k) significant = significant * 10 + static_cast<uint64_t>(digits[k] - '0');
  int exponent10 = decimalExponent + (count - keep);
  if (count > kSignificantDigits) {
    int next = digits[kSignificantDigits] - '0';
    bool belowNext = false;
    for (int k = kSignificantDigits + 1; k < count; ++k) belowNext = belowNext || digits[k] != '0';
    // Rounding up may give 10^17, one digit more, which the steps below take.
    if (next > 5 || (next == 5 && (belowNext || (significant & 1) != 0))) ++significant;
  }

  // In thousandths: the digits of `thousandths` followed by `zeros` zeros,
  // a half in the first dropped digit rounding away from zero.
  int shift = exponent10 + kDecimals;
  uint64_t thousandths = significant;
  int zeros = 0;
  if (shift >= 0) {
    zeros = significant != 0 ? shift : 0;
  } else if (-shift > kSignificantDigits) {
    thousandths = 0;  // below half a thousandth: significant <= 10^17
  } else {
    uint64_t divisor = PowerOfTen(-shift);
    thousandths = significant / divisor + (significant % divisor >= divisor / 2 ? 1 : 0);
  }

  char text[20];
  int textDigits = 0;
  {
    char reversed[20];
    int n = 0;
    for (uint64_t t = thousandths; t != 0; t /= 10) reversed[n++] = static_cast<char>('0' + t % 10);
    while (n > 0) text[textDigits++] = reversed[--n];
  }
  int total = textDigits + zeros;
  int pad = total < kDecimals + 1 ? kDecimals + 1 - total : 0;  // at least "0.000"
  total += pad;

  if (negative) out.Put('-');
  for (int k = 0; k < total && out.length < kTextLimit; ++k) {
    if (k == total - kDecimals) out.Put('.');
    int d = k - pad;
    out.Put(d >= 0 && d < textDigits ? text[d] : '0');
  }
  buffer[out.length] = '\0';
}
