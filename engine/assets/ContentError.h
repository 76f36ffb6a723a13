#pragma once
// The content errors are the core's, which throws them too; content code includes them here.
#include "engine/core/ContentError.h"
