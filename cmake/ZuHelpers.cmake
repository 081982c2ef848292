# zu_unity_mocs(<folder>)
# In every target under the folder built as one unit, compiles the moc
# output of its headers inside that unit rather than as a unit of its own
# that reads the Qt headers once more.
function(zu_unity_mocs folder)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subfolders)
    zu_unity_mocs(${sub})
  endforeach()
  get_property(binary DIRECTORY ${folder} PROPERTY BINARY_DIR)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(unity ${target} UNITY_BUILD)
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT unity OR NOT automoc)
      continue()
    endif()
    set(own ${binary}/${target}_autogen/mocs_compilation.cpp)
    set_source_files_properties(${own} DIRECTORY ${folder} PROPERTIES HEADER_FILE_ONLY ON)
    set(inside ${binary}/${target}_mocs.cpp)
    file(CONFIGURE OUTPUT ${inside} CONTENT "#include \"${own}\"\n")
    set_source_files_properties(${inside} DIRECTORY ${folder} PROPERTIES SKIP_AUTOGEN ON)
    target_sources(${target} PRIVATE ${inside})
  endforeach()
endfunction()

# zu_library(<name> [CORE src...] [UI src...] [DEPS lib...] [UI_DEPS lib...])
# Makes zu_<name> from the CORE sources (QtCore only: a widget header there
# fails to build) and, when UI sources are given, zu_<name>_ui from them
# (Widgets), linked to the core part.
function(zu_library name)
  cmake_parse_arguments(ARG "" "" "CORE;UI;DEPS;UI_DEPS" ${ARGN})
  if(ARG_CORE)
    add_library(zu_${name} STATIC ${ARG_CORE})
    target_include_directories(zu_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(zu_${name} PUBLIC Qt6::Core ${ARG_DEPS})
  endif()
  if(ARG_UI)
    add_library(zu_${name}_ui STATIC ${ARG_UI})
    target_include_directories(zu_${name}_ui PUBLIC ${PROJECT_SOURCE_DIR}/src)
    set(core_part "")
    if(ARG_CORE)
      set(core_part zu_${name})
    endif()
    target_link_libraries(zu_${name}_ui PUBLIC ${core_part} Qt6::Widgets
                          ${ARG_UI_DEPS} ${ARG_DEPS})
  endif()
endfunction()

# zu_gtest(<name> SOURCES src... LIBS lib...)
# One GoogleTest executable per tested folder, run headless with a UTF-8
# locale. Its sources compile as one unit, so the Qt, GoogleTest and school
# headers are read once; each suite is one CTest test (see GTestSuites.cmake).
function(zu_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  target_link_libraries(${name} PRIVATE zu_testsupport ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE ZU_TEST_DATA="${ZU_TEST_DATA}")
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${name}> -D OUT=${suites}
            -D DIR=${CMAKE_CURRENT_BINARY_DIR} -D TIMEOUT=60
            -D ENV=QT_QPA_PLATFORM=offscreen|LANG=C.UTF-8|LC_ALL=C.UTF-8
            -P ${PROJECT_SOURCE_DIR}/cmake/GTestSuites.cmake
    BYPRODUCTS ${suites}
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${suites}]==])\n"
    "  include([==[${suites}]==])\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# zu_test_folder()
# How the test programs of a folder build: with light optimisation in a
# Release build (the libraries under test keep the full one, and the tests
# compile in two thirds of the time), with -Og under the sanitizers (as
# strictly checked, compiled in about 60 % of the time of -O1 and run about
# as fast), and each program as one unit.
macro(zu_test_folder)
  add_compile_options($<$<CONFIG:Release>:-O1>)
  if(ZU_ASAN)
    add_compile_options(-Og)
  endif()
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 0)
endmacro()
