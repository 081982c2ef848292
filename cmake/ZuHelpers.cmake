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
# One GoogleTest executable per tested folder, each case registered with CTest
# and run headless with a UTF-8 locale.
function(zu_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zu_testsupport ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE ZU_TEST_DATA="${ZU_TEST_DATA}")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8"
    DISCOVERY_TIMEOUT 60)
endfunction()
