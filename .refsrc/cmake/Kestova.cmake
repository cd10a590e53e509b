# Shared helpers for the per-folder libraries.

function(kestova_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KESTOVA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kestova_library(NAME DEPS...) — one static library from every source below the
# current folder, except those of a sub-folder with a CMakeLists.txt of its own (a library of its
# own, such as ui/base under ui). Sources are globbed so that adding a class is adding its two files.
# DEPS are what the folder uses: the layer check (cmake/LayerManifest.cmake) lets the folder
# include the folders of the repository's targets named here, and only those.
function(kestova_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(lists IN LISTS nested)
    cmake_path(GET lists PARENT_PATH below)
    set(kept "")
    foreach(src IN LISTS sources)
      string(FIND "${src}" "${below}/" at)
      if(NOT at EQUAL 0)
        list(APPEND kept "${src}")
      endif()
    endforeach()
    set(sources ${kept})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARGN})
    kestova_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
  set_target_properties(${name} PROPERTIES KESTOVA_FOLDER "${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()

# kestova_test(NAME DIR DEPS...) — one GoogleTest executable from tests/DIR, with the common main
# (tests/main/TestMain.cpp: a temp directory per test process). A sub-folder that an earlier
# kestova_test took (tests/ui/base before tests/ui) is left to that one.
function(kestova_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  get_property(taken GLOBAL PROPERTY KESTOVA_TEST_DIRS)
  foreach(other IN LISTS taken)
    set(kept "")
    foreach(src IN LISTS sources)
      string(FIND "${src}" "${other}/" at)
      if(NOT at EQUAL 0)
        list(APPEND kept "${src}")
      endif()
    endforeach()
    set(sources ${kept})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KESTOVA_TEST_DIRS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} "${CMAKE_SOURCE_DIR}/tests/main/TestMain.cpp")
  set_target_properties(${name} PROPERTIES KESTOVA_FOLDER "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    KESTOVA_ASSETS_DIR="${KESTOVA_ASSETS_DIR}"
    KESTOVA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/data")
  kestova_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
