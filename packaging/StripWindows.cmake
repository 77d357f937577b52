# Run by CPack on the gathered program's folder before it packs it: strips
# from every program and DLL what only a debugger reads.
file(GLOB_RECURSE binaries
    ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.exe ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.dll)
if(NOT binaries)
    message(FATAL_ERROR "No program or DLL to strip in '${CPACK_TEMPORARY_INSTALL_DIRECTORY}'")
endif()
execute_process(COMMAND ${CPACK_TAVOLA_STRIP} --strip-unneeded ${binaries} COMMAND_ERROR_IS_FATAL ANY)
# The zip stores each file's and folder's permissions and time: the folders
# lose what the umask took from them, and everything carries the time
# SOURCE_DATE_EPOCH.
execute_process(COMMAND chmod -R u+rwX,go+rX,go-w ${CPACK_TEMPORARY_INSTALL_DIRECTORY}
    COMMAND_ERROR_IS_FATAL ANY)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND find ${CPACK_TEMPORARY_INSTALL_DIRECTORY}
        -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} + COMMAND_ERROR_IS_FATAL ANY)
endif()
