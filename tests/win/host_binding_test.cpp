// MQInit against the stand-in host modules, as the host calls it: the
// plug-in loaded with LoadLibrary, its loader calls watched through its
// import address table, and its host function table found in its data by
// the addresses it must hold.

#include "host/plugin_interface.h"
#include "tests/win/support/call_with_words.h"
#include "tests/win/support/expected_lookup_list.h"
#include "tests/win/support/loader_spy.h"
#include "tests/win/support/module_paths.h"
#include "standin/pe_image.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <stdint.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The 122 distinct names, in the order of their first lookup.
std::vector<std::string> DistinctNames() {
  std::vector<std::string> names;
  for (const char* name : kExpectedLookupList) {
    bool seen = false;
    for (const std::string& n : names) seen = seen || n == name;
    if (!seen) names.push_back(name);
  }
  return names;
}

// The lookups up to and including the first one of `name`.
std::vector<std::string> LookupsThrough(const std::string& name) {
  std::vector<std::string> lookups;
  for (const char* n : kExpectedLookupList) {
    lookups.push_back(n);
    if (name == n) break;
  }
  return lookups;
}

uintptr_t AddressWord(FARPROC address) { return reinterpret_cast<uintptr_t>(address); }

// A stand-in build that lacks one name; `lookups` is where in the list that
// name first stands, counted by hand.
struct LackingCase {
  const char* module;
  const char* lacking;
  size_t lookups;
};
const LackingCase kLackingCases[] = {
    {"standin_host_no_first", "MQ_GetWindowHandle", 1},
    {"standin_host_no_system_path", "MQ_GetSystemPath", 8},
    {"standin_host_no_vertex_array", "MQObj_GetVertexArray", 51},
    {"standin_host_no_last", "MQMat_SetBumpName", 123},
};

// Files that are not modules the loader can map.
struct UnloadableCase {
  const char* what;
  std::string path;
};
std::vector<UnloadableCase> UnloadableCases() {
  return {
      {"no such file", "Z:\\nonexistent\\standin_host.dll"},
      {"a text file", ModulePath("not_a_module")},
  };
}

// A stand-in module held by the test for the length of one case, so that
// its addresses stay valid and its reference count can be watched.
class HeldModule {
 public:
  explicit HeldModule(const std::string& path) : path_(path), module_(LoadLibraryA(path.c_str())) {}
  ~HeldModule() { Release(); }
  HeldModule(const HeldModule&) = delete;
  HeldModule& operator=(const HeldModule&) = delete;

  HMODULE get() const { return module_; }
  const std::string& path() const { return path_; }
  uintptr_t AddressOf(const std::string& name) const { return AddressWord(GetProcAddress(module_, name.c_str())); }
  void Release() {
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
  }

 private:
  std::string path_;
  HMODULE module_;
};

// The plug-in's table as the test found it: where its 122 words are, and
// which name each one's slot belongs to.
struct BoundTable {
  uintptr_t* words = nullptr;
  std::vector<std::string> slotNames;
};

class HostBindingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    plugin_ = LoadLibraryA(ModulePath("tarvolin").c_str());
    if (plugin_ == nullptr) return;
    spying_ = InstallLoaderSpy(plugin_);
    FARPROC address = GetProcAddress(plugin_, "MQInit");
    memcpy(&init_, &address, sizeof init_);
  }
  static void TearDownTestSuite() { RemoveLoaderSpy(); }

  void SetUp() override {
    ASSERT_NE(plugin_, nullptr) << "tarvolin.dll did not load from " << ModulePath("tarvolin");
    ASSERT_TRUE(spying_)
        << "tarvolin.dll does not import LoadLibraryA, GetProcAddress and FreeLibrary by name";
    ASSERT_NE(init_, nullptr);
    ClearLoaderEvents();
  }

  static int Init(const std::string& path) {
    ClearLoaderEvents();
    return init_(path.c_str());
  }

  // Finds the table by the addresses that binding `full` must have put
  // there: one block of 122 words holding each of its functions once.
  static void FindTable(const HeldModule& full, BoundTable* table) {
    std::map<uintptr_t, std::string> nameAt;
    std::vector<uintptr_t> addresses;
    for (const std::string& name : DistinctNames()) {
      const uintptr_t address = full.AddressOf(name);
      ASSERT_NE(address, 0u) << "the full stand-in lacks " << name;
      addresses.push_back(address);
      nameAt[address] = name;
    }
    ASSERT_EQ(nameAt.size(), addresses.size()) << "two of the stand-in's names share an address";
    const std::vector<uintptr_t*> blocks = FindWordBlocks(plugin_, addresses);
    ASSERT_EQ(blocks.size(), 1u) << "the bound table was not found once in the plug-in's data";
    table->words = blocks[0];
    table->slotNames.clear();
    for (size_t i = 0; i < addresses.size(); ++i) table->slotNames.push_back(nameAt[table->words[i]]);
  }

  static void ExpectEveryLookupUpTo(const std::vector<std::string>& names, HMODULE module) {
    const std::vector<LoaderEvent>& events = LoaderEvents();
    ASSERT_EQ(events.size(), names.size() + 2) << "one load, the lookups, one release";
    for (size_t i = 0; i < names.size(); ++i) {
      const LoaderEvent& e = events[i + 1];
      ASSERT_EQ(e.call, LoaderCall::Lookup) << "event " << i + 1;
      EXPECT_EQ(e.name, names[i]) << "lookup " << i + 1;
      EXPECT_EQ(e.module, module) << "lookup " << i + 1;
    }
  }

  static HMODULE plugin_;
  static bool spying_;
  static InitExport init_;
};

