-- Creates a session with one stereo track and Kestrune (VST3) on it, sets START to 100 Hz and END
-- to 6000 Hz, switches LOCK on, lets the engine run and saves. Prints the values Ardour holds.
-- Environment: KESTRUNE_SESSION (the session folder), KESTRUNE_SESSION_NAME, KESTRUNE_SESSION_SCRIPTS.
local folder, name = os.getenv ("KESTRUNE_SESSION"), os.getenv ("KESTRUNE_SESSION_NAME")

local print_values = dofile (os.getenv ("KESTRUNE_SESSION_SCRIPTS") .. "/values.lua")

local function run (seconds) ARDOUR.LuaAPI.usleep (math.floor (seconds * 1e6)) end

local session = create_session (folder, name, 48000)
assert (session, "no session")
local tracks = session:new_audio_track (2, 2, nil, 1, "Kestrune", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
local plugin = ARDOUR.LuaAPI.new_plugin (session, "Kestrune", ARDOUR.PluginType.VST3, "")
assert (not plugin:isnil (), "Ardour found no Kestrune VST3")
tracks:front ():add_processor_by_index (plugin, 0, nil, true)
run (0.3)

-- Parameters 5, 6 and 9 are START, END and LOCK; Ardour sets VST3 parameters normalised.
ARDOUR.LuaAPI.set_processor_param (plugin, 5, math.log (100 / 20, 10) / 3)
ARDOUR.LuaAPI.set_processor_param (plugin, 6, math.log (6000 / 20, 10) / 3)
run (0.3)
ARDOUR.LuaAPI.set_processor_param (plugin, 9, 1)
run (0.5)

print_values (plugin)
Session:save_state ("", false, false, false, false, false)
close_session ()
