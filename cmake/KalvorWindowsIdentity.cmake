# What Windows shows of the program's files: the icons, drawn by the build from the desktop
# artwork, the version information from project() and the application manifest.
enable_language(RC)
find_program(KALVOR_RSVG_CONVERT rsvg-convert)
find_program(KALVOR_ICOTOOL icotool)
if(NOT KALVOR_RSVG_CONVERT OR NOT KALVOR_ICOTOOL)
    message(FATAL_ERROR "The Windows icons need rsvg-convert (librsvg2-bin) and icotool (icoutils)")
endif()

set(_identity_dir ${CMAKE_BINARY_DIR}/windows-identity)
set(_packaging ${CMAKE_SOURCE_DIR}/packaging/windows)
file(MAKE_DIRECTORY ${_identity_dir})
set(KALVOR_FILE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)

# kalvor_windows_icon(<svg> <ico>): the sizes Windows asks for, made when the project is
# configured (and again when the drawing changes); the largest as PNG, the small ones as
# bitmaps, which every part of the system reads.
function(kalvor_windows_icon svg ico)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${svg})
    get_filename_component(stem ${ico} NAME_WE)
    set(bitmaps "")
    foreach(size 16 24 32 48 256)
        set(png ${_identity_dir}/${stem}-${size}.png)
        execute_process(COMMAND ${KALVOR_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg}
                        RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "rsvg-convert could not draw ${svg}")
        endif()
        if(size EQUAL 256)
            set(large ${png})
        else()
            list(APPEND bitmaps ${png})
        endif()
    endforeach()
    execute_process(COMMAND ${KALVOR_ICOTOOL} -c -o ${ico}.new ${bitmaps} -r ${large}
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "icotool could not make ${ico}")
    endif()
    # Unchanged pictures leave the file as it was, so the program is not linked again.
    file(MAKE_DIRECTORY ${_identity_dir})
    execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ico}.new ${ico})
    file(REMOVE ${ico}.new)
endfunction()

# kalvor_windows_version(<target> <name> <extension> <VFT type> <description>): the version
# resource file of one target.
function(kalvor_windows_version target name extension type description out)
    set(KALVOR_FILE_NAME ${name})
    set(KALVOR_FILE_EXTENSION ${extension})
    set(KALVOR_FILE_TYPE ${type})
    set(KALVOR_FILE_DESCRIPTION ${description})
    configure_file(${_packaging}/versioninfo.rc.in ${_identity_dir}/${name}-version.rc @ONLY)
    set(${out} ${_identity_dir}/${name}-version.rc PARENT_SCOPE)
endfunction()

set(KALVOR_PROGRAM_ICON ${_identity_dir}/kalvor.ico)
set(KALVOR_DOCUMENT_ICON ${_identity_dir}/kalvor-project.ico)
kalvor_windows_icon(${CMAKE_SOURCE_DIR}/desktop/kalvor.svg ${KALVOR_PROGRAM_ICON})
kalvor_windows_icon(${CMAKE_SOURCE_DIR}/desktop/kalvor-project.svg ${KALVOR_DOCUMENT_ICON})
set(KALVOR_MANIFEST ${_identity_dir}/kalvor.manifest)
configure_file(${_packaging}/kalvor.manifest.in ${KALVOR_MANIFEST} @ONLY)

kalvor_windows_version(kalvor kalvor exe VFT_APP
    "Kalvor: подбор и расчёт стоимости чугунных радиаторов" KALVOR_VERSION_RC)
configure_file(${_packaging}/kalvor.rc.in ${_identity_dir}/kalvor.rc @ONLY)
target_sources(kalvor PRIVATE ${_identity_dir}/kalvor.rc)
# The resource compiler sees none of the files that the script names.
set_source_files_properties(${_identity_dir}/kalvor.rc DIRECTORY ${CMAKE_SOURCE_DIR}/src PROPERTIES
    OBJECT_DEPENDS "${KALVOR_PROGRAM_ICON};${KALVOR_DOCUMENT_ICON};${KALVOR_MANIFEST};${KALVOR_VERSION_RC}")

kalvor_windows_version(office_export office_export dll VFT_DLL
    "Kalvor: выгрузка в электронную таблицу OpenDocument" office_export_rc)
target_sources(office_export PRIVATE ${office_export_rc})
