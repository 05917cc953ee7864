#include "move/move_core.h"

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

  // The mixed fixture below spread over a larger object (defined with it).
  std::vector<int> AddSpreadMixedFixture(int count, const int* at, std::vector<VertexPoint>* expected);

  // The points of object `index` as the document holds them now.
  const VertexPoint* PointsOf(int index) const { return ModelObjectAt(*model_, index)->points; }

  std::vector<VertexPoint> Written() const {
    std::vector<VertexPoint> out;
    for (const HostCallRecord& r : host_.log) {
      if (r.call == kCallSetVertex) out.push_back(r.point);
    }
    return out;
  }

  void ExpectWrittenInIndexOrder(size_t count) const {
    std::vector<int> indexes;
    for (const HostCallRecord& r : host_.log) {
      if (r.call == kCallSetVertex) indexes.push_back(r.vertexIndex);
    }
    ASSERT_EQ(indexes.size(), count);
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(indexes[i], static_cast<int>(i));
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

TEST_F(MoveCoreTest, TwoSelectedOnXMoveEveryVertexByTheSameOffset) {
  // Centroid of x = 0 and x = 2 is 1; target 10 shifts every x by 9. The
  // unselected vertex moves too, and y and z come back bit for bit,
  // negative zero included.
  AddObject({Point(0.0f, -0.0f, 5.5f), Point(2.0f, 3.25f, -0.0f), Point(5.5f, 1e-30f, 7.0f)}, {0, 1});
  ASSERT_EQ(MoveObjectToTarget(document_, Request(10.0f, 99.0f, -99.0f, true, false, false)), 1);

  const VertexPoint expected[] = {Point(9.0f, -0.0f, 5.5f), Point(11.0f, 3.25f, -0.0f),
                                  Point(14.5f, 1e-30f, 7.0f)};
  const std::vector<VertexPoint> written = Written();
  ASSERT_EQ(written.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(SameBits(written[i], expected[i])) << "vertex " << i;
  }
  ExpectWrittenInIndexOrder(3);
}

TEST_F(MoveCoreTest, OneSelectedVertexLandsOnTheTarget) {
  AddObject({Point(1.5f, -2.0f, 4.0f), Point(-3.0f, 0.25f, 8.0f)}, {1});
  ASSERT_EQ(MoveObjectToTarget(document_, Request(0.5f, 0.5f, -0.75f, true, true, true)), 1);
  // Offset (3.5, 0.25, -8.75), all exact in float.
  EXPECT_TRUE(SameBits(PointsOf(0)[1], Point(0.5f, 0.5f, -0.75f)));
  EXPECT_TRUE(SameBits(PointsOf(0)[0], Point(5.0f, -1.75f, -4.75f)));
}

// Mixed magnitudes and signs, three selected vertices (weight: the float
// nearest one third). Expected values come from tests/tools/expected_move.py,
// which evaluates the same rules in exact rational arithmetic; it also shows
// that accumulating the centroid exactly, or writing in float, would change
// some of these coordinates.
const VertexPoint kMixedPoints[] = {
    Point(0x1.312d000000000p+23f, -0x1.a9fbe80000000p-9f, 0x1.99999a0000000p-4f),
    Point(-0x1.ad7f2a0000000p-26f, 0x1.0008000000000p+12f, -0x1.93e5940000000p+99f),
    Point(0x1.4d55400000000p+8f, 0x1.79ca100000000p-67f, 0x1.c000000000000p+2f),
    Point(-0x0p+0f, 0x1.e848000000000p+18f, -0x1.edd2f20000000p+6f),
    Point(0x1.0000000000000p+24f, -0x1.45e5be0000000p-14f, 0x1.b38fba0000000p-126f),
    Point(0x1.3333340000000p-2f, -0x1.6666660000000p-1f, 0x1.d4c0000000000p+13f),
};
const bool kMixedSelected[] = {true, false, true, false, false, true};
const MoveRequest kMixedRequest =
    Request(0x1.8c00000000000p+3f, -0x1.99999a0000000p-4f, 0x1.0624de0000000p-10f, true, true, true);
const VertexPoint kMixedExpected[] = {
    Point(0x1.96e5200000000p+22f, 0x1.0ca11c0000000p-3f, -0x1.38a4400000000p+12f),
    Point(-0x1.96e9c20000000p+21f, 0x1.000a260000000p+12f, -0x1.93e5940000000p+99f),
    Point(-0x1.96df560000000p+21f, 0x1.13490c0000000p-3f, -0x1.3835da0000000p+12f),
    Point(-0x1.96e9c00000000p+21f, 0x1.e848080000000p+18f, -0x1.405d260000000p+12f),
    Point(0x1.9a45900000000p+23f, 0x1.13204e0000000p-3f, -0x1.38a5da0000000p+12f),
    Point(-0x1.96e9be0000000p+21f, -0x1.2194240000000p-1f, 0x1.386d140000000p+13f),
};
const int kMixedCount = 6;

// The fixture's vertices at places `at` of an object of `count` points, in
// their order, the other vertices being copies of the fixture's unselected
// vertex 1, so that the centroid and every expected coordinate stay those
// derived above. Adds the object and answers its expected points after
// kMixedRequest and the indexes of its selected vertices.
std::vector<int> MoveCoreTest::AddSpreadMixedFixture(int count, const int* at,
                                                     std::vector<VertexPoint>* expected) {
  std::vector<VertexPoint> points(static_cast<size_t>(count), kMixedPoints[1]);
  expected->assign(static_cast<size_t>(count), kMixedExpected[1]);
  std::vector<int> selected;
  for (int k = 0; k < kMixedCount; ++k) {
    points[static_cast<size_t>(at[k])] = kMixedPoints[k];
    (*expected)[static_cast<size_t>(at[k])] = kMixedExpected[k];
    if (kMixedSelected[k]) selected.push_back(at[k]);
  }
  AddObject(points, selected);
  return selected;
}

TEST_F(MoveCoreTest, MixedMagnitudesMatchTheExactReferenceBitForBit) {
  std::vector<int> selected;
  for (int i = 0; i < kMixedCount; ++i) {
    if (kMixedSelected[i]) selected.push_back(i);
  }
  AddObject(std::vector<VertexPoint>(kMixedPoints, kMixedPoints + kMixedCount), selected);
  ASSERT_EQ(MoveObjectToTarget(document_, kMixedRequest), 1);

  const std::vector<VertexPoint> written = Written();
  ASSERT_EQ(written.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_TRUE(SameBits(written[i], kMixedExpected[i]))
        << "vertex " << i << ": got " << written[i].x << ", " << written[i].y << ", " << written[i].z;
  }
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
    std::vector<VertexPoint> expected;
    const std::vector<int> selected = AddSpreadMixedFixture(c.count, c.at, &expected);
    ASSERT_EQ(selected.size(), 3u);
    for (size_t k = 0; k < 3; ++k) ASSERT_TRUE(SetModelSelectionAnswer(*model_, 0, selected[k], c.answers[k]));

    EXPECT_EQ(CountSelectedVertices(document_, -1), 3);
    EXPECT_EQ(CountSelectedVertices(document_, 0), 3);
    ASSERT_EQ(MoveObjectToTarget(document_, kMixedRequest), 1);
    const std::vector<VertexPoint> written = Written();
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < written.size(); ++i) {
      EXPECT_TRUE(SameBits(written[i], expected[i])) << "vertex " << i;
    }
  }
}

