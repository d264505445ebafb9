# korvell_add_wayland_protocol(<name> <protocol.xml>)
# The client code of a Wayland protocol whose published definition is carried in the tree, as
# the static library <name>: wayland-scanner generates the header and the code in the build tree,
# and the code is compiled as it comes, without the project's warnings. Link <name> to use the
# protocol; its header is <protocol>-client-protocol.h. The caller's directory must have C
# enabled (enable_language(C)).
function(korvell_add_wayland_protocol name protocol)
    find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
    find_package(PkgConfig REQUIRED)
    if(NOT TARGET PkgConfig::KorvellWaylandClient)
        pkg_check_modules(KorvellWaylandClient REQUIRED IMPORTED_TARGET wayland-client)
    endif()
    get_filename_component(base ${protocol} NAME_WE)
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated/${name})
    add_custom_command(
        OUTPUT ${generated}/${base}-client-protocol.h ${generated}/${base}-protocol.c
        COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}
        COMMAND ${WAYLAND_SCANNER} client-header ${protocol} ${generated}/${base}-client-protocol.h
        COMMAND ${WAYLAND_SCANNER} private-code ${protocol} ${generated}/${base}-protocol.c
        DEPENDS ${protocol}
        COMMENT "Generating the ${base} protocol code")
    add_library(${name} STATIC ${generated}/${base}-client-protocol.h ${generated}/${base}-protocol.c)
    target_include_directories(${name} PUBLIC ${generated})
    target_link_libraries(${name} PUBLIC PkgConfig::KorvellWaylandClient)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()
