# Shared compile settings, the helper that declares one library per subsystem, and the
# kit's umbrella target.
include(GNUInstallDirs)

# What every kit target compiles with. The language level and the definitions that choose
# what the kit's headers declare travel to a game that consumes the installed kit; the
# warning flags are the kit's own build's business and do not.
add_library(vantrel_build_settings INTERFACE)
set_property(TARGET vantrel_build_settings PROPERTY EXPORT_NAME build_settings)
target_compile_features(vantrel_build_settings INTERFACE cxx_std_20)
target_compile_options(vantrel_build_settings INTERFACE $<BUILD_INTERFACE:-Wall -Wextra -Wpedantic>)
if(VANTREL_WERROR)
  target_compile_options(vantrel_build_settings INTERFACE $<BUILD_INTERFACE:-Werror>)
endif()
if(VANTREL_DEVELOPMENT_BUILD)
  target_compile_definitions(vantrel_build_settings INTERFACE VANTREL_DEVELOPMENT_BUILD)
endif()
if(VANTREL_TARGET_PLATFORM STREQUAL "IOS")
  target_compile_definitions(vantrel_build_settings INTERFACE VANTREL_PLATFORM_IOS)
else()
  target_compile_definitions(vantrel_build_settings INTERFACE VANTREL_PLATFORM_ANDROID)
endif()

