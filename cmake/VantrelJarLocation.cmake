# vantrel_jar_location(<library> FOR <target> NAMESPACE <ns> FUNCTION <name> JAR <path>)
#
# Where a library of the kit finds one of its jars by default (DefaultBridgeJar(), the
# simulated device's DeviceJar()): <ns>::<name>() returns <path>, from a one-function static
# library <library> that <target> links. The installed libraries leave the function open, so
# an installed kit never reaches into the tree it was built in: the kit's own build links one
# naming its build tree's jar, and the package configuration writes one into the game's build
# naming the installed jar (a moved prefix still finds its jars). An empty <path>: no jar.
set(_vantrel_jar_location_template "${CMAKE_CURRENT_LIST_DIR}/JarLocation.cpp.in")

function(vantrel_jar_location library)
  cmake_parse_arguments(ARG "" "FOR;NAMESPACE;FUNCTION;JAR" "" ${ARGN})
  if(NOT TARGET ${ARG_FOR})
    message(FATAL_ERROR "vantrel_jar_location: no target named ${ARG_FOR}")
  endif()
  if(NOT TARGET ${library})
    set(VANTREL_JAR_NAMESPACE "${ARG_NAMESPACE}")
    set(VANTREL_JAR_FUNCTION "${ARG_FUNCTION}")
    set(VANTREL_JAR_PATH "${ARG_JAR}")
    set(source "${CMAKE_BINARY_DIR}/vantrel-jar-location/${library}.cpp")
    configure_file("${_vantrel_jar_location_template}" "${source}" @ONLY)
    add_library(${library} STATIC EXCLUDE_FROM_ALL "${source}")
  endif()
  get_target_property(imported ${ARG_FOR} IMPORTED)
  if(imported)
    # The package's imported library: its users link the location after it.
    get_property(links TARGET ${ARG_FOR} PROPERTY INTERFACE_LINK_LIBRARIES)
    if(NOT "${library}" IN_LIST links)
      set_property(TARGET ${ARG_FOR} APPEND PROPERTY INTERFACE_LINK_LIBRARIES ${library})
    endif()
  else()
    # The kit's own build: kept out of the exported library's interface.
    target_link_libraries(${ARG_FOR} PRIVATE $<BUILD_INTERFACE:${library}>)
  endif()
endfunction()
