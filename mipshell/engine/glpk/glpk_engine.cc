#include "mipshell/engine/glpk/glpk_engine.h"
