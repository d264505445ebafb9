# Installation layout and the Debian package, all in one place.
#
#   <prefix>/lib/korvell-color-picker/   the programs with Pallets/ (and Help.chm) beside them: the
#                                        program finds its files in its own folder, as in the build
#   <prefix>/bin/                        relative links to both programs
#   <prefix>/share/applications, metainfo, icons/hicolor, man/man1   desktop integration
#
# The paths are spelled out rather than taken from GNUInstallDirs: on Debian its LIBDIR would be
# lib/<multiarch>, and the links in bin/ rely on lib/ being bin/'s sibling.

set(KORVELL_INSTALL_PROGRAM_DIR lib/korvell-color-picker)
set(KORVELL_APP_ID org.korvell.ColorPicker)
set(KORVELL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
# Folders created by the install step are world-readable whatever the umask (the .deb too).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Links in bin/ are made once in the build tree and installed as links, so DESTDIR, a plain
# prefix, CPack's staging folder and the install manifest all see them. They dangle in the build
# tree, which is fine: only the installed copies are used.
set(korvell_link_dir ${CMAKE_BINARY_DIR}/install-links)
function(korvell_install_program target)
    install(TARGETS ${target} RUNTIME DESTINATION ${KORVELL_INSTALL_PROGRAM_DIR})
    file(MAKE_DIRECTORY ${korvell_link_dir})
    file(CREATE_LINK ../${KORVELL_INSTALL_PROGRAM_DIR}/${target} ${korvell_link_dir}/${target}
         SYMBOLIC)
    install(FILES ${korvell_link_dir}/${target} DESTINATION bin)
endfunction()

# The command-line companion and the palettes (korvell-code reads them too).
if(TARGET korvell-code)
    korvell_install_program(korvell-code)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/Pallets DESTINATION ${KORVELL_INSTALL_PROGRAM_DIR})

# The desktop program and its desktop integration.
if(TARGET korvell-color-picker)
    korvell_install_program(korvell-color-picker)
    # Beside the program, which starts it; no link in bin/: it is not for users to run.
    install(TARGETS korvell-clipboard-keeper RUNTIME DESTINATION ${KORVELL_INSTALL_PROGRAM_DIR})
    # The desktop entry names the installed program by its full path (see the entry), which only
    # the install step knows for sure (cmake --install --prefix): it is written then.
    set(korvell_desktop_entry ${CMAKE_BINARY_DIR}/desktop-entry/${KORVELL_APP_ID}.desktop)
    install(CODE "
        set(KORVELL_INSTALLED_PROGRAM
            \"\${CMAKE_INSTALL_PREFIX}/${KORVELL_INSTALL_PROGRAM_DIR}/korvell-color-picker\")
        configure_file(\"${KORVELL_PACKAGING_DIR}/${KORVELL_APP_ID}.desktop.in\"
                       \"${korvell_desktop_entry}\" @ONLY)
        file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\" TYPE FILE
             FILES \"${korvell_desktop_entry}\")
    ")
    install(FILES ${KORVELL_PACKAGING_DIR}/${KORVELL_APP_ID}.metainfo.xml
            DESTINATION share/metainfo)

    # The icons come from the artwork generator, one folder per size.
    set(korvell_icon_dir ${PROJECT_SOURCE_DIR}/resources/artwork/icons)
    foreach(size 256 128 72 64 48 32 24 16)
        install(FILES ${korvell_icon_dir}/${size}x${size}/${KORVELL_APP_ID}.png
                DESTINATION share/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES ${korvell_icon_dir}/scalable/${KORVELL_APP_ID}.svg
            DESTINATION share/icons/hicolor/scalable/apps)
endif()

# Manual pages, compressed the Debian way (-n: no name or time stamp, so builds are reproducible)
# when gzip is there, plain otherwise.
set(korvell_man_pages ${PROJECT_SOURCE_DIR}/docs/man/korvell-color-picker.1
                      ${PROJECT_SOURCE_DIR}/docs/man/korvell-code.1)
find_program(KORVELL_GZIP gzip)
set(korvell_man_outputs)
foreach(page IN LISTS korvell_man_pages)
    get_filename_component(name ${page} NAME)
    if(KORVELL_GZIP)
        set(out ${CMAKE_BINARY_DIR}/man/${name}.gz)
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
            COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" ${KORVELL_GZIP} ${page} ${out}
            DEPENDS ${page}
            COMMENT "Compressing the manual page ${name}"
            VERBATIM)
        list(APPEND korvell_man_outputs ${out})
        install(FILES ${out} DESTINATION share/man/man1)
    else()
        install(FILES ${page} DESTINATION share/man/man1)
    endif()
endforeach()
if(korvell_man_outputs)
    add_custom_target(korvell_man_pages ALL DEPENDS ${korvell_man_outputs})
endif()

# The installed tree, checked in a temporary DESTDIR: layout, the desktop files' validators, the
# installed programs run through their links.
if(KORVELL_BUILD_TESTS)
    if(TARGET korvell-color-picker)
        set(korvell_with_ui 1)
    else()
        set(korvell_with_ui 0)
    endif()
    set(korvell_install_test ${PROJECT_SOURCE_DIR}/tests/install/install_test.sh)
    add_test(NAME install_layout
             COMMAND ${korvell_install_test} layout ${CMAKE_BINARY_DIR} ${korvell_with_ui})
    set_tests_properties(install_layout PROPERTIES LABELS unit TIMEOUT 300 SKIP_RETURN_CODE 77)
    if(korvell_with_ui)
        # The installed program started from bin/ on the test script's X server.
        add_test(NAME install_desktop_start
                 COMMAND ${korvell_install_test} start ${CMAKE_BINARY_DIR} ${korvell_with_ui})
        set_tests_properties(install_desktop_start PROPERTIES LABELS desktop TIMEOUT 300
                                                          SKIP_RETURN_CODE 77)
    endif()
endif()

# The Debian package: `cpack -G DEB` in the build folder.
if(PROJECT_IS_TOP_LEVEL)
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_NAME korvell-color-picker)
    set(CPACK_PACKAGE_VENDOR "Korvell")
    set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour picker for designers and programmers")
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_STRIP_FILES ON)

    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Korvell Color Picker developers <packages@korvell.org>")
    set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # The first line of the package's description is the summary above.
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
        "Korvell Color Picker takes a colour from anywhere on the screen through an
enlarged copy of the area around the pointer, from a picture file, from
45-colour palette files or from a strip of darker shades. The colour can be
adjusted with RGB sliders and RGB or CMYK fields, and its code is shown in one
of thirteen notations (RGB, HSL, hexadecimal, HTML, CMYK, decimal and the forms
of several design tools and programming languages), copied with one click.
.
The package also holds korvell-code, which prints the same colour codes for
scripts.")
    # Library dependencies come from dpkg-shlibdeps; the fonts are loaded by name at run time.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")
    # The help document opens through the desktop's default handler for .chm files. On Wayland
    # the screen is taken through the desktop portal and one of its backends, and the windows
    # need Qt's Wayland platform (without it they run on Xwayland, still through the portal).
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
        "xdg-utils, xdg-desktop-portal, xdg-desktop-portal-gtk | xdg-desktop-portal-kde | xdg-desktop-portal-gnome | xdg-desktop-portal-wlr, qt6-wayland")
    set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xchm | kchmviewer")

    set(CPACK_SOURCE_GENERATOR TGZ)
    set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")
    include(CPack)
endif()
