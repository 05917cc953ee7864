// The stand-in host module as the plug-in meets it: every host function name
// exported by plain name, the seven functions the plug-in calls working on a
// document set up through the Standin API, the rest stubs answering 0, and
// builds that each lack exactly one name; and the Standin API's own
// controls, on which the command tests and the host application rely.

#include "standin/standin_api.h"
#include "standin/standin_client.h"
#include "tests/support/vertex_bits.h"
#include "tests/win/support/call_with_words.h"
#include "tests/win/support/expected_lookup_list.h"
#include "tests/win/support/module_paths.h"
#include "standin/pe_image.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <limits.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace {

// The host functions as the plug-in calls them.
typedef WindowHandle(__stdcall* GetWindowHandleFunction)();
typedef int(__stdcall* GetCurrentObjectIndexFunction)(DocumentHandle);
typedef ObjectHandle(__stdcall* GetObjectFunction)(DocumentHandle, int);
typedef int(__stdcall* GetVertexCountFunction)(ObjectHandle);
typedef int(__stdcall* IsSelectVertexFunction)(DocumentHandle, int, int);
typedef void(__stdcall* GetVertexArrayFunction)(ObjectHandle, VertexPoint*);
typedef void(__stdcall* SetVertexFunction)(ObjectHandle, int, const VertexPoint*);

const char* const kImplementedNames[] = {
    "MQ_GetWindowHandle",   "MQDoc_GetCurrentObjectIndex", "MQDoc_GetObject", "MQObj_GetVertexCount",
    "MQDoc_IsSelectVertex", "MQObj_GetVertexArray",        "MQObj_SetVertex",
};

std::set<std::string> DistinctNames() {
  return std::set<std::string>(std::begin(kExpectedLookupList), std::end(kExpectedLookupList));
}

std::set<std::string> HostFunctionExports(HMODULE module) {
  std::set<std::string> names;
  for (const std::string& name : ExportedNames(module)) {
    if (name.compare(0, 2, "MQ") == 0) names.insert(name);
  }
  return names;
}


class StandinHostTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { loaded_ = LoadStandin(ModulePath("standin_host"), &standin_); }

  void SetUp() override {
    ASSERT_NE(standin_.module, nullptr) << "standin_host.dll did not load from " << ModulePath("standin_host");
    ASSERT_TRUE(loaded_) << "the Standin API is not exported: " << standin_.failure;
    std::string missing;
    ASSERT_TRUE(FindHostFunctions(standin_.module, &host_, &missing)) << missing;

    document_ = standin_.createDocument();
    ASSERT_NE(document_, nullptr);
  }

  void TearDown() override {
    if (document_ != nullptr) standin_.destroyDocument(document_);
  }

  // Objects: 0 with three points (1 and 2 selected), 1 without points,
  // 2 with one unselected point.
  void AddThreeObjects() {
    const VertexPoint first[] = {Point(1.0f, 2.0f, 3.0f), Point(-0.0f, 0.5f, -7.25f),
                                 Point(1e-40f, -1e30f, 6.0f)};
    const unsigned char firstSelected[] = {0, 1, 0x80};
    const VertexPoint third[] = {Point(9.0f, 9.5f, -9.0f)};
    ASSERT_EQ(standin_.addObject(document_, first, firstSelected, 3), 0);
    ASSERT_EQ(standin_.addObject(document_, nullptr, nullptr, 0), 1);
    ASSERT_EQ(standin_.addObject(document_, third, nullptr, 1), 2);
  }

  static StandinClient standin_;
  static bool loaded_;
  StandinHostFunctions host_;
  DocumentHandle document_ = nullptr;
};

StandinClient StandinHostTest::standin_;
bool StandinHostTest::loaded_ = false;

// ---------------------------------------------------------------------------
// Exports

TEST_F(StandinHostTest, ExportsEveryHostFunctionNameByPlainNameAndNoOther) {
  EXPECT_EQ(HostFunctionExports(standin_.module), DistinctNames());
}

// The binding tests tell slots apart by address.
TEST_F(StandinHostTest, EveryHostFunctionNameHasAFunctionOfItsOwn) {
  std::set<FARPROC> addresses;
  for (const std::string& name : DistinctNames()) addresses.insert(GetProcAddress(standin_.module, name.c_str()));
  EXPECT_EQ(addresses.size(), DistinctNames().size());
  EXPECT_EQ(addresses.count(nullptr), 0u);
}

