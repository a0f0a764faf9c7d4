// Builds the engine's start-up tables once for the whole test binary.
#include <gtest/gtest.h>

#include "board/position.h"
#include "movegen/movelist.h"
#include "shell/utils.h"

namespace {
class EngineTables : public ::testing::Environment {
 public:
  void SetUp() override {
    InitBitboards();
    AllocMoveLists();
    InitHashKeys();
  }
};
const ::testing::Environment* const engineTables =
    ::testing::AddGlobalTestEnvironment(new EngineTables);
}  // namespace
