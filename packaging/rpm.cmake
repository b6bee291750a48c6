# cpack -G RPM: the .deb's metadata (CMakeLists.txt) in RPM's terms.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_SUMMARY "Shows one quotation at each start")
set(CPACK_RPM_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP Amusements/Graphics)
set(CPACK_RPM_PACKAGE_URL ${CPACK_DEBIAN_PACKAGE_HOMEPAGE})
# A file under /etc is the administrator's to change; rpm keeps the change.
# lintian's overrides are the .deb's alone.
set(CPACK_RPM_USER_FILELIST "%exclude /usr/share/lintian/overrides/tolvenar")
if(TOLVEN_AUTOSTART_DIR MATCHES "^/etc/")
  list(APPEND CPACK_RPM_USER_FILELIST
       "%config(noreplace) ${TOLVEN_AUTOSTART_DIR}/${TOLVEN_APP_ID}.desktop")
endif()
# Each catalogue marked with its language, which rpm installs only where
# wanted; the locale folders are the system's.
foreach(language IN LISTS TOLVEN_LANGUAGES)
  list(APPEND CPACK_RPM_USER_FILELIST
       "%lang(${language}) /usr/${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES/tolvenar.mo")
  list(APPEND locale_folders /usr/${CMAKE_INSTALL_LOCALEDIR}/${language}
       /usr/${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
# Not relocatable: the autostart entry lies under /etc whatever the prefix.
set(CPACK_PACKAGE_RELOCATABLE OFF)
# The folders the system's own packages own (filesystem, hicolor-icon-theme).
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /etc/xdg /etc/xdg/autostart /usr/share/applications
    /usr/share/icons /usr/share/icons/hicolor /usr/share/icons/hicolor/scalable
    /usr/share/icons/hicolor/scalable/apps /usr/share/man /usr/share/man/man1 /usr/share/metainfo
    /usr/share/lintian /usr/share/lintian/overrides /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}
    /usr/${CMAKE_INSTALL_LOCALEDIR} ${locale_folders})
foreach(size IN LISTS TOLVEN_ICON_SIZES)
  list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/icons/hicolor/${size}x${size}
       /usr/share/icons/hicolor/${size}x${size}/apps)
endforeach()
# The Packager tag, and the Debian package's Recommends (CPack names only
# Suggests), in the Fedora packages' names.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${CPACK_PACKAGE_CONTACT}
Recommends: xdg-utils, liberation-sans-fonts, liberation-serif-fonts, liberation-mono-fonts, harfbuzz, fribidi, libunibreak, dbus-libs, google-noto-sans-fonts, google-noto-color-emoji-fonts, wqy-zenhei-fonts")
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_CURRENT_BINARY_DIR}/changelog.rpm)
