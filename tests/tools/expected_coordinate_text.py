#!/usr/bin/env python3
"""Independent reference for the coordinate text and the spinner scale.

Holds the cases of tests/unit/number_text_test.cpp,
tests/unit/spinner_scale_test.cpp and the spinner steps of
tests/dialog/move_dialog_test.cpp and writes them, with their expected
values, as a C++ header that the build generates and the tests include. The
values are computed here with exact arithmetic (decimal.Decimal,
fractions.Fraction and integer rounding written out below), never with the C
runtime or the code under test:

    python3 tests/tools/expected_coordinate_text.py header OUTPUT.h
    python3 tests/tools/expected_coordinate_text.py why      # why the cases are hard
"""
import decimal
import math
import os
import re
import struct
import sys
from fractions import Fraction

TEXT_LIMIT = 31  # bytes of an edit field's text that count (32-byte buffer)


# ---------------------------------------------------------------- rounding

def nearest_binary(value, mantissa_bits, min_exponent, max_exponent):
    """Nearest binary float (ties to even) to an exact rational, as a Python
    float; +-inf past the largest finite value. A float with p-bit mantissas
    normalised to [1, 2) has exponents min_exponent..max_exponent. Exact
    throughout, and quick enough for files of a million vertices: integer
    arithmetic on the numerator and denominator, or for a double, scaling by
    powers of two and rounding to an integer."""
    if isinstance(value, float) and math.isfinite(value) and value != 0:
        # A double: scaling by a power of two is exact, and round() takes a
        # float to the nearest integer with ties to even.
        shift = max(math.frexp(value)[1] - 1, min_exponent) - (mantissa_bits - 1)
        q = round(math.ldexp(value, -shift))
        room = max_exponent + 1 - shift  # q * 2^shift >= 2^(max_exponent + 1) past the range
        if room <= 0 or abs(q) >= 1 << room:
            return math.copysign(math.inf, value)
        return math.ldexp(q, shift) if q != 0 else math.copysign(0.0, value)
    n, d = Fraction(value).as_integer_ratio()
    if n == 0:
        return 0.0
    sign = -1.0 if n < 0 else 1.0
    n = abs(n)
    # 2^(e-1) < n/d < 2^(e+1); one step down when n/d lies below 2^e.
    e = n.bit_length() - d.bit_length()
    if (n << max(-e, 0)) < (d << max(e, 0)):
        e -= 1
    e = max(e, min_exponent)  # subnormals share the smallest exponent
    shift = e - (mantissa_bits - 1)  # the last place is 2^shift
    q, r = divmod(n << max(-shift, 0), d << max(shift, 0))
    if 2 * r > (d << max(shift, 0)) or (2 * r == (d << max(shift, 0)) and q % 2 == 1):
        q += 1
    room = max_exponent + 1 - shift  # q * 2^shift >= 2^(max_exponent + 1) past the range
    if room <= 0 or q >= 1 << room:
        return sign * math.inf
    return sign * math.ldexp(q, shift)  # exact: q * 2^shift is representable


def f64(value):
    return nearest_binary(value, 53, -1022, 1023)


def f32(value):
    return nearest_binary(value, 24, -126, 127)


def hex_double(x):
    if math.isnan(x):
        return "-kNaN" if math.copysign(1, x) < 0 else "kNaN"
    if math.isinf(x):
        return "kInf" if x > 0 else "-kInf"
    if x == 0:
        return "-0x0p+0" if math.copysign(1, x) < 0 else "0x0p+0"
    return x.hex()


def hex_float(x):
    if math.isinf(x):
        return "kInfF" if x > 0 else "-kInfF"
    if x == 0:
        return "-0x0p+0f" if math.copysign(1, x) < 0 else "0x0p+0f"
    return x.hex() + "f"


def c_string(raw):
    """A C++ string literal for raw bytes; hex escapes are closed off with
    string concatenation so that a following hex digit is not swallowed."""
    out = []
    pending_hex = False
    for b in raw:
        ch = chr(b)
        if pending_hex and ch in "0123456789abcdefABCDEF":
            out.append('" "')
        pending_hex = False
        if ch == '"' or ch == "\\":
            out.append("\\" + ch)
        elif ch == "\t":
            out.append("\\t")
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\v":
            out.append("\\v")
        elif ch == "\f":
            out.append("\\f")
        elif ch == "\r":
            out.append("\\r")
        elif 0x20 <= b < 0x7F:
            out.append(ch)
        else:
            out.append("\\x%02x" % b)
            pending_hex = True
    return '"' + "".join(out) + '"'


