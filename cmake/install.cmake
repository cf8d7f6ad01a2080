# Desktop integration and installation.
#
# Built here: the application icon at every size of the icon theme (also built into the window
# module as the windows' icon), the manual page and the bash completion script written from the
# program's own help text and option table, and a copy of the HTML user manual beside the executable, so that a build folder
# is a working program folder too.
#
# Installed layout (prefix /usr):
#   lib/lumadex/            the program folder: lumadex, lumadex-gui.so, lumadex-net.so, gfx/*.zip (themes)
#   bin/lumadex             symbolic link to ../lib/lumadex/lumadex; the program finds its
#                           folder through /proc/self/exe, so relative -o folders and themes
#                           resolve below lib/lumadex/
#   share/applications/     desktop entry        share/metainfo/   AppStream metainfo
#   share/thumbnailers/     lumadex.thumbnailer: file managers' PCX thumbnails (lumadex --thumbnail)
#   share/icons/hicolor/    application icon     share/man/man1/   lumadex.1.gz
#   share/bash-completion/completions/lumadex    the bash completion script
#   share/lumadex/manual/   HTML user manual (opened by F1; kept out of share/doc, which
#                           installations may leave out)
#   share/doc/lumadex/      copyright, changelog.gz
# The Debian package is cmake/package.cmake.

set(LUMADEX_APP_ID example.quillon.lumadex)
set(LUMADEX_RELEASE_DATE 2026-12-12)
set(LUMADEX_ICON_SIZES 16 24 32 48 64 128 256)
set(LUMADEX_PROGRAM_DIR lib/lumadex)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(GZIP_PROGRAM gzip REQUIRED)

