# Debian's hardening flags (stack protector, fortified functions, read-only relocations bound
# at start) for everything built here, as Debian builds its own packages. The optimisation and
# debug flags stay those of the build type.
find_program(KALVOR_DPKG_BUILDFLAGS dpkg-buildflags)
option(KALVOR_HARDENING "Build with the hardening flags of dpkg-buildflags" ON)
if(KALVOR_HARDENING AND KALVOR_DPKG_BUILDFLAGS AND NOT WIN32 AND NOT KALVOR_FUZZ)
    set(hardening_compile "")
    foreach(kind CPPFLAGS CXXFLAGS)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                                ${KALVOR_DPKG_BUILDFLAGS} --get ${kind}
                        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(APPEND hardening_compile ${flags})
    endforeach()
    list(FILTER hardening_compile EXCLUDE REGEX "^-(g|O.*|ffile-prefix-map=.*)$")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${KALVOR_DPKG_BUILDFLAGS} --get LDFLAGS
                    OUTPUT_VARIABLE hardening_link OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(hardening_link UNIX_COMMAND "${hardening_link}")
    add_compile_options(${hardening_compile})
    add_link_options(${hardening_link})
    message(STATUS "Hardening: ${hardening_compile} ${hardening_link}")
endif()
