#include "mipshell/engine/reformulation.h"
