#!/bin/sh
# The window stack through the game itself: close the popup, open the settings window, go back
# with the back key; prints which windows are active at each dump. Usage: ui_windows_flow.sh GAME DIR
game=$1
d=$2/ui_windows_flow
rm -rf "$d" && mkdir -p "$d" || exit 1
printf '0.5 press OK\n1 press Settings\n2 uitree %s/open.json\n2.1 key Escape\n3 uitree %s/back.json\n' "$d" "$d" > "$d/s.input"
"$game" --headless --scene UIWindows --seconds 3.2 --input-script "$d/s.input" --data-dir "$d/data" > /dev/null || echo "exit $?"
for dump in open back; do
    for widget in Popups/Popup Menu/MainWindow Menu/SettingsWindow Menu/Back; do
        echo "$dump $widget $(grep -A1 -F "\"path\": \"$widget\"" "$d/$dump.json" | tail -n 1 | tr -d ' ,')"
    done
done