# The application icon, rendered from its drawing at each size.
set(LUMADEX_ICON_SVG ${CMAKE_SOURCE_DIR}/resources/app/lumadex.svg)
set(LUMADEX_ICON_PNGS)
foreach(size IN LISTS LUMADEX_ICON_SIZES)
  set(folder ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps)
  set(png ${folder}/${LUMADEX_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${LUMADEX_ICON_SVG}
    DEPENDS ${LUMADEX_ICON_SVG}
    COMMENT "Rendering the application icon at ${size} pixels" VERBATIM)
  list(APPEND LUMADEX_ICON_PNGS ${png})
endforeach()

# The same pictures inside the window module (resource prefix :/app-icon/, one file per size).
if(TARGET lumadex_gui_objects)
  set(qrc ${CMAKE_BINARY_DIR}/app_icon.qrc)
  set(entries "")
  foreach(size IN LISTS LUMADEX_ICON_SIZES)
    string(APPEND entries "    <file alias=\"${size}.png\">icons/hicolor/${size}x${size}/apps/${LUMADEX_APP_ID}.png</file>\n")
  endforeach()
  file(CONFIGURE OUTPUT ${qrc} CONTENT "<RCC>\n  <qresource prefix=\"/app-icon\">\n${entries}  </qresource>\n</RCC>\n")
  qt6_add_resources(LUMADEX_ICON_RESOURCE ${qrc})
  set_source_files_properties(${LUMADEX_ICON_RESOURCE} PROPERTIES SKIP_AUTOGEN ON)
  target_sources(lumadex_gui_objects PRIVATE ${LUMADEX_ICON_RESOURCE})
  target_compile_definitions(lumadex_gui_objects PRIVATE LUMADEX_APP_ID="${LUMADEX_APP_ID}")
endif()

# The HTML user manual beside the executable.
file(GLOB LUMADEX_MANUAL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/manual/*)
set(LUMADEX_MANUAL_COPIES)
foreach(source IN LISTS LUMADEX_MANUAL_SOURCES)
  get_filename_component(name ${source} NAME)
  set(copy ${CMAKE_BINARY_DIR}/manual/${name})
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    DEPENDS ${source} VERBATIM)
  list(APPEND LUMADEX_MANUAL_COPIES ${copy})
endforeach()

# The manual page: make_manpage runs the freshly built program for its help text.
add_library(lumadex_help_text STATIC packaging/help_text.cpp)
target_link_libraries(lumadex_help_text PUBLIC lumadex_core)
add_executable(make_manpage packaging/make_manpage.cpp)
target_link_libraries(make_manpage PRIVATE lumadex_help_text)
set(LUMADEX_MANPAGE ${CMAKE_BINARY_DIR}/man/lumadex.1)
add_custom_command(OUTPUT ${LUMADEX_MANPAGE} ${LUMADEX_MANPAGE}.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND make_manpage $<TARGET_FILE:lumadex> ${CMAKE_SOURCE_DIR}/README.md ${LUMADEX_MANPAGE}
          ${LUMADEX_RELEASE_DATE}
  COMMAND ${GZIP_PROGRAM} -9 -n -f -k ${LUMADEX_MANPAGE}
  DEPENDS make_manpage lumadex ${CMAKE_SOURCE_DIR}/README.md
  COMMENT "Writing the manual page lumadex.1" VERBATIM)

# The bash completion script, written from the program's help text and option table.
add_executable(make_completion packaging/make_completion.cpp)
target_link_libraries(make_completion PRIVATE lumadex_help_text)
set(LUMADEX_COMPLETION ${CMAKE_BINARY_DIR}/completion/lumadex)
add_custom_command(OUTPUT ${LUMADEX_COMPLETION}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/completion
  COMMAND make_completion $<TARGET_FILE:lumadex> ${LUMADEX_COMPLETION}
  DEPENDS make_completion lumadex
  COMMENT "Writing the bash completion script" VERBATIM)

set(LUMADEX_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog)
add_custom_command(OUTPUT ${LUMADEX_CHANGELOG}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog ${LUMADEX_CHANGELOG}
  COMMAND ${GZIP_PROGRAM} -9 -n -f ${LUMADEX_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)

configure_file(resources/desktop/${LUMADEX_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${LUMADEX_APP_ID}.metainfo.xml @ONLY)

add_custom_target(lumadex_desktop_files ALL
  DEPENDS ${LUMADEX_ICON_PNGS} ${LUMADEX_MANUAL_COPIES} ${LUMADEX_MANPAGE}.gz ${LUMADEX_CHANGELOG}.gz
          ${LUMADEX_COMPLETION})
add_custom_target(lumadex_manual DEPENDS ${LUMADEX_MANUAL_COPIES})
add_dependencies(lumadex lumadex_manual)

# /usr/bin/lumadex, a relative symbolic link into the program folder.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/bin-link)
file(CREATE_LINK ../${LUMADEX_PROGRAM_DIR}/lumadex ${CMAKE_BINARY_DIR}/bin-link/lumadex SYMBOLIC)

install(TARGETS lumadex RUNTIME DESTINATION ${LUMADEX_PROGRAM_DIR})
if(TARGET lumadex_gui)
  install(TARGETS lumadex_gui lumadex_net LIBRARY DESTINATION ${LUMADEX_PROGRAM_DIR}
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
# Theme packages, made into gfx/ of the build folder.
install(DIRECTORY ${CMAKE_BINARY_DIR}/gfx/ DESTINATION ${LUMADEX_PROGRAM_DIR}/gfx OPTIONAL
  FILES_MATCHING PATTERN "*.zip")
install(FILES ${CMAKE_BINARY_DIR}/bin-link/lumadex DESTINATION bin)
install(FILES resources/desktop/${LUMADEX_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/${LUMADEX_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES resources/desktop/lumadex.thumbnailer DESTINATION share/thumbnailers)
foreach(size IN LISTS LUMADEX_ICON_SIZES)
  install(FILES ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/${LUMADEX_APP_ID}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${LUMADEX_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps RENAME ${LUMADEX_APP_ID}.svg)
install(FILES ${LUMADEX_MANPAGE}.gz DESTINATION share/man/man1)
install(FILES ${LUMADEX_COMPLETION} DESTINATION share/bash-completion/completions)
install(FILES ${LUMADEX_MANUAL_COPIES} DESTINATION share/lumadex/manual)
install(FILES packaging/copyright ${LUMADEX_CHANGELOG}.gz DESTINATION share/doc/lumadex)

# The installed layout, checked in a temporary root.
if(LUMADEX_TESTS)
  add_test(NAME install_layout
    COMMAND ${CMAKE_SOURCE_DIR}/tests/install/check_install.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(install_layout PROPERTIES TIMEOUT 300)
  add_test(NAME bash_completion
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check_completion.sh ${LUMADEX_COMPLETION})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
