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

# Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Dornvik")
set(CPACK_PACKAGE_CONTACT "Dornvik <support@dornvik.ru>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Selection and pricing of Kalvor cast-iron radiators")
set(CPACK_PACKAGE_DESCRIPTION
    "Picks a Kalvor radiator model, size, sections, connection, colour and design temperatures, computes article code, heat output, water flow, weight and price, and collects radiators and accessories into priced project specifications that it saves, prints and exports.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the scene imports at run time and what the program starts or shows; the linker cannot
# see these.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml-module-qtquick2, qml-module-qtquick-window2, qml-module-qtquick-controls, qml-module-qtquick-dialogs, qml-module-qtquick-layouts, qml-module-qtqml-models2, qml-module-qtquick-privatewidgets, fonts-liberation2, fonts-vollkorn, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "evince | okular | qpdfview | mupdf | xpdf, libreoffice-calc")
set(CPACK_STRIP_FILES ON)
include(CPack)
