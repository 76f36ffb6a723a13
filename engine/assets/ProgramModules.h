#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the modules a program links, each after those below it (see the modules'
// Register...Module functions). The build defines it for each program from the program's list of
// modules (cmake/ProgramModules.cpp.in); the program calls it once, at the start of main, before
// its first runtime.
void RegisterProgramModules(engine::ComponentRegistry& registry);
