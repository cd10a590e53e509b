# The web target (Emscripten, WebGL2). Libraries come from the cache folder that
# scripts/web/build-libs.sh fills from Debian's source packages; the targets below stand in for
# the desktop's pkg-config and package targets under the same names, so the folders' CMake files
# need no second spelling.
set(KESTOVA_WEB_LIBS "" CACHE PATH "Folder of the web target's wasm libraries (scripts/web/build-libs.sh)")
if(NOT EXISTS "${KESTOVA_WEB_LIBS}/lib/libimgui.a")
  message(FATAL_ERROR "KESTOVA_WEB_LIBS does not hold the web libraries: run scripts/web/build-libs.sh")
endif()
set(web_inc "${KESTOVA_WEB_LIBS}/include")
set(web_lib "${KESTOVA_WEB_LIBS}/lib")

function(kestova_web_target name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBS}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}"
    INTERFACE_COMPILE_OPTIONS "${arg_OPTIONS}")
endfunction()

kestova_web_target(PkgConfig::SDL2 INCLUDES "${web_inc}/SDL2" LIBS "${web_lib}/libSDL2.a")
kestova_web_target(PkgConfig::EPOXY)  # WebGL2 comes with Emscripten
kestova_web_target(PkgConfig::IMGUI INCLUDES "${web_inc}/imgui" LIBS "${web_lib}/libimgui.a")
kestova_web_target(PkgConfig::BULLET INCLUDES "${web_inc}/bullet"
  LIBS "${web_lib}/libBulletDynamics.a;${web_lib}/libBulletCollision.a;${web_lib}/libLinearMath.a")
kestova_web_target(PkgConfig::STB INCLUDES "${web_inc}/stb" LIBS "${web_lib}/libstb.a")
kestova_web_target(PkgConfig::ALSA)
# <coroutine> for the compiler's older C++ library (web/compat).
kestova_web_target(nlohmann_json::nlohmann_json INCLUDES "${web_inc};${CMAKE_SOURCE_DIR}/web/compat")
kestova_web_target(glm::glm INCLUDES "${web_inc}")
kestova_web_target(fmt::fmt INCLUDES "${web_inc}" DEFINES FMT_HEADER_ONLY)
kestova_web_target(Threads::Threads)  # the web target runs on one thread

# The game catches exceptions (bad data files, for one): Emscripten only unwinds when asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The packaged data lives at /assets in the browser's file system.
set(KESTOVA_ASSETS_DIR "/assets")
set(KESTOVA_TESTS OFF CACHE BOOL "" FORCE)
set(KESTOVA_BENCH OFF CACHE BOOL "" FORCE)