// The target is added before the centroid is subtracted. With the selected
// vertex s = 1 - 2^-24 as the centroid and target 2, a vertex at
// q = 1.5 * 2^-53 gives (q + 2) = 2 in double, then 2 - s = 1 + 2^-24, a tie
// that rounds to 1.0. Subtracting first, 2 - s + q rounds above the tie in
// double and then up to 1 + 2^-23 in float.
TEST_F(MoveCoreTest, TargetIsAddedBeforeTheCentroidIsSubtracted) {
  AddObject({Point(0x1.fffffep-1f, 0.0f, 0.0f), Point(0x1.8p-53f, 0.0f, 0.0f)}, {0});
  ASSERT_EQ(MoveObjectToTarget(document_, Request(2.0f, 0.0f, 0.0f, true, false, false)), 1);
  EXPECT_EQ(PointsOf(0)[0].x, 2.0f);
  EXPECT_EQ(PointsOf(0)[1].x, 1.0f);
}

TEST_F(MoveCoreTest, NoAxisFlagStillWritesEveryVertexUnchanged) {
  const std::vector<VertexPoint> points = {Point(1.0f, -0.0f, 3.0f), Point(-4.0f, 5.0f, 1e-40f),
                                           Point(NAN, 2.0f, -7.5f)};
  AddObject(points, {0});
  ASSERT_EQ(MoveObjectToTarget(document_, Request(100.0f, 200.0f, 300.0f, false, false, false)), 1);
  const std::vector<VertexPoint> written = Written();
  ASSERT_EQ(written.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) EXPECT_TRUE(SameBits(written[i], points[i])) << i;
  ExpectWrittenInIndexOrder(points.size());
}

