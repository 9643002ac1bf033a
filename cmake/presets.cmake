# Reading CMakePresets.json, so the builds made inside the test build (the Windows .exe, the page)
# configure through the presets themselves and take what they say from there, never from a copy.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CMakePresets.json)

# Sets `variable` to the member (a path of JSON keys) of the configure preset named `preset`, or to
# the empty string when the preset has no such member.
function(rozunda_configure_preset_value variable preset)
    file(READ ${PROJECT_SOURCE_DIR}/CMakePresets.json presets)
    string(JSON count LENGTH "${presets}" configurePresets)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        string(JSON name GET "${presets}" configurePresets ${index} name)
        if(name STREQUAL preset)
            string(JSON value ERROR_VARIABLE missing
                GET "${presets}" configurePresets ${index} ${ARGN})
            if(missing)
                set(value "")
            endif()
            set(${variable} "${value}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "CMakePresets.json has no configure preset named ${preset}")
endfunction()
