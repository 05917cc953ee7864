#include "hostapp/obj_mesh.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

size_t ContentLength(const std::string& line) {
  size_t n = line.size();
  while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) --n;
  return n;
}

struct Token {
  size_t start;
  size_t length;
};

std::vector<Token> Tokens(const std::string& line, size_t end) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < end) {
    while (i < end && IsBlank(line[i])) ++i;
    if (i >= end) break;
    const size_t start = i;
    while (i < end && !IsBlank(line[i])) ++i;
    tokens.push_back(Token{start, i - start});
  }
  return tokens;
}

// A finite decimal number and nothing else: OBJ files carry no hexadecimal,
// infinity or not-a-number spellings, which strtof would accept.
bool ReadFloat(const std::string& text, float* value) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
      return false;
    }
  }
  char* end = nullptr;
  const float v = strtof(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !isfinite(v)) return false;
  *value = v;
  return true;
}

}  // namespace

bool ParseObj(const std::string& text, ObjMesh* mesh, ObjError* error) {
  mesh->lines.clear();
  mesh->vertices.clear();
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    end = end == std::string::npos ? text.size() : end + 1;
    mesh->lines.push_back(text.substr(begin, end - begin));
    begin = end;
  }

  for (size_t n = 0; n < mesh->lines.size(); ++n) {
    const std::string& line = mesh->lines[n];
    const std::vector<Token> tokens = Tokens(line, ContentLength(line));
    if (tokens.empty() || line.compare(tokens[0].start, tokens[0].length, "v") != 0) continue;

    ObjVertexLine vertex;
    vertex.line = n;
    float xyz[3];
    for (int axis = 0; axis < 3; ++axis) {
      const size_t t = static_cast<size_t>(axis) + 1;
      if (t >= tokens.size() || line[tokens[t].start] == '#' ||
          !ReadFloat(line.substr(tokens[t].start, tokens[t].length), &xyz[axis])) {
        error->lineNumber = n + 1;
        error->message = t >= tokens.size() || line[tokens[t].start] == '#'
                             ? "a vertex needs three coordinates"
                             : "not a number: " + line.substr(tokens[t].start, tokens[t].length);
        return false;
      }
      vertex.tokenStart[axis] = tokens[t].start;
      vertex.tokenLength[axis] = tokens[t].length;
    }
    vertex.position.x = xyz[0];
    vertex.position.y = xyz[1];
    vertex.position.z = xyz[2];
    mesh->vertices.push_back(vertex);
  }
  return true;
}

std::string ShortestFloatText(float value) {
  char buffer[48];
  for (int precision = 1; precision <= 9; ++precision) {
    snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
    if (strtof(buffer, nullptr) == value && (value != 0.0f || signbit(strtof(buffer, nullptr)) == signbit(value))) {
      break;
    }
  }
  return buffer;
}

std::string WriteObj(const ObjMesh& mesh, const std::vector<VertexPoint>& positions) {
  std::vector<std::string> lines = mesh.lines;
  for (size_t i = 0; i < mesh.vertices.size() && i < positions.size(); ++i) {
    const ObjVertexLine& v = mesh.vertices[i];
    const float oldValues[3] = {v.position.x, v.position.y, v.position.z};
    const float newValues[3] = {positions[i].x, positions[i].y, positions[i].z};
    std::string& line = lines[v.line];
    // Right to left, so that earlier token positions stay valid.
    for (int axis = 2; axis >= 0; --axis) {
      if (memcmp(&oldValues[axis], &newValues[axis], sizeof(float)) == 0) continue;
      line.replace(v.tokenStart[axis], v.tokenLength[axis], ShortestFloatText(newValues[axis]));
    }
  }
  std::string out;
  for (const std::string& line : lines) out += line;
  return out;
}
