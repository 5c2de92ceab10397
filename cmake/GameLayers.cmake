# The game's folders under src/, lowest first, each with the folders it may
# include. A folder names only folders listed before it, so the graph has no
# cycle and no edge upward; every folder may include the engine (platform).
# The build makes one library per folder from this table, and CheckLayers.cmake
# fails the build on an include that the table does not allow.
set(TOLVANE_GAME_LAYERS
  "base"
  "content: base"
  "audio: content base"
  "ads: base"
  "widgets: audio content base"
  "playerdata: audio content base"
  "play: playerdata widgets ads audio content base"
  "diagnostics: widgets"
  "history: play widgets audio base"
  "results: history play playerdata ads audio content base"
  "drill: results history play playerdata widgets audio content base"
  "menus: playerdata widgets audio content base"
  "backup: history playerdata widgets audio base"
  "scenes: drill backup menus results history diagnostics play playerdata widgets ads audio content base"
)

# Splits a row of the table into the folder's name and its allowed folders.
macro(tolvane_layer_row row name uses)
  string(REPLACE ":" ";" _parts "${row}")
  list(GET _parts 0 ${name})
  string(STRIP "${${name}}" ${name})
  set(${uses} "")
  list(LENGTH _parts _n)
  if(_n GREATER 1)
    list(GET _parts 1 _rest)
    string(STRIP "${_rest}" _rest)
    string(REGEX REPLACE " +" ";" ${uses} "${_rest}")
  endif()
endmacro()