TEST_F(MoveCoreTest, AnyNonzeroByteEnablesAnAxis) {
  AddObject({Point(1.0f, 1.0f, 1.0f)}, {0});
  MoveRequest r = Request(4.0f, 5.0f, 6.0f, false, false, false);
  r.moveX = 0x80;
  r.moveZ = 0xFF;
  ASSERT_EQ(MoveObjectToTarget(document_, r), 1);
  EXPECT_TRUE(SameBits(PointsOf(0)[0], Point(4.0f, 1.0f, 6.0f)));
}

// ---------------------------------------------------------------------------
// MoveObjectToTarget: objects of many points
//
// Four points at a time are taken into the range of finite coordinates, in
// blocks, so the small fixtures above reach only the one-point-at-a-time
// rest; the placements below put the fixture's vertices in every lane, at
// the blocks' edges and in the rest.

// The mixed fixture's vertices spread over a larger object.
TEST_F(MoveCoreTest, MixedFixtureGivesTheSameBitsWhereverItsVerticesLie) {
  const struct Case {
    const char* what;
    int count;
    int at[kMixedCount];
  } cases[] = {
      {"twelve points, the fewest that shift in pairs", 12, {0, 1, 2, 3, 4, 11}},
      {"in the first points, shifted before any write", 40, {0, 1, 2, 5, 6, 7}},
      {"odd and even places among the paired points", 40, {9, 14, 19, 24, 29, 34}},
      {"in the last points, shifted one at a time", 43, {36, 37, 38, 39, 41, 42}},
      {"across blocks, the last point selected", 1300, {0, 511, 512, 513, 1023, 1299}},
      {"either side of a block's edge and in the rest", 1303, {1020, 1023, 1024, 1025, 1300, 1302}},
      {"a block with nothing selected in between", 1300, {3, 4, 5, 1100, 1101, 1102}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewDocument();
    std::vector<VertexPoint> expected;
    AddSpreadMixedFixture(c.count, c.at, &expected);
    ASSERT_EQ(MoveObjectToTarget(document_, kMixedRequest), 1);

    const std::vector<VertexPoint> written = Written();
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < written.size(); ++i) {
      EXPECT_TRUE(SameBits(written[i], expected[i])) << "vertex " << i;
    }
  }
}

// With some axis staying, the moved coordinates are the fixture's; a
// staying one keeps its bits, here a signalling NaN that any arithmetic
// would quiet.
TEST_F(MoveCoreTest, StayingAxesKeepTheirBitsInALargeObject) {
  const uint32_t signalling = 0x7f800123u;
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
    NewDocument();
    VertexPoint filler = kMixedPoints[1];
    VertexPoint fillerExpected = kMixedExpected[1];
    float* fillerAxes[3] = {&filler.x, &filler.y, &filler.z};
    float* fillerExpectedAxes[3] = {&fillerExpected.x, &fillerExpected.y, &fillerExpected.z};
    for (int axis = 0; axis < 3; ++axis) {
      if (c.move[axis]) continue;
      memcpy(fillerAxes[axis], &signalling, sizeof signalling);
      memcpy(fillerExpectedAxes[axis], &signalling, sizeof signalling);
    }
    std::vector<VertexPoint> points(count, filler);
    std::vector<VertexPoint> expected(count, fillerExpected);
    std::vector<int> selected;
    for (int k = 0; k < kMixedCount; ++k) {
      VertexPoint e = kMixedExpected[k];
      if (!c.move[0]) e.x = kMixedPoints[k].x;
      if (!c.move[1]) e.y = kMixedPoints[k].y;
      if (!c.move[2]) e.z = kMixedPoints[k].z;
      points[static_cast<size_t>(at[k])] = kMixedPoints[k];
      expected[static_cast<size_t>(at[k])] = e;
      if (kMixedSelected[k]) selected.push_back(at[k]);
    }
    AddObject(points, selected);
    MoveRequest request = kMixedRequest;
    request.moveX = c.move[0];
    request.moveY = c.move[1];
    request.moveZ = c.move[2];
    ASSERT_EQ(MoveObjectToTarget(document_, request), 1);

    const std::vector<VertexPoint> written = Written();
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < written.size(); ++i) {
      EXPECT_TRUE(SameBits(written[i], expected[i])) << "vertex " << i;
    }
  }
}

