/*
 * Registers a component that exposes no fields and no operations.
 */
#include "game/gameplay/characters/Test.h"

void Test::Register(platform::TypeBuilder<Test>&) {}
PLATFORM_REGISTER_COMPONENT(Test);
