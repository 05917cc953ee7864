#include "hostapp/obj_mesh.h"
#include "hostapp/vertex_selection.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

namespace {

VertexPoint P(float x, float y, float z) {
  VertexPoint p;
  p.x = x;
  p.y = y;
  p.z = z;
  return p;
}

std::vector<VertexPoint> Positions(const ObjMesh& mesh) { return mesh.positions; }

// Line endings of both kinds, a last line without one, tabs, comments,
// texture and normal lines, a fourth (w) coordinate and trailing comments.
const char kFixture[] =
    "# a cube corner\r\n"
    "mtllib x.mtl\r\n"
    "v 1.0 2.50 -3\r\n"
    "vt 0.5 0.5\n"
    "vn 0 0 1\n"
    "  v\t0.1   -0e0\t1e2 1.0 # weighted\n"
    "f 1/1/1 2/1/1 1/1/1\n"
    "v 7 8 9";

TEST(ObjMesh, ReadsThePositionsOfVertexLinesOnly) {
  ObjMesh mesh;
  ObjError error;
  ASSERT_TRUE(ParseObj(kFixture, &mesh, &error)) << error.message;
  EXPECT_EQ(mesh.text, kFixture);
  ASSERT_EQ(mesh.positions.size(), 3u);
  ASSERT_EQ(mesh.lineStarts.size(), 3u);
  const VertexPoint expected[] = {P(1.0f, 2.5f, -3.0f), P(0.1f, -0.0f, 100.0f), P(7, 8, 9)};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(memcmp(&mesh.positions[i], &expected[i], sizeof(VertexPoint)), 0) << i;
  }
  // Counted by hand: 17 + 14 bytes before the first v line, 15 + 11 + 9 more
  // before the second, which starts with its blanks.
  EXPECT_EQ(mesh.lineStarts[0], 31u);
  EXPECT_EQ(mesh.lineStarts[1], 66u);
}

TEST(ObjMesh, AByteOrderMarkBeforeTheFirstVertexIsKept) {
  const std::string text = "\xEF\xBB\xBFv 1 2 3\nv 4 5 6\n";
  ObjMesh mesh;
  ObjError error;
  ASSERT_TRUE(ParseObj(text, &mesh, &error)) << error.message;
  ASSERT_EQ(mesh.positions.size(), 2u);
  EXPECT_EQ(mesh.positions[0].x, 1.0f);
  std::vector<VertexPoint> moved = mesh.positions;
  moved[0].x = 0.5f;
  EXPECT_EQ(ObjText(mesh, moved), "\xEF\xBB\xBFv 0.5 2 3\nv 4 5 6\n");
  // Only at the very start is it a mark; elsewhere it is part of a word.
  ASSERT_TRUE(ParseObj("v 1 2 3\n\xEF\xBB\xBFv 4 5 6\n", &mesh, &error));
  EXPECT_EQ(mesh.positions.size(), 1u);
}

TEST(ObjMesh, NumbersReadExactlyWhateverTheirSpelling) {
  // By hand: 0.1 rounds to 0x1.99999ap-4; 1e-50 lies below the smallest
  // float and reads as 0; +3. and .5 as written; 16777217 rounds to even.
  ObjMesh mesh;
  ObjError error;
  ASSERT_TRUE(ParseObj("v 0.1 1e-50 +3.\nv .5 16777217 -1e-45\n", &mesh, &error)) << error.message;
  ASSERT_EQ(mesh.positions.size(), 2u);
  const VertexPoint expected[] = {P(0x1.99999ap-4f, 0.0f, 3.0f), P(0.5f, 16777216.0f, -0x1p-149f)};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(memcmp(&mesh.positions[i], &expected[i], sizeof(VertexPoint)), 0) << i;
  }
}

TEST(ObjMesh, FindsTheFirstPositionNoReaderTakesBack) {
  const float inf = HUGE_VALF;
  const std::vector<VertexPoint> points = {P(1, 2, 3), P(3e38f, -3e38f, 0), P(0, inf, 0), P(NAN, 0, 0)};
  EXPECT_EQ(FirstNonFinitePosition(points.data(), 2), 2u);
  EXPECT_EQ(FirstNonFinitePosition(points.data(), 4), 2u);
  EXPECT_EQ(FirstNonFinitePosition(points.data() + 3, 1), 0u);
}

