# Warnings and floating-point rules shared by every target. Determinism of the
# simulation depends on -ffp-contract=off and on never enabling fast-math.
function(lapout_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wconversion -ffp-contract=off -fno-fast-math)
  if(LAPOUT_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# The JSON library is most of what a source file costs to compile; parsing it
# once per target keeps a clean build short on a two-core machine.
function(lapout_precompile target)
  target_precompile_headers(${target} PRIVATE <nlohmann/json.hpp> <functional> <memory> <string> <vector>)
endfunction()
