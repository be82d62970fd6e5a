-- What Ardour holds for START and END in Hz (six significant digits, as the host shows them) and
-- LOCK, printed for ardour-session.sh. Shared by create.lua and reopen.lua.
return function (plugin)
    local function hz (n) return 20 * 1000 ^ ARDOUR.LuaAPI.get_processor_param (plugin, n, true) end
    io.stderr:write (string.format ("values START %.6g Hz END %.6g Hz LOCK %g\n",
        hz (5), hz (6), ARDOUR.LuaAPI.get_processor_param (plugin, 9, true)))
end
