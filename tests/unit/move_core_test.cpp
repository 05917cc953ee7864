// The fixtures' and tables' expected values come from
// tests/tools/expected_move_core_values.py (exact rational arithmetic)
// through the header it generates.
#include "move/move_core.h"

#include "expected_move_core_values.h"
#include "standin/in_process_host.h"
#include "standin/model_host_functions.h"
#include "tests/support/vertex_bits.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

namespace {

MoveRequest Request(float x, float y, float z, bool mx, bool my, bool mz) {
  MoveRequest r;
  r.targetX = x;
  r.targetY = y;
  r.targetZ = z;
  r.moveX = mx ? 1 : 0;
  r.moveY = my ? 1 : 0;
  r.moveZ = mz ? 1 : 0;
  return r;
}

// One document whose current object is object 0, built from points and the
// indexes of the selected ones, on the stand-in document with a call log.
class MoveCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BindInProcessHost(host_, kLogCalls);
    NewDocument();
  }
  void TearDown() override {
    UninstallDocument();
    UnbindInProcessHost();
  }

  // Starts again from an empty document and an empty log.
  void NewDocument() {
    UninstallDocument();
    model_ = CreateModelDocument();
    ASSERT_NE(model_, nullptr);
    document_ = HandleFromDocument(model_);
    host_.log.clear();
  }
  void UninstallDocument() {
    DestroyModelDocument(model_);
    model_ = nullptr;
    document_ = nullptr;
  }

  ModelObject& AddObject(std::vector<VertexPoint> points, std::vector<int> selected) {
    std::vector<unsigned char> flags(points.size(), 0);
    for (int i : selected) flags[static_cast<size_t>(i)] = 1;
    const int index = AddModelObject(*model_, points.data(), flags.data(), static_cast<int>(points.size()));
    EXPECT_GE(index, 0) << "the stand-in document refused the object";
    if (model_->currentIndex < 0) model_->currentIndex = 0;
    return *ModelObjectAt(*model_, index);
  }

  // The points of object `index` as the document holds them now.
  const VertexPoint* PointsOf(int index) const { return ModelObjectAt(*model_, index)->points; }

  // How ExpectWritten compares an expected NaN: by its bits, or as any NaN
  // (a NaN the move computes has the processor's payload).
  enum class NaNs { Exact, AnyPayload };

  // Moves the document's current object and expects every vertex written
  // once, in index order, with these bits.
  void ExpectWritten(const MoveRequest& request, const std::vector<VertexPoint>& expected,
                     NaNs nans = NaNs::Exact) {
    host_.log.clear();
    ASSERT_EQ(MoveObjectToTarget(document_, request), 1);
    std::vector<const HostCallRecord*> writes;
    for (const HostCallRecord& r : host_.log) {
      if (r.call == kCallSetVertex) writes.push_back(&r);
    }
    ASSERT_EQ(writes.size(), expected.size());
    for (size_t i = 0; i < writes.size(); ++i) {
      EXPECT_EQ(writes[i]->vertexIndex, static_cast<int>(i)) << "write " << i << " out of index order";
      const VertexPoint& got = writes[i]->point;
      EXPECT_TRUE(SameCoordinates(got, expected[i], nans))
          << "vertex " << i << ": got " << Hex(got.x) << ", " << Hex(got.y) << ", " << Hex(got.z)
          << ", expected " << Hex(expected[i].x) << ", " << Hex(expected[i].y) << ", " << Hex(expected[i].z);
    }
  }

  static bool SameCoordinates(const VertexPoint& got, const VertexPoint& expected, NaNs nans) {
    if (nans == NaNs::Exact) return SameBits(got, expected);
    const float g[3] = {got.x, got.y, got.z};
    const float e[3] = {expected.x, expected.y, expected.z};
    for (int axis = 0; axis < 3; ++axis) {
      if (isnan(e[axis]) ? !isnan(g[axis]) : Bits(g[axis]) != Bits(e[axis])) return false;
    }
    return true;
  }

  void ExpectDocumentUntouched() const {
    EXPECT_EQ(CountCalls(host_, kCallGetVertexArray), 0);
    EXPECT_EQ(CountCalls(host_, kCallSetVertex), 0);
  }

  InProcessHost host_;
  ModelDocument* model_ = nullptr;
  DocumentHandle document_ = nullptr;
};