# ---------------------------------------------------------------- reading

READ_GRAMMAR = re.compile(rb"[ \t\n\v\f\r]*([+-]?)(?:([0-9]+)\.?([0-9]*)|\.([0-9]+))(?:[eEdD]([+-]?[0-9]+))?")


def reference_read(raw):
    text = raw[:TEXT_LIMIT].split(b"\0")[0]
    m = READ_GRAMMAR.match(text)
    if not m:
        return 0.0
    negative = m.group(1) == b"-"
    if m.group(2) is not None:
        whole, fraction = m.group(2), m.group(3)
    else:
        whole, fraction = b"", m.group(4)
    digits = int(whole + fraction)
    exponent = int(m.group(5)) if m.group(5) else 0
    exponent -= len(fraction)
    if digits == 0:
        value = 0.0
    elif exponent > 400:
        value = math.inf  # digits >= 1, so at least 1e401
    elif exponent < -400 - TEXT_LIMIT:
        value = 0.0  # digits < 1e31, so below 1e-400
    else:
        value = f64(Fraction(digits) * Fraction(10) ** exponent)
    return -value if negative else value


def midpoint_text(x, y, significant):
    """The exact midpoint of two adjacent doubles, cut to `significant`
    digits (below the midpoint), and the same plus one in the last digit."""
    mid = (Fraction(x) + Fraction(y)) / 2
    with decimal.localcontext() as ctx:
        ctx.prec = 1200
        d = decimal.Decimal(mid.numerator) / decimal.Decimal(mid.denominator)
        ctx.prec = significant
        below = d.quantize(decimal.Decimal(1).scaleb(d.adjusted() - significant + 1), rounding=decimal.ROUND_DOWN)
        above = below.next_plus()
    return below, above


READ_CASES = [
    # (group, raw bytes)
    ("syntax", b"0"),
    ("syntax", b"1.26"),
    ("syntax", b"-1.26"),
    ("syntax", b"+7"),
    ("syntax", b".5"),
    ("syntax", b"5."),
    ("syntax", b"-.5"),
    ("syntax", b" \t\n+.5e1x"),
    ("syntax", b"\v\f\r 7"),
    ("syntax", b"12abc"),
    ("syntax", b"1 2"),
    ("syntax", b"1..5"),
    ("syntax", b"1.2.3"),
    ("syntax", b"1,5"),
    ("syntax", b"1e5"),
    ("syntax", b"1E+2"),
    ("syntax", b"1d2"),
    ("syntax", b"1D-2"),
    ("syntax", b"2.5e-1"),
    ("syntax", b"1.5d"),
    ("syntax", b"1e"),
    ("syntax", b"1e+"),
    ("syntax", b"1E-"),
    ("syntax", b"1ee2"),
    ("syntax", b"1e+-2"),
    ("syntax", b"1e2.5"),
    ("syntax", b"1e+2e3"),
    ("syntax", b"7e 1"),
    ("syntax", b"0x10"),
    ("syntax", b"0x1p3"),
    ("syntax", b"08"),
    ("syntax", b"-0"),
    ("syntax", b"-0.000e5"),
    ("syntax", b"0d5"),
    ("no digits", b""),
    ("no digits", b"-"),
    ("no digits", b"+"),
    ("no digits", b"."),
    ("no digits", b"-."),
    ("no digits", b"+.e5"),
    ("no digits", b"e5"),
    ("no digits", b"d5"),
    ("no digits", b"++1"),
    ("no digits", b"+-1"),
    ("no digits", b"- 1"),
    ("no digits", b"inf"),
    ("no digits", b"-infinity"),
    ("no digits", b"nan"),
    ("no digits", b"NAN(1)"),
    ("no digits", b"abc"),
    ("no digits", b",5"),
    ("no digits", b"\x01 5"),
    ("no digits", b"\xa05"),
    ("no digits", b"\x82\x50"),
    ("no digits", "\u0661".encode()),
    ("no digits", "\uff15".encode()),
    ("syntax", b"1\x82\x50"),
    ("rounding", b"0.1"),
    ("rounding", b"0.3"),
    ("rounding", b"1e23"),
    ("rounding", b"8.589973e9"),
    ("rounding", b"9007199254740993"),
    ("rounding", b"9007199254740995"),
    ("rounding", b"9007199254740993.0000000001"),
    ("rounding", b"9007199254740992.9999999999"),
    ("rounding", b"2.2250738585072011e-308"),
    ("rounding", b"2.2250738585072012e-308"),
    ("rounding", b"2.2250738585072014e-308"),
    ("rounding", b"4.9406564584124654e-324"),
    ("rounding", b"2.4703282292062328e-324"),
    ("rounding", b"2.4703282292062327e-324"),
    ("rounding", b"-2.4703282292062328e-324"),
    ("rounding", b"7.4109846876186982e-324"),
    ("rounding", b"1.7976931348623157e308"),
    ("rounding", b"1.7976931348623158e308"),
    ("rounding", b"1.7976931348623159e308"),
    ("rounding", b"-1.7976931348623159e308"),
    ("range", b"1e308"),
    ("range", b"1e309"),
    ("range", b"-1e309"),
    ("range", b"1e-320"),
    ("range", b"1e-400"),
    ("range", b"-1e-400"),
    ("range", b"1e999999999999999999"),
    ("range", b"1e-99999999999999999999"),
    ("range", b"-1d+0000000000000000000000400"),
    ("range", b"0e99999999999"),
    ("range", b"1e0000000000000000000000000001"),
    ("range", b"0000000000000000000000000001.5"),
    ("range", b"0.000000000000000000000000001e3"),
    ("range", b"100000000000000000000000000e-26"),
    ("range", b"12345678901234567890123456789.5"),
    ("range", b"0.00000000000000000000000000012"),
]


