#pragma once

// What every command test starts from: the plug-in initialised with the full
// stand-in host, which the test holds, and nothing recorded yet.

#include "standin/standin_client.h"
#include "tests/command/command_run.h"
#include "tests/win/support/call_with_words.h"
#include "tests/support/standin_documents.h"
#include "tests/support/vertex_bits.h"
#include "tests/win/support/module_paths.h"
#include "tests/win/support/user_interface_spy.h"

#include <gtest/gtest.h>

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(Plugin().module, nullptr);
    ASSERT_TRUE(LoadStandin(ModulePath("standin_host"), &standin_)) << standin_.failure;
    ASSERT_EQ(Plugin().init(standin_.path.c_str()), 1);
    ShowDialogsForReal();
  }

  void TearDown() override {
    ShowDialogsForReal();
    if (document_ != nullptr && standin_.module != nullptr) standin_.destroyDocument(document_);
    document_ = nullptr;
    ReleaseStandin(&standin_);
  }

  // Runs the command on document_ with the counts and the records cleared
  // first; afterwards calls_ holds the stand-in's counts. Every run must end
  // by itself and leave its two argument words to the caller.
  CommandOutcome Run(int index, const DialogDriver& drive, const CommandOptions& options = CommandOptions()) {
    ClearInterfaceCalls();
    standin_.resetHostCalls();
    CommandOutcome outcome = RunCommand(standin_, index, document_, drive, options);
    calls_ = CountsOf(standin_);
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.argumentBytesLeft, ArgumentBytes(2)) << "MQModifyObject must be __cdecl";
    return outcome;
  }

  StandinClient standin_;
  DocumentHandle document_ = nullptr;
  HostCallCounts calls_;
};
