-- usage: ardour7-lua ardour_program_change.lua   (config via environment)
--   SESS_DIR                  session folder (must not exist)
--   PLUG_TYPE, PLUG_ID        as for ardour-render/make_session.lua
--   PRESET                    the label of the preset (the plug-in's program) to load
-- Inserts the plug-in on a track, loads the preset as a user does from Ardour's preset menu, lets
-- the transport roll for a second and prints every input control as Ardour then shows it:
-- "value INDEX VALUE".
local ptype = ARDOUR.PluginType[os.getenv("PLUG_TYPE")]
local pid, want = os.getenv("PLUG_ID"), os.getenv("PRESET")
backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_device_name("Silence")
assert(AudioEngine:start(false) == 0, "engine start failed")
local s = create_session(os.getenv("SESS_DIR"), "program", 48000)
assert(s, "create_session failed")
local tr = s:new_audio_track(2, 2, nil, 1, "In", ARDOUR.PresentationInfo.max_order,
                             ARDOUR.TrackMode.Normal, true):front()
local p = ARDOUR.LuaAPI.new_plugin(s, pid, ptype, "")
assert(not p:isnil(), "plug-in not found: " .. tostring(pid))
assert(tr:add_processor_by_index(p, 0, nil, true) == 0, "add_processor failed")
local pl = p:to_insert():plugin(0)
local preset = pl:preset_by_label(want)
assert(preset, "no preset " .. tostring(want))
assert(pl:load_preset(preset), "the preset did not load")
s:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(1000000)
s:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(300000)
for j = 0, pl:parameter_count() - 1 do
  local port, ref = pl:nth_parameter(j, false)
  if not ref[2] then break end
  if pl:parameter_is_input(port) and pl:parameter_is_control(port) then
    print(string.format("value %d %.9g", j, ARDOUR.LuaAPI.get_processor_param(p, j)))
  end
end
print("loaded:", want)
close_session()
quit()