def add_midpoint_cases():
    # Long inputs that differ from a rounding boundary only in their last,
    # 31st, character.
    for x, label in ((1.0, "1 + half an ulp"), (0.1, "0.1 + half an ulp")):
        y = math.nextafter(x, math.inf)
        below, above = midpoint_text(x, y, 30 if x == 1.0 else 29)
        for d in (below, above):
            s = format(d, "f").encode()
            assert len(s) == TEXT_LIMIT, s
            READ_CASES.append(("rounding", s))


add_midpoint_cases()

# Bytes past the 31st: the tail would change the value if it were read.
TRUNCATION_CASES = [
    b"1" * 40,
    b"1234567890123456789012345678901" + b"2345678e-5",
    b"0.00000000000000000000000000001" + b"23",
    b" " * 28 + b"1e5",
    b" " * 29 + b"1e5",
    b" " * 28 + b"1e+5",
    b" " * 30 + b"1e5",
    b" " * 31 + b"1",
    b"-" + b"0" * 30 + b"1",
    b"0." + b"0" * 29 + b"5",
]


READ_TABLES = [
    ("kSyntaxCases", "syntax",
     "What the accepted prefix is made of: blanks, sign, digits around an\n"
     "optional point, an exponent that counts only with a digit after it."),
    ("kNoDigitCases", "no digits",
     "No digit before the prefix ends, so no number: +0 whatever the sign.\n"
     "Includes hexadecimal and spelled-out infinities and NaNs, a comma as the\n"
     "decimal point, non-blank control and high bytes (0xA0 is a blank in some\n"
     "8-bit locales), and digits from other scripts: Shift-JIS full-width \"1\"\n"
     "(0x82 0x50), UTF-8 Arabic-Indic \"1\" and full-width \"5\"."),
    ("kRoundingCases", "rounding",
     "Correct rounding where a sloppy conversion goes wrong: exact ties (to\n"
     "even), a tie broken only by a digit far to the right (rounding through 64\n"
     "bits first would land on the tie), the boundaries of the subnormal range\n"
     "and of overflow, and 31-digit texts just below and above the midpoint\n"
     "between two adjacent doubles."),
    ("kRangeCases", "range",
     "Out of range values, exponents with many digits or far out of range, and\n"
     "many leading and trailing zeros around the point."),
    ("kTruncationCases", "truncation",
     "At the 31-byte limit and past it: each text longer than 31 bytes would\n"
     "read as another value if a byte past the 31st were used (the last exponent\n"
     "digit or sign, the last mantissa digit, the first digit after 31 blanks);\n"
     "the blanks and \"1e5\" of exactly 31 bytes are read whole."),
]


def comment(text):
    return ["// " + line if line else "//" for line in text.split("\n")]


