#include "mipshell/io/lp_reader.h"