// The case of TargetIsAddedBeforeTheCentroidIsSubtracted on each axis in
// turn, at every place of a 43-point object: a coordinate that took another
// axis's target or centroid, or subtracted first, would not round to 1.
TEST_F(MoveCoreTest, EveryPairedCoordinateAddsItsOwnTargetBeforeItsCentroid) {
  const float s = 0x1.fffffep-1f;  // the selected vertex: the centroid
  const float q = 0x1.8p-53f;      // (q + 2) - s rounds to 1 only in this order
  const int count = 43;
  const int chosen = 17;
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    NewDocument();
    float tricky[3] = {0.0f, 0.0f, 0.0f};
    float centre[3] = {0.0f, 0.0f, 0.0f};
    float target[3] = {0.0f, 0.0f, 0.0f};
    float landed[3] = {0.0f, 0.0f, 0.0f};
    float shifted[3] = {0.0f, 0.0f, 0.0f};
    tricky[axis] = q;
    centre[axis] = s;
    target[axis] = 2.0f;
    landed[axis] = 2.0f;
    shifted[axis] = 1.0f;
    std::vector<VertexPoint> points(count, Point(tricky[0], tricky[1], tricky[2]));
    points[chosen] = Point(centre[0], centre[1], centre[2]);
    AddObject(points, {chosen});
    ASSERT_EQ(MoveObjectToTarget(document_, Request(target[0], target[1], target[2], true, true, true)), 1);

    const std::vector<VertexPoint> written = Written();
    ASSERT_EQ(written.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const VertexPoint expected = i == chosen ? Point(landed[0], landed[1], landed[2])
                                               : Point(shifted[0], shifted[1], shifted[2]);
      EXPECT_TRUE(SameBits(written[static_cast<size_t>(i)], expected)) << "vertex " << i;
    }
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
// The cases and their outcomes come from tests/tools/expected_refusals.py.

const float kLargest = 0x1.fffffep127f;
const float kInf = INFINITY;

struct RangeCase {
  const char* what;
  std::vector<VertexPoint> points;
  std::vector<int> selected;
  MoveRequest request;
  std::vector<VertexPoint> moved;  // empty: refused
};

std::vector<VertexPoint> Repeated(size_t n, VertexPoint p, std::vector<VertexPoint> tail) {
  std::vector<VertexPoint> points(n, p);
  points.insert(points.end(), tail.begin(), tail.end());
  return points;
}

std::vector<RangeCase> RangeCases() {
  const VertexPoint origin = Point(0.0f, 0.0f, 0.0f);
  const VertexPoint high = Point(0x1.c363ccp127f, 1.0f, 2.0f);  // 3e38
  const VertexPoint largest = Point(kLargest, 1.0f, 2.0f);
  const float hundredth = 0x1.2ced32p126f;                       // 1e38
  return {
      {"a finite target passes the float range at one vertex",
       {origin, high}, {0}, Request(hundredth, 0, 0, true, true, true), {}},
      {"the same below the range, on y",
       {origin, Point(1.0f, -0x1.c363ccp127f, 2.0f)}, {0}, Request(0, -hundredth, 0, true, true, true), {}},
      {"that sum on an axis that stays",
       {origin, high}, {0}, Request(hundredth, 5.0f, -6.0f, false, true, true),
       {Point(0.0f, 5.0f, -6.0f), Point(0x1.c363ccp127f, 6.0f, -4.0f)}},
      {"the largest sum that still rounds to a float",
       {origin, largest}, {0}, Request(0x1.fffffep102f, 0, 0, true, true, true),
       {Point(0x1.fffffep102f, 0.0f, 0.0f), largest}},
      {"the smallest sum that rounds past it",
       {origin, largest}, {0}, Request(0x1p103f, 0, 0, true, true, true), {}},
      {"three selected at the largest float: the centroid stays finite",
       Repeated(3, largest, {origin}), {0, 1, 2}, Request(0, 0, 0, true, true, true),
       {origin, origin, origin, Point(-kLargest, -1.0f, -2.0f)}},
      {"ten selected at the largest float: the centroid's sum passes the range",
       Repeated(10, largest, {origin}), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, Request(0, 0, 0, true, true, true), {}},
      {"an unselected vertex at infinity",
       {Point(1, 2, 3), Point(kInf, -kInf, 4), Point(5, 6, 7)}, {0}, Request(0, 0, 0, true, true, true),
       {Point(0, 0, 0), Point(kInf, -kInf, 1), Point(4, 4, 4)}},
      {"a selected vertex at infinity",
       {Point(1, 2, 3), Point(kInf, 5, 6), Point(7, 8, 9)}, {0, 1}, Request(0, 0, 0, true, true, true), {}},
      {"a selected infinity on an axis that stays",
       {Point(1, 2, 3), Point(kInf, 5, 6), Point(7, 8, 9)}, {0, 1}, Request(0, 0, 0, false, true, true),
       {Point(1.0f, -1.5f, -1.5f), Point(kInf, 1.5f, 1.5f), Point(7.0f, 4.5f, 4.5f)}},
      {"an axis without a finite coordinate",
       {Point(kInf, 1, 2), Point(-kInf, 3, 4)}, {0, 1}, Request(0, 10, 20, true, true, true),
       {Point(NAN, 9.0f, 19.0f), Point(NAN, 11.0f, 21.0f)}},
      {"an infinite target",
       {Point(1, 2, 3), Point(4, 5, 6)}, {0}, Request(kInf, 0, 0, true, true, true), {}},
      {"an infinite target below, on z",
       {Point(1, 2, 3), Point(4, 5, 6)}, {0}, Request(0, 0, -kInf, true, true, true), {}},
  };
}

// Bit for bit, but a NaN only as a NaN: its payload is the processor's.
bool SameCoordinates(const VertexPoint& got, const VertexPoint& expected) {
  const float g[3] = {got.x, got.y, got.z};
  const float e[3] = {expected.x, expected.y, expected.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (isnan(e[axis]) ? !isnan(g[axis]) : Bits(g[axis]) != Bits(e[axis])) return false;
  }
  return true;
}

TEST_F(MoveCoreTest, MovesThatWouldLoseAFiniteCoordinateWriteNothing) {
  for (const RangeCase& c : RangeCases()) {
    SCOPED_TRACE(c.what);
    NewDocument();
    AddObject(c.points, c.selected);
    const int result = MoveObjectToTarget(document_, c.request);
    if (c.moved.empty()) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(CountCalls(host_, kCallSetVertex), 0);
      const VertexPoint* kept = PointsOf(0);
      for (size_t i = 0; i < c.points.size(); ++i) EXPECT_TRUE(SameBits(kept[i], c.points[i])) << "vertex " << i;
      continue;
    }
    EXPECT_EQ(result, 1);
    const std::vector<VertexPoint> written = Written();
    ASSERT_EQ(written.size(), c.moved.size());
    for (size_t i = 0; i < written.size(); ++i) {
      EXPECT_TRUE(SameCoordinates(written[i], c.moved[i]))
          << "vertex " << i << ": got " << Hex(written[i].x) << ", " << Hex(written[i].y) << ", "
          << Hex(written[i].z);
    }
    ExpectWrittenInIndexOrder(c.moved.size());
  }
}