TEST_F(StandinHostTest, EachLackingBuildLacksExactlyItsName) {
  const struct {
    const char* module;
    const char* lacking;
  } cases[] = {
      {"standin_host_no_first", "MQ_GetWindowHandle"},
      {"standin_host_no_system_path", "MQ_GetSystemPath"},
      {"standin_host_no_vertex_array", "MQObj_GetVertexArray"},
      {"standin_host_no_last", "MQMat_SetBumpName"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    HMODULE module = LoadLibraryA(ModulePath(c.module).c_str());
    ASSERT_NE(module, nullptr) << ModulePath(c.module);
    std::set<std::string> expected = DistinctNames();
    expected.erase(c.lacking);
    EXPECT_EQ(HostFunctionExports(module), expected);
    EXPECT_EQ(GetProcAddress(module, c.lacking), nullptr);
    FreeLibrary(module);
  }
}

// Every function the plug-in never calls takes nothing and answers 0.
TEST_F(StandinHostTest, StubsAnswerZero) {
  int stubs = 0;
  for (const std::string& name : DistinctNames()) {
    if (std::find(std::begin(kImplementedNames), std::end(kImplementedNames), name) !=
        std::end(kImplementedNames)) {
      continue;
    }
    ++stubs;
    const void* stub = reinterpret_cast<const void*>(GetProcAddress(standin_.module, name.c_str()));
    ASSERT_NE(stub, nullptr) << name;
    EXPECT_EQ(static_cast<uint32_t>(CallWithWords(stub, {}).result), 0u) << name;
  }
  EXPECT_EQ(static_cast<size_t>(stubs), DistinctNames().size() - std::size(kImplementedNames))
      << "a name in kImplementedNames is not a host function name";
}

// The plug-in calls the host as __stdcall: each function pops its own
// arguments.
TEST_F(StandinHostTest, HostFunctionsPopTheirArguments) {
  AddThreeObjects();
  ObjectHandle object = host_.getObject(document_, 0);
  ASSERT_NE(object, nullptr);
  VertexPoint points[3];
  const VertexPoint point = Point(1.0f, 2.0f, 3.0f);
  const struct {
    const char* name;
    std::initializer_list<ArgumentWord> words;
  } cases[] = {
      {"MQDoc_GetCurrentObjectIndex", {Word(document_)}},
      {"MQDoc_GetObject", {Word(document_), 0}},
      {"MQObj_GetVertexCount", {Word(object)}},
      {"MQDoc_IsSelectVertex", {Word(document_), 0, 1}},
      {"MQObj_GetVertexArray", {Word(object), Word(points)}},
      {"MQObj_SetVertex", {Word(object), 0, Word(&point)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const void* function = reinterpret_cast<const void*>(GetProcAddress(standin_.module, c.name));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(CallWithWords(function, c.words).argumentBytesLeft, HostFunctionArgumentBytesLeft(c.words.size()));
  }
}

// ---------------------------------------------------------------------------
// The seven host functions over a document

TEST_F(StandinHostTest, WindowHandleIsTheOneSet) {
  WindowHandle windows[] = {reinterpret_cast<WindowHandle>(0x10024), reinterpret_cast<WindowHandle>(0x30F2A),
                            nullptr};
  for (WindowHandle window : windows) {
    standin_.setWindowHandle(window);
    EXPECT_EQ(host_.getWindowHandle(), window);
  }
}

TEST_F(StandinHostTest, CurrentObjectIsNoneUntilSetAndThenAsSet) {
  EXPECT_LT(host_.getCurrentObjectIndex(document_), 0);
  AddThreeObjects();
  EXPECT_LT(host_.getCurrentObjectIndex(document_), 0) << "adding objects makes none current";
  const int indexes[] = {2, 0, -1, 7};
  for (int index : indexes) {
    standin_.setCurrentObject(document_, index);
    EXPECT_EQ(host_.getCurrentObjectIndex(document_), index);
  }
}

TEST_F(StandinHostTest, ObjectsAreHadByIndexOnly) {
  AddThreeObjects();
  std::set<ObjectHandle> handles;
  for (int i = 0; i < 3; ++i) {
    ObjectHandle object = host_.getObject(document_, i);
    EXPECT_NE(object, nullptr) << i;
    EXPECT_EQ(host_.getObject(document_, i), object) << "the same object each time";
    handles.insert(object);
  }
  EXPECT_EQ(handles.size(), 3u);
  const int missing[] = {-1, 3, INT_MAX, INT_MIN};
  for (int index : missing) EXPECT_EQ(host_.getObject(document_, index), nullptr) << index;
}

TEST_F(StandinHostTest, VertexCountsAndSelectionAreTheObjectsOwn) {
  AddThreeObjects();
  const int counts[] = {3, 0, 1};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(host_.getVertexCount(host_.getObject(document_, i)), counts[i]) << i;

  const struct {
    int object;
    int vertex;
    bool selected;
  } cases[] = {
      {0, 0, false}, {0, 1, true},   {0, 2, true},    // any nonzero flag selects
      {0, 3, false}, {0, -1, false}, {1, 0, false},   // no such vertex
      {2, 0, false}, {3, 0, false},  {-1, 1, false},  // unselected; no such object
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host_.isSelectVertex(document_, c.object, c.vertex) != 0, c.selected) << c.object << "/" << c.vertex;
  }
}

TEST_F(StandinHostTest, VertexArrayIsFilledWithCountPointsAndNoMore) {
  AddThreeObjects();
  const VertexPoint guard = Point(-123.0f, -456.0f, -789.0f);
  VertexPoint points[5];
  for (VertexPoint& p : points) p = guard;
  host_.getVertexArray(host_.getObject(document_, 0), points);
  const VertexPoint expected[] = {Point(1.0f, 2.0f, 3.0f), Point(-0.0f, 0.5f, -7.25f),
                                  Point(1e-40f, -1e30f, 6.0f), guard, guard};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(SameBits(points[i], expected[i])) << i;

  host_.getVertexArray(host_.getObject(document_, 1), points);
  EXPECT_TRUE(SameBits(points[0], expected[0])) << "an empty object writes nothing";
}

TEST_F(StandinHostTest, SetVertexReplacesOnePointBitForBit) {
  AddThreeObjects();
  ObjectHandle object = host_.getObject(document_, 0);
  const VertexPoint written = Point(-0.0f, 0x1.fffffep+127f, 0x1p-149f);
  host_.setVertex(object, 1, &written);
  const VertexPoint ignored = Point(5.0f, 5.0f, 5.0f);
  host_.setVertex(object, 3, &ignored);
  host_.setVertex(object, -1, &ignored);

  VertexPoint points[4];
  ASSERT_EQ(standin_.readPoints(document_, 0, points, 4), 3);
  EXPECT_TRUE(SameBits(points[0], Point(1.0f, 2.0f, 3.0f)));
  EXPECT_TRUE(SameBits(points[1], written));
  EXPECT_TRUE(SameBits(points[2], Point(1e-40f, -1e30f, 6.0f)));
  EXPECT_EQ(host_.isSelectVertex(document_, 0, 1), 1) << "the selection is not touched";
}

TEST_F(StandinHostTest, DocumentsAreIndependent) {
  AddThreeObjects();
  standin_.setCurrentObject(document_, 2);
  DocumentHandle other = standin_.createDocument();
  ASSERT_NE(other, nullptr);
  EXPECT_LT(host_.getCurrentObjectIndex(other), 0);
  EXPECT_EQ(host_.getObject(other, 0), nullptr);
  const VertexPoint point = Point(4.0f, 5.0f, 6.0f);
  EXPECT_EQ(standin_.addObject(other, &point, nullptr, 1), 0);
  EXPECT_EQ(host_.getVertexCount(host_.getObject(document_, 0)), 3);
  EXPECT_EQ(host_.getCurrentObjectIndex(document_), 2);
  standin_.destroyDocument(other);
}

// ---------------------------------------------------------------------------
// The Standin API

// The host application refuses to go on when an object is not added.
TEST_F(StandinHostTest, AddObjectRefusesUnusableArgumentsAndAddsNothing) {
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
    EXPECT_EQ(standin_.addObject(document_, c.points, nullptr, c.count), -1);
    EXPECT_EQ(host_.getObject(document_, 0), nullptr);
  }
  EXPECT_EQ(standin_.addObject(document_, nullptr, nullptr, 0), 0)
      << "an empty object needs no points, and nothing was added before it";
}

// The host application and the command tests read the moved points back.
TEST_F(StandinHostTest, ReadPointsStopsAtTheCapacityAndAnswersTheCount) {
  AddThreeObjects();
  const VertexPoint points[] = {Point(1.0f, 2.0f, 3.0f), Point(-0.0f, 0.5f, -7.25f), Point(1e-40f, -1e30f, 6.0f)};
  const VertexPoint guard = Point(-1, -1, -1);
  const struct {
    int capacity;
    int copied;
  } cases[] = {{0, 0}, {-5, 0}, {2, 2}, {3, 3}, {4, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    VertexPoint out[4] = {guard, guard, guard, guard};
    EXPECT_EQ(standin_.readPoints(document_, 0, out, c.capacity), 3);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameBits(out[i], i < c.copied ? points[i] : guard)) << i;
  }
  VertexPoint out[1];
  EXPECT_EQ(standin_.readPoints(document_, 3, out, 1), -1);
  EXPECT_EQ(standin_.readPoints(document_, -1, out, 1), -1);
}

// The stand-in's aids for watching a plug-in, on which the command tests
// rely: its count of host calls by function, a vertex count reported larger
// than the object's points, and selection answers other than 1, each seen
// through the exports as the plug-in calls them. One current object of two
// points, vertex 0 selected.
class StandinObservationTest : public StandinHostTest {
 protected:
  void SetUp() override {
    StandinHostTest::SetUp();
    if (HasFatalFailure()) return;
    const VertexPoint points[] = {Point(1.0f, 2.0f, 3.0f), Point(4.0f, 5.0f, 6.0f)};
    const unsigned char selected[] = {1, 0};
    ASSERT_EQ(standin_.addObject(document_, points, selected, 2), 0);
    standin_.setCurrentObject(document_, 0);
    object_ = reinterpret_cast<ObjectHandle>(Call("MQDoc_GetObject", {Word(document_), 0}));
    ASSERT_NE(object_, nullptr);
    standin_.resetHostCalls();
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

  ObjectHandle object_ = nullptr;
};

// Far more vertices than the object has, and a size beyond 32 bits.
constexpr int kReportedCount = 357913942;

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