def read_tables():
    out = []
    for name, group, why in READ_TABLES:
        cases = TRUNCATION_CASES if group == "truncation" else [raw for g, raw in READ_CASES if g == group]
        out += [""] + comment(why) + ["inline const ReadCase %s[] = {" % name]
        out += ["    {%s, %s}," % (c_string(raw), hex_double(reference_read(raw))) for raw in cases]
        out.append("};")
    return out


# ---------------------------------------------------------------- writing

def reference_write(x):
    if math.isnan(x):
        return "nan"
    if math.isinf(x):
        return "-inf" if x < 0 else "inf"
    negative = math.copysign(1.0, x) < 0
    with decimal.localcontext() as ctx:
        ctx.prec = 800  # plenty for 309 integer digits and 3 decimals
        exact = decimal.Decimal(abs(x))  # exact binary value
        if exact != 0:
            seventeen = exact.quantize(decimal.Decimal(1).scaleb(exact.adjusted() - 16),
                                       rounding=decimal.ROUND_HALF_EVEN)
        else:
            seventeen = exact
        fixed = seventeen.quantize(decimal.Decimal("0.001"), rounding=decimal.ROUND_HALF_UP)
    text = ("-" if negative else "") + format(fixed, "f")
    return text[:TEXT_LIMIT]


WRITE_CASES = [
    0.0, -0.0, 1.0, -1.2, 0.1, 0.5,
    0.0625, -0.0625, 0.0005, -0.0005, 0.0015, 1.0005, 2.675, -2.675,
    0.0045, 0.0115, 0.1235, -0.1235, 0.0004999, -0.0001, -0.0004999, 0.9995, 9.9995, 999.9995,
    0.125, 1.0625,
    12345678901234.0625, 12345678901234.1875, 123456789012345.125, 123456789012345.375,
    1234567890123456.25, -1234567890123456.25, 1234567890123456.75,
    1e15 + 0.5, 123456789012.3456, 4503599627370495.5, 9007199254740993.0,
    2.0 ** 70, 1e22, 1e23, 1e26, -1e25, 1e27, -1e26, 1e300, 1.7976931348623157e308, -1.7976931348623157e308,
    2.0 ** -1074, -(2.0 ** -1074), 2.2250738585072014e-308,
    math.inf, -math.inf, math.nan, -math.nan,
]

# Float coordinates widened to double, as the dialog gets them.
WRITE_FLOAT_CASES = [f32(Fraction(1, 10)), f32(Fraction(13, 10)), f32(Fraction(-12, 10)),
                     f32(Fraction(12345678, 1000)), f32(Fraction(-8388607, 10))]


WRITE_WHY = (
    "The rule against the alternatives: 0.0625 is an exact tie (a correctly\n"
    "rounding printf gives 0.062), 0.0115 and 0.1235 are stored below the half\n"
    "but are halves at 17 digits (exact rounding, or 18 digits, gives 0.011 and\n"
    "0.123), 1.0005 and 0.0045 are stored below the half and stay below it at 17\n"
    "digits (16 digits would round them up). Values of 18 significant digits\n"
    "ending in 5 are ties at 17 digits, settled to even (12345678901234.0625\n"
    "gives .062, half-up would give .063). Then carries through the point,\n"
    "negative values that round to zero, zeros past the 17th digit, texts of\n"
    "exactly 31 characters and longer ones cut at 31, and the extremes.")


def write_rows(values):
    rows = []
    for x in values:
        s = reference_write(x)
        assert len(s) <= TEXT_LIMIT
        rows.append("    {%s, \"%s\"},  // %r, %d chars" % (hex_double(x), s, x, len(s)))
    return rows


def write_tables():
    return ([""] + comment(WRITE_WHY) + ["inline const WriteCase kWriteCases[] = {"] +
            write_rows(WRITE_CASES) + ["};", "", "// Float coordinates from the spinners, widened to double.",
                                      "inline const WriteCase kWidenedFloatCases[] = {"] +
            write_rows(WRITE_FLOAT_CASES) + ["};"])


def significant_then_half_up(x, digits):
    with decimal.localcontext() as ctx:
        ctx.prec = 800
        exact = decimal.Decimal(x)
        kept = exact.quantize(decimal.Decimal(1).scaleb(exact.adjusted() - digits + 1),
                              rounding=decimal.ROUND_HALF_EVEN)
        return format(kept.quantize(decimal.Decimal("0.001"), rounding=decimal.ROUND_HALF_UP), "f")


