# Compiler settings every project target shares.
add_library(korvell_options INTERFACE)
target_compile_options(korvell_options INTERFACE -Wall -Wextra -Wpedantic)
if(KORVELL_WERROR)
    target_compile_options(korvell_options INTERFACE -Werror)
endif()
if(KORVELL_SANITIZE)
    target_compile_options(korvell_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(korvell_options INTERFACE -fsanitize=address,undefined)
    # The sanitizers' instrumentation makes GCC's flow analysis report uninitialised members deep
    # inside the standard library (std::regex, std::function) that are set; the sanitizers
    # themselves catch real uninitialised reads at run time.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(korvell_options INTERFACE -Wno-maybe-uninitialized)
    endif()
endif()
