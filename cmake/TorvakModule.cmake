# torvak_glob_sources(VAR DIR): the .cpp files below DIR, re-globbed at build time
# so that adding a file needs no edit of a shared CMakeLists.txt.
function(torvak_glob_sources var dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${var} ${_srcs} PARENT_SCOPE)
endfunction()

# torvak_core_module(NAME DEPS...): one static library per folder of src/core.
# A folder without sources yet becomes an interface library, so the dependency
# graph stays the same while the code grows.
function(torvak_core_module name)
  torvak_glob_sources(_srcs ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  set(_target torvak_core_${name})
  if(_srcs)
    add_library(${_target} STATIC ${_srcs})
    target_include_directories(${_target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${_target} PUBLIC ${ARGN})
  else()
    add_library(${_target} INTERFACE)
    target_include_directories(${_target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${_target} INTERFACE ${ARGN})
  endif()
endfunction()

# torvak_gtest(NAME DIR LIBS...): one GoogleTest executable from the .cpp files of DIR.
function(torvak_gtest name dir)
  torvak_glob_sources(_srcs ${dir})
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TORVAK_APP_DIR="${TORVAK_APP_DIR}"
    TORVAK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TORVAK_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  # Tests run the programs and read the data of the app folder: build them first.
  foreach(_dep torvak torvak-radiosim torvak_data torvak_default_images)
    if(TARGET ${_dep})
      add_dependencies(${name} ${_dep})
    endif()
  endforeach()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
