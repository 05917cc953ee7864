#pragma once

// Text of a coordinate edit field, read and written the same way on every
// build and in every process locale: the host may switch the C locale to one
// whose decimal point is a comma, and the dialog must not follow it.

// Size of the buffer an edit field's text is fetched into, NUL included.
constexpr int kCoordinateTextSize = 32;

// The number at the start of an edit field's text, as the C locale's strtod
// reads it, with "d"/"D" also accepted as exponent letters. Only the first
// kCoordinateTextSize - 1 bytes are looked at, even if the text goes on.
// Leading blanks (space, \t, \n, \v, \f, \r) are skipped; then an optional
// sign, decimal digits with an optional ".", and an optional exponent
// (e, E, d or D, optional sign, at least one digit; without a digit the
// letter ends the number). Reading stops at the first byte that does not fit.
// The digits are rounded correctly to the nearest double. Text without a digit
// (also null) reads as +0; a value too large is an infinity and a value too
// small a zero, both with the typed sign ("-0" and "-1e-999" read as -0).
// Hexadecimal, "inf" and "nan" spellings have no digit in this grammar and
// read as 0; a comma is not a decimal point. errno is left as it was.
double ReadCoordinateText(const char* text);

// Writes the value as "%.3f" would in the C locale, after first taking the
// value to 17 significant digits (correctly rounded, ties to even): then a
// half in the fourth decimal rounds away from zero, so 0.0625 gives "0.063"
// and 0.0115 (stored as 0.011499999999999999805...) gives "0.012", while a
// correctly rounding printf gives "0.062" and "0.011". Digits past the 17th
// are zeros. The sign is kept whenever the value is negative, -0 included
// ("-0.000"). Infinities give "inf"/"-inf", any NaN "nan". A text longer than
// kCoordinateTextSize - 1 characters is cut there. Writes the text and its
// NUL and nothing else, never past the end of the buffer.
void WriteCoordinateText(double value, char (&buffer)[kCoordinateTextSize]);
