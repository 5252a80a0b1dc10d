#pragma once
#include "player/aim_state_manager.h"