// A refused move asks what a move asks and then stops: the one coordinate
// that would overflow can lie on any axis, in any lane of the four-point
// steps, at the edges of a block or in the rest after the last step, and
// still no vertex is written. Its twin, with the large target on the next
// axis, overflows nothing and goes ahead: a coordinate counted on the wrong
// axis would refuse it.
TEST_F(MoveCoreTest, OneOverflowingCoordinateAnywhereInALargeObjectStopsTheWholeMove) {
  const int count = 1303;  // a block of 1024, then 69 four-point steps and 3 points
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
  // Expected values: the binary32 nearest 1/n, found with exact rationals.
  // From 2^24 + 1 on, 1.0f / (float)n would round n first and miss.
  const struct {
    int n;
    float expected;
  } cases[] = {
      {1, 0x1p+0f},
      {3, 0x1.555556p-2f},
      {7, 0x1.24924ap-3f},
      {10, 0x1.99999ap-4f},
      {16777216, 0x1p-24f},
      {16777217, 0x1.fffffep-25f},
      {16777219, 0x1.fffffap-25f},
      {33554435, 0x1.fffffep-26f},
      {1073741825, 0x1p-30f},
      {1431655765, 0x1.8p-31f},
      {INT_MAX, 0x1p-31f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NearestFloatReciprocal(c.n), c.expected) << c.n;
  }
}

}  // namespace
