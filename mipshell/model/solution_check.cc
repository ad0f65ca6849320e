#include "mipshell/model/solution_check.h"