TEST(ObjMesh, WritingUnchangedPositionsGivesTheSameBytes) {
  ObjMesh mesh;
  ObjError error;
  ASSERT_TRUE(ParseObj(kFixture, &mesh, &error));
  EXPECT_EQ(ObjText(mesh, Positions(mesh)), std::string(kFixture));
}

TEST(ObjMesh, WritingChangesOnlyTheNumbersThatChanged) {
  ObjMesh mesh;
  ObjError error;
  ASSERT_TRUE(ParseObj(kFixture, &mesh, &error));
  std::vector<VertexPoint> moved = Positions(mesh);
  moved[0].x = 10.25f;   // "1.0" becomes "10.25"; "2.50" and "-3" stay as typed
  moved[1].y = -0.5f;    // the -0e0 between tabs
  moved[1].z = 1e-7f;
  moved[2] = P(-7.0f, 8.0f, 0.1f);
  const std::string expected =
      "# a cube corner\r\n"
      "mtllib x.mtl\r\n"
      "v 10.25 2.50 -3\r\n"
      "vt 0.5 0.5\n"
      "vn 0 0 1\n"
      "  v\t0.1   -0.5\t1e-07 1.0 # weighted\n"
      "f 1/1/1 2/1/1 1/1/1\n"
      "v -7 8 0.1";
  EXPECT_EQ(ObjText(mesh, moved), expected);
}

TEST(ObjMesh, RejectsMalformedVertexLinesWithTheirLineNumber) {
  const struct {
    std::string text;
    size_t line;
    std::string message;
  } cases[] = {
      {"v 1 2\n", 1, "a vertex needs three coordinates"},
      {"# ok\nv 1 2 # three?\n", 2, "a vertex needs three coordinates"},
      {"v 1 2 3\nv 1 x 3\n", 2, "not a number: x"},
      {"\n\n\nv 1 2 nan\n", 4, "not a number: nan"},
      {"v inf 0 0\n", 1, "not a number: inf"},
      {"v 0x1p3 0 0\n", 1, "not a number: 0x1p3"},
      {"v 1,5 2 3\n", 1, "not a number: 1,5"},
      {"v\n", 1, "a vertex needs three coordinates"},
      // Decimal numbers all the same, too large for a float.
      {"v 1 2 1e39\n", 1, "beyond the range of a float: 1e39"},
      {"v 0 0 0\nv 1e39 0 0\n", 2, "beyond the range of a float: 1e39"},
      {"v 0 0 0\nv -340282356779733661637539395458142568448 0 0\n", 2,
       "beyond the range of a float: -340282356779733661637539395458142568448"},
      // What a terminal would not show, or would act on, is written out.
      {std::string("v 1\0002 0 0\n", 11), 1, "not a number: 1\\x002"},
      {"v 0 0 0\nv 1\r2 0 0\n", 2, "not a number: 1\\r2"},
      {"v 1 \xff\xfe 0\n", 1, "not a number: \\xff\\xfe"},
      {"v 1 2 \x1b[2J\n", 1, "not a number: \\x1b[2J"},
      // A long token is cut: forty characters, then an ellipsis.
      {"v 1 2 " + std::string(100000, '7') + "x\n", 1,
       "not a number: 7777777777777777777777777777777777777777\xE2\x80\xA6"},
      // All of these at once, on a line after the first.
      {std::string("v 0 0 0\nv 1\0002\r3", 15) + std::string(100000, '4') + " 0 0\n", 2,
       "not a number: 1\\x002\\r3" + std::string(35, '4') + "\xE2\x80\xA6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    ObjMesh mesh;
    ObjError error;
    EXPECT_FALSE(ParseObj(c.text, &mesh, &error));
    EXPECT_EQ(error.lineNumber, c.line);
    EXPECT_EQ(error.message, c.message);
  }
}

TEST(ObjMesh, TheLargestFloatAndNumbersThatRoundToItAreRead) {
  // Just below the halfway point past the largest float, and the largest
  // float's shortest text.
  ObjMesh mesh;
  ObjError error;
  ASSERT_TRUE(ParseObj("v 340282356779733661637539395458142568447.9 3.4028235e38 -3.4028235e+38\n", &mesh, &error))
      << error.message;
  EXPECT_EQ(mesh.positions[0].x, 0x1.fffffep127f);
  EXPECT_EQ(mesh.positions[0].y, 0x1.fffffep127f);
  EXPECT_EQ(mesh.positions[0].z, -0x1.fffffep127f);
}

TEST(ObjMesh, LinesThatMerelyStartWithVAreNotVertices) {
  ObjMesh mesh;
  ObjError error;
  ASSERT_TRUE(ParseObj("vt 1 2\nvn 1 2 3\nvp 1\nvertex 1 2 3\n", &mesh, &error));
  EXPECT_TRUE(mesh.positions.empty());
}

TEST(ObjMesh, ShortestTextReadsBackExactly) {
  // Shortest digits by hand: each is the first precision at which the
  // decimal text rounds back to the same float.
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.1f, "0.1"},
      {1.0f, "1"},
      {-0.0f, "-0"},
      {0.3f, "0.3"},
      {16777216.0f, "16777216"},
      {16777218.0f, "16777218"},
      {1e-45f, "1e-45"},
      {0x1.fffffep127f, "3.4028235e+38"},
      {100000000.0f, "1e+08"},
      {1.3f, "1.3"},
      {0x1.000002p0f, "1.0000001"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortestFloatText(c.value), c.text) << c.text;
}

