#include <SDL.h>
#include <btBulletDynamicsCommon.h>
#include <sqlite3.h>
#include "../player/relative.h"
