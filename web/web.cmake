# The browser edition's build settings, included by the top-level CMakeLists.txt when the
# compiler is emcc (scripts/web configures it). The libraries are found through the web
# prefix's pkg-config files (PKG_CONFIG_LIBDIR) and CMAKE_FIND_ROOT_PATH, never the host's.
#
# MM_WEB_THREADS builds the raster's threads in (-pthread: the page must be cross-origin
# isolated); without it the game runs on one thread. scripts/web builds both and the page
# picks the one the browser can run.

option(MM_WEB_THREADS "Build the browser edition with threads (-pthread)" ON)
# The raster's threads at most, the main thread included; the page starts one worker fewer.
set(MM_WEB_MAX_THREADS 4 CACHE STRING "Raster threads of the threaded browser edition")
set(MM_TESTS OFF CACHE BOOL "" FORCE)

# The game's catch sites need real exceptions (emcc makes them aborts by default).
add_compile_options(-fexceptions)
# Our blitters' SSE2 runs as WebAssembly SIMD (every browser the game targets has it).
add_compile_options(-msimd128 -msse2)
add_link_options(-fexceptions)
if(MM_WEB_THREADS)
  add_compile_options(-pthread)
  add_link_options(-pthread)
  add_compile_definitions(MM_WEB_MAX_THREADS=${MM_WEB_MAX_THREADS})
endif()

# nlohmann-json is headers only: the host's, by a folder that holds nothing else (the host's
# /usr/include would shadow emscripten's C library).
find_path(MM_HOST_JSON nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host-headers)
file(CREATE_LINK ${MM_HOST_JSON}/nlohmann ${CMAKE_BINARY_DIR}/host-headers/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/host-headers)

# mm_web_executable(TARGET): the game as NAME.js + NAME.wasm (+ NAME.worker.js with threads),
# its resources loaded by the page's data package (scripts/web), its album in IndexedDB.
function(mm_web_executable target)
  set(variant st)
  if(MM_WEB_THREADS)
    set(variant mt)
  endif()
  # SDL2 outside emcc's ports needs two of emcc's library functions named; the list is read from
  # a file because a '$' does not survive the build tool's shell.
  set(funcs ${CMAKE_BINARY_DIR}/web-library-funcs.json)
  file(WRITE ${funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME mellowmug-${variant} SUFFIX .js)
  target_link_options(${target} PRIVATE
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sMAXIMUM_MEMORY=1073741824
    -sTOTAL_STACK=1048576 -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web,worker
    -sEXPORTED_RUNTIME_METHODS=[FS,ENV,addRunDependency,removeRunDependency,ccall] -sEXIT_RUNTIME=0)
  if(MM_WEB_THREADS)
    math(EXPR workers "${MM_WEB_MAX_THREADS} - 1")
    target_link_options(${target} PRIVATE -sPTHREAD_POOL_SIZE=${workers})
  endif()
endfunction()
