/*
 * Lets GoogleTest strip its own flags from argv first, so that only KEY=PATH arguments remain to
 * be parsed.
 */
#include "tests/support/unanswered_messages.h"
#include "tests/win/support/module_paths.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ReportUnansweredMessagesAsFailures();
  if (!RememberModulePaths(argc, argv)) return 2;
  return RUN_ALL_TESTS();
}
