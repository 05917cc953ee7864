// The stand-in host module as the plug-in meets it: every host function name
// exported by plain name, the seven functions the plug-in calls working on a
// document set up through the Standin API, the rest stubs answering 0, and
// builds that each lack exactly one name.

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

}  // namespace
