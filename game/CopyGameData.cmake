# cmake -DSOURCE=<repository data folder> -DTARGET=<program folder> -P
# Lays the game's files out as the program reads them.
if(EXISTS "${SOURCE}/Tinmarch.assetproject")
    file(COPY "${SOURCE}/Tinmarch.assetproject" DESTINATION "${TARGET}")
endif()
# The campaign's solutions go beside their levels: "Show me" plays them.
file(GLOB levels "${SOURCE}/levels/*.dat" "${SOURCE}/levels/*.sol")
foreach(level ${levels})
    get_filename_component(name "${level}" NAME)
    configure_file("${level}" "${TARGET}/data/${name}" COPYONLY)
endforeach()
foreach(folder sounds gfx gui text)
    if(IS_DIRECTORY "${SOURCE}/${folder}")
        file(COPY "${SOURCE}/${folder}/" DESTINATION "${TARGET}/${folder}")
    endif()
endforeach()

# The fonts the asset project names ("fonts/<file>") are the system's DejaVu
# fonts (package fonts-dejavu-core), linked rather than copied.
set(SYSTEM_FONTS "/usr/share/fonts/truetype/dejavu")
if(EXISTS "${SOURCE}/Tinmarch.assetproject")
    file(READ "${SOURCE}/Tinmarch.assetproject" project)
    string(REGEX MATCHALL "File=\"fonts/[^\"]+\"" fonts "${project}")
    list(REMOVE_DUPLICATES fonts)
    foreach(entry ${fonts})
        string(REGEX REPLACE "File=\"fonts/([^\"]+)\"" "\\1" name "${entry}")
        if(NOT EXISTS "${SYSTEM_FONTS}/${name}")
            message(WARNING "Font ${name} missing in ${SYSTEM_FONTS} (install fonts-dejavu-core)")
            continue()
        endif()
        file(MAKE_DIRECTORY "${TARGET}/fonts")
        file(CREATE_LINK "${SYSTEM_FONTS}/${name}" "${TARGET}/fonts/${name}" COPY_ON_ERROR SYMBOLIC)
    endforeach()
endif()
