-- Reopens the session, lets the engine run, prints the values Ardour holds and saves again.
local folder, name = os.getenv ("KESTRUNE_SESSION"), os.getenv ("KESTRUNE_SESSION_NAME")

local print_values = dofile (os.getenv ("KESTRUNE_SESSION_SCRIPTS") .. "/values.lua")

load_session (folder, name)
assert (Session, "the session did not load")
ARDOUR.LuaAPI.usleep (500000)

local plugin = Session:route_by_name ("Kestrune"):nth_plugin (0)
assert (not plugin:isnil (), "Kestrune is missing from the reopened session")
print_values (plugin)
Session:save_state ("", false, false, false, false, false)
close_session ()
