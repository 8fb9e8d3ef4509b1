# Sourced by the scripts that run Windows programs under Wine. hold_wine_desktop KEEPER
# starts oq-wine-desktop.exe (tests/wine/desktop_keeper.cpp) in the current WINEPREFIX and
# returns once Wine's desktop is up and held: Wine ends its desktop a second after the last
# program that used it, and a program that starts while it closes or comes up again cannot
# make its first window. Windows keeps its desktop for the whole session; so do the scripts,
# until release_wine_desktop (or wineserver -k). A start that meets that very race is tried
# again, three times at most.
hold_wine_desktop() {
  local keeper=$1 line attempt
  for attempt in 1 2 3; do
    coproc WINE_DESKTOP { wine "$keeper" 2>/dev/null; }
    line=""
    read -r line <&"${WINE_DESKTOP[0]}" || true
    line=${line%$'\r'}
    if [ "$line" = ready ]; then
      return 0
    fi
    echo "hold_wine_desktop: attempt $attempt: ${line:-no answer}" >&2
    wait "$WINE_DESKTOP_PID" 2>/dev/null || true
  done
  echo "hold_wine_desktop: Wine's desktop did not come up" >&2
  return 1
}

# Closes the keeper's input, on which it ends; what the script started after it may hold
# that input too, so the scripts end the Wine session with wineserver -k after this.
release_wine_desktop() {
  if [ -n "${WINE_DESKTOP_PID:-}" ] && [ -n "${WINE_DESKTOP[1]:-}" ]; then
    exec {WINE_DESKTOP[1]}>&- 2>/dev/null || true
    unset WINE_DESKTOP_PID
  fi
}
