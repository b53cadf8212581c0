# vantrel_generate_ad_category(<target> [ASSETS <dir>])
#
# Gives <target> the AdCategory header of the game's own configuration: at the game's build
# time the kit's generator (Vantrel::MAXAdsSettingUpdater) reads <dir>/AppConfig.json
# (default: <current source dir>/assets) and writes the header into the build tree, again
# whenever the configuration changes. The target's sources then see the game's placements
# (`AdCategory::GameOver`) in place of the header installed with the kit: the generated
# folder comes first on the target's include path. A configuration the generator refuses (a
# category that is no usable C++ name, two units on one placement) stops the build with the
# generator's message naming the unit.
#
# The kit itself converts configured category names by the same rule, from the AppConfig it
# reads at run time, so the members compiled into the game and the placements the kit serves
# agree as long as the game ships the configuration it generated from.
function(vantrel_generate_ad_category target)
  cmake_parse_arguments(ARG "" "ASSETS" "" ${ARGN})
  if(NOT TARGET ${target})
    message(FATAL_ERROR "vantrel_generate_ad_category: no target named ${target}")
  endif()
  if(NOT ARG_ASSETS)
    set(ARG_ASSETS "${CMAKE_CURRENT_SOURCE_DIR}/assets")
  endif()
  get_filename_component(assets "${ARG_ASSETS}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT EXISTS "${assets}/AppConfig.json")
    message(FATAL_ERROR "vantrel_generate_ad_category: ${assets}/AppConfig.json does not exist")
  endif()
  if(TARGET Vantrel::MAXAdsSettingUpdater)
    set(generator Vantrel::MAXAdsSettingUpdater)
  elseif(TARGET MAXAdsSettingUpdater)
    set(generator MAXAdsSettingUpdater)  # inside the kit's own build tree
  else()
    message(FATAL_ERROR "vantrel_generate_ad_category: the generator MAXAdsSettingUpdater is not known (find_package(Vantrel) first)")
  endif()
  # The kit's headers include the header as vantrel/generated/Assets/...; the generator writes
  # its spelled path below the project folder given to it.
  set(root "${CMAKE_CURRENT_BINARY_DIR}/vantrel-ad-category/${target}")
  set(project "${root}/vantrel/generated")
  set(header "${project}/Assets/Scripts/Vantrel/Managers/GeneratedScripts/AdCategory.h")
  add_custom_command(
    OUTPUT "${header}"
    COMMAND ${generator} --project "${project}" --assets "${assets}"
    DEPENDS "${assets}/AppConfig.json" $<TARGET_FILE:${generator}>
    COMMENT "Generating ${target}'s AdCategory.h from ${assets}/AppConfig.json"
    VERBATIM)
  add_custom_target(${target}_ad_category DEPENDS "${header}")
  add_dependencies(${target} ${target}_ad_category)
  target_sources(${target} PRIVATE "${header}")
  target_include_directories(${target} BEFORE PRIVATE "${root}")
endfunction()
