# embed_text(TARGET FILE SYMBOL): compiles the text FILE into TARGET as
# `extern const std::string_view SYMBOL`, rebuilt whenever FILE changes.
set(EMBED_TEXT_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_text_script.cmake)
function(embed_text target file symbol)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DIN=${source} -DOUT=${output} -DSYMBOL=${symbol}
            -P ${EMBED_TEXT_SCRIPT}
    DEPENDS ${source} ${EMBED_TEXT_SCRIPT}
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
