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

# The font travels in the page's data file, at the path the desktop reads it from, cut to the
# characters the game shows (scripts/web/cut_font.py, with Debian's Python and its fontTools).
set(ER_FONT_DIR /fonts)
set(ER_GL_LIBRARY)
# The renderer draws with OpenGL ES 3.0 (WebGL 2) through emscripten's GLES 3 headers
# (engine/render/GlApi.h): render sits below the platform, so the build tells it.
add_compile_definitions(ELEMENT_RUN_OPENGL_ES)

# Content errors are exceptions, so exceptions stay on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# What the page's data file carries: the build list's scenes, the earlier prototype's scene (the
# page's scene=legacy) and every asset folder; not content/README.md nor the other scenes.
function(er_web_content_files out_dirs out_scenes)
  set(content "${CMAKE_SOURCE_DIR}/content")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${content}/build.json")
  file(READ "${content}/build.json" build_list)
  string(JSON count LENGTH "${build_list}" scenes)
  math(EXPR last "${count} - 1")
  set(scenes scenes/legacy.json)
  foreach(i RANGE ${last})
    string(JSON scene GET "${build_list}" scenes ${i})
    list(APPEND scenes "${scene}")
  endforeach()
  # Every folder of content but scenes/ (whose files are picked above), so a new asset folder
  # ships without a change here.
  file(GLOB entries LIST_DIRECTORIES true RELATIVE "${content}" "${content}/*")
  set(dirs "")
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${content}/${entry}" AND NOT entry STREQUAL "scenes")
      list(APPEND dirs "${entry}")
    endif()
  endforeach()
  set(${out_dirs} ${dirs} PARENT_SCOPE)
  set(${out_scenes} build.json physics.json ${scenes} PARENT_SCOPE)
endfunction()

# The page: element-run.html (app/web's, with the sizes of its files filled in) beside
# element-run.js, .wasm and .data (content and font packed in), the service worker sw.js, the
# manifest and icons, and a .gz and .br copy of each file that compresses
# (scripts/web/package.mjs).
function(er_web_page target)
  target_compile_definitions(${target} PRIVATE ELEMENT_RUN_CONTENT_DIR="/content"
    ELEMENT_RUN_INSTALLED_CONTENT_DIR="../share/element-run")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set(page "${CMAKE_SOURCE_DIR}/app/web")
  target_sources(${target} PRIVATE "${page}/TextInput.cpp")

  find_program(ER_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  find_program(ER_NODE node REQUIRED)
  set(content "${CMAKE_SOURCE_DIR}/content")
  er_web_content_files(dirs scenes)
  set(packed)
  set(content_files)
  foreach(dir ${dirs})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS "${content}/${dir}/*")
    list(APPEND content_files ${files})
    list(APPEND packed "SHELL:--preload-file ${content}/${dir}@/content/${dir}")
  endforeach()
  foreach(file ${scenes})
    list(APPEND content_files "${content}/${file}")
    list(APPEND packed "SHELL:--preload-file ${content}/${file}@/content/${file}")
  endforeach()

  set(font_source /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  set(font "${CMAKE_CURRENT_BINARY_DIR}/web-font/DejaVuSans-Bold.ttf")
  set(source_dirs engine game player track finale camera ui legacy app)
  set(sources)
  foreach(dir ${source_dirs})
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.h")
    list(APPEND sources ${dir_sources})
  endforeach()
  list(TRANSFORM source_dirs PREPEND "${CMAKE_SOURCE_DIR}/")
  add_custom_command(OUTPUT "${font}"
    COMMAND "${ER_DEBIAN_PYTHON}" "${CMAKE_SOURCE_DIR}/scripts/web/cut_font.py" "${font_source}" "${font}"
      --content ${content_files} --sources ${source_dirs}
    DEPENDS "${CMAKE_SOURCE_DIR}/scripts/web/cut_font.py" "${font_source}" ${content_files} ${sources}
    COMMENT "Cutting the font to the characters the game shows" VERBATIM)
  add_custom_target(${target}-font DEPENDS "${font}")
  add_dependencies(${target} ${target}-font)

  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=1
    -sEXPORTED_RUNTIME_METHODS=FS,ccall
    -sEXPORTED_FUNCTIONS=_main,_er_frame_count,_er_render_scale,_er_draw_calls,_er_text_input_wanted,_er_text_typed,_er_key_tapped
    # JavaScript functions SDL's audio calls, which its build outside emscripten's ports
    # does not pull in (a file, because CMake cannot pass a "$" through to the linker).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/library-functions.json"
    -lidbfs.js
    "SHELL:--pre-js ${page}/page.js"
    ${packed}
    "SHELL:--preload-file ${font}@/fonts/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${page}/page.js" "${page}/library-functions.json"
    "${page}/element-run.html" "${page}/service-worker.js" "${CMAKE_SOURCE_DIR}/scripts/web/package.mjs"
    "${font}" ${content_files})
  # Beside the page: what a phone's "add to home screen" reads, the icons, then the service
  # worker and the compressed copies, made from the finished files.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${page}/manifest.webmanifest"
      "${CMAKE_SOURCE_DIR}/app/icons/element-run-64.png" "${CMAKE_SOURCE_DIR}/app/icons/element-run-128.png"
      "${CMAKE_SOURCE_DIR}/app/icons/element-run-256.png" "$<TARGET_FILE_DIR:${target}>"
    COMMAND "${ER_NODE}" "${CMAKE_SOURCE_DIR}/scripts/web/package.mjs" "${page}" "$<TARGET_FILE_DIR:${target}>"
    VERBATIM)
endfunction()
