# Moc must run again when a source file comes or goes, but its step tracks only the headers it
# saw last time. So when the glob's result changes, the step's time stamp is removed.
function(vendrel_autogen_follows_sources target)
  get_target_property(sources ${target} SOURCES)
  set(listing_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
  set(previous "")
  if(EXISTS "${listing_file}")
    file(READ "${listing_file}" previous)
  endif()
  if(NOT previous STREQUAL "${sources}")
    file(WRITE "${listing_file}" "${sources}")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
  endif()
endfunction()
