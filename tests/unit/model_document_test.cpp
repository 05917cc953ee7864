// The stand-in host's document model, natively (with the sanitizers) and
// under Wine: the same code that the stand-in module's host functions use.

#include "standin/model_document.h"
#include "standin/model_host_functions.h"
#include "tests/support/vertex_bits.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <string.h>

namespace {

// Every test starts from its own empty document, so the indexes that AddModelObject returns count
// up from 0 in each of them. The tests reach the document either through the model functions
// directly or through the host functions, which take the handle that HandleFromDocument makes.
class ModelDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    document_ = CreateModelDocument();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test dereferences a null
    // document.
    ASSERT_NE(document_, nullptr);
  }
  void TearDown() override { DestroyModelDocument(document_); }

  ModelDocument* document_ = nullptr;
};

TEST_F(ModelDocumentTest, NewDocumentHasNoObjectAndNoCurrentObject) {
  EXPECT_EQ(document_->objectCount, 0);
  // Only the sign is checked: a negative index of whatever value stands for no current object.
  EXPECT_LT(document_->currentIndex, 0);
  EXPECT_EQ(ModelObjectAt(*document_, 0), nullptr);
}

TEST_F(ModelDocumentTest, AddedObjectOwnsCopiesOfPointsAndSelection) {
  // Negative zero and 2^-149, the smallest positive float, are values an inexact copy loses: ==
  // takes -0.0f for 0.0f, and flushing subnormals turns 2^-149 into 0. Hence the comparison by
  // bits.
  VertexPoint points[] = {Point(1.0f, -0.0f, 2.5f), Point(0x1p-149f, 3.0f, -4.0f)};
  unsigned char selected[] = {0, 7};
  ASSERT_EQ(AddModelObject(*document_, points, selected, 2), 0);
  // Overwriting the caller's arrays exposes a document that kept the pointers: the checks below
  // would then meet 9.0f and a cleared flag.
  points[0] = Point(9.0f, 9.0f, 9.0f);
  selected[1] = 0;

  const ModelObject* object = ModelObjectAt(*document_, 0);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->count, 2);
  EXPECT_TRUE(SameBits(object->points[0], Point(1.0f, -0.0f, 2.5f)));
  EXPECT_TRUE(SameBits(object->points[1], Point(0x1p-149f, 3.0f, -4.0f)));
  EXPECT_EQ(ModelSelectionAnswer(*document_, 0, 0), 0);
  // The flag passed in was 7, so flags are reduced to 0 or 1 on adding. SetModelSelectionAnswer,
  // by contrast, keeps the exact int.
  EXPECT_EQ(ModelSelectionAnswer(*document_, 0, 1), 1) << "a flag is answered as 1";
}

TEST_F(ModelDocumentTest, NullSelectionSelectsNothing) {
  const VertexPoint points[] = {Point(1, 2, 3), Point(4, 5, 6), Point(7, 8, 9)};
  ASSERT_EQ(AddModelObject(*document_, points, nullptr, 3), 0);
  for (int v = 0; v < 3; ++v) EXPECT_EQ(ModelSelectionAnswer(*document_, 0, v), 0) << v;
}