def print_why():
    """Shows how the writer's rule differs from exact rounding of the stored
    value, and why the reader's rounding cases are near a boundary."""
    with decimal.localcontext() as ctx:
        ctx.prec = 800
        for x in (0.0625, 0.0015, 1.0005, 0.0045, 0.0115, 0.1235, 2.675, 0.0005):
            exact = decimal.Decimal(x)
            half_up = exact.quantize(decimal.Decimal("0.001"), rounding=decimal.ROUND_HALF_UP)
            half_even = exact.quantize(decimal.Decimal("0.001"), rounding=decimal.ROUND_HALF_EVEN)
            print("%-8r exact %s\n         exact half-up %s, exact half-even %s, 16 digits %s, 18 digits %s,"
                  " rule %s" % (x, exact, half_up, half_even, significant_then_half_up(x, 16),
                                significant_then_half_up(x, 18), reference_write(x)))
    for group, raw in READ_CASES:
        if group == "rounding":
            print(raw.decode(), "->", hex_double(reference_read(raw)))


# ---------------------------------------------------------------- scale

# The spinner's range and its step: positions per unit of coordinate.
SPINNER_MIN = 0
SPINNER_MAX = 0x7FFFF0
SPINNER_ZERO = 4194296
SPINNER_STEPS_PER_UNIT = 10
INT32_MIN, INT32_MAX = -2 ** 31, 2 ** 31 - 1


def reference_position(v):
    if math.isnan(v):
        return SPINNER_ZERO
    scaled = f64(Fraction(v) * SPINNER_STEPS_PER_UNIT) if math.isfinite(v) else v
    position = f64(Fraction(scaled) + SPINNER_ZERO) if math.isfinite(scaled) else scaled
    if position >= 2 ** 31:
        return INT32_MAX
    if position <= -2 ** 31 - 1:
        return INT32_MIN
    return math.trunc(position)


def reference_coordinate(p):
    return f32((p - SPINNER_ZERO) * Fraction(f32(Fraction(1, SPINNER_STEPS_PER_UNIT))))


POSITION_CASES = [
    0.0, -0.0, 1.26, -1.26, 1.3, -1.2, 0.1, -0.1, 0.05, -0.05, 0.15, 1e-300,
    419429.6, -419429.6, math.nextafter(419429.6, math.inf), math.nextafter(-419429.6, -math.inf),
    -419429.65, -419429.7, 838859.2, -209715.30000000002, -420427.8, f32(Fraction(13, 10)), f32(Fraction(-12, 10)), f32(Fraction(1, 10)),
    214328935.0, 214328935.1, 214328935.15, 214328935.2, 214748364.7, -215167794.3, -215167794.4, -215167794.45, -215167794.5, -215167794.6,
    1e300, -1e300, math.inf, -math.inf, math.nan,
]

COORDINATE_CASES = [
    0, 8388592, 4194296, 4194297, 4194295, 4194296 + 12, 4194296 + 13, 4194296 - 12, 4194296 - 13,
    4194296 + 1000, 1, 8388591, 8388593, -1, 2 ** 29, -2 ** 29, INT32_MIN, INT32_MAX,
]


# A spinner arrow pressed: the field's text read, the spinner placed, stepped,
# and the new coordinate written back.
STEP_CASES = [(b"1.26", +1), (b"-1.26", +1), (b"0", +1), (b"0", -1), (b"-0.05", +1),
              (b"419429.5", +1), (b"-419429.5", -1)]


POSITION_WHY = (
    "The dialog's examples; truncation toward zero on both sides of 0 (-0.05\n"
    "and -419429.65 land between integers: floor would differ); the ends of the\n"
    "spinner range and just past them; float coordinates widened, which sit just\n"
    "below or above their decimal; the edges of int32_t, where the offset pushes\n"
    "214748364.7 (v * 10 alone would be INT32_MAX) past the top; values that\n"
    "are no position at all; and two where a fused v * 10 + offset (one rounding\n"
    "instead of two) would give one position more (-209715.30000000002, in the\n"
    "range, and -420427.8).")

COORDINATE_WHY = (
    "Around zero, the dialog's steps, the ends of the range and one past them,\n"
    "and positions far outside it where the difference needs 33 bits.")


