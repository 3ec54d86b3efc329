# What `cmake --install` puts where: the two programs, the site templates, and what a
# Linux desktop needs to offer Kelpwood for its documents (the menu entry, the document
# types, the icon). Installed, the program folder is read-only and the program keeps its
# ini files and its own copy of the templates in $XDG_CONFIG_HOME/Kelpwood.
include(GNUInstallDirs)

install(TARGETS kelptool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET kelpwood)
  install(TARGETS kelpwood RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The defaults the program also carries compiled in, for whoever wants to start a site
# template of their own from them.
foreach(_t IN ITEMS tmpFrame.htm tmpMenu.htm)
  install(FILES "${PROJECT_SOURCE_DIR}/resources/templates/${_t}"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/kelpwood/templates)
endforeach()

install(FILES "${PROJECT_SOURCE_DIR}/resources/desktop/kelpwood.desktop"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${PROJECT_SOURCE_DIR}/resources/desktop/kelpwood-mime.xml"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME kelpwood.xml)
install(FILES "${PROJECT_SOURCE_DIR}/resources/icons/kelpwood.svg"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(_size IN ITEMS 16 32 48 64 128 256)
  install(FILES "${PROJECT_SOURCE_DIR}/resources/icons/kelpwood-${_size}.png"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
    RENAME kelpwood.png)
endforeach()
