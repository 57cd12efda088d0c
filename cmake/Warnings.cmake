# Warnings and floating-point rules shared by every target. Determinism of the
# simulation depends on -ffp-contract=off and on never enabling fast-math.
function(lapout_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wconversion -ffp-contract=off -fno-fast-math)
  if(LAPOUT_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# The JSON library is most of what a source file costs to compile, so it is
# parsed once into a precompiled header. A debug header is over 100 MB, so the
# first target builds it and every later one with the same flags reuses that
# file: one copy per build folder instead of one per target keeps a clean
# build within a small disk.
function(lapout_precompile target)
  if(TARGET lapout_platform AND NOT target STREQUAL "lapout_platform")
    target_precompile_headers(${target} REUSE_FROM lapout_platform)
  else()
    target_precompile_headers(${target} PRIVATE <nlohmann/json.hpp> <functional> <memory> <string> <vector>)
  endif()
endfunction()
