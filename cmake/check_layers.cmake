# Fails when a source folder includes a header from a folder above it. The folders, from the
# bottom: foundation, platform, collection, catalogue/output/tools (side by side), frame.
# Run as `cmake -DSOURCE_DIR=<repository>/src -P check_layers.cmake`.
set(above_foundation platform collection catalogue output tools frame)
set(above_platform collection catalogue output tools frame)
set(above_collection catalogue output tools frame)
set(above_catalogue frame)
set(above_output frame)
set(above_tools frame)

set(faults "")
foreach(layer foundation platform collection catalogue output tools)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  list(JOIN above_${layer} "|" above)
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${above})/")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
      string(STRIP "${line}" line)
      string(APPEND faults "  src/${name}: ${line}\n")
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes from a lower folder into a higher one:\n${faults}")
endif()
