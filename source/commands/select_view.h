// The patcher view a command works in.
#pragma once

#include "layer/zelvane.h"

// The view of the layer's patcher with the number held by `number`, or the
// first view when `number` is null; null when there is no such view.
t_object* select_view(t_zelvane* x, const t_atom* number);