HMODULE HostBindingTest::plugin_ = nullptr;
bool HostBindingTest::spying_ = false;
InitExport HostBindingTest::init_ = nullptr;

// ---------------------------------------------------------------------------
// A complete host

TEST_F(HostBindingTest, FullHostIsBoundWithEveryLookupInOrder) {
  HeldModule full(ModulePath("standin_host"));
  ASSERT_NE(full.get(), nullptr);
  ASSERT_EQ(Init(full.path()), 1);

  const std::vector<LoaderEvent>& events = LoaderEvents();
  ASSERT_EQ(events.size(), kExpectedLookupCount + 2);
  EXPECT_EQ(events.front().call, LoaderCall::Load);
  EXPECT_EQ(events.front().name, full.path());
  EXPECT_EQ(events.front().module, full.get());
  ExpectEveryLookupUpTo(
      std::vector<std::string>(std::begin(kExpectedLookupList), std::end(kExpectedLookupList)), full.get());
  for (const LoaderEvent& e : events) {
    if (e.call == LoaderCall::Lookup) {
      EXPECT_NE(e.address, nullptr) << e.name;
    }
  }
  EXPECT_EQ(events.back().call, LoaderCall::Free);
  EXPECT_EQ(events.back().module, full.get());
}

// The table then holds each of the stand-in's 122 functions exactly once:
// every slot is set, and the name looked up twice fills a single slot. (The
// test finds the table by these contents and assumes no slot order.) Before,
// the slots hold another stand-in build's functions, loaded at the same time
// and so at other addresses, so that each slot is seen to be written.
TEST_F(HostBindingTest, FullHostSetsEverySlot) {
  HeldModule full(ModulePath("standin_host"));
  HeldModule other(ModulePath("standin_host_no_last"));
  ASSERT_NE(full.get(), nullptr);
  ASSERT_NE(other.get(), nullptr);
  ASSERT_EQ(Init(other.path()), 0);

  ASSERT_EQ(Init(full.path()), 1);
  BoundTable table;
  FindTable(full, &table);
  EXPECT_NE(table.words, nullptr);
}

// MQInit is called by the host as __cdecl.
TEST_F(HostBindingTest, InitLeavesItsArgumentToTheCaller) {
  HeldModule full(ModulePath("standin_host"));
  ASSERT_NE(full.get(), nullptr);
  ClearLoaderEvents();
  const WordCall call =
      CallWithWords(reinterpret_cast<const void*>(init_), {Word(full.path().c_str())});
  EXPECT_EQ(static_cast<int>(call.result), 1);
  EXPECT_EQ(call.argumentBytesLeft, ArgumentBytes(1));
}

// ---------------------------------------------------------------------------
// A host that lacks a name

TEST_F(HostBindingTest, MissingNameRefusesTheHostAtItsLookup) {
  for (const LackingCase& c : kLackingCases) {
    SCOPED_TRACE(c.module);
    HeldModule lacking(ModulePath(c.module));
    ASSERT_NE(lacking.get(), nullptr) << ModulePath(c.module);
    EXPECT_EQ(Init(lacking.path()), 0);

    const std::vector<std::string> expected = LookupsThrough(c.lacking);
    ASSERT_EQ(expected.size(), c.lookups);
    ExpectEveryLookupUpTo(expected, lacking.get());
    const std::vector<LoaderEvent>& events = LoaderEvents();
    ASSERT_EQ(events.size(), c.lookups + 2);
    EXPECT_EQ(events[c.lookups].address, nullptr) << "the last lookup is the one that failed";
    for (size_t i = 1; i < c.lookups; ++i) EXPECT_NE(events[i].address, nullptr) << events[i].name;
    EXPECT_EQ(events.back().call, LoaderCall::Free);
    EXPECT_EQ(events.back().module, lacking.get());
  }
}

