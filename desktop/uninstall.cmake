# Removes what the last install wrote, as its manifest lists it:
#   cmake -DORRINDEL_MANIFEST=<build>/install_manifest.txt -P uninstall.cmake
# The manifest's paths leave out the DESTDIR of the install: give the uninstall the same one.
# Without DESTDIR the desktop's caches of the prefix are brought up to date, so they no longer
# name the program.
include("${CMAKE_CURRENT_LIST_DIR}/desktop_caches.cmake")

if(NOT ORRINDEL_MANIFEST OR NOT EXISTS "${ORRINDEL_MANIFEST}")
  message(FATAL_ERROR "No install manifest at \"${ORRINDEL_MANIFEST}\": nothing was installed from this build.")
endif()
file(STRINGS "${ORRINDEL_MANIFEST}" installed)

set(prefix "")
foreach(path IN LISTS installed)
  set(path "$ENV{DESTDIR}${path}")
  if(path MATCHES "^(.*)/bin/orrindel$")
    set(prefix "${CMAKE_MATCH_1}")
  endif()
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(STATUS "Removing: ${path}")
    file(REMOVE "${path}")
  endif()
endforeach()

if(prefix STREQUAL "")
  return()
endif()

# The program's own folder goes with its emptied subfolders, deepest first.
set(folder "${prefix}/lib/orrindel")
if(IS_DIRECTORY "${folder}")
  file(GLOB_RECURSE subfolders LIST_DIRECTORIES true "${folder}/*")
  list(SORT subfolders ORDER DESCENDING)
  foreach(sub IN LISTS subfolders ITEMS "${folder}")
    if(IS_DIRECTORY "${sub}" AND NOT IS_SYMLINK "${sub}")
      file(GLOB left LIST_DIRECTORIES true "${sub}/*" "${sub}/.*")
      if(NOT left)
        file(REMOVE_RECURSE "${sub}")
      endif()
    endif()
  endforeach()
endif()

if("$ENV{DESTDIR}" STREQUAL "")
  orrindel_update_desktop_caches("${prefix}")
  orrindel_drop_empty_desktop_caches("${prefix}")
endif()
