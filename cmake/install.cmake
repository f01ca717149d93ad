# Installing the tool: `cmake --install BUILD --prefix P`, and the Debian
# package (`cpack -G DEB` in the build folder, or scripts/package.sh).
#
#   P/bin/tintara                                   the tool
#   P/lib/tintara/libTintara.so                     the tweak library
#   P/lib/tintara/TintaraPreferences.bundle/        the settings bundle: its
#       libTintaraPreferences.so and Resources/     library and resources
#   P/lib/tintara/libtintara_platform.so            the platform stand-ins
#   P/share/man/man1/tintara.1                      the manual page
#   P/share/bash-completion/completions/tintara     bash completion
#   P/share/zsh/vendor-completions/_tintara         zsh completion (under /usr;
#   P/share/zsh/site-functions/_tintara             elsewhere)
#
# The tool finds lib/tintara from its own location (tools/device/install_layout.h)
# and every library its neighbours by $ORIGIN, so a prefix moved as a whole
# keeps working. The build folder keeps its own paths.

set(TINTARA_LIBDIR lib/tintara)
set(TINTARA_BUNDLEDIR ${TINTARA_LIBDIR}/TintaraPreferences.bundle)

# The manual page and the completion scripts, written by the built tool from
# its own help (tools/cli/help_command.cpp).
set(TINTARA_DOC_DIR ${CMAKE_BINARY_DIR}/share)
set(TINTARA_MANPAGE ${TINTARA_DOC_DIR}/man/man1/tintara.1)
set(TINTARA_BASH_COMPLETION ${TINTARA_DOC_DIR}/bash-completion/completions/tintara)
set(TINTARA_ZSH_COMPLETION ${TINTARA_DOC_DIR}/zsh/_tintara)
foreach(doc "MANPAGE;--man" "BASH_COMPLETION;--completion;bash" "ZSH_COMPLETION;--completion;zsh")
  list(POP_FRONT doc var)
  get_filename_component(dir ${TINTARA_${var}} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  add_custom_command(OUTPUT ${TINTARA_${var}}
    COMMAND ${CMAKE_COMMAND} "-DTOOL=$<TARGET_FILE:tintara>" "-DARGS=help;${doc}" "-DOUT=${TINTARA_${var}}"
            -P ${CMAKE_SOURCE_DIR}/cmake/run_to_file.cmake
    DEPENDS tintara ${CMAKE_SOURCE_DIR}/cmake/run_to_file.cmake
    COMMENT "Writing ${TINTARA_${var}}" VERBATIM)
endforeach()
add_custom_target(tintara_docs ALL DEPENDS ${TINTARA_MANPAGE} ${TINTARA_BASH_COMPLETION} ${TINTARA_ZSH_COMPLETION})

set_target_properties(tintara PROPERTIES INSTALL_RPATH "$ORIGIN/../${TINTARA_LIBDIR}")
# The shared libraries the tool loads (the others are linked into it).
set(tintara_installed_libraries)
foreach(lib tintara_platform Tintara tintara_device tintara_palette tintara_engine tintara_studio)
  get_target_property(type ${lib} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    list(APPEND tintara_installed_libraries ${lib})
  endif()
endforeach()
set_target_properties(${tintara_installed_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(TintaraPreferences PROPERTIES INSTALL_RPATH "$ORIGIN/..")

install(TARGETS tintara RUNTIME DESTINATION bin)
install(TARGETS ${tintara_installed_libraries} LIBRARY DESTINATION ${TINTARA_LIBDIR})
install(TARGETS TintaraPreferences LIBRARY DESTINATION ${TINTARA_BUNDLEDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/prefs/Resources DESTINATION ${TINTARA_BUNDLEDIR})
install(FILES ${TINTARA_MANPAGE} DESTINATION share/man/man1)
install(FILES ${TINTARA_BASH_COMPLETION} DESTINATION share/bash-completion/completions)
# zsh reads vendor-completions under /usr (the package) and site-functions
# under other prefixes such as /usr/local; the prefix is known only now.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(tintara_zsh_dir share/zsh/vendor-completions)
  else()
    set(tintara_zsh_dir share/zsh/site-functions)
  endif()
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/\${tintara_zsh_dir}\" TYPE FILE FILES \"${TINTARA_ZSH_COMPLETION}\")
")

# The Debian package. Its dependencies are what dpkg-shlibdeps finds the
# installed programs and libraries linked against (our own libraries, found in
# the build folder, are part of the package), and the font the pictures use.
set(TINTARA_PACKAGE_MAINTAINER "Tintara maintainers <tintara@localhost>" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintara)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "recolour a phone's user interface with three colours, on a simulated device")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tintara recolours the whole user interface of a phone OS with three colours (primary, secondary, text). "
    "This package holds the tintara tool with the tweak library, the settings bundle and the simulated platform "
    "they run on: previews of app screens before and after, the palette studio, contrast checks, palettes from "
    "pictures, presets, per-app overrides and theme files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TINTARA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
include(CPack)
