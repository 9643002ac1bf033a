# The icon's sizes, read from resources/icons/sizes.txt into ROZUNDA_ICON_SIZES for the install
# rules and the tests.
set(icon_sizes_file ${PROJECT_SOURCE_DIR}/resources/icons/sizes.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icon_sizes_file})
file(STRINGS ${icon_sizes_file} ROZUNDA_ICON_SIZES REGEX "^[0-9]+$")