def scale_tables():
    out = [""] + comment(POSITION_WHY) + ["inline const PositionCase kPositionCases[] = {"]
    out += ["    {%s, %d},  // %r" % (hex_double(v), reference_position(v), v) for v in POSITION_CASES]
    out += ["};", ""] + comment(COORDINATE_WHY) + ["inline const CoordinateCase kCoordinateCases[] = {"]
    out += ["    {%d, %s},  // %d steps: %r" % (p, hex_float(reference_coordinate(p)), p - SPINNER_ZERO,
                                             reference_coordinate(p)) for p in COORDINATE_CASES]
    out += ["};", "", "// A spinner arrow pressed: the field's text read, the spinner placed,",
            "// stepped, and the new coordinate written back.", "inline const StepCase kStepCases[] = {"]
    for typed, step in STEP_CASES:
        position = reference_position(reference_read(typed))
        shown = reference_write(reference_coordinate(position + step))
        out.append('    {"%s", %d, %+d, "%s"},  // zero %+d' % (typed.decode(), position, step, shown,
                                                           position - SPINNER_ZERO))
    out += ["};", "", "// The coordinates at the ends of the spinner's range.",
            "inline constexpr float kSpinnerRangeLowEnd = %s;" % hex_float(reference_coordinate(SPINNER_MIN)),
            "inline constexpr float kSpinnerRangeHighEnd = %s;" % hex_float(reference_coordinate(SPINNER_MAX))]
    return out


# Typed into a dialog's edit one character at a time, then stepped up once.
# Truncation acts on the shifted, positive position: -12.6 + 4194296
# truncates to 13 below zero, not 12.
DIALOG_TYPED_CASES = [b"1.26", b"-1.26"]
# Typed alone into an edit over its whole text.
DIALOG_SINGLE_DIGITS = [("One", b"1"), ("Two", b"2")]


def f32_bits(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


def dialog_values():
    def offset(raw):
        return reference_position(reference_read(raw)) - SPINNER_ZERO

    def stepped(position):
        return reference_write(reference_coordinate(position))

    one_up = stepped(SPINNER_ZERO + 1)
    out = ["", "// The dialog's spinners: one step up from 0 writes this text, which OK",
           "// reads back as the float with these bits; the top of the range writes",
           "// the other.",
           'inline constexpr const char* kOneStepUpText = "%s";' % one_up,
           "inline constexpr uint32_t kOneStepUpTargetBits = 0x%08X;" % f32_bits(f32(reference_read(one_up.encode()))),
           'inline constexpr const char* kTopOfRangeText = "%s";' % stepped(SPINNER_MAX), "",
           "// The spinner's offset from its zero position after an edit's whole text",
           "// is typed over with one digit.",
           *["inline constexpr int32_t kOffsetOfTyped%s = %d;" % (name, offset(digit))
             for name, digit in DIALOG_SINGLE_DIGITS], "",
           "// Typed one character at a time: the spinner's offset after each, then",
           "// after one step up, and the text that step writes.",
           "struct TypedOffsetCase {", "  const char* typed;", "  int32_t offsetAfterEachCharacter[8];",
           "  int32_t offsetAfterStep;", "  const char* textAfterStep;", "};",
           "inline const TypedOffsetCase kTypedOffsetCases[] = {"]
    for raw in DIALOG_TYPED_CASES:
        assert len(raw) <= 8
        offsets = [offset(raw[:i + 1]) for i in range(len(raw))]
        after = reference_position(reference_read(raw)) + 1
        out.append('    {"%s", {%s}, %d, "%s"},' % (raw.decode(), ", ".join(str(o) for o in offsets),
                                                   after - SPINNER_ZERO, stepped(after)))
    out.append("};")
    return out


HEADER_TOP = """// Generated by tests/tools/expected_coordinate_text.py at build time: the
// cases of the coordinate text and spinner scale tests and their expected
// values in exact arithmetic. Edit the script, not this file.
#pragma once

#include <cstdint>
#include <limits>

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr float kInfF = std::numeric_limits<float>::infinity();

struct ReadCase {
  const char* text;
  double expected;
};

struct WriteCase {
  double value;
  const char* expected;
};

struct PositionCase {
  double coordinate;
  int32_t expected;
};

struct CoordinateCase {
  int32_t position;
  float expected;
};

struct StepCase {
  const char* typed;
  int32_t position;
  int32_t step;
  const char* shown;
};"""


def write_header(path):
    lines = [HEADER_TOP] + read_tables() + write_tables() + scale_tables() + dialog_values()
    text = "\n".join(lines) + "\n"
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "header":
        write_header(sys.argv[2])
    elif len(sys.argv) == 2 and sys.argv[1] == "why":
        print_why()
    else:
        sys.exit(__doc__)
