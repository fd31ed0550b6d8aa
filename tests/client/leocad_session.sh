# Sourced by the scripts that run LeoCAD headless: a private home, runtime folder and parts
# library under a work folder, and an X server of its own.
#
#   start_leocad_session <work folder>   sets $server (the X server's process) and
#                                        $leocad_display; false after saying why
#   leocad_in_session <leocad arguments>...

start_leocad_session() {
  local work=$1
  # LeoCAD gets a home of its own so no settings of the user's (or of an earlier run) apply,
  # and a parts library with one file in parts/ so it does not warn about a missing library.
  mkdir -p "$work/home" "$work/runtime" "$work/library/parts"
  chmod 700 "$work/runtime"
  printf '0 Placeholder, so the folder counts as a parts library\r\n' \
    >"$work/library/parts/placeholder.dat"
  # The X server picks a free display itself and writes its number once it accepts clients,
  # so runs beside each other (other checkouts, other builds) never race for a display.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  server=$!
  # A busy machine may take many seconds to bring the server up; the bound is on the clock,
  # generous, and only for a server that is still running.
  local deadline=$((SECONDS + 120))
  while [ ! -s "$work/display" ] && [ "$SECONDS" -lt "$deadline" ]; do
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$work/display" ]; then
    echo "the X server did not start:" >&2
    cat "$work/xvfb.log" >&2
    return 1
  fi
  leocad_work=$work
  leocad_display=$(cat "$work/display")
}

# A render takes seconds; the bound, on the clock, is far above what a loaded two-core machine
# needs and is there for a LeoCAD that hangs (a dialog nobody can answer), which would
# otherwise hold the test run for ever.
leocad_in_session() {
  DISPLAY=":$leocad_display" HOME="$leocad_work/home" XDG_RUNTIME_DIR="$leocad_work/runtime" \
    timeout 600 leocad -l "$leocad_work/library" "$@"
}
