# Where the browser differs, a module keeps its browser side in web/X.cpp beside the desktop's
# X.cpp: the browser build (emscripten) compiles the one, the desktop build the other. Takes the
# name of a list of sources and leaves in it those of the platform being built.
function(korvandel_platform_sources sources_var)
  set(sources ${${sources_var}})
  set(web_sources ${sources})
  list(FILTER web_sources INCLUDE REGEX "/web/[^/]+\\.cpp$")
  if(web_sources)
    list(REMOVE_ITEM sources ${web_sources})
  endif()
  if(EMSCRIPTEN)
    foreach(web_source ${web_sources})
      string(REGEX REPLACE "/web/([^/]+)$" "/\\1" desktop_source "${web_source}")
      list(REMOVE_ITEM sources "${desktop_source}")
    endforeach()
    list(APPEND sources ${web_sources})
  endif()
  set(${sources_var} ${sources} PARENT_SCOPE)
endfunction()
