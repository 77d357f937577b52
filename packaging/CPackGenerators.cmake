# Read by CPack once for each generator of packaging/WindowsDeploy.cmake:
# the installer is Tavola-<version>-setup.exe; the zip is
# tavola-<version>-win64.zip, with the program's folder Tavola/ inside.
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "Tavola-${CPACK_PACKAGE_VERSION}-setup")
elseif(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_PACKAGE_FILE_NAME "tavola-${CPACK_PACKAGE_VERSION}-win64")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    set(CPACK_PACKAGING_INSTALL_PREFIX /Tavola)
endif()
