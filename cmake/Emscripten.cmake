# Settings for the WebAssembly builds (emcmake cmake ...). The same sources as
# the native build; only the host services differ (see the source filter in
# lapout_library) and there are no tests, benchmarks or desktop window here:
# the native tests cover the logic, and web.sh tests what the browser adds.
set(LAPOUT_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(LAPOUT_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(LAPOUT_BUILD_DESKTOP OFF CACHE BOOL "" FORCE)

# Emscripten's libc++ in Debian 12 has only <experimental/coroutine>; clang
# says it is deprecated on every file that includes it.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine -Wno-deprecated)
add_link_options(-fexceptions)

# nlohmann-json is header only: use the Debian package's headers, without
# letting the rest of /usr/include (glibc) into a WebAssembly compile.
find_path(LAPOUT_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(json_dir ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${json_dir})
file(CREATE_LINK ${LAPOUT_JSON_INCLUDE}/nlohmann ${json_dir}/nlohmann SYMBOLIC)
add_library(lapout_host_json INTERFACE)
target_include_directories(lapout_host_json SYSTEM INTERFACE ${json_dir})

# Link-time optimisation across the game's libraries: the page's wasm comes
# to about 350 KB gzipped instead of 405 KB, which keeps the whole page under
# its download budget. The Node runner is built the same way, so the traces
# it is checked by are those of the code the page runs.
add_compile_options(-flto)
add_link_options(-flto)

# What the native tests cannot cover: the Node runner in an online room with
# native machines (web/CMakeLists.txt adds it; scripts/web.sh --test runs it).
enable_testing()
set(LAPOUT_NATIVE_BINARY ${CMAKE_SOURCE_DIR}/build/debug/lapout CACHE FILEPATH
  "The native lapout the web build's tests race against (the debug build's)")
