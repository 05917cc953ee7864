// The command when the host misbehaves or changes under it: a vertex count
// too large to hold, and the host module bound again, after a refusal, or
// after it was unloaded and loaded somewhere else.

#include "standin/dialog_input.h"
#include "tests/command/command_fixture.h"
#include "tests/command/fixed_values.h"
#include "tests/win/support/expected_lookup_list.h"
#include "standin/pe_image.h"

#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace {

// Vertex 0 is selected: the move has a reference point wherever it goes.
ObjectSetup TwoPoints() { return ObjectSetup{{Point(1.5f, -2.0f, 4.0f), Point(0.25f, 8.0f, -3.0f)}, {1, 0}}; }

// OK at once moves vertex 0 onto the origin and vertex 1 by the same offset.
const VertexPoint kTwoPointsMoved[] = {Point(0.0f, 0.0f, 0.0f), Point(-1.25f, 10.0f, -7.0f)};

void ClickOk(HWND dialog) { ClickButton(dialog, kOkId); }

class CommandFaultTest : public CommandTest {
 protected:
  void TearDown() override {
    CommandTest::TearDown();
    if (reservation_ != nullptr) VirtualFree(reservation_, 0, MEM_RELEASE);
  }

  // The command on a fresh TwoPoints document of `standin`, confirmed with
  // OK: it must move both points.
  void ExpectCommandMoves(const StandinClient& standin, const char* context) {
    SCOPED_TRACE(context);
    DocumentHandle document = MakeDocument(standin, {TwoPoints()}, 0);
    ASSERT_NE(document, nullptr);
    ClearInterfaceCalls();
    standin.resetHostCalls();
    const CommandOutcome outcome = RunCommand(standin, 0, document, ClickOk);
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(CountsOf(standin)[kCallSetVertex], 2u) << "the writes reach this module";
    const std::vector<VertexPoint> points = PointsOf(standin, document, 0);
    ASSERT_EQ(points.size(), 2u);
    for (size_t i = 0; i < points.size(); ++i) EXPECT_TRUE(SameBits(points[i], kTwoPointsMoved[i])) << i;
    standin.destroyDocument(document);
  }

  // How many blocks of the plug-in's data hold each of the stand-in's 122
  // functions once: 1 when its host function table is bound to that module.
  size_t BoundTables(const StandinClient& standin) {
    std::vector<uintptr_t> addresses;
    for (const char* name : kExpectedLookupList) {
      const uintptr_t address = reinterpret_cast<uintptr_t>(GetProcAddress(standin.module, name));
      bool seen = false;
      for (uintptr_t a : addresses) seen = seen || a == address;
      if (!seen) addresses.push_back(address);
    }
    EXPECT_EQ(addresses.size(), kExpectedLookupCount - 1) << "one name is looked up twice";
    return FindWordBlocks(Plugin().module, addresses).size();
  }

  void* reservation_ = nullptr;
};

// ---------------------------------------------------------------------------
// A vertex count too large to hold

struct HugeCountCase {
  const char* what;
  int count;
};

#if SIZE_MAX <= UINT32_MAX
// 12 bytes a vertex: 200,000,000 need 2.4 GB, more than the process's
// 2 GiB of address space; from 357,913,942 on (2^32 / 12 rounded up) the
// size does not fit 32 bits at all, and the smallest wrapped size, 8 bytes,
// could be allocated.
const HugeCountCase kHugeCounts[] = {
    {"an array larger than the address space", 200000000},
    {"a size beyond 32 bits", 357913942},
};
#else
// Every int count fits a 64-bit size_t, and a 64-bit process may well be
// granted 2.4 GB: what remains is an array the allocator refuses, which the
// plug-in's own malloc is made to do (RefusingMalloc).
const HugeCountCase kHugeCounts[] = {
    {"an array the allocator refuses", 200000000},
};
#endif

// Stands in for the C runtime's malloc in the plug-in's imports on 64 bits:
// refuses any request above 64 MiB.
const size_t kLargestGrantedBytes = size_t{64} << 20;
typedef void*(__cdecl* MallocFunction)(size_t);
MallocFunction g_realMalloc = nullptr;
void* __cdecl RefusingMalloc(size_t size) { return size > kLargestGrantedBytes ? nullptr : g_realMalloc(size); }

// Installs RefusingMalloc in the plug-in for one scope where the process's
// address space alone would not refuse the array, that is on 64 bits.
class RefusedLargeAllocations {
 public:
  explicit RefusedLargeAllocations(HMODULE plugin) : plugin_(plugin) {
#if SIZE_MAX > UINT32_MAX
    g_realMalloc = ReplaceImport<MallocFunction>(plugin_, "msvcrt.dll", "malloc", RefusingMalloc);
#endif
  }
  ~RefusedLargeAllocations() {
    if (g_realMalloc != nullptr) ReplaceImport<MallocFunction>(plugin_, "msvcrt.dll", "malloc", g_realMalloc);
    g_realMalloc = nullptr;
  }
  RefusedLargeAllocations(const RefusedLargeAllocations&) = delete;
  RefusedLargeAllocations& operator=(const RefusedLargeAllocations&) = delete;

  // Whether an allocation of `bytes` fails as the plug-in would make it.
  static bool Refuses(uint64_t bytes) {
    if (bytes > SIZE_MAX) return true;
    const size_t size = static_cast<size_t>(bytes);
    void* attempt = g_realMalloc != nullptr ? RefusingMalloc(size) : malloc(size);
    free(attempt);
    return attempt == nullptr;
  }

