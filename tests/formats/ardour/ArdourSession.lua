-- One step of the Ardour session test, run by Ardour's headless Lua interpreter (ardour7-lua) on
-- the "None (Dummy)" backend at 48 kHz with blocks of 256 samples:
--
--   record FOLDER NAME SECONDS            a new session with one stereo track, "Take", and a take
--                                         recorded from the backend's silent input
--   insert FOLDER NAME vst3|vst2 ITEMS    Sheercut of that format first on the track
--   check FOLDER NAME ITEMS               the session as it opens, Sheercut as the track's first
--                                         plug-in
--   export FOLDER NAME OUTFOLDER          the session's first second as one WAV file in OUTFOLDER,
--                                         through the "Sheercut test" export preset
--
-- ITEMS, in order: "set:LABEL=VALUE" sets a parameter as Ardour's controls do (VST3 plain values,
-- VST2 normalised ones), "get:LABEL" prints one, "latency" prints the latency Ardour reads for the
-- plug-in. "insert" and "check" save the session at the end, "export" does not.
-- Findings are printed one to a line: "latency N", "value LABEL=V", "take START LENGTH".

local kRate = 48000
local kPresetId = "9b6e1d3c-2a4f-4e8b-b1c7-3d5f7a9e0c24" -- the "Sheercut test" export preset
local kTimeoutUs = 30 * 1000 * 1000

local command, folder, name = arg[1], arg[2], arg[3]

local function start_engine()
  local backend = AudioEngine:set_backend("None (Dummy)", "", "")
  assert(backend, "no dummy backend")
  backend:set_device_name("Silence")
  backend:set_sample_rate(kRate)
  backend:set_buffer_size(256)
  assert(AudioEngine:start(false) == 0, "the audio engine does not start")
end

local function first_track(session)
  for route in session:get_tracks():iter() do
    return route:to_track()
  end
  error("the session has no track")
end

-- Waits until condition() holds, at most kTimeoutUs.
local function wait_for(condition, what)
  local deadline = ARDOUR.LuaAPI.monotonic_time() + kTimeoutUs
  while not condition() do
    assert(ARDOUR.LuaAPI.monotonic_time() < deadline, "timed out waiting for " .. what)
    sleep(0.02)
  end
end

-- Ardour's number of the plug-in parameter with this label.
local function param_index(plugin, label)
  for i = 0, plugin:parameter_count() - 1 do
    local _, results = plugin:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
    if results[2].label == label then
      return i
    end
  end
  error("no parameter labelled " .. label)
end

local function run_items(session, proc, first)
  local plugin = proc:to_insert():plugin(0)
  for i = first, #arg do
    local item = arg[i]
    local label, value = string.match(item, "^set:(.-)=(.*)$")
    if label then
      assert(ARDOUR.LuaAPI.set_processor_param(proc, param_index(plugin, label), tonumber(value)),
             "cannot set " .. label)
    elseif string.match(item, "^get:") then
      label = string.sub(item, 5)
      local v = ARDOUR.LuaAPI.get_processor_param(proc, param_index(plugin, label), true)
      print(string.format("value %s=%.9g", label, v))
    elseif item == "latency" then
      print(string.format("latency %d", proc:signal_latency()))
    else
      error("unknown item " .. item)
    end
  end
end

if command == "record" then
  local seconds = tonumber(arg[4])
  start_engine()
  local session = create_session(folder, name, kRate)
  assert(session, "no session")
  session:new_audio_track(2, 2, nil, 1, "Take", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
  local track = first_track(session)
  track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
  session:maybe_enable_record(false)
  session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  wait_for(function() return session:transport_sample() >= seconds * kRate end, "the take")
  session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  wait_for(function() return not session:transport_rolling() end, "the transport to stop")
  -- The take becomes a region once the butler has written it.
  wait_for(function() return track:playlist():region_list():size() > 0 end, "the take's region")
  for region in track:playlist():region_list():iter() do
    print(string.format("take %d %d", region:position():samples(), region:length():samples()))
  end
  session:save_state("", false, false, false, false, false)
  close_session()
elseif command == "insert" then
  start_engine()
  local session = load_session(folder, name)
  assert(session, "the session does not open")
  local kind = arg[4] == "vst2" and ARDOUR.PluginType.LXVST or ARDOUR.PluginType.VST3
  local proc = ARDOUR.LuaAPI.new_plugin(session, "Sheercut", kind, "")
  assert(not proc:isnil(), "Sheercut is not among Ardour's plug-ins")
  assert(first_track(session):add_processor_by_index(proc, 0, nil, true) == 0, "cannot insert Sheercut")
  run_items(session, proc, 5)
  session:save_state("", false, false, false, false, false)
  close_session()
elseif command == "check" then
  start_engine()
  local session = load_session(folder, name)
  assert(session, "the session does not open")
  local proc = first_track(session):nth_plugin(0)
  assert(not proc:isnil(), "the track has lost its plug-in")
  run_items(session, proc, 4)
  session:save_state("", false, false, false, false, false)
  close_session()
elseif command == "export" then
  start_engine()
  local session = load_session(folder, name)
  assert(session, "the session does not open")
  local export = session:simple_export()
  export:set_name("sheercut")
  export:set_folder(arg[4])
  export:set_range(0, kRate)
  assert(export:set_preset(kPresetId), "no export preset")
  assert(export:check_outputs(), "nothing to export")
  assert(export:run_export(), "the export failed")
  -- Ardour 7.3 often corrupts its heap while it exports headless (with no plug-in in the session
  -- too), and then dies as it frees the export's objects with the session: this says how far it got.
  print("exported")
  io.stdout:flush()
  close_session()
else
  error("unknown command " .. tostring(command))
end