TEST(VertexSelection, ReadsIndexesRangesAndAll) {
  const struct {
    const char* list;
    const char* expected;  // one character per vertex, '1' when selected
  } cases[] = {
      {"all", "111111"},
      {"1", "100000"},
      {"6", "000001"},
      {"1,4", "100100"},
      {"2-4", "011100"},
      {"1,3-3,5-6", "101011"},
      {"4,1,4", "100100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    std::vector<unsigned char> selected;
    std::string error;
    ASSERT_TRUE(ParseVertexSelection(c.list, 6, &selected, &error)) << error;
    std::string got;
    for (unsigned char b : selected) got += b != 0 ? '1' : '0';
    EXPECT_EQ(got, c.expected);
  }
}

TEST(VertexSelection, RejectsMalformedListsAndIndexesOutOfRange) {
  const char* cases[] = {"", "0", "7", "1-7", "3-2", "1,", ",1", "a", "1-", "-1", "1 2",
                         "99999999999999999999", "1--2"};
  for (const char* list : cases) {
    SCOPED_TRACE(list);
    std::vector<unsigned char> selected;
    std::string error;
    EXPECT_FALSE(ParseVertexSelection(list, 6, &selected, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(VertexSelection, MessagesNameTheItemVisiblyAndCountInTheRightNumber) {
  const struct {
    std::string list;
    size_t vertexCount;
    const char* message;
  } cases[] = {
      {"2", 1, "vertex 2 is out of range (the mesh has 1 vertex)"},
      {"3", 2, "vertex 3 is out of range (the mesh has 2 vertices)"},
      {"1", 0, "vertex 1 is out of range (the mesh has 0 vertices)"},
      {"1,2\x01", 6, "not a vertex index or range: \"2\\x01\""},
      {"\xe9", 6, "not a vertex index or range: \"\\xe9\""},
      {"3-", 26, "not a vertex index or range: \"3-\""},
      {"1,2-1", 6, "the range \"2-1\" runs backwards; a range goes from its lower end up, as \"1-2\""},
      {"5-03", 6, "the range \"5-03\" runs backwards; a range goes from its lower end up, as \"3-5\""},
      {"1," + std::string(50, '9') + "-", 6,
       "not a vertex index or range: \"9999999999999999999999999999999999999999\xE2\x80\xA6\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    std::vector<unsigned char> selected;
    std::string error;
    EXPECT_FALSE(ParseVertexSelection(c.list, c.vertexCount, &selected, &error));
    EXPECT_EQ(error, c.message);
  }
}

TEST(VertexSelection, AListFileSeparatesItsItemsByCommasBlanksOrLines) {
  const struct {
    const char* file;
    const char* list;
  } cases[] = {
      {"1,4,7-12", "1,4,7-12"},
      {"1\n4\r\n7-12\n", "1,4,7-12"},
      {"  1 \t 4,\n\n7-12 ", "1,4,7-12"},
      {"all\n", "all"},
      {"", ""},
      {"1-\n2", "1-,2"},  // a broken range stays broken
      {"\xEF\xBB\xBF" "1\r\n4\r\n", "1,4"},  // as Notepad saves it
      {"1 \xEF\xBB\xBF", "1,\xEF\xBB\xBF"},  // only the first bytes can be a mark
  };
  for (const auto& c : cases) EXPECT_EQ(SelectionListFromFile(c.file), c.list) << c.file;
}

}  // namespace
