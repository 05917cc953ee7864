// The stand-in's aids for watching a plug-in, on which the command tests
// rely: its count of host calls by function, a vertex count reported larger
// than the object's points, and selection answers other than 1.

#include "standin/standin_client.h"
#include "tests/support/standin_documents.h"
#include "tests/support/vertex_bits.h"
#include "tests/win/support/call_with_words.h"
#include "tests/win/support/module_paths.h"

#include <gtest/gtest.h>

#include <limits.h>

#include <initializer_list>

namespace {

// Far more vertices than the object has, and a size beyond 32 bits.
constexpr int kReportedCount = 357913942;


class StandinObservationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadStandin(ModulePath("standin_host"), &standin_)) << standin_.failure;
    document_ =
        MakeDocument(standin_, {ObjectSetup{{Point(1.0f, 2.0f, 3.0f), Point(4.0f, 5.0f, 6.0f)}, {1, 0}}}, 0);
    ASSERT_NE(document_, nullptr);
    object_ = reinterpret_cast<ObjectHandle>(Call("MQDoc_GetObject", {Word(document_), 0}));
    ASSERT_NE(object_, nullptr);
    standin_.resetHostCalls();
  }
  void TearDown() override {
    if (document_ != nullptr) standin_.destroyDocument(document_);
    ReleaseStandin(&standin_);
  }

  // Calls a host function as the plug-in does, by its exported name.
  uintptr_t Call(const char* name, std::initializer_list<ArgumentWord> words) {
    const void* function = reinterpret_cast<const void*>(GetProcAddress(standin_.module, name));
    EXPECT_NE(function, nullptr) << name;
    return function != nullptr ? CallWithWords(function, words).result : 0;
  }
  // The same for a function that returns an int: only its low 32 bits are set.
  uint32_t IntCall(const char* name, std::initializer_list<ArgumentWord> words) {
    return static_cast<uint32_t>(Call(name, words));
  }

  StandinClient standin_;
  DocumentHandle document_ = nullptr;
  ObjectHandle object_ = nullptr;
};

TEST_F(StandinObservationTest, EachHostCallCountsOnceInItsOwnKind) {
  VertexPoint points[2];
  const VertexPoint point = Point(7.0f, 8.0f, 9.0f);
  const struct {
    const char* name;
    std::initializer_list<ArgumentWord> words;
    HostCallKind kind;
  } cases[] = {
      {"MQ_GetWindowHandle", {}, kCallGetWindowHandle},
      {"MQDoc_GetCurrentObjectIndex", {Word(document_)}, kCallGetCurrentObjectIndex},
      {"MQDoc_GetObject", {Word(document_), 0}, kCallGetObject},
      {"MQObj_GetVertexCount", {Word(object_)}, kCallGetVertexCount},
      {"MQDoc_IsSelectVertex", {Word(document_), 0, 1}, kCallIsSelectVertex},
      {"MQObj_GetVertexArray", {Word(object_), Word(points)}, kCallGetVertexArray},
      {"MQObj_SetVertex", {Word(object_), 0, Word(&point)}, kCallSetVertex},
      // The first, a middle and the last of the functions the plug-in never calls.
      {"MQ_CreateObject", {}, kCallOtherHostFunction},
      {"MQObj_GetName", {}, kCallOtherHostFunction},
      {"MQMat_SetBumpName", {}, kCallOtherHostFunction},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    standin_.resetHostCalls();
    Call(c.name, c.words);
    const HostCallCounts counts = CountsOf(standin_);
    EXPECT_EQ(counts[c.kind], 1u);
    EXPECT_EQ(counts.Total(), 1u);
  }
  standin_.resetHostCalls();
  EXPECT_EQ(CountsOf(standin_).Total(), 0u);
  EXPECT_EQ(standin_.hostCallCount(kHostCallKindCount), 0u);
  EXPECT_EQ(standin_.hostCallCount(-1), 0u);
}

// A selection answer set for a vertex comes back through the export as
// given, all 32 bits of it; the other vertex keeps its own.
TEST_F(StandinObservationTest, SelectionIsAnsweredAsSet) {
  for (int answer : {2, -1, INT_MAX, INT_MIN, 0x100, 0, 1}) {
    SCOPED_TRACE(answer);
    standin_.setSelectionAnswer(document_, 0, 1, answer);
    EXPECT_EQ(IntCall("MQDoc_IsSelectVertex", {Word(document_), 0, 1}), static_cast<uint32_t>(answer));
    EXPECT_EQ(IntCall("MQDoc_IsSelectVertex", {Word(document_), 0, 0}), 1u);
  }
  // Indexes that name no vertex change nothing.
  standin_.setSelectionAnswer(document_, 0, 2, 5);
  standin_.setSelectionAnswer(document_, 1, 0, 5);
  EXPECT_EQ(IntCall("MQDoc_IsSelectVertex", {Word(document_), 0, 2}), 0u);
  EXPECT_EQ(IntCall("MQDoc_IsSelectVertex", {Word(document_), 1, 0}), 0u);
}

TEST_F(StandinObservationTest, ReportedCountIsAnsweredWithoutTheMemory) {
  standin_.setReportedVertexCount(document_, 0, kReportedCount);
  // Expected: the reported count; the real vertices as they are, every
  // further one unselected and never written.
  EXPECT_EQ(IntCall("MQObj_GetVertexCount", {Word(object_)}), static_cast<uint32_t>(kReportedCount));
  EXPECT_EQ(IntCall("MQDoc_IsSelectVertex", {Word(document_), 0, 0}), 1u);
  EXPECT_EQ(IntCall("MQDoc_IsSelectVertex", {Word(document_), 0, 2}), 0u);
  EXPECT_EQ(IntCall("MQDoc_IsSelectVertex", {Word(document_), 0, kReportedCount - 1}), 0u);
  const VertexPoint guard = Point(-1.0f, -1.0f, -1.0f);
  VertexPoint points[3] = {guard, guard, guard};
  Call("MQObj_GetVertexArray", {Word(object_), Word(points)});
  EXPECT_TRUE(SameBits(points[0], Point(1.0f, 2.0f, 3.0f)));
  EXPECT_TRUE(SameBits(points[1], Point(4.0f, 5.0f, 6.0f)));
  EXPECT_TRUE(SameBits(points[2], guard)) << "only the real points are copied";
  const VertexPoint written = Point(0.5f, 0.5f, 0.5f);
  Call("MQObj_SetVertex", {Word(object_), 100, Word(&written)});
  const std::vector<VertexPoint> after = PointsOf(standin_, document_, 0);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_TRUE(SameBits(after[0], Point(1.0f, 2.0f, 3.0f)));
  EXPECT_TRUE(SameBits(after[1], Point(4.0f, 5.0f, 6.0f)));

  // A count not above the real one gives the real count back.
  standin_.setReportedVertexCount(document_, 0, 1);
  EXPECT_EQ(IntCall("MQObj_GetVertexCount", {Word(object_)}), 2u);
}

}  // namespace