// ---------------------------------------------------------------------------
// CountSelectedVertices

TEST_F(MoveCoreTest, CountsSelectedVerticesOfTheCurrentObject) {
  AddObject({Point(0, 0, 0), Point(1, 0, 0), Point(2, 0, 0), Point(3, 0, 0)}, {1, 3});
  EXPECT_EQ(CountSelectedVertices(document_, -1), 2);
  EXPECT_EQ(CountSelectedVertices(document_, INT_MIN), 2);
}

TEST_F(MoveCoreTest, CountsAnExplicitObjectWithoutAskingForTheCurrentOne) {
  AddObject({Point(0, 0, 0)}, {0});
  AddObject({Point(0, 0, 0), Point(1, 1, 1), Point(2, 2, 2)}, {0, 1, 2});
  EXPECT_EQ(CountSelectedVertices(document_, 1), 3);
  EXPECT_EQ(CountCalls(host_, kCallGetCurrentObjectIndex), 0);
}

TEST_F(MoveCoreTest, CountIsMinusOneWithoutAnObject) {
  struct Case {
    const char* what;
    int currentIndex;
    bool available;
    int objectIndex;
  } cases[] = {
      {"no current object", -1, true, -1},
      {"current object cannot be had", 0, false, -1},
      {"explicit object cannot be had", 0, false, 0},
      {"explicit index past the objects", 0, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewDocument();
    AddObject({Point(1, 2, 3)}, {0}).withheld = !c.available;
    model_->currentIndex = c.currentIndex;
    EXPECT_EQ(CountSelectedVertices(document_, c.objectIndex), -1);
  }
}

TEST_F(MoveCoreTest, CountOfAnObjectWithoutVerticesIsZero) {
  AddObject({}, {});
  EXPECT_EQ(CountSelectedVertices(document_, -1), 0);
}

// ---------------------------------------------------------------------------
// MoveObjectToTarget: results

VertexPoint ToPoint(const Xyz& p) { return Point(p.x, p.y, p.z); }

std::vector<VertexPoint> ToPoints(const std::vector<Xyz>& points) {
  std::vector<VertexPoint> out;
  for (const Xyz& p : points) out.push_back(ToPoint(p));
  return out;
}

MoveRequest Request(const Xyz& target, const bool move[3]) {
  return Request(target.x, target.y, target.z, move[0], move[1], move[2]);
}

const bool kAllAxes[3] = {true, true, true};

TEST_F(MoveCoreTest, TwoSelectedOnXMoveEveryVertexByTheSameOffset) {
  // Centroid of x = 0 and x = 2 is 1; target 10 shifts every x by 9. The
  // unselected vertex moves too, and y and z come back bit for bit,
  // negative zero included.
  AddObject({Point(0.0f, -0.0f, 5.5f), Point(2.0f, 3.25f, -0.0f), Point(5.5f, 1e-30f, 7.0f)}, {0, 1});
  ExpectWritten(Request(10.0f, 99.0f, -99.0f, true, false, false),
                {Point(9.0f, -0.0f, 5.5f), Point(11.0f, 3.25f, -0.0f), Point(14.5f, 1e-30f, 7.0f)});
}

TEST_F(MoveCoreTest, OneSelectedVertexLandsOnTheTarget) {
  // Offset (3.5, 0.25, -8.75), all exact in float.
  AddObject({Point(1.5f, -2.0f, 4.0f), Point(-3.0f, 0.25f, 8.0f)}, {1});
  ExpectWritten(Request(0.5f, 0.5f, -0.75f, true, true, true),
                {Point(5.0f, -1.75f, -4.75f), Point(0.5f, 0.5f, -0.75f)});
}

// The mixed fixture (tests/tools/expected_move.py) at places `at` of an
// object of `count` points, in its order, the other vertices being copies
// of the fixture's unselected vertex 1, so that the centroid and every
// expected coordinate stay the fixture's. Answers the indexes of the
// selected vertices.
const int kMixedCount = sizeof kMixedPoints / sizeof kMixedPoints[0];

std::vector<int> SpreadMixedFixture(int count, const int* at, std::vector<VertexPoint>* points,
                                    std::vector<VertexPoint>* expected) {
  points->assign(static_cast<size_t>(count), ToPoint(kMixedPoints[1]));
  expected->assign(static_cast<size_t>(count), ToPoint(kMixedExpected[1]));
  std::vector<int> selected;
  for (int k = 0; k < kMixedCount; ++k) {
    (*points)[static_cast<size_t>(at[k])] = ToPoint(kMixedPoints[k]);
    (*expected)[static_cast<size_t>(at[k])] = ToPoint(kMixedExpected[k]);
    if (kMixedSelected[k]) selected.push_back(at[k]);
  }
  return selected;
}

// A host may answer "selected" with any nonzero value. The mixed fixture
// with its three selected vertices answered so, in a small object and over
// the blocks of a large one: a plug-in that added the answers, compared them
// with 1, took their sign or kept only their low byte would count, weigh or
// move otherwise.
TEST_F(MoveCoreTest, AnyNonzeroSelectionAnswerIsOneSelectedVertex) {
  const struct Case {
    const char* what;
    int answers[3];  // for the fixture's selected vertices, in order
    int count;
    int at[kMixedCount];
  } cases[] = {
      {"two for each", {2, 2, 2}, kMixedCount, {0, 1, 2, 3, 4, 5}},
      {"minus one, the largest int, a low byte of zero", {-1, INT_MAX, 0x100}, kMixedCount, {0, 1, 2, 3, 4, 5}},
      {"the smallest int, one, minus one, across blocks", {INT_MIN, 1, -1}, 1300, {0, 511, 512, 513, 1023, 1299}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewDocument();
    std::vector<VertexPoint> points, expected;
    const std::vector<int> selected = SpreadMixedFixture(c.count, c.at, &points, &expected);
    AddObject(points, selected);
    ASSERT_EQ(selected.size(), 3u);
    for (size_t k = 0; k < 3; ++k) ASSERT_TRUE(SetModelSelectionAnswer(*model_, 0, selected[k], c.answers[k]));

    EXPECT_EQ(CountSelectedVertices(document_, -1), 3);
    EXPECT_EQ(CountSelectedVertices(document_, 0), 3);
    ExpectWritten(Request(kMixedTarget, kAllAxes), expected);
  }
}

// The target is added before the centroid is subtracted. With the selected
// vertex s = 1 - 2^-24 as the centroid and target 2, a vertex at
// q = 1.5 * 2^-53 gives (q + 2) = 2 in double, then 2 - s = 1 + 2^-24, a tie
// that rounds to 1.0. Subtracting first, 2 - s + q rounds above the tie in
// double and then up to 1 + 2^-23 in float.
TEST_F(MoveCoreTest, TargetIsAddedBeforeTheCentroidIsSubtracted) {
  AddObject({Point(0x1.fffffep-1f, 0.0f, 0.0f), Point(0x1.8p-53f, 0.0f, 0.0f)}, {0});
  ExpectWritten(Request(2.0f, 0.0f, 0.0f, true, false, false), {Point(2.0f, 0.0f, 0.0f), Point(1.0f, 0.0f, 0.0f)});
}

// Moves whose last rounding meets a tie between two floats: (q + target)
// and then - centroid, each rounded to double, decide which float the
// coordinate gets; the exact value rounded once would give the other one
// (tests/tools/expected_move.py prints both).
TEST_F(MoveCoreTest, TheDifferenceInDoubleDecidesATieInFloat) {
  for (const MoveCase& c : kTieCases) {
    SCOPED_TRACE(c.what);
    NewDocument();
    AddObject(ToPoints(c.points), c.selected);
    ExpectWritten(Request(c.target, c.move), ToPoints(c.moved));
  }
}

TEST_F(MoveCoreTest, NoAxisFlagStillWritesEveryVertexUnchanged) {
  const std::vector<VertexPoint> points = {Point(1.0f, -0.0f, 3.0f), Point(-4.0f, 5.0f, 1e-40f),
                                           Point(NAN, 2.0f, -7.5f)};
  AddObject(points, {0});
  ExpectWritten(Request(100.0f, 200.0f, 300.0f, false, false, false), points);
}

TEST_F(MoveCoreTest, AnyNonzeroByteEnablesAnAxis) {
  AddObject({Point(1.0f, 1.0f, 1.0f)}, {0});
  MoveRequest r = Request(4.0f, 5.0f, 6.0f, false, false, false);
  r.moveX = 0x80;
  r.moveZ = 0xFF;
  ExpectWritten(r, {Point(4.0f, 1.0f, 6.0f)});
}

// ---------------------------------------------------------------------------
// MoveObjectToTarget: objects of many points
//
// The move takes its points in groups of four and in blocks of 1024, with a
// rest after the last whole group; the places below put vertices at every
// place modulo four, either side of a block's edge and in the rest, so that
// a point taken in the wrong group, lane or block shows.

TEST_F(MoveCoreTest, MixedMagnitudesMatchTheExactReferenceWhereverTheyLie) {
  const struct Case {
    const char* what;
    int count;
    int at[kMixedCount];
  } cases[] = {
      {"the fixture alone", kMixedCount, {0, 1, 2, 3, 4, 5}},
      {"among twelve, the last vertex among them", 12, {0, 1, 2, 3, 4, 11}},
      {"at the start of a longer object", 40, {0, 1, 2, 5, 6, 7}},
      {"one in five: every place modulo four", 40, {9, 14, 19, 24, 29, 34}},
      {"in the rest after the last group of four", 43, {36, 37, 38, 39, 41, 42}},
      {"across blocks, the last vertex selected", 1300, {0, 511, 512, 513, 1023, 1299}},
      {"either side of a block's edge and in the rest", 1303, {1020, 1023, 1024, 1025, 1300, 1302}},
      {"a block with nothing selected in between", 1300, {3, 4, 5, 1100, 1101, 1102}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewDocument();
    std::vector<VertexPoint> points, expected;
    AddObject(points, SpreadMixedFixture(c.count, c.at, &points, &expected));
    ExpectWritten(Request(kMixedTarget, kAllAxes), expected);
  }
}

// With some axis staying, the moved coordinates are the fixture's; a
// staying one keeps its bits, here a signalling NaN that any arithmetic
// would quiet, at every place modulo four.
TEST_F(MoveCoreTest, StayingAxesKeepTheirBitsInALargeObject) {
  const uint32_t signalling = 0x7f800123u;
  float signallingNaN;
  memcpy(&signallingNaN, &signalling, sizeof signallingNaN);
  const struct Case {
    const char* what;
    bool move[3];
  } cases[] = {
      {"x only", {true, false, false}},
      {"y and z", {false, true, true}},
      {"x and z", {true, false, true}},
      {"none", {false, false, false}},
  };
  const int count = 41;
  const int at[kMixedCount] = {2, 9, 16, 23, 30, 37};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each coordinate as the move leaves it: moved on a moving axis, as it
    // was on a staying one.
    auto moved = [&c](const Xyz& before, const Xyz& after) {
      return Point(c.move[0] ? after.x : before.x, c.move[1] ? after.y : before.y,
                   c.move[2] ? after.z : before.z);
    };
    Xyz filler = kMixedPoints[1];
    Xyz fillerExpected = kMixedExpected[1];
    if (!c.move[0]) filler.x = fillerExpected.x = signallingNaN;
    if (!c.move[1]) filler.y = fillerExpected.y = signallingNaN;
    if (!c.move[2]) filler.z = fillerExpected.z = signallingNaN;
    std::vector<VertexPoint> points(count, ToPoint(filler));
    std::vector<VertexPoint> expected(count, moved(filler, fillerExpected));
    std::vector<int> selected;
    for (int k = 0; k < kMixedCount; ++k) {
      points[static_cast<size_t>(at[k])] = ToPoint(kMixedPoints[k]);
      expected[static_cast<size_t>(at[k])] = moved(kMixedPoints[k], kMixedExpected[k]);
      if (kMixedSelected[k]) selected.push_back(at[k]);
    }
    NewDocument();
    AddObject(points, selected);
    ExpectWritten(Request(kMixedTarget, c.move), expected);
  }
}

// The case of TargetIsAddedBeforeTheCentroidIsSubtracted on each axis in
// turn, at every place of a 43-point object: a coordinate that took another
// axis's target or centroid, or subtracted first, would not round to 1.
TEST_F(MoveCoreTest, EachCoordinateAddsItsOwnTargetBeforeItsCentroid) {
  const float s = 0x1.fffffep-1f;  // the selected vertex: the centroid
  const float q = 0x1.8p-53f;      // (q + 2) - s rounds to 1 only in this order
  const int count = 43;
  const int chosen = 17;
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    // A point that is v on this axis and 0 on the others.
    auto on = [axis](float v) { return Point(axis == 0 ? v : 0.0f, axis == 1 ? v : 0.0f, axis == 2 ? v : 0.0f); };
    std::vector<VertexPoint> points(count, on(q));
    points[chosen] = on(s);
    std::vector<VertexPoint> expected(count, on(1.0f));
    expected[chosen] = on(2.0f);
    const VertexPoint target = on(2.0f);
    NewDocument();
    AddObject(points, {chosen});
    ExpectWritten(Request(target.x, target.y, target.z, true, true, true), expected);
  }
}

// Unselected points take no part in the centroid, not even as zero times
// their value: an infinity there would make it NaN. Four selected points,
// so the weight is exactly 1/4 and the centroid (2.5, -1, 8) exact.
TEST_F(MoveCoreTest, UnselectedInfinitiesAndNaNsLeaveTheCentroidAlone) {
  const float inf = INFINITY;
  std::vector<VertexPoint> points(600, Point(10.0f, 20.0f, 30.0f));
  points[1] = Point(inf, -inf, NAN);
  points[2] = Point(NAN, inf, -inf);
  points[598] = Point(-inf, NAN, inf);
  points[599] = Point(inf, inf, inf);
  const int chosen[] = {0, 100, 511, 597};
  const VertexPoint selectedPoints[] = {Point(1, -4, 2), Point(2, 0, 6), Point(3, 1, 10), Point(4, -1, 14)};
  for (int k = 0; k < 4; ++k) points[static_cast<size_t>(chosen[k])] = selectedPoints[k];
  AddObject(points, {chosen[0], chosen[1], chosen[2], chosen[3]});
  ASSERT_EQ(MoveObjectToTarget(document_, Request(0, 0, 0, true, true, true)), 1);

  const VertexPoint* moved = PointsOf(0);
  EXPECT_TRUE(SameBits(moved[0], Point(-1.5f, -3.0f, -6.0f)));
  EXPECT_TRUE(SameBits(moved[597], Point(1.5f, 0.0f, 6.0f)));
  EXPECT_TRUE(SameBits(moved[300], Point(7.5f, 21.0f, 22.0f)));
  EXPECT_TRUE(SameBits(moved[599], Point(inf, inf, inf)));
  EXPECT_EQ(moved[598].x, -inf);
  EXPECT_TRUE(isnan(moved[598].y));
}

// ---------------------------------------------------------------------------
// MoveObjectToTarget: moves that would leave the float range
//
// A move goes ahead only when no coordinate that is finite before it would
// be infinite or NaN after it; otherwise it writes nothing and returns 0.

TEST_F(MoveCoreTest, MovesThatWouldLoseAFiniteCoordinateWriteNothing) {
  for (const MoveCase& c : kRangeCases) {
    SCOPED_TRACE(c.what);
    const std::vector<VertexPoint> points = ToPoints(c.points);
    NewDocument();
    AddObject(points, c.selected);
    if (!c.refused) {
      ExpectWritten(Request(c.target, c.move), ToPoints(c.moved), NaNs::AnyPayload);
      continue;
    }
    EXPECT_EQ(MoveObjectToTarget(document_, Request(c.target, c.move)), 0);
    EXPECT_EQ(CountCalls(host_, kCallSetVertex), 0);
    const VertexPoint* kept = PointsOf(0);
    for (size_t i = 0; i < points.size(); ++i) EXPECT_TRUE(SameBits(kept[i], points[i])) << "vertex " << i;
  }
}

// A refused move asks what a move asks and then stops: the one coordinate
// that would overflow can lie on any axis, at every place modulo four,
// either side of a block's edge or in the rest, and still no vertex is
// written. Its twin, with the large target on the next axis, overflows
// nothing and goes ahead: a coordinate counted on the wrong axis would
// refuse it.
TEST_F(MoveCoreTest, OneOverflowingCoordinateAnywhereInALargeObjectStopsTheWholeMove) {
  const int count = 1303;  // a block of 1024, then 69 groups of four and a rest of 3
  const int places[] = {0, 5, 10, 15, 1023, 1024, 1299, 1300, 1302};
  const float high = -0x1.c363ccp127f;     // -3e38
  const float offset = -0x1.2ced32p126f;   // -1e38
  for (int axis = 0; axis < 3; ++axis) {
    for (int at : places) {
      for (int targetAxis : {axis, (axis + 1) % 3}) {
        SCOPED_TRACE(testing::Message() << "axis " << axis << ", vertex " << at << ", target axis " << targetAxis);
        NewDocument();
        std::vector<VertexPoint> points(count, Point(1.0f, 2.0f, 3.0f));
        float* coordinates[3] = {&points[static_cast<size_t>(at)].x, &points[static_cast<size_t>(at)].y,
                                 &points[static_cast<size_t>(at)].z};
        *coordinates[axis] = high;
        AddObject(points, {100, 900});
        float target[3] = {0.0f, 0.0f, 0.0f};
        target[targetAxis] = offset;
        const bool refused = targetAxis == axis;
        EXPECT_EQ(MoveObjectToTarget(document_, Request(target[0], target[1], target[2], true, true, true)),
                  refused ? 0 : 1);
        EXPECT_EQ(CountCalls(host_, kCallGetVertexArray), 1);
        EXPECT_EQ(CountCalls(host_, kCallIsSelectVertex), 2 * count);
        EXPECT_EQ(CountCalls(host_, kCallSetVertex), refused ? 0 : count);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// MoveObjectToTarget: the host calls it makes

TEST_F(MoveCoreTest, MakesTheHostCallsInTheirOrder) {
  AddObject({}, {});
  AddObject({Point(0, 0, 0), Point(1, 1, 1), Point(2, 2, 2)}, {0, 2});
  model_->currentIndex = 1;
  ASSERT_EQ(MoveObjectToTarget(document_, Request(0, 0, 0, true, true, true)), 1);

  const struct {
    HostCallKind call;
    int objectIndex;
    int vertexIndex;
  } expected[] = {
      {kCallGetCurrentObjectIndex, -1, -1},
      {kCallGetObject, 1, -1},
      // Counting the selection looks the object up again by index.
      {kCallGetObject, 1, -1},
      {kCallGetVertexCount, 1, -1},
      {kCallIsSelectVertex, 1, 0},
      {kCallIsSelectVertex, 1, 1},
      {kCallIsSelectVertex, 1, 2},
      {kCallGetVertexCount, 1, -1},
      {kCallGetVertexArray, 1, -1},
      // The selection is asked again, not remembered.
      {kCallIsSelectVertex, 1, 0},
      {kCallIsSelectVertex, 1, 1},
      {kCallIsSelectVertex, 1, 2},
      {kCallSetVertex, 1, 0},
      {kCallSetVertex, 1, 1},
      {kCallSetVertex, 1, 2},
  };
  ASSERT_EQ(host_.log.size(), sizeof expected / sizeof expected[0]);
  for (size_t i = 0; i < host_.log.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(host_.log[i].call, expected[i].call);
    EXPECT_EQ(host_.log[i].objectIndex, expected[i].objectIndex);
    EXPECT_EQ(host_.log[i].vertexIndex, expected[i].vertexIndex);
  }
}

// Blocks of the centroid pass must not change the calls: over several
// blocks and a partial one, each pass still asks about or writes every
// vertex once, in index order.
TEST_F(MoveCoreTest, LargeObjectAsksAndWritesEveryVertexInOrder) {
  const int count = 1103;
  std::vector<VertexPoint> points;
  std::vector<int> selected;
  for (int i = 0; i < count; ++i) {
    points.push_back(Point(static_cast<float>(i), 0.0f, 0.0f));
    if (i % 5 == 0) selected.push_back(i);
  }
  AddObject(points, selected);
  ASSERT_EQ(MoveObjectToTarget(document_, Request(0, 0, 0, true, true, true)), 1);

  std::vector<HostCallKind> calls;
  std::vector<int> vertices;
  for (const HostCallRecord& r : host_.log) {
    if (r.vertexIndex < 0) continue;
    calls.push_back(r.call);
    vertices.push_back(r.vertexIndex);
  }
  ASSERT_EQ(calls.size(), 3u * count);
  const HostCallKind passes[] = {kCallIsSelectVertex, kCallIsSelectVertex, kCallSetVertex};
  for (int pass = 0; pass < 3; ++pass) {
    for (int i = 0; i < count; ++i) {
      const size_t at = static_cast<size_t>(pass * count + i);
      ASSERT_EQ(calls[at], passes[pass]) << "pass " << pass << ", call " << i;
      ASSERT_EQ(vertices[at], i) << "pass " << pass;
    }
  }
  EXPECT_EQ(CountCalls(host_, kCallGetVertexArray), 1);
}

TEST_F(MoveCoreTest, DoesNothingWithoutASelectedVertex) {
  struct Case {
    const char* what;
    int currentIndex;
    bool available;
    std::vector<int> selected;
  } cases[] = {
      {"nothing selected", 0, true, {}},
      {"no current object", -1, true, {0, 1}},
      {"object cannot be had", 0, false, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewDocument();
    AddObject({Point(1, 2, 3), Point(4, 5, 6)}, c.selected).withheld = !c.available;
    model_->currentIndex = c.currentIndex;
    EXPECT_EQ(MoveObjectToTarget(document_, Request(7, 8, 9, true, true, true)), 0);
    ExpectDocumentUntouched();
    EXPECT_TRUE(SameBits(PointsOf(0)[0], Point(1, 2, 3)));
  }
}

TEST_F(MoveCoreTest, NoCurrentObjectAsksNothingMore) {
  AddObject({Point(1, 2, 3)}, {0});
  model_->currentIndex = -1;
  EXPECT_EQ(CountSelectedVertices(document_, -1), -1);
  EXPECT_EQ(MoveObjectToTarget(document_, Request(0, 0, 0, true, true, true)), 0);
  for (const HostCallRecord& r : host_.log) EXPECT_EQ(r.call, kCallGetCurrentObjectIndex);
}

// A count whose scratch array cannot be had: the host is never handed a
// buffer, nothing is written, and the move reports that it did nothing.
// One real selected vertex keeps the count of the selection at 1.
TEST_F(MoveCoreTest, CountWhoseArrayCannotBeAllocatedWritesNothing) {
  struct Case {
    const char* what;
    int count;
  } cases[] = {
#if SIZE_MAX <= UINT32_MAX
      // 12 * count wraps around the 32-bit size type.
      {"array size overflows size_t", 0x15555556},
      // Fits size_t, but not a 2 GiB address space.
      {"larger than the address space", 200000000},
#else
      // Every positive int count fits a 64-bit size_t, so what remains is an
      // array that the allocator refuses: the test runs with a 64 MiB
      // allocation limit (natively the sanitizer's with
      // allocator_may_return_null, under Wine tests/support/refusing_allocator.cpp).
      {"larger than the allocator allows", 8000000},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewDocument();
    SetModelReportedCount(AddObject({Point(1, 2, 3)}, {0}), c.count);
    EXPECT_EQ(MoveObjectToTarget(document_, Request(0, 0, 0, true, true, true)), 0);
    ExpectDocumentUntouched();
  }
}

// ---------------------------------------------------------------------------
// The weight

TEST(NearestFloatReciprocal, IsTheFloatNearestOneOverN) {
  for (const ReciprocalCase& c : kReciprocalCases) {
    EXPECT_EQ(Bits(NearestFloatReciprocal(c.n)), Bits(c.expected)) << c.n;
  }
}

}  // namespace
