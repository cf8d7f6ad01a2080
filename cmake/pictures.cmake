# The pictures of window mode, rendered from their SVG drawings in resources/ (included where
# the window module is defined).
#
# Built-in pictures (resources/icons/NAME.svg): rendered at 16, 24, 32, 48 and 64 pixels and at
# 96 and 128 for screens of double density, and built into the window module under
# :/pictures/NAME_SIZE.png; the About banner as :/pictures/banner_360.png (360 x 40) and
# banner_720.png.
#
# The default theme (resources/themes/handdrawn/): its drawings rendered under the entry names
# that its theme.cfg names (NAME_SIZE.png for each icon size, NAME_SIZE@2x.png at double size,
# button_NAME.png at 64 pixels for the buttons), packed with theme.cfg into gfx/handdrawn.zip
# beside the executable.

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(LUMADEX_PICTURE_NAMES
  about add convert copy customconverter delete email error exit exportfiles favfolder help
  importfiles infiles infolder new outfolder outformat preferences preview selectall updates web)
set(LUMADEX_PICTURE_SIZES 16 24 32 48 64 96 128)
set(LUMADEX_THEME_SIZES 16 24 32 48 64)
set(LUMADEX_THEME_BUTTONS convert infiles infolder)

# Renders one drawing into several pictures: render_pictures(list svg "file=size" ...) adds the
# rule and appends the files it makes to the list.
function(render_pictures list svg)
  set(outputs)
  set(commands)
  foreach(pair IN LISTS ARGN)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 file)
    list(GET pair 1 size)
    list(APPEND outputs ${file})
    list(APPEND commands COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${file} ${svg})
  endforeach()
  get_filename_component(name ${svg} NAME_WE)
  add_custom_command(OUTPUT ${outputs} ${commands} DEPENDS ${svg}
    COMMENT "Rendering ${name}.svg" VERBATIM)
  set(${list} ${${list}} ${outputs} PARENT_SCOPE)
endfunction()

# Built-in pictures, inside the window module.
set(builtin_folder ${CMAKE_BINARY_DIR}/pictures/builtin)
file(MAKE_DIRECTORY ${builtin_folder})
set(builtin_pictures)
foreach(name IN LISTS LUMADEX_PICTURE_NAMES)
  set(pairs)
  foreach(size IN LISTS LUMADEX_PICTURE_SIZES)
    list(APPEND pairs ${builtin_folder}/${name}_${size}.png=${size})
  endforeach()
  render_pictures(builtin_pictures ${CMAKE_SOURCE_DIR}/resources/icons/${name}.svg ${pairs})
endforeach()
set(banner ${CMAKE_SOURCE_DIR}/resources/icons/banner.svg)
add_custom_command(OUTPUT ${builtin_folder}/banner_360.png ${builtin_folder}/banner_720.png
  COMMAND ${RSVG_CONVERT} --width=360 --height=40 --output=${builtin_folder}/banner_360.png ${banner}
  COMMAND ${RSVG_CONVERT} --width=720 --height=80 --output=${builtin_folder}/banner_720.png ${banner}
  DEPENDS ${banner} COMMENT "Rendering banner.svg" VERBATIM)
list(APPEND builtin_pictures ${builtin_folder}/banner_360.png ${builtin_folder}/banner_720.png)

set(qrc ${CMAKE_BINARY_DIR}/pictures/builtin.qrc)
set(entries "")
foreach(file IN LISTS builtin_pictures)
  file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR}/pictures ${file})
  get_filename_component(alias ${file} NAME)
  string(APPEND entries "    <file alias=\"${alias}\">${relative}</file>\n")
endforeach()
file(CONFIGURE OUTPUT ${qrc} CONTENT "<RCC>\n  <qresource prefix=\"/pictures\">\n${entries}  </qresource>\n</RCC>\n")
qt6_add_resources(LUMADEX_PICTURE_RESOURCE ${qrc} OPTIONS --no-compress)
set_source_files_properties(${LUMADEX_PICTURE_RESOURCE} PROPERTIES SKIP_AUTOGEN ON)
target_sources(lumadex_gui_objects PRIVATE ${LUMADEX_PICTURE_RESOURCE})

# The default theme package.
set(theme_source ${CMAKE_SOURCE_DIR}/resources/themes/handdrawn)
set(theme_folder ${CMAKE_BINARY_DIR}/pictures/handdrawn)
file(MAKE_DIRECTORY ${theme_folder} ${CMAKE_BINARY_DIR}/gfx)
set(theme_pictures)
set(theme_entries)
foreach(name IN LISTS LUMADEX_PICTURE_NAMES)
  set(pairs)
  foreach(size IN LISTS LUMADEX_THEME_SIZES)
    math(EXPR double "${size} * 2")
    list(APPEND pairs ${theme_folder}/${name}_${size}.png=${size} ${theme_folder}/${name}_${size}@2x.png=${double})
    list(APPEND theme_entries ${name}_${size}.png ${name}_${size}@2x.png)
  endforeach()
  if(name IN_LIST LUMADEX_THEME_BUTTONS)
    list(APPEND pairs ${theme_folder}/button_${name}.png=64 ${theme_folder}/button_${name}@2x.png=128)
    list(APPEND theme_entries button_${name}.png button_${name}@2x.png)
  endif()
  render_pictures(theme_pictures ${theme_source}/${name}.svg ${pairs})
endforeach()

add_executable(pack_theme resources/themes/pack_theme.cpp)
target_link_libraries(pack_theme PRIVATE PkgConfig::LIBZIP)
set(theme_package ${CMAKE_BINARY_DIR}/gfx/handdrawn.zip)
add_custom_command(OUTPUT ${theme_package}
  COMMAND pack_theme ${theme_package} ${theme_source}/theme.cfg ${theme_folder} ${theme_entries}
  DEPENDS pack_theme ${theme_source}/theme.cfg ${theme_pictures}
  COMMENT "Packing gfx/handdrawn.zip" VERBATIM)
add_custom_target(lumadex_themes ALL DEPENDS ${theme_package})
add_dependencies(lumadex_gui lumadex_themes)
