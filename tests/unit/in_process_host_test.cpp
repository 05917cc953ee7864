// The host functions as the plug-in calls them in process (g_host bound to
// the stand-in document, as the move core's and the dialog's tests bind it),
// natively with the sanitizers and under Wine. What the stand-in module's
// exports answer from the same document is tested in
// tests/win/standin_host_test.cpp; this file keeps what only the in-process
// tests rely on, and what is portable and checked nowhere else.

#include "host/host_functions.h"
#include "standin/in_process_host.h"
#include "standin/model_host_functions.h"
#include "tests/support/vertex_bits.h"

#include <gtest/gtest.h>

#include <limits.h>

namespace {

class InProcessHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BindInProcessHost(host_, kLogCalls);
    model_ = CreateModelDocument();
    ASSERT_NE(model_, nullptr);
    document_ = HandleFromDocument(model_);
  }
  void TearDown() override {
    DestroyModelDocument(model_);
    UnbindInProcessHost();
  }

  // The points of object `index` as the plug-in reads them: count of them.
  std::vector<VertexPoint> ReadAsPlugin(int index) {
    const ObjectHandle object = g_host.MQDoc_GetObject(document_, index);
    EXPECT_NE(object, nullptr) << index;
    if (object == nullptr) return {};
    std::vector<VertexPoint> points(static_cast<size_t>(g_host.MQObj_GetVertexCount(object)));
    g_host.MQObj_GetVertexArray(object, points.data());
    return points;
  }

  InProcessHost host_;
  ModelDocument* model_ = nullptr;
  DocumentHandle document_ = nullptr;
};

// The document keeps copies: what the caller's arrays hold afterwards is not
// what the plug-in is answered.
TEST_F(InProcessHostTest, AddedObjectIsACopyAnsweredBitForBit) {
  VertexPoint points[] = {Point(1.0f, -0.0f, 2.5f), Point(0x1p-149f, 3.0f, -4.0f)};
  unsigned char selected[] = {0, 7};
  ASSERT_EQ(AddModelObject(*model_, points, selected, 2), 0);
  points[0] = Point(9.0f, 9.0f, 9.0f);
  selected[1] = 0;

  const std::vector<VertexPoint> got = ReadAsPlugin(0);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(SameBits(got[0], Point(1.0f, -0.0f, 2.5f)));
  EXPECT_TRUE(SameBits(got[1], Point(0x1p-149f, 3.0f, -4.0f)));
  EXPECT_EQ(g_host.MQDoc_IsSelectVertex(document_, 0, 0), 0);
  EXPECT_EQ(g_host.MQDoc_IsSelectVertex(document_, 0, 1), 1) << "a flag is answered as 1";
}

TEST_F(InProcessHostTest, NullSelectionSelectsNothing) {
  const VertexPoint points[] = {Point(1, 2, 3), Point(4, 5, 6), Point(7, 8, 9)};
  ASSERT_EQ(AddModelObject(*model_, points, nullptr, 3), 0);
  for (int v = 0; v < 3; ++v) EXPECT_EQ(g_host.MQDoc_IsSelectVertex(document_, 0, v), 0) << v;
}

// A plug-in may hold an object handle (the object's address) while the host
// adds objects; growing a document must not move the objects.
TEST_F(InProcessHostTest, ObjectHandleStaysValidAsTheDocumentGrows) {
  const VertexPoint point = Point(0.5f, 1.5f, 2.5f);
  ASSERT_EQ(AddModelObject(*model_, &point, nullptr, 1), 0);
  const ObjectHandle first = g_host.MQDoc_GetObject(document_, 0);
  ASSERT_NE(first, nullptr);
  for (int i = 1; i < 100; ++i) ASSERT_EQ(AddModelObject(*model_, &point, nullptr, 1), i);
  EXPECT_EQ(g_host.MQDoc_GetObject(document_, 0), first);
  VertexPoint got = Point(-1, -1, -1);
  g_host.MQObj_GetVertexArray(first, &got);
  EXPECT_TRUE(SameBits(got, point));
  EXPECT_NE(g_host.MQDoc_GetObject(document_, 99), nullptr);
  EXPECT_EQ(g_host.MQDoc_GetObject(document_, 100), nullptr);
}

