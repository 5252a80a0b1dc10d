#pragma once
#include "platform/scene/engine.h"
#include "core/event_manager.h"