// The slots looked up before the failure hold the refused host's functions,
// the missing name's slot is null, and every later slot keeps what the
// earlier, complete host put there.
TEST_F(HostBindingTest, RefusedHostLeavesEarlierSlotsFilledAndTheMissingOneNull) {
  for (const LackingCase& c : kLackingCases) {
    SCOPED_TRACE(c.module);
    HeldModule full(ModulePath("standin_host"));
    HeldModule lacking(ModulePath(c.module));
    ASSERT_NE(full.get(), nullptr);
    ASSERT_NE(lacking.get(), nullptr);
    ASSERT_EQ(Init(full.path()), 1);
    BoundTable table;
    FindTable(full, &table);
    ASSERT_NE(table.words, nullptr);

    ASSERT_EQ(Init(lacking.path()), 0);
    const std::vector<std::string> before = LookupsThrough(c.lacking);
    for (size_t i = 0; i < table.slotNames.size(); ++i) {
      const std::string& name = table.slotNames[i];
      bool lookedUp = false;
      for (const std::string& n : before) lookedUp = lookedUp || n == name;
      const uintptr_t expected = name == c.lacking ? 0u
                                : lookedUp        ? lacking.AddressOf(name)
                                                  : full.AddressOf(name);
      EXPECT_EQ(table.words[i], expected) << name;
    }
  }
}

TEST_F(HostBindingTest, SecondInitAfterARefusedOneBindsEverything) {
  HeldModule full(ModulePath("standin_host"));
  ASSERT_NE(full.get(), nullptr);
  for (const LackingCase& c : kLackingCases) {
    SCOPED_TRACE(c.module);
    HeldModule lacking(ModulePath(c.module));
    ASSERT_NE(lacking.get(), nullptr);
    ASSERT_EQ(Init(lacking.path()), 0);

    ASSERT_EQ(Init(full.path()), 1);
    EXPECT_EQ(LoaderEvents().size(), kExpectedLookupCount + 2);
    BoundTable table;
    FindTable(full, &table);
    EXPECT_NE(table.words, nullptr);
  }
}

// ---------------------------------------------------------------------------
// A file that cannot be loaded

TEST_F(HostBindingTest, UnloadableFileIsRefusedWithoutALookup) {
  for (const UnloadableCase& c : UnloadableCases()) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.path.empty());
    EXPECT_EQ(Init(c.path), 0);
    const std::vector<LoaderEvent>& events = LoaderEvents();
    ASSERT_EQ(events.size(), 1u) << "one load attempt and nothing else";
    EXPECT_EQ(events[0].call, LoaderCall::Load);
    EXPECT_EQ(events[0].name, c.path);
    EXPECT_EQ(events[0].module, nullptr);
  }
}

TEST_F(HostBindingTest, UnloadableFileLeavesTheTableUntouched) {
  HeldModule full(ModulePath("standin_host"));
  ASSERT_NE(full.get(), nullptr);
  ASSERT_EQ(Init(full.path()), 1);
  BoundTable table;
  FindTable(full, &table);
  ASSERT_NE(table.words, nullptr);
  const std::vector<uintptr_t> bound(table.words, table.words + table.slotNames.size());

  for (const UnloadableCase& c : UnloadableCases()) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Init(c.path), 0);
    EXPECT_EQ(std::vector<uintptr_t>(table.words, table.words + table.slotNames.size()), bound);
  }
}

// ---------------------------------------------------------------------------
// The module reference

// The test holds the only other reference: once it lets go, the stand-in
// must be unloaded, which it cannot be if MQInit kept one.
TEST_F(HostBindingTest, ReferenceTakenByInitIsReleasedOnEveryPath) {
  struct Case {
    const char* module;
    int result;
  };
  std::vector<Case> cases = {{"standin_host", 1}};
  for (const LackingCase& c : kLackingCases) cases.push_back({c.module, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    const std::string path = ModulePath(c.module);
    ASSERT_EQ(GetModuleHandleA(path.c_str()), nullptr) << "already loaded before the case";
    HeldModule held(path);
    ASSERT_NE(held.get(), nullptr);

    EXPECT_EQ(Init(path), c.result);
    int loads = 0;
    int frees = 0;
    for (const LoaderEvent& e : LoaderEvents()) {
      loads += e.call == LoaderCall::Load && e.module == held.get();
      frees += e.call == LoaderCall::Free && e.module == held.get();
    }
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(frees, 1);
    EXPECT_EQ(GetModuleHandleA(path.c_str()), held.get()) << "the test's own reference still holds it";

    held.Release();
    EXPECT_EQ(GetModuleHandleA(path.c_str()), nullptr) << "still loaded: MQInit kept a reference";
  }
}

}  // namespace