TEST_F(ModelDocumentTest, UnusableArgumentsAddNothing) {
  const VertexPoint point = Point(1, 2, 3);
  const struct {
    const char* what;
    const VertexPoint* points;
    int count;
  } cases[] = {
      {"negative count", &point, -1},
      {"most negative count", &point, INT_MIN},
      {"points missing", nullptr, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one document, so an object added by mistake in an earlier case would also
    // show in a later one.
    EXPECT_EQ(AddModelObject(*document_, c.points, nullptr, c.count), -1);
    EXPECT_EQ(document_->objectCount, 0);
  }
  // Null points are refused only when the count is positive. Getting index 0 here also shows that
  // the refused calls used up no index.
  EXPECT_EQ(AddModelObject(*document_, nullptr, nullptr, 0), 0) << "an empty object needs no points";
}

// A plug-in may hold an object handle (the object's address) while the host
// adds objects; growing a document must not move the objects.
TEST_F(ModelDocumentTest, ObjectsStayInPlaceAsTheDocumentGrows) {
  const VertexPoint point = Point(0.5f, 1.5f, 2.5f);
  ASSERT_EQ(AddModelObject(*document_, &point, nullptr, 1), 0);
  ModelObject* first = ModelObjectAt(*document_, 0);
  // Together with the first object this makes 100, so 99 is the last valid index and 100 the first
  // past the end.
  for (int i = 1; i < 100; ++i) ASSERT_EQ(AddModelObject(*document_, &point, nullptr, 1), i);
  EXPECT_EQ(ModelObjectAt(*document_, 0), first);
  EXPECT_TRUE(SameBits(first->points[0], point));
  EXPECT_NE(ModelObjectAt(*document_, 99), nullptr);
  EXPECT_EQ(ModelObjectAt(*document_, 100), nullptr);
}

TEST_F(ModelDocumentTest, IndexesThatNameNoVertexAreNotSelected) {
  const VertexPoint points[] = {Point(1, 2, 3), Point(4, 5, 6)};
  // Both vertices are selected, so an answer of 0 below can come only from the index being
  // refused, not from a flag that was never set.
  const unsigned char selected[] = {1, 1};
  ASSERT_EQ(AddModelObject(*document_, points, selected, 2), 0);
  const struct {
    int object;
    int vertex;
  } cases[] = {{0, 2}, {0, -1}, {0, INT_MAX}, {0, INT_MIN}, {1, 0}, {-1, 0}, {INT_MIN, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.object << "/" << c.vertex);
    EXPECT_EQ(ModelSelectionAnswer(*document_, c.object, c.vertex), 0);
    EXPECT_FALSE(SetModelSelectionAnswer(*document_, c.object, c.vertex, 5));
  }
  EXPECT_EQ(ModelSelectionAnswer(*document_, 0, 0), 1);
  EXPECT_EQ(ModelSelectionAnswer(*document_, 0, 1), 1);
}

// The answer set for a vertex is the one given back, whatever nonzero
// value, and 0 deselects.
TEST_F(ModelDocumentTest, SelectionAnswersAreGivenBackAsSet) {
  const VertexPoint points[] = {Point(1, 2, 3), Point(4, 5, 6), Point(7, 8, 9)};
  const unsigned char selected[] = {1, 0, 1};
  ASSERT_EQ(AddModelObject(*document_, points, selected, 3), 0);
  // 0x100 has a low byte of zero and would come back as 0 if the answer were stored in a byte. The
  // final 0 has to replace a nonzero answer, which shows that deselecting works.
  for (int answer : {2, -1, INT_MAX, INT_MIN, 0x100, 0}) {
    SCOPED_TRACE(answer);
    ASSERT_TRUE(SetModelSelectionAnswer(*document_, 0, 1, answer));
    EXPECT_EQ(ModelIsSelectVertex(HandleFromDocument(document_), 0, 1), answer);
    EXPECT_EQ(ModelIsSelectVertex(HandleFromDocument(document_), 0, 0), 1) << "its neighbours keep theirs";
    EXPECT_EQ(ModelIsSelectVertex(HandleFromDocument(document_), 0, 2), 1);
  }
}

// A larger reported count is answered as the count; the vertices past the
// stored ones are unselected, not copied and not written.
TEST_F(ModelDocumentTest, ReportedCountAnswersMoreVerticesThanAreStored) {
  const VertexPoint points[] = {Point(1, 2, 3), Point(4, 5, 6)};
  const unsigned char selected[] = {1, 1};
  ASSERT_EQ(AddModelObject(*document_, points, selected, 2), 0);
  ModelObject& object = *ModelObjectAt(*document_, 0);
  const ObjectHandle handle = ModelGetObject(HandleFromDocument(document_), 0);
  ASSERT_EQ(ObjectFromHandle(handle), &object);
  EXPECT_EQ(ModelGetVertexCount(handle), 2);

  SetModelReportedCount(object, INT_MAX);
  EXPECT_EQ(ModelGetVertexCount(handle), INT_MAX);
  EXPECT_EQ(ModelIsSelectVertex(HandleFromDocument(document_), 0, 2), 0);
  // INT_MAX - 1 is the last index the reported count covers. It has to be checked against the two
  // stored vertices before the selection is read.
  EXPECT_EQ(ModelIsSelectVertex(HandleFromDocument(document_), 0, INT_MAX - 1), 0);
  const VertexPoint guard = Point(-1, -1, -1);
  // One slot more than the stored points: the third keeps its guard value only if the copy goes by
  // the real count of 2.
  VertexPoint out[3] = {guard, guard, guard};
  ModelGetVertexArray(handle, out);
  EXPECT_TRUE(SameBits(out[1], points[1]));
  EXPECT_TRUE(SameBits(out[2], guard)) << "only the stored points are copied";
  const VertexPoint written = Point(0.5f, 0.5f, 0.5f);
  ModelSetVertex(handle, 2, &written);
  // The answer is the number of stored points, so 2 shows that writing vertex 2 did not extend the
  // object.
  EXPECT_EQ(ReadModelPoints(*document_, 0, out, 3), 2);

  // A count not above the real one gives the real count back.
  SetModelReportedCount(object, 1);
  EXPECT_EQ(ModelGetVertexCount(handle), 2);
}

// A withheld object keeps its index, but the host answers no object for it.
TEST_F(ModelDocumentTest, WithheldObjectIsAnsweredAsNone) {
  const VertexPoint point = Point(1, 2, 3);
  ASSERT_EQ(AddModelObject(*document_, &point, nullptr, 1), 0);
  ASSERT_EQ(AddModelObject(*document_, &point, nullptr, 1), 1);
  ModelObjectAt(*document_, 0)->withheld = true;
  EXPECT_EQ(ModelGetObject(HandleFromDocument(document_), 0), nullptr);
  // Withholding object 0 does not shift the others: object 1 is still found at index 1.
  EXPECT_EQ(ObjectFromHandle(ModelGetObject(HandleFromDocument(document_), 1)), ModelObjectAt(*document_, 1));
  EXPECT_EQ(ModelGetObject(HandleFromDocument(document_), 2), nullptr);
  EXPECT_EQ(ModelObjectAt(*document_, 1)->index, 1);
}

TEST_F(ModelDocumentTest, SetPointReplacesOnlyAVertexThatExists) {
  const VertexPoint points[] = {Point(1, 2, 3), Point(4, 5, 6)};
  ASSERT_EQ(AddModelObject(*document_, points, nullptr, 2), 0);
  ModelObject& object = *ModelObjectAt(*document_, 0);
  SetModelPoint(object, 1, Point(-0.0f, 7.0f, 8.0f));
  // Index 2 equals the count and -1 lies before the first vertex; both calls are ignored without
  // any result to tell the caller.
  SetModelPoint(object, 2, Point(9, 9, 9));
  SetModelPoint(object, -1, Point(9, 9, 9));
  EXPECT_TRUE(SameBits(object.points[0], points[0]));
  EXPECT_TRUE(SameBits(object.points[1], Point(-0.0f, 7.0f, 8.0f)));
}

TEST_F(ModelDocumentTest, CopyWritesExactlyTheObjectsPoints) {
  const VertexPoint points[] = {Point(1, 2, 3), Point(4, 5, 6)};
  ASSERT_EQ(AddModelObject(*document_, points, nullptr, 2), 0);
  ASSERT_EQ(AddModelObject(*document_, nullptr, nullptr, 0), 1);
  const VertexPoint guard = Point(-1, -1, -1);
  VertexPoint out[3] = {guard, guard, guard};
  // CopyModelPoints takes no capacity, so the caller must provide room for all the object's
  // points.
  CopyModelPoints(*ModelObjectAt(*document_, 0), out);
  EXPECT_TRUE(SameBits(out[0], points[0]));
  EXPECT_TRUE(SameBits(out[1], points[1]));
  EXPECT_TRUE(SameBits(out[2], guard));
  // The empty object is pointed at the slot still holding the guard, so even a single point
  // written would show.
  CopyModelPoints(*ModelObjectAt(*document_, 1), out + 2);
  EXPECT_TRUE(SameBits(out[2], guard));
}

TEST_F(ModelDocumentTest, ReadingPointsStopsAtTheCapacityAndAnswersTheCount) {
  const VertexPoint points[] = {Point(1, 2, 3), Point(4, 5, 6), Point(7, 8, 9)};
  ASSERT_EQ(AddModelObject(*document_, points, nullptr, 3), 0);
  const VertexPoint guard = Point(-1, -1, -1);
  const struct {
    int capacity;
    int copied;
  } cases[] = {{0, 0}, {-5, 0}, {2, 2}, {3, 3}, {4, 3}};
  // The answer is 3 at any capacity, so a caller can tell that its buffer was too small: with
  // capacity 2, two points are copied and 3 is returned. A negative capacity copies nothing, like
  // 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    VertexPoint out[4] = {guard, guard, guard, guard};
    EXPECT_EQ(ReadModelPoints(*document_, 0, out, c.capacity), 3);
    // copied is at most 3, so points[3] is not read when i is 3.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameBits(out[i], i < c.copied ? points[i] : guard)) << i;
  }
  VertexPoint out[1];
  // A missing object answers -1, which keeps it apart from an empty one, whose count is 0.
  EXPECT_EQ(ReadModelPoints(*document_, 1, out, 1), -1);
  EXPECT_EQ(ReadModelPoints(*document_, -1, out, 1), -1);
}

}  // namespace
