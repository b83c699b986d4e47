# Qt translations compiled at build time and kept in the program.
#
# varnok_add_translation(TARGET TS_FILE)
# compiles TS_FILE (relative to the current source folder) with lrelease into
# <build folder>/translations/NAME.qm and embeds it in TARGET as
# :/translations/NAME.qm. The folder is made by the rule itself, so that every
# generator (Ninja, Unix Makefiles) can build it from a clean tree.
find_program(VARNOK_LRELEASE NAMES lrelease lrelease-qt6
  HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" /usr/lib/qt6/bin REQUIRED)

function(varnok_add_translation target ts)
  get_filename_component(name "${ts}" NAME_WE)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/translations")
  set(qm "${dir}/${name}.qm")
  add_custom_command(OUTPUT "${qm}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
    COMMAND ${VARNOK_LRELEASE} -silent "${CMAKE_CURRENT_SOURCE_DIR}/${ts}" -qm "${qm}"
    DEPENDS "${ts}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "${name}_translation" resource)
  qt_add_resources(${target} ${resource}
    PREFIX /
    BASE "${CMAKE_CURRENT_BINARY_DIR}"
    FILES "${qm}")
endfunction()
