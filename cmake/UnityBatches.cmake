# Unity batches (ZUNA_UNITY_BUILD): a target's sources compiled sixteen at a
# time, so that the headers they share are parsed once per batch. File-local
# names are distinct across a target's sources. A source that opens a
# namespace at file scope (a using-directive other than std's) would open it
# for the sources after it in its batch too, so it is compiled alone.
function(zuna_unity_batches target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    file(STRINGS ${source} directives REGEX "^using namespace ")
    list(FILTER directives EXCLUDE REGEX "^using namespace std")
    if(directives)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
