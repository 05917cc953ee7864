#include "tests/win/support/module_paths.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!RememberModulePaths(argc, argv)) return 2;
  return RUN_ALL_TESTS();
}
