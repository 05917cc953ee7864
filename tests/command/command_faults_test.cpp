// The command when the host misbehaves or changes under it: a vertex count
// too large to hold, and the host module bound again, after a refusal, or
// after it was unloaded and loaded somewhere else.

#include "standin/dialog_input.h"
#include "tests/command/command_fixture.h"
#include "tests/command/fixed_values.h"
#include "tests/win/support/expected_lookup_list.h"
#include "tests/win/support/pe_image.h"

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
    std::vector<uint32_t> addresses;
    for (const char* name : kExpectedLookupList) {
      const uint32_t address =
          static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetProcAddress(standin.module, name)));
      bool seen = false;
      for (uint32_t a : addresses) seen = seen || a == address;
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

// 12 bytes a vertex: 200,000,000 need 2.4 GB, more than the process's
// 2 GiB of address space; from 357,913,942 on (2^32 / 12 rounded up) the
// size does not fit 32 bits at all, and the smallest wrapped size, 8 bytes,
// could be allocated.
const HugeCountCase kHugeCounts[] = {
    {"an array larger than the address space", 200000000},
    {"a size beyond 32 bits", 357913942},
};

TEST_F(CommandFaultTest, HugeVertexCountIsRefusedWithoutTouchingTheObject) {
  for (const HugeCountCase& c : kHugeCounts) {
    SCOPED_TRACE(c.what);
    document_ = MakeDocument(standin_, {TwoPoints()}, 0);
    ASSERT_NE(document_, nullptr);
    const std::vector<VertexPoint> before = PointsOf(standin_, document_, 0);
    standin_.setReportedVertexCount(document_, 0, c.count);

    const uint64_t bytes = static_cast<uint64_t>(c.count) * sizeof(VertexPoint);
    if (bytes <= SIZE_MAX) {
      // The case is about a failing allocation: this process cannot get it.
      void* attempt = malloc(static_cast<size_t>(bytes));
      free(attempt);
      ASSERT_EQ(attempt, nullptr) << bytes << " bytes could be allocated here";
    }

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