// Also the extreme indexes, which the logging binding looks up before it
// answers; a selection answer set for them is refused and changes nothing.
TEST_F(InProcessHostTest, IndexesThatNameNoVertexAreNotSelected) {
  const VertexPoint points[] = {Point(1, 2, 3), Point(4, 5, 6)};
  const unsigned char selected[] = {1, 1};
  ASSERT_EQ(AddModelObject(*model_, points, selected, 2), 0);
  const struct {
    int object;
    int vertex;
  } cases[] = {{0, 2}, {0, -1}, {0, INT_MAX}, {0, INT_MIN}, {1, 0}, {-1, 0}, {INT_MIN, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.object << "/" << c.vertex);
    EXPECT_EQ(g_host.MQDoc_IsSelectVertex(document_, c.object, c.vertex), 0);
    EXPECT_FALSE(SetModelSelectionAnswer(*model_, c.object, c.vertex, 5));
  }
  EXPECT_EQ(g_host.MQDoc_IsSelectVertex(document_, 0, 0), 1);
  EXPECT_EQ(g_host.MQDoc_IsSelectVertex(document_, 0, 1), 1);
}

// The answer set for a middle vertex is the one given back, whatever
// nonzero value, and 0 deselects; its neighbours on both sides keep theirs.
// Without it the move core's case of other nonzero answers would meet only
// answers of 1 and pass whatever the plug-in made of them.
TEST_F(InProcessHostTest, SelectionAnswersAreGivenBackAsSet) {
  const VertexPoint points[] = {Point(1, 2, 3), Point(4, 5, 6), Point(7, 8, 9)};
  const unsigned char selected[] = {1, 0, 1};
  ASSERT_EQ(AddModelObject(*model_, points, selected, 3), 0);
  for (int answer : {2, -1, INT_MAX, INT_MIN, 0x100, 0}) {
    SCOPED_TRACE(answer);
    ASSERT_TRUE(SetModelSelectionAnswer(*model_, 0, 1, answer));
    EXPECT_EQ(g_host.MQDoc_IsSelectVertex(document_, 0, 1), answer);
    EXPECT_EQ(g_host.MQDoc_IsSelectVertex(document_, 0, 0), 1) << "its neighbours keep theirs";
    EXPECT_EQ(g_host.MQDoc_IsSelectVertex(document_, 0, 2), 1);
  }
}

// The largest count an int holds, as the move core's tests of huge objects
// report one: the vertices past the stored ones are unselected, not copied
// and not written.
TEST_F(InProcessHostTest, ReportedCountAnswersMoreVerticesThanAreStored) {
  const VertexPoint points[] = {Point(1, 2, 3), Point(4, 5, 6)};
  const unsigned char selected[] = {1, 1};
  ASSERT_EQ(AddModelObject(*model_, points, selected, 2), 0);
  ModelObject& object = *ModelObjectAt(*model_, 0);
  const ObjectHandle handle = g_host.MQDoc_GetObject(document_, 0);
  ASSERT_EQ(ObjectFromHandle(handle), &object);
  EXPECT_EQ(g_host.MQObj_GetVertexCount(handle), 2);

  SetModelReportedCount(object, INT_MAX);
  EXPECT_EQ(g_host.MQObj_GetVertexCount(handle), INT_MAX);
  EXPECT_EQ(g_host.MQDoc_IsSelectVertex(document_, 0, 2), 0);
  EXPECT_EQ(g_host.MQDoc_IsSelectVertex(document_, 0, INT_MAX - 1), 0);
  const VertexPoint guard = Point(-1, -1, -1);
  VertexPoint out[3] = {guard, guard, guard};
  g_host.MQObj_GetVertexArray(handle, out);
  EXPECT_TRUE(SameBits(out[1], points[1]));
  EXPECT_TRUE(SameBits(out[2], guard)) << "only the stored points are copied";
  const VertexPoint written = Point(0.5f, 0.5f, 0.5f);
  g_host.MQObj_SetVertex(handle, 2, &written);
  EXPECT_EQ(ReadModelPoints(*model_, 0, out, 3), 2);

  // A count not above the real one gives the real count back.
  SetModelReportedCount(object, 1);
  EXPECT_EQ(g_host.MQObj_GetVertexCount(handle), 2);
}

// A withheld object keeps its index, but the host answers no object for it.
TEST_F(InProcessHostTest, WithheldObjectIsAnsweredAsNone) {
  const VertexPoint point = Point(1, 2, 3);
  ASSERT_EQ(AddModelObject(*model_, &point, nullptr, 1), 0);
  ASSERT_EQ(AddModelObject(*model_, &point, nullptr, 1), 1);
  ModelObjectAt(*model_, 0)->withheld = true;
  EXPECT_EQ(g_host.MQDoc_GetObject(document_, 0), nullptr);
  EXPECT_EQ(ObjectFromHandle(g_host.MQDoc_GetObject(document_, 1)), ModelObjectAt(*model_, 1));
  EXPECT_EQ(g_host.MQDoc_GetObject(document_, 2), nullptr);
  EXPECT_EQ(ModelObjectAt(*model_, 1)->index, 1);
}

}  // namespace
