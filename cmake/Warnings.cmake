# Warning flags for every target of ours.
function(papyra_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
  if(PAPYRA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
