// The main of every test program: registers the modules the program links, then runs its tests.
#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ProgramModules.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    RegisterProgramModules(engine::ComponentRegistry::Instance());
    return RUN_ALL_TESTS();
}
