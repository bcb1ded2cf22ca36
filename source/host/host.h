// Everything of the host that the object may use.
#pragma once

#include "common_symbols.h"
#include "max_api.h"
#include "max_types.h"
#include "own_names.h"
#include "system_cursor.h"