if(VANTREL_SANITIZE)
  add_compile_options(-fsanitize=${VANTREL_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${VANTREL_SANITIZE})
  if(VANTREL_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
  if(VANTREL_SANITIZE MATCHES "fuzzer" AND VANTREL_SANITIZE MATCHES "undefined"
     AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang's check of calls through mistyped function pointers (part of "undefined", C++ only)
    # and libFuzzer's coverage counters together break on coroutines: the assembler stops with
    # "Cannot represent a difference across sections". The fuzz builds go without that one
    # check (GCC, which builds the asan-ubsan preset, has no such check at all).
    add_compile_options(-fno-sanitize=function)
  endif()
endif()

# Vantrel::kit: every library of the kit a game links (each vantrel_library joins it).
add_library(vantrel_kit INTERFACE)
add_library(Vantrel::kit ALIAS vantrel_kit)
set_property(TARGET vantrel_kit PROPERTY EXPORT_NAME kit)

# vantrel_library(<name> [TOOL|PART] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# Declares target vantrel_<name> (Vantrel::<name>) with root-relative includes. It is
# installed and exported, and joins Vantrel::kit, except:
#  - libraries under testing/ (the desktop doubles) are neither installed nor in the kit;
#  - a TOOL library (editing-time code) is neither: its program is installed, linked with it;
#  - a PART library (the desktop stand-ins) stays out of the kit and is installed only with
#    VANTREL_DESKTOP_STANDINS.
function(vantrel_library name)
  cmake_parse_arguments(ARG "TOOL;PART" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(vantrel_${name} STATIC ${ARG_SOURCES})
  add_library(Vantrel::${name} ALIAS vantrel_${name})
  target_include_directories(vantrel_${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(vantrel_${name} PUBLIC vantrel_build_settings ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_property(TARGET vantrel_${name} PROPERTY EXPORT_NAME ${name})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(TARGET vantrel_${name} PROPERTY VANTREL_FOLDER "${folder}")
  set_property(GLOBAL APPEND PROPERTY VANTREL_KIT_TARGETS vantrel_${name})
  if(ARG_PART)
    if(VANTREL_DESKTOP_STANDINS)
      set_property(GLOBAL APPEND PROPERTY VANTREL_INSTALLED_TARGETS vantrel_${name})
    endif()
  elseif(NOT folder MATCHES "^testing(/|$)" AND NOT ARG_TOOL)
    set_property(GLOBAL APPEND PROPERTY VANTREL_INSTALLED_TARGETS vantrel_${name})
    set_property(GLOBAL APPEND PROPERTY VANTREL_UMBRELLA_TARGETS vantrel_${name})
    target_link_libraries(vantrel_kit INTERFACE vantrel_${name})
  endif()
endfunction()

# Writes the kit's link graph, one line per library target: its folder, then the folders of
# the kit targets it links directly. The include check (scripts/check-includes) reads it, so
# the targets' declared dependencies are the one place the allowed graph is kept.
function(vantrel_write_link_graph file)
  get_property(targets GLOBAL PROPERTY VANTREL_KIT_TARGETS)
  set(lines "")
  foreach(target IN LISTS targets)
    get_target_property(folder ${target} VANTREL_FOLDER)
    get_target_property(links ${target} LINK_LIBRARIES)
    set(deps "")
    foreach(link IN LISTS links)
      if(TARGET ${link})
        get_target_property(real ${link} ALIASED_TARGET)
        if(NOT real)
          set(real ${link})
        endif()
        get_target_property(dep_folder ${real} VANTREL_FOLDER)
        if(dep_folder)
          list(APPEND deps ${dep_folder})
        endif()
      endif()
    endforeach()
    list(JOIN deps " " deps)
    string(APPEND lines "${folder}: ${deps}\n")
  endforeach()
  file(WRITE ${file} "${lines}")
endfunction()

# Installs the kit (call once, after every library is declared): the libraries, their
# headers (root-relative, as in the source tree), the umbrella target and the package
# configuration a game's find_package(Vantrel) reads. Folders add their own build-tree files
# (the generated AdCategory header, the bridge jar, the generator) to the same export.
function(vantrel_install_kit)
  get_property(targets GLOBAL PROPERTY VANTREL_INSTALLED_TARGETS)
  install(TARGETS vantrel_build_settings vantrel_kit ${targets}
    EXPORT VantrelTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

  # Headers: the public ones under vantrel/, by their source paths. Platform plugins
  # (android/, stub/) and internal/ folders are the kit's inside and stay out of the install;
  # detail/ headers ship, because public templates expand them.
  file(GLOB_RECURSE headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/vantrel/*.h)
  foreach(header IN LISTS headers)
    if(header MATCHES "^vantrel/standins/" AND NOT VANTREL_DESKTOP_STANDINS)
      continue()
    endif()
    if(NOT header MATCHES "/(internal|android|stub)/")
      get_filename_component(destination "${header}" DIRECTORY)
      install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${destination})
    endif()
  endforeach()

  set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Vantrel)
  install(EXPORT VantrelTargets NAMESPACE Vantrel:: DESTINATION ${config_dir})
  include(CMakePackageConfigHelpers)
  set(VANTREL_CONFIG_JAVA_HOME "${JAVA_HOME}")
  # The bridge jar is installed when the build has javac (engine/java).
  set(VANTREL_CONFIG_BRIDGE_JAR "")
  if(TARGET vantrel_bridge_jar)
    set(VANTREL_CONFIG_BRIDGE_JAR "${CMAKE_INSTALL_DATADIR}/java/vantrel-bridge.jar")
  endif()
  set(VANTREL_CONFIG_DEVICE_JAR "")
  if(VANTREL_DESKTOP_STANDINS AND TARGET vantrel_device_jar)
    set(VANTREL_CONFIG_DEVICE_JAR "${CMAKE_INSTALL_DATADIR}/java/vantrel-device.jar")
  endif()
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VantrelConfig.cmake.in
    ${PROJECT_BINARY_DIR}/package/VantrelConfig.cmake
    INSTALL_DESTINATION ${config_dir}
    PATH_VARS VANTREL_CONFIG_BRIDGE_JAR VANTREL_CONFIG_DEVICE_JAR)
  # 0.x: a minor release may change the interface, so 0.1 accepts 0.1.z only.
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/VantrelConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/package/VantrelConfig.cmake
    ${PROJECT_BINARY_DIR}/package/VantrelConfigVersion.cmake
    ${PROJECT_SOURCE_DIR}/cmake/VantrelAdCategory.cmake
    ${PROJECT_SOURCE_DIR}/cmake/VantrelJarLocation.cmake
    ${PROJECT_SOURCE_DIR}/cmake/JarLocation.cpp.in DESTINATION ${config_dir})
endfunction()

# vantrel_test(<name> SOURCES ... DEPS ... [LABELS ...])
# One GoogleTest binary; every test runs in a process of its own, under CTest and when the
# program is run whole (tests/common/TestMain.cpp).
function(vantrel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vantrel_build_settings vantrel_test_common ${ARG_DEPS} vantrel_test_main GTest::gmock)
  set(props "")
  if(ARG_LABELS)
    set(props PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${props})
endfunction()
