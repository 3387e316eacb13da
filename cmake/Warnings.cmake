# Every target of the project compiles with -Wall -Wextra; CI keeps it at zero warnings.
function(zerafin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ZERAFIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
