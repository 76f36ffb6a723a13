#include "track/Obstacles.h"
