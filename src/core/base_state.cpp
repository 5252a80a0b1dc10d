#include "core/base_state.h"