 private:
  HMODULE plugin_;
};

TEST_F(CommandFaultTest, HugeVertexCountIsRefusedWithoutTouchingTheObject) {
  RefusedLargeAllocations refusing(Plugin().module);
#if SIZE_MAX > UINT32_MAX
  ASSERT_NE(g_realMalloc, nullptr) << "tarvolin.dll does not import malloc from msvcrt.dll by name";
#endif
  for (const HugeCountCase& c : kHugeCounts) {
    SCOPED_TRACE(c.what);
    document_ = MakeDocument(standin_, {TwoPoints()}, 0);
    ASSERT_NE(document_, nullptr);
    const std::vector<VertexPoint> before = PointsOf(standin_, document_, 0);
    standin_.setReportedVertexCount(document_, 0, c.count);

    // The case is about a failing allocation: the plug-in cannot get it.
    const uint64_t bytes = static_cast<uint64_t>(c.count) * sizeof(VertexPoint);
    ASSERT_TRUE(RefusedLargeAllocations::Refuses(bytes)) << bytes << " bytes could be allocated here";

    // Expected: the dialog (there is a selection), OK, and then 0: no
    // buffer handed to the host, no vertex written, no crash.
    // The selection is counted over every reported vertex before the dialog
    // opens, and again by the move: a long while, with a host call for each.
    const CommandOutcome outcome = Run(0, ClickOk);
    EXPECT_EQ(outcome.result, 0);
    ASSERT_EQ(RecordedInterfaceCalls().dialogBox.size(), 1u);
    EXPECT_EQ(RecordedInterfaceCalls().dialogBox[0].result, IDOK)
        << "the move itself must have been asked for";
    EXPECT_GE(calls_[kCallIsSelectVertex], static_cast<unsigned>(c.count)) << "the reported count was used";
    EXPECT_EQ(calls_[kCallGetVertexArray], 0u);
    EXPECT_EQ(calls_[kCallSetVertex], 0u);
    const std::vector<VertexPoint> after = PointsOf(standin_, document_, 0);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_TRUE(SameBits(after[i], before[i])) << i;

    standin_.destroyDocument(document_);
    document_ = nullptr;
  }
}

// ---------------------------------------------------------------------------
// Binding again

TEST_F(CommandFaultTest, InitTwiceInARowBindsEverythingAndTheCommandWorks) {
  // SetUp bound the stand-in once already.
  EXPECT_EQ(Plugin().init(standin_.path.c_str()), 1);
  EXPECT_EQ(Plugin().init(standin_.path.c_str()), 1);
  EXPECT_EQ(BoundTables(standin_), 1u);
  ExpectCommandMoves(standin_, "after three binds");
}

const char* const kLackingBuilds[] = {
    "standin_host_no_first",
    "standin_host_no_system_path",
    "standin_host_no_vertex_array",
    "standin_host_no_last",
};

TEST_F(CommandFaultTest, InitAfterARefusedOneBindsTheFullHostAndOnlyIt) {
  for (const char* build : kLackingBuilds) {
    SCOPED_TRACE(build);
    StandinClient lacking;
    ASSERT_TRUE(LoadStandin(ModulePath(build), &lacking)) << lacking.failure;
    lacking.resetHostCalls();
    EXPECT_EQ(Plugin().init(lacking.path.c_str()), 0);
    // Expected: the full host bound over every slot the refused one filled,
    // so that the command calls only the full host.
    EXPECT_EQ(Plugin().init(standin_.path.c_str()), 1);
    EXPECT_EQ(BoundTables(standin_), 1u);
    ExpectCommandMoves(standin_, "after the refusal");
    EXPECT_EQ(CountsOf(lacking).Total(), 0u) << "the refused host was called";
    ReleaseStandin(&lacking);
  }
}

TEST_F(CommandFaultTest, HostModuleLoadedAgainElsewhereIsUsedAfterInit) {
  ExpectCommandMoves(standin_, "first load");
  const ImageExtent old = ModuleImage(standin_.module);
  const std::string path = standin_.path;

  // Unloaded: the test held the only reference (MQInit keeps none).
  ReleaseStandin(&standin_);
  for (int i = 0; i < 8 && GetModuleHandleA(path.c_str()) != nullptr; ++i) {
    FreeLibrary(GetModuleHandleA(path.c_str()));
  }
  ASSERT_EQ(GetModuleHandleA(path.c_str()), nullptr) << "the stand-in is still loaded";

  // Its old place is taken, so that it must load elsewhere, and any address
  // still bound to the old place faults instead of happening to work.
  void* oldBase = const_cast<unsigned char*>(old.begin);
  reservation_ = VirtualAlloc(oldBase, static_cast<SIZE_T>(old.end - old.begin), MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_EQ(reservation_, oldBase);

  ASSERT_TRUE(LoadStandin(path, &standin_)) << standin_.failure;
  ASSERT_NE(reinterpret_cast<void*>(standin_.module), oldBase);
  EXPECT_EQ(Plugin().init(standin_.path.c_str()), 1);
  EXPECT_EQ(BoundTables(standin_), 1u);
  ExpectCommandMoves(standin_, "loaded again elsewhere");
}

}  // namespace
