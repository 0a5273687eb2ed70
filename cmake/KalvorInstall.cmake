# The program as users get it: everything in its own folder, a link in the usual place for
# programs, and the desktop's menu entry, icons and project-file type.
include(GNUInstallDirs)
set(KALVOR_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/kalvor)
if(CMAKE_INSTALL_LIBDIR MATCHES "^lib/")
    set(KALVOR_INSTALL_DIR lib/kalvor)
endif()

install(TARGETS kalvor RUNTIME DESTINATION ${KALVOR_INSTALL_DIR})
if(TARGET office_export)
    install(TARGETS office_export LIBRARY DESTINATION ${KALVOR_INSTALL_DIR}
                                  RUNTIME DESTINATION ${KALVOR_INSTALL_DIR})
endif()
foreach(folder samples passports drawings)
    install(DIRECTORY ${KALVOR_PROGRAM_DIR}/${folder} DESTINATION ${KALVOR_INSTALL_DIR})
endforeach()
# "Руководство пользователя" opens it from beside the program.
install(FILES ${KALVOR_PROGRAM_DIR}/guide.pdf DESTINATION ${KALVOR_INSTALL_DIR})

# The link is relative so that the installed tree also works under a staging prefix.
install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK ../${KALVOR_INSTALL_DIR}/kalvor
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kalvor\" SYMBOLIC)
")

set(desktop ${CMAKE_SOURCE_DIR}/desktop)
install(FILES ${desktop}/kalvor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop}/kalvor-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME kalvor.xml)
install(FILES ${desktop}/kalvor.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME ru.dornvik.kalvor.metainfo.xml)
install(FILES ${desktop}/kalvor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${desktop}/kalvor-project.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes
        RENAME application-x-kalvor-project.svg)
foreach(size 48 128 256)
    install(FILES ${desktop}/kalvor-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME kalvor.png)
    install(FILES ${desktop}/kalvor-project-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/mimetypes
            RENAME application-x-kalvor-project.png)
endforeach()

# The documents Debian asks of every package; the compressed ones without a time stamp, so
# that the same sources give the same package.
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packaging_out})
foreach(source changelog kalvor.1)
    add_custom_command(OUTPUT ${packaging_out}/${source}.gz
        COMMAND gzip -9 -n -c ${packaging}/${source} > ${packaging_out}/${source}.gz
        DEPENDS ${packaging}/${source} VERBATIM)
    list(APPEND packaging_files ${packaging_out}/${source}.gz)
endforeach()
add_custom_target(kalvor_packaging ALL DEPENDS ${packaging_files})
install(FILES ${packaging}/copyright ${packaging_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kalvor)
install(FILES ${packaging_out}/kalvor.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Dornvik")
set(CPACK_PACKAGE_CONTACT "Dornvik <support@dornvik.ru>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Selection and pricing of Kalvor cast-iron radiators")
set(CPACK_PACKAGE_DESCRIPTION
    "Picks a Kalvor radiator model, its size, number of sections, connection,\n"
    "colour and design temperatures, and computes the article code, heat output,\n"
    "water flow, weight and price. Radiators and accessories are collected into\n"
    "the priced list of a project, which is saved to project files,\n"
    "printed and exported into a spreadsheet. Prices are shown in roubles, euro\n"
    "or US dollars at the central bank's daily rates.")
string(CONCAT CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# CPack's own library scan would also make it call ldconfig after installing, which a library
# in the program's private folder does not need; the libraries the program and the
# office-export library link are looked up at packaging time instead.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(KALVOR_SHLIBDEPS_FILES ${KALVOR_PROGRAM_DIR}/kalvor)
if(TARGET office_export)
    list(APPEND KALVOR_SHLIBDEPS_FILES ${KALVOR_PROGRAM_DIR}/liboffice_export.so)
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/KalvorCPackShlibs.cmake.in
               ${CMAKE_BINARY_DIR}/KalvorCPackShlibs.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/KalvorCPackShlibs.cmake)
# What the scene imports at run time and what the program starts or shows; the linker cannot
# see these. xdg-open tells a file's type through the detector of libfile-mimeinfo-perl and
# the database of shared-mime-info: without them no datasheet or export opens.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml-module-qtquick2, qml-module-qtquick-window2, qml-module-qtquick-controls, qml-module-qtquick-dialogs, qml-module-qtquick-layouts, qml-module-qtqml-models2, qml-module-qtquick-privatewidgets, fonts-liberation2, fonts-vollkorn, xdg-utils, shared-mime-info, libfile-mimeinfo-perl")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "evince | okular | qpdfview | mupdf | xpdf, libreoffice-calc")
set(CPACK_STRIP_FILES ON)
include(CPack)
