#include "hostapp/obj_mesh.h"

#include "hostapp/shown_text.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>

namespace {

// What a UTF-8 editor may put before the first line.
const char kByteOrderMark[] = "\xEF\xBB\xBF";
const size_t kByteOrderMarkLength = 3;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// The offset just past the line that starts at `begin`, its "\n" included.
size_t LineEnd(const char* text, size_t size, size_t begin) {
  const char* newline = static_cast<const char*>(memchr(text + begin, '\n', size - begin));
  return newline != nullptr ? static_cast<size_t>(newline - text) + 1 : size;
}

// Where the line's content ends: before its run of "\r" and "\n".
size_t ContentEnd(const char* text, size_t begin, size_t end) {
  while (end > begin && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  return end;
}

// The next blank-separated word from `*at` on, before `end`.
bool NextToken(const char* text, size_t end, size_t* at, size_t* start, size_t* length) {
  size_t i = *at;
  while (i < end && IsBlank(text[i])) ++i;
  if (i >= end) {
    *at = i;
    return false;
  }
  *start = i;
  while (i < end && !IsBlank(text[i])) ++i;
  *length = i - *start;
  *at = i;
  return true;
}

enum NumberReading { kNumberRead, kNotANumber, kBeyondFloatRange };

// A finite decimal number and nothing else: OBJ files carry no hexadecimal,
// infinity or not-a-number spellings, which strtof would accept. A decimal
// number too large for a float is told apart from text that is none.
NumberReading ReadFloat(const char* text, size_t length, float* value) {
  if (length == 0) return kNotANumber;
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return kNotANumber;
  }
  // The exact, locale-free reader, which takes no leading plus.
  const char* first = text[0] == '+' && length > 1 && text[1] != '-' && text[1] != '+' ? text + 1 : text;
  const std::from_chars_result read = std::from_chars(first, text + length, *value);
  if (read.ec == std::errc() && read.ptr == text + length) return kNumberRead;
  // What it refuses (a number below the smallest float, which rounds to
  // zero, or one beyond the largest, or text it does not take) strtof
  // decides, as any OBJ reader would.
  const std::string copy(text, length);
  char* end = nullptr;
  const float v = strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return kNotANumber;
  if (!isfinite(v)) return kBeyondFloatRange;
  *value = v;
  return kNumberRead;
}

// The text at `start` as a message quotes it. Only as many bytes are looked
// at as the quote can show (a character takes four at most), however long
// the text.
std::string Excerpt(const std::string& text, size_t start, size_t length) {
  const size_t enough = kLongestQuote * 4 + 4;
  return VisibleText(text.substr(start, length < enough ? length : enough));
}

size_t LineNumberAt(const std::string& text, size_t offset) {
  size_t number = 1;
  for (size_t i = 0; i < offset; ++i) number += text[i] == '\n' ? 1 : 0;
  return number;
}

}  // namespace

bool ParseObj(std::string text, ObjMesh* mesh, ObjError* error) {
  mesh->text.swap(text);
  mesh->lineStarts.clear();
  mesh->positions.clear();
  const std::string& bytes = mesh->text;
  if (bytes.size() > UINT32_MAX) {
    error->lineNumber = 0;
    error->message = "the file is too large";
    return false;
  }
  const char* data = bytes.data();
  const size_t size = bytes.size();
  size_t begin = bytes.compare(0, kByteOrderMarkLength, kByteOrderMark) == 0 ? kByteOrderMarkLength : 0;
  while (begin < size) {
    const size_t end = LineEnd(data, size, begin);
    const size_t content = ContentEnd(data, begin, end);
    size_t at = begin;
    size_t start = 0;
    size_t length = 0;
    if (NextToken(data, content, &at, &start, &length) && length == 1 && data[start] == 'v') {
      float xyz[3];
      for (int axis = 0; axis < 3; ++axis) {
        const bool present = NextToken(data, content, &at, &start, &length) && data[start] != '#';
        const NumberReading reading = present ? ReadFloat(data + start, length, &xyz[axis]) : kNotANumber;
        if (reading != kNumberRead) {
          error->lineNumber = LineNumberAt(bytes, begin);
          const std::string shown = Excerpt(bytes, start, length);
          error->message = !present                        ? "a vertex needs three coordinates"
                           : reading == kBeyondFloatRange ? "beyond the range of a float: " + shown
                                                          : "not a number: " + shown;
          return false;
        }
      }
      VertexPoint p;
      p.x = xyz[0];
      p.y = xyz[1];
      p.z = xyz[2];
      mesh->lineStarts.push_back(static_cast<uint32_t>(begin));
      mesh->positions.push_back(p);
    }
    begin = end;
  }
  return true;
}

size_t ShortestFloatText(float value, char (&buffer)[32]) {
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return static_cast<size_t>(written.ptr - buffer);
}

std::string ShortestFloatText(float value) {
  char buffer[32];
  return std::string(buffer, ShortestFloatText(value, buffer));
}

bool WriteObj(const ObjMesh& mesh, const VertexPoint* positions,
              bool (*write)(void* context, const char* bytes, size_t count), void* context) {
  const char* data = mesh.text.data();
  const size_t size = mesh.text.size();
  size_t copied = 0;  // everything before this offset has been handed on
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const float oldValues[3] = {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z};
    const float newValues[3] = {positions[i].x, positions[i].y, positions[i].z};
    if (memcmp(oldValues, newValues, sizeof oldValues) == 0) continue;
    size_t at = mesh.lineStarts[i];
    const size_t content = ContentEnd(data, at, LineEnd(data, size, at));
    size_t start = 0;
    size_t length = 0;
    NextToken(data, content, &at, &start, &length);  // the "v"
    for (int axis = 0; axis < 3; ++axis) {
      NextToken(data, content, &at, &start, &length);
      if (memcmp(&oldValues[axis], &newValues[axis], sizeof(float)) == 0) continue;
      char number[32];
      const size_t numberLength = ShortestFloatText(newValues[axis], number);
      if (!write(context, data + copied, start - copied) || !write(context, number, numberLength)) return false;
      copied = start + length;
    }
  }
  return write(context, data + copied, size - copied);
}

std::string ObjText(const ObjMesh& mesh, const std::vector<VertexPoint>& positions) {
  std::string out;
  WriteObj(mesh, positions.data(),
           [](void* context, const char* bytes, size_t count) {
             static_cast<std::string*>(context)->append(bytes, count);
             return true;
           },
           &out);
  return out;
}

size_t FirstNonFinitePosition(const VertexPoint* positions, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (!isfinite(positions[i].x) || !isfinite(positions[i].y) || !isfinite(positions[i].z)) return i;
  }
  return count;
}
