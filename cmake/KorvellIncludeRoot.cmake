# korvell_include_root(TARGET FOLDER): the target's public include folder holds src/FOLDER alone
# (as FOLDER/, through a link in the build tree). Code compiled against the target reaches its
# headers and those of the libraries it links as "FOLDER/header.h", and never a layer above it:
# the windows cannot include the composition root, nor the shell a window.
function(korvell_include_root target folder)
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    file(MAKE_DIRECTORY ${root})
    if(NOT EXISTS ${root}/${folder})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
