#include "mipshell/engine/solve.h"
