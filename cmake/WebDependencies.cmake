# Dependencies and page settings of the browser build (configured with emcmake by web.sh).
# ER_WEB_DEPS is the folder scripts/web/deps.sh filled: SDL2 and Bullet built for WebAssembly
# under prefix/, and include/<name>/ folders exposing one header-only library each (never the
# host's whole /usr/include, which would bring its C library headers in).
set(ER_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Folder of the browser build's dependencies")
if(NOT EXISTS "${ER_WEB_DEPS}/prefix/lib/libSDL2.a")
  message(FATAL_ERROR "${ER_WEB_DEPS} holds no WebAssembly SDL2; run ./web.sh, which builds it")
endif()

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 INTERFACE "${ER_WEB_DEPS}/prefix/include/SDL2")
target_link_libraries(SDL2::SDL2 INTERFACE "${ER_WEB_DEPS}/prefix/lib/libSDL2.a")

set(BULLET_INCLUDE_DIRS "${ER_WEB_DEPS}/prefix/include/bullet")
set(BULLET_LIBRARIES)
foreach(lib BulletSoftBody BulletDynamics BulletCollision LinearMath)
  list(APPEND BULLET_LIBRARIES "${ER_WEB_DEPS}/prefix/lib/lib${lib}.a")
endforeach()

foreach(name nlohmann fmt CLI)
  add_library(er_web_${name} INTERFACE)
  target_include_directories(er_web_${name} INTERFACE "${ER_WEB_DEPS}/include/${name}")
endforeach()
add_library(nlohmann_json::nlohmann_json ALIAS er_web_nlohmann)
add_library(fmt::fmt ALIAS er_web_fmt)
target_compile_definitions(er_web_fmt INTERFACE FMT_HEADER_ONLY)
add_library(CLI11::CLI11 ALIAS er_web_CLI)
set(STB_INCLUDE_DIR "${ER_WEB_DEPS}/include/stb/stb")

# The font travels in the page's data file, at the path the desktop reads it from.
set(ER_FONT_DIR /fonts)
set(ER_GL_LIBRARY)

# Content errors are exceptions, so exceptions stay on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The page: element-run.html with its .js, .wasm and .data (content and font packed in).
function(er_web_page target)
  target_compile_definitions(${target} PRIVATE ELEMENT_RUN_CONTENT_DIR="/content"
    ELEMENT_RUN_INSTALLED_CONTENT_DIR="../share/element-run")
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  set(page "${CMAKE_SOURCE_DIR}/app/web")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=1
    -sEXPORTED_RUNTIME_METHODS=FS
    -sEXPORTED_FUNCTIONS=_main,_er_frame_count
    # JavaScript functions SDL's audio calls, which its build outside emscripten's ports
    # does not pull in (a file, because CMake cannot pass a "$" through to the linker).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/library-functions.json"
    -lidbfs.js
    -sMINIFY_HTML=0
    "SHELL:--shell-file ${page}/shell.html"
    "SHELL:--pre-js ${page}/page.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${page}/shell.html" "${page}/page.js")
  # Beside the page: what a phone's "add to home screen" reads, and the icons.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${page}/manifest.webmanifest"
      "${CMAKE_SOURCE_DIR}/app/icons/element-run-64.png" "${CMAKE_SOURCE_DIR}/app/icons/element-run-128.png"
      "${CMAKE_SOURCE_DIR}/app/icons/element-run-256.png" "$<TARGET_FILE_DIR:${target}>")
endfunction()
