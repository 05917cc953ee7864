/*
 * Turns a typed or file-held vertex list into one flag per vertex. Text from a file first goes
 * through SelectionListFromFile, which reduces its separators to single commas;
 * ParseVertexSelection then splits at commas, reads the numbers through ReadIndex and sets flags.
 * Indexes are 1-based in the text and 0-based in the flags.
 */
#include "hostapp/vertex_selection.h"

#include "hostapp/shown_text.h"

#include <stdint.h>

namespace {

bool IsSeparatorInFile(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Digits only; false on anything else or on overflow.
bool ReadIndex(const std::string& text, uint64_t* value) {
  // Eighteen digits stay below 10^18, which fits uint64_t, so the loop needs no overflow check; a
  // longer text fails even when the extra digits are leading zeros.
  if (text.empty() || text.size() > 18) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  *value = v;
  return true;
}

}  // namespace

bool ParseVertexSelection(const std::string& list, size_t vertexCount, std::vector<unsigned char>* selected,
                          std::string* error) {
  // Items before a failing one leave their flags set, so the flags count only when true is
  // returned.
  selected->assign(vertexCount, 0);
  if (list == "all") {
    selected->assign(vertexCount, 1);
    return true;
  }
  if (list.empty()) {
    *error = "the selection is empty";
    return false;
  }
  size_t begin = 0;
  // The <= lets a trailing comma yield a last empty item, which ReadIndex rejects: for "1," begin
  // becomes 2, the list's size.
  while (begin <= list.size()) {
    size_t end = list.find(',', begin);
    if (end == std::string::npos) end = list.size();
    const std::string item = list.substr(begin, end - begin);
    const size_t dash = item.find('-');
    uint64_t first = 0;
    uint64_t last = 0;
    const bool ok = dash == std::string::npos
                        ? ReadIndex(item, &first) && (last = first, true)
                        : ReadIndex(item.substr(0, dash), &first) && ReadIndex(item.substr(dash + 1), &last);
    if (!ok) {
      *error = "not a vertex index or range: " + QuotedText(item);
      return false;
    }
    if (last < first) {
      *error = "the range " + QuotedText(item) + " runs backwards; a range goes from its lower end up, as " +
               QuotedText(std::to_string(last) + "-" + std::to_string(first));
      return false;
    }
    // This bound also keeps i - 1 below inside the vector: "1-3" sets flags 0 to 2.
    if (first < 1 || last > vertexCount) {
      *error = "vertex " + std::to_string(first < 1 ? first : last) + " is out of range (the mesh has " +
               CountOf(vertexCount, "vertex", "vertices") + ")";
      return false;
    }
    for (uint64_t i = first; i <= last; ++i) (*selected)[static_cast<size_t>(i - 1)] = 1;
    begin = end + 1;
  }
  return true;
}

std::string SelectionListFromFile(const std::string& text) {
  // Notepad begins a UTF-8 file with a byte order mark.
  static const char kByteOrderMark[] = "\xEF\xBB\xBF";
  const size_t skipped = text.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
  std::string list;
  list.reserve(text.size());
  bool separated = false;
  for (size_t i = skipped; i < text.size(); ++i) {
    const char c = text[i];
    if (IsSeparatorInFile(c)) {
      // The comma is only noted here and written before the next item, so leading and trailing
      // separators vanish: " 1, 4\r\n" becomes "1,4".
      separated = !list.empty();
      continue;
    }
    if (separated) list += ',';
    separated = false;
    list += c;
  }
  return list;
}
