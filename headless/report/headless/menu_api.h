// Pop-up menus, for the stock objects that open one. The host's pop-up
// waits for a person's choice before it returns. This host has no person to
// wait for: a menu popped up stays open after the call returns, until its
// object destroys it or jpopupmenu_closeall closes every open menu, and the
// object makes the choice itself from the pointer events it then gets,
// asking first whether its menu is still open.
#pragma once

#include "host/max_api.h"

extern "C" {
struct t_jpopupmenu;

HOST_API t_jpopupmenu* jpopupmenu_create(void);
// An open menu is closed first.
HOST_API void jpopupmenu_destroy(t_jpopupmenu* menu);
// Opens the menu at a point of the screen with an item marked as the
// current one; here it gives 0 at once, no item chosen yet.
HOST_API int jpopupmenu_popup(t_jpopupmenu* menu, t_pt screen, int defitemid);
// This host's own: 1 while the menu is open, else 0.
HOST_API int jpopupmenu_isopen(t_jpopupmenu* menu);
}
