# How Tavola lies on Windows: one folder with tavola.exe, its sounds in
# suoni/, the Qt DLLs, the plugins and translations Qt looks for beside it,
# and the mingw runtime. `cmake --install` gathers it; CPack, which
# packaging/windows runs, strips it and wraps it in the installer and the zip.

install(TARGETS tavola RUNTIME DESTINATION .)
install(FILES ${TAVOLA_SOUNDS} DESTINATION suoni)

# Qt Multimedia needs Qt Network; the game itself links the others.
foreach(module Core Gui Widgets Multimedia Network)
    install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
endforeach()

# The plugins Qt loads by name: the window system, the native look and the
# sound backend.
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION plugins/platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION plugins/styles)
install(FILES $<TARGET_FILE:Qt6::QWindowsMediaPlugin> DESTINATION plugins/multimedia)

# Qt's Italian texts, the same 6.4 catalogues Debian ships; qt_it loads the
# other two.
set(TAVOLA_QT_TRANSLATIONS /usr/share/qt6/translations)
install(FILES
    ${TAVOLA_QT_TRANSLATIONS}/qt_it.qm
    ${TAVOLA_QT_TRANSLATIONS}/qtbase_it.qm
    ${TAVOLA_QT_TRANSLATIONS}/qtmultimedia_it.qm
    DESTINATION translations)
# Qt finds its plugins and translations from the program's folder.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/qt.conf "[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qt.conf DESTINATION .)

# The C++ runtime of the cross compiler.
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}")
        message(FATAL_ERROR "The cross compiler has no ${runtime}")
    endif()
    install(FILES ${found} DESTINATION .)
endforeach()

# The installer, Tavola-<version>-setup.exe, by CPack's NSIS generator from
# our own script NSIS.template.in, and the zip of the folder,
# tavola-<version>-win64.zip, whose files lie in Tavola/.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Tavola)
set(CPACK_PACKAGE_VENDOR Tavola)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_NSIS_MUI_ICON ${TAVOLA_PICTURES_DIR}/tavola.ico)
set(CPACK_NSIS_MUI_UNIICON ${CPACK_NSIS_MUI_ICON})
set(CPACK_NSIS_UNINSTALL_NAME disinstalla)
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR})
# Each generator names its own file (CPackGenerators.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/CPackGenerators.cmake)
# What only a debugger reads is stripped from every program and DLL.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/StripWindows.cmake)
set(CPACK_TAVOLA_STRIP ${TAVOLA_MINGW_TRIPLE}-strip)
include(CPack)
