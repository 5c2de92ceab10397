# The browser build (emcmake): the same game, its files packed at the paths it
# reads, written with the page and the content bundles into build-web/site/.
set(TOLVANE_CONTENT_DIR "" CACHE PATH "The desktop build's generated content folder")
set(TOLVANE_JA_FONT "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf" CACHE FILEPATH
    "The Japanese font to pack (a subset keeps the first load small)")
set(TOLVANE_JA_FONT_WHOLE "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf" CACHE FILEPATH
    "The whole Japanese font, fetched when a text needs more than the packed one has")
set(TOLVANE_JA_FONT_RANGES "" CACHE FILEPATH "The whole font's characters as hexadecimal ranges")
if(NOT EXISTS "${TOLVANE_JA_FONT_RANGES}")
  message(FATAL_ERROR "TOLVANE_JA_FONT_RANGES must name the whole font's list of ranges (scripts/web.sh writes it)")
endif()
if(NOT EXISTS "${TOLVANE_CONTENT_DIR}/Android")
  message(FATAL_ERROR "TOLVANE_CONTENT_DIR must name a generated content folder (scripts/web.sh sets it)")
endif()

# Virtual paths inside the packed file system.
target_compile_definitions(tolvane_platform PUBLIC
  TOLVANE_SOURCE_DIR="/tolvane" TOLVANE_BUILD_DIR="/tolvane/build")
# <coroutine> for clang 14's libc++; coroutines need tail calls on WebAssembly;
# the game catches the JSON parser's exceptions.
target_include_directories(tolvane_platform BEFORE PUBLIC ${CMAKE_CURRENT_LIST_DIR}/include)
target_compile_options(tolvane_platform PUBLIC -mtail-call -fexceptions)

function(tolvane_web_site target)
  set(site ${CMAKE_BINARY_DIR}/site)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site})
  set(fonts /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf)
  target_link_options(${target} PRIVATE
    -mtail-call -fexceptions
    -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    -sMINIFY_HTML=0
    # main, the screen look that the browser test reads (web/test), and the
    # phone keyboard's calls (web/keyboard.js).
    -sEXPORTED_FUNCTIONS=_main,_tolvane_screen,_tolvane_keyboard_tap,_tolvane_keyboard_text,_tolvane_keyboard_composition,_tolvane_keyboard_key
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall
    # Two library functions a self-built SDL2 needs that Emscripten's own port adds.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_FUNCTION_LIST_DIR}/library-funcs.json
    "SHELL:--pre-js ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pre.js"
    "SHELL:--pre-js ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/keyboard.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/config@/tolvane/config"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/tolvane/data"
    "SHELL:--preload-file ${TOLVANE_CONTENT_DIR}/resources@/tolvane/build/content/resources"
    "SHELL:--preload-file ${fonts}@${fonts}"
    "SHELL:--preload-file ${TOLVANE_JA_FONT}@/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"
    "SHELL:--preload-file ${TOLVANE_JA_FONT_RANGES}@/tolvane/fonts/ipagp.ranges")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pre.js ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/keyboard.js ${TOLVANE_JA_FONT} ${TOLVANE_JA_FONT_RANGES})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/index.html ${site}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${TOLVANE_CONTENT_DIR}/Android ${site}/content/Android
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/fonts
    COMMAND ${CMAKE_COMMAND} -E copy ${TOLVANE_JA_FONT_WHOLE} ${site}/fonts/ipagp.ttf
    COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/fonts-ipafont-gothic/copyright ${site}/fonts/ipagp-copyright.txt
    VERBATIM)
endfunction()
