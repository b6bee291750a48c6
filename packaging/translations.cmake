# Install rules of the translations: the desktop entry and the metainfo
# above are the ones with the translations merged in (po/); here the
# catalogues go to share/locale/, where the program looks from bin/
# (platform/win/directories.h), and the help pages of each language to a
# folder of their own beside the English ones.
foreach(language IN LISTS TOLVEN_LANGUAGES)
  install(FILES ${PROJECT_BINARY_DIR}/locale/${language}/LC_MESSAGES/tolvenar.mo
          DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
foreach(page IN LISTS TOLVEN_TRANSLATED_HELP)
  get_filename_component(language ${page} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/help/${page}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/tolvenar/${language})
endforeach()
